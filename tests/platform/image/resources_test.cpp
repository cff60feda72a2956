/*
 * Checks the pictures, sounds and cursors built into the program, first through the Win32-style
 * resource calls and then by their decoded content. The lookup tests cover matching by type and
 * id, and a replacement table that stays in force for the whole process until it is taken out
 * again. The picture tests pin down ids, sizes, key colours and hot spots that drawing code relies
 * on, so renumbering or redrawing a resource shows up here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/image/resourceimage.h"
#include "platform/win/versioninfo.h"

namespace {

TEST(ResourceCallsTest, FindsByTypeAndIdAndNothingElse) {
  HRSRC png = FindResourceW(nullptr, MAKEINTRESOURCEW(1099), RT_RCDATA);
  ASSERT_NE(png, nullptr);
  EXPECT_GT(SizeofResource(nullptr, png), 8u);
  // The length is given because resource bytes are not a terminated string; four bytes cover the
  // start of the PNG signature.
  EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, png))), 4), "\x89PNG");
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1099), RT_BITMAP), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_RCDATA), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, u"1099", RT_RCDATA), nullptr);  // names are ids only
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1099), nullptr), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);

  HRSRC wave = FindResourceW(nullptr, MAKEINTRESOURCEW(324), u"wave");
  ASSERT_NE(wave, nullptr);
  // Named types match without regard to case and yield the same handle, but a shortened name must
  // not match.
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(324), u"WAVE"), wave);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(324), u"WAV"), nullptr);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, wave)));
  EXPECT_EQ(std::string(bytes, 4), "RIFF");
  // Bytes 4 to 7 hold the RIFF chunk size, which varies with the sound, so the comparison resumes
  // at 8.
  EXPECT_EQ(std::string(bytes + 8, 8), "WAVEfmt ");
}

TEST(ResourceCallsTest, ReplacementTableIsSearchedUntilRestored) {
  static const char kBytes[] = "abc";
  // The size 3 leaves out the terminating zero of the literal.
  static const EmbeddedResource kTable[] = {{kResourceRcData, 5, kBytes, 3}};
  // SetResourceTable returns the table it replaces, or null if the built-in one was in use. The
  // checks up to the restore are EXPECTs, so a failure cannot leave the test early and strand
  // later tests with this one-entry table.
  EXPECT_EQ(SetResourceTable(kTable, 1), nullptr);
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(5), RT_RCDATA), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1099), RT_RCDATA), nullptr);
  EXPECT_EQ(SetResourceTable(nullptr, 0), kTable);
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(1099), RT_RCDATA), nullptr);
}

TEST(ResourceCallsTest, TableIsSortedAndEveryEntryDecodes) {
  for (std::size_t i = 1; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResource& a = kEmbeddedResources[i - 1];
    const EmbeddedResource& b = kEmbeddedResources[i];
    // The order is by type, then id, and strict, so a duplicate pair of type and id fails as well.
    ASSERT_TRUE(a.type < b.type || (a.type == b.type && a.id < b.id)) << b.id;
  }
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResource& r = kEmbeddedResources[i];
    CxImage image;
    const int id = static_cast<int>(r.id);
    switch (r.type) {
      case kResourceRcData:
        EXPECT_TRUE(LoadResourceImage(image, FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_RCDATA),
                                      CXIMAGE_FORMAT_PNG))
            << id;
        EXPECT_TRUE(image.AlphaIsValid()) << id;
        break;
      case kResourceBitmap: {
        HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
        EXPECT_NE(bitmap, nullptr) << id;
        DeleteObject(bitmap);
        break;
      }
      case kResourceGroupIcon:
      case kResourceGroupCursor:
        EXPECT_TRUE(LoadIconResource(image, id, r.type == kResourceGroupCursor, nullptr)) << id;
        break;
      // Sounds and version data are not pictures, so there is nothing to decode; a type without a
      // case of its own ends up in the failure below.
      case kResourceWave: break;
      case kResourceVersion: break;
      default: ADD_FAILURE() << "unexpected type " << r.type << " of " << id;
    }
  }
}

// The ids the drawing code asks for, with the sizes it places them by.
TEST(BuiltInPicturesTest, EveryIdIsThereAtItsSize) {
  struct Sized {
    int id, w, h;
  };
  const Sized pngs[] = {{204, 7, 7},   {241, 17, 14},  {398, 13, 13},  {404, 11, 11},  {411, 11, 11},
                        {683, 25, 25}, {1011, 25, 25}, {1012, 3, 9},   {1015, 25, 32}, {1078, 12, 28},
                        {1099, 72, 72}, {1100, 60, 60}, {1101, 48, 48}};
  for (const Sized& s : pngs) {
    CxImage image;
    ASSERT_TRUE(LoadResourceImage(image, FindResourceW(nullptr, MAKEINTRESOURCEW(s.id), RT_RCDATA), 0)) << s.id;
    EXPECT_EQ(image.GetWidth(), s.w) << s.id;
    EXPECT_EQ(image.GetHeight(), s.h) << s.id;
  }
  std::vector<int> rcdata = {397};
  for (int id = 398; id <= 495; ++id) rcdata.push_back(id);
  // Two parallel blocks of a hundred: 700 to 799 and 900 to 999.
  for (int n = 0; n < 100; ++n) rcdata.insert(rcdata.end(), {700 + n, 900 + n});
  for (int id : {1016, 1017, 1018, 1019, 1021, 1037, 1038, 1039, 1041, 1042, 1096, 1097, 1098, 1102}) {
    rcdata.push_back(id);
  }
  for (int id = 1043; id <= 1047; ++id) rcdata.push_back(id);
  for (int id = 1049; id <= 1064; ++id) rcdata.push_back(id);
  for (int id : {1067, 1068, 1069, 1070, 1071, 1073, 1074, 1075, 1076}) rcdata.push_back(id);
  for (int id = 1079; id <= 1095; ++id) rcdata.push_back(id);
  // Steps by 1 up to 105 and by 5 from there, giving 2010 to 2105, then 2110, 2115 and so on to
  // 2150.
  for (int n = 10; n <= 150; n += n < 105 ? 1 : 5) rcdata.push_back(2000 + n);
  for (int id : rcdata) EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_RCDATA), nullptr) << id;
  // Neighbours of that series: one below it, two in the gaps between its steps of five and one
  // above it.
  for (int id : {2106, 2111, 2009, 2151}) EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_RCDATA), nullptr);

  const Sized bitmaps[] = {{102, 16, 15}, {203, 7, 7},   {205, 33, 33},  {240, 33, 33},  {242, 19, 19},
                           {246, 19, 19}, {247, 9, 125}, {249, 19, 19},  {250, 17, 9},   {323, 9, 9},
                           {325, 25, 25}, {360, 25, 25}, {361, 33, 33},  {396, 33, 33},  {1001, 11, 7},
                           {1002, 11, 7}, {1005, 14, 14}, {1007, 14, 14}, {1008, 18, 18}, {1010, 18, 18},
                           {1072, 16, 16}};
  for (const Sized& s : bitmaps) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(s.id));
    ASSERT_NE(bitmap, nullptr) << s.id;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, s.w) << s.id;
    EXPECT_EQ(info.bmHeight, s.h) << s.id;
    DeleteObject(bitmap);
  }
  for (int id = 205; id <= 396; ++id) {
    // Two runs remain, 205 to 240 with 36 ids and 325 to 396 with 72; some ids in the skipped
    // stretch are covered by the size list above.
    if (id >= 241 && id <= 324) continue;
    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_BITMAP), nullptr) << id;
  }
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(112), RT_GROUP_ICON), nullptr);
}

// The marker arrows are tinted by replacing their exact blue and keyed on white, so every pixel
// must be one or the other; the keyed bitmaps must have their key in the top-left corner.
TEST(BuiltInPicturesTest, ArrowBitmapsHoldOnlyBlueAndWhite) {
  for (int id = 325; id <= 396; ++id) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
    int w = 0, h = 0, stride = 0;
    const std::uint32_t* px = GetBitmapPixels(bitmap, &w, &h, &stride);
    ASSERT_NE(px, nullptr) << id;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < h; ++y) {
      // The stride counts pixels, not bytes, because px points to 32-bit values. The mask drops
      // the top byte, leaving only the colour to compare.
      for (int x = 0; x < w; ++x) colours.insert(px[y * stride + x] & 0xFFFFFFu);
    }
    // Comparing whole sets demands that both colours occur, so an all-white bitmap fails too.
    EXPECT_EQ(colours, (std::set<std::uint32_t>{0x0000FFu, 0xFFFFFFu})) << id;
    DeleteObject(bitmap);
  }
  for (int id : {203, 205, 230, 247, 323, 1001, 1002, 1005, 1010, 1072}) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
    int stride = 0;
    EXPECT_EQ(GetBitmapPixels(bitmap, nullptr, nullptr, &stride)[0] & 0xFFFFFFu, 0xFF00FFu) << id;
    DeleteObject(bitmap);
  }
}

// The 36 route-history arrows point clockwise from north: the arrow tip lies in the direction
// of its step.
TEST(BuiltInPicturesTest, HeadingArrowsPointTheirWay) {
  struct Case {
    int id;
    int x, y;  // a pixel near the tip
  };
  // With 36 arrows to a full turn, each id adds 10 degrees: 205 is north, 214 is nine steps on and
  // so east, 223 south and 232 west.
  for (const Case& c : {Case{205, 16, 2}, Case{214, 30, 16}, Case{223, 16, 30}, Case{232, 2, 16}}) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(c.id));
    int stride = 0;
    const std::uint32_t* px = GetBitmapPixels(bitmap, nullptr, nullptr, &stride);
    EXPECT_NE(px[c.y * stride + c.x] & 0xFFFFFFu, 0xFF00FFu) << c.id;
    // The opposite side is background.
    EXPECT_EQ(px[(32 - c.y) * stride + (32 - c.x)] & 0xFFFFFFu, 0xFF00FFu) << c.id;
    DeleteObject(bitmap);
  }
}

TEST(BuiltInPicturesTest, CursorsCarryTheirHotSpots) {
  struct Case {
    int id;
    LONG x, y;
  };
  for (const Case& c : {Case{679, 11, 11}, Case{680, 11, 11}, Case{681, 14, 14}, Case{682, 15, 15}}) {
    CxImage image;
    // Starting at -1 makes sure the expected hot spot was really written by the call.
    POINT hot{-1, -1};
    ASSERT_TRUE(LoadIconResource(image, c.id, true, &hot)) << c.id;
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(hot.x, c.x) << c.id;
    EXPECT_EQ(hot.y, c.y) << c.id;
  }
  CxImage missing;
  // The id exists as a cursor, so this fails on the kind alone, and the image must stay empty.
  EXPECT_FALSE(LoadIconResource(missing, 679, false, nullptr));  // a cursor is not an icon
  EXPECT_FALSE(missing.IsValid());
}

}  // namespace
