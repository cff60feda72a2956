/*
 * Checks which icon, heading arrow and status picture a vehicle is given. The tests start with the
 * plain mappings, from heading to arrow and from name and colour code to resource id, and then go
 * through VehicleImg::GetBmpImg, which keeps its decoded pictures in a fixed number of slots. The
 * slots and the global image set are process-wide, so the fixture makes them anew for each test;
 * that lets one test fill every slot without harming the others.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/bmpimg.h"
#include "core/globalimageset.h"
#include "core/units.h"
#include "platform/gdi/gdi.h"
#include "vehicles/vehicleimg.h"
#include "vehicles/vehicleimgslots.h"

namespace {

// Builds the lock, the picture slots and the global images in that order and takes them down in
// exactly the reverse order, so nothing is freed after something it was created on top of.
class IconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGdiLock();
    CreateVehicleImgSlots();
    CG::CreateGlobalImageSet();
    CG::LoadGlobalImages();
    // Puts the units back to their defaults, because one test switches the speed unit and an early
    // stop there would carry it into the next.
    CG::Units = UnitSettings{};
  }
  void TearDown() override {
    CG::FreeGlobalImages();
    CG::DestroyGlobalImageSet();
    DestroyVehicleImgSlots();
    DeleteGdiLock();
  }
};

// Each arrow covers ten degrees around its own heading: 4 still belongs to arrow 0 and 5 already
// to arrow 1. The circle closes at the top, where 354 gives 35 but 355 and 360 give 0 again. A
// heading of -1 means there is none and gives -1.
TEST_F(IconsTest, HeadingsPickTheNearestOfTheThirtySixArrows) {
  const std::pair<int, int> cases[] = {{4, 0}, {5, 1}, {355, 0}, {354, 35}, {90, 9}, {-1, -1}, {360, 0}};
  for (auto [heading, arrow] : cases) EXPECT_EQ(VehicleImg::ArrowIndex(heading), arrow) << heading;
}

// Runs a name through both steps, first to the name of its colour variant and then to the resource
// id. The extension asked for doesn't matter to names with variants, as "dot.bmp" ends up as a
// ".png". Small dots are named dot11 and large ones dot13, and one colour code may give different
// colours: ignition on makes a red square but an orange dot. Names without variants pass through
// unchanged, and numbered names carry their number into the id, so vhcl12 gives 712 and tryk3
// gives 903.
TEST_F(IconsTest, IconNamesResolveByColourCode) {
  struct Case {
    const WCHAR* name;
    COLORREF code;
    bool large;
    const char16_t* resolved;
    int id;
  };
  const Case cases[] = {
      {u"square.png", kMarkerIgnitionOn, false, u"square_red.png", 412},
      {u"dot.png", kMarkerIgnitionOn, false, u"dot11_orange.png", 411},
      {u"dot.bmp", kMarkerIgnitionOn, true, u"dot13_orange.png", 410},
      {u"dot.png", kMarkerMoving, true, u"dot13_blue.png", 399},
      {u"triangle.bmp", kMarkerIdlingOverLimit, false, u"triangle_phgreen.png", 423},
      {u"vhcl80.png", kMarkerGray, false, u"vhcl80_gray.png", 487},
      {u"", kMarkerStopped, false, u"dot11_red.png", 404},
      {nullptr, kMarkerBlack, false, u"dot11_black.png", 406},
      {u"lorry.png", kMarkerStopped, false, u"dot11_red.png", 404},  // unknown names become dots
      {u"kepce.bmp", kMarkerStopped, false, u"kepce.bmp", 490},
      {u"pool2.png", kMarkerStopped, false, u"pool2.png", 495},
      {u"vhcl12.png", kMarkerStopped, false, u"vhcl12.png", 712},
      {u"tryk3.png", kMarkerStopped, false, u"tryk3.png", 903},
      {u"vhcl.png", kMarkerStopped, false, u"vhcl.png", kDefaultIconId},   // not longer than 8
      {u"vhclx.png", kMarkerStopped, false, u"vhclx.png", kDefaultIconId},  // no digits
      {u"vhcl123.png", kMarkerStopped, false, u"vhcl123.png", kDefaultIconId},  // past the numbered icons
      {u"vhcl99999999999.png", kMarkerStopped, false, u"vhcl99999999999.png", kDefaultIconId},
      {u"dot.png", 0x123456, false, u"dot.png", kDefaultIconId},  // a code of no variant
  };
  for (const Case& c : cases) {
    const std::u16string resolved = VehicleImg::ResolveIconName(c.name, c.code, c.large);
    EXPECT_EQ(resolved, c.resolved) << std::string(resolved.begin(), resolved.end());
    EXPECT_EQ(VehicleImg::IconResourceId(resolved, nullptr), c.id) << std::string(resolved.begin(), resolved.end());
  }
  // The flag starts as the opposite of the expected answer in both calls, so each check proves
  // that the function wrote it.
  bool known = true;
  VehicleImg::IconResourceId(u"dot.png", &known);
  EXPECT_FALSE(known);  // logged as an unknown image
  VehicleImg::IconResourceId(u"vhclx.png", &known);
  EXPECT_TRUE(known);  // a numbered name without a number: the default picture, no log line
}

// Equal pointers prove that a picture came from its slot and was not decoded a second time.
// "square.bmp" and "square.png" resolve to the same variant and so share one, while another colour
// gets its own.
TEST_F(IconsTest, BuiltInIconsAreDecodedOncePerNameAndColourWithTintedArrows) {
  VehicleImgResult first, again, other;
  VehicleImg::GetBmpImg(u"square.png", kMarkerStopped, false, 0, 90, 90, 0, 12, 20, false, &first);
  ASSERT_NE(first.Builtin, nullptr);
  EXPECT_EQ(first.Builtin->GetWidth(), 13);
  ASSERT_NE(first.Arrow, nullptr);
  VehicleImg::GetBmpImg(u"square.bmp", kMarkerStopped, false, 0, 90, 90, 0, 12, 20, false, &again);
  EXPECT_EQ(again.Builtin, first.Builtin);
  // Passes -1 where the other calls pass 90, so no arrow is given.
  VehicleImg::GetBmpImg(u"square.png", kMarkerMoving, false, 10, -1, 0, 0, 12, 20, false, &other);
  EXPECT_NE(other.Builtin, first.Builtin);
  EXPECT_EQ(other.Arrow, nullptr);

  // The red marker's arrow has red pixels where the blue arrow has blue ones, and white stays clear.
  int w = 0, h = 0;
  first.Arrow->GetSize(&w, &h);
  EXPECT_EQ(w, 33);  // the large set: the square is not a small dot
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down, and 32 bits per pixel let colours be
  // read back without rounding.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all{0, 0, w, h};
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  // The white ground shows through wherever the arrow is transparent, so white pixels can be
  // counted as undrawn ones.
  FillRect(dc, &all, white);
  first.Arrow->DrawTransparent(dc, 0, 0);
  int red = 0, blue = 0, whitePixels = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      // A COLORREF holds red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
      red += c == 0x0000FF;
      blue += c == 0xFF0000;
      whitePixels += c == 0xFFFFFF;
    }
  }
  EXPECT_GT(red, 10);
  EXPECT_EQ(blue, 0);
  EXPECT_GT(whitePixels, w * h / 2);
  // A bitmap can't be deleted while it is selected into a device context, so the old one goes back
  // in first.
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteObject(white);
  DeleteDC(dc);
}

// Each colour value in the loop is a new key, so each call takes one more slot until none is left.
// The next new picture is then refused, with neither icon nor arrow, instead of pushing out an
// older one.
TEST_F(IconsTest, AllSlotsUsedGivesNoPicture) {
  VehicleImgResult out;
  for (int i = 0; i < kVehicleImgSlotCount; ++i) {
    VehicleImg::GetBmpImg(u"dot.png", static_cast<COLORREF>(0x100000 + i), false, 0, -1, 0, 0, 12, 20, false, &out);
  }
  VehicleImg::GetBmpImg(u"square.png", kMarkerStopped, false, 0, 90, 90, 0, 12, 20, false, &out);
  EXPECT_EQ(out.Builtin, nullptr);
  EXPECT_EQ(out.Arrow, nullptr);
}

// The speed may come in either of two arguments: 107 gives the sign for 105 both as the last one
// and as the second. For type 310, 62.5 gives the sign for 63. Speeds of 9 and 151 lie outside the
// signs and give no picture.
TEST_F(IconsTest, StatusPicturesFollowThePacketType) {
  const GlobalImageSet* set = CG::GetGlobalImageSet();
  EXPECT_EQ(GetPacketTypeIcon(9, 0, true, 0, 107), set->NumberedSign(105));
  EXPECT_EQ(GetPacketTypeIcon(9, 107, true, 0, 0), set->NumberedSign(105));  // value 0: the speed
  EXPECT_EQ(GetPacketTypeIcon(310, 0, true, 0, 62.5), set->NumberedSign(63));
  EXPECT_EQ(GetPacketTypeIcon(9, 0, true, 0, 9), nullptr);
  EXPECT_EQ(GetPacketTypeIcon(9, 0, true, 0, 151), nullptr);
  CG::Units.speedUnit = SPEED_UNIT_MILE_PER_H;
  // 172.2 km/h is 107 mph. Without the conversion the value would lie past the last sign and give
  // no picture at all.
  EXPECT_EQ(GetPacketTypeIcon(9, 0, true, 0, 172.2), set->NumberedSign(105));  // 107 mph: the sign below
  CG::Units.speedUnit = SPEED_UNIT_KM_PER_H;

  EXPECT_EQ(GetPacketTypeIcon(65, 0, true, 0, 0), nullptr);  // a temperature reading: list only
  EXPECT_EQ(GetPacketTypeIcon(65, 0, false, 0, 0), set->Find(1039));
  EXPECT_EQ(GetPacketTypeIcon(69, 0, true, 0, 0), set->Find(1039));
  // With the third argument true, type 1 has no picture. With it false, the fourth argument picks
  // one of three pictures at 0, 60 and 601, and while that is 0 a value of 20 in the second
  // argument picks yet another.
  EXPECT_EQ(GetPacketTypeIcon(1, 0, true, 0, 0), nullptr);
  EXPECT_EQ(GetPacketTypeIcon(1, 20, false, 0, 0), set->Find(1064));
  EXPECT_EQ(GetPacketTypeIcon(1, 0, false, 0, 0), set->Find(1063));
  EXPECT_EQ(GetPacketTypeIcon(1, 0, false, 60, 0), set->Find(1075));
  EXPECT_EQ(GetPacketTypeIcon(1, 0, false, 601, 0), set->Find(1076));
  EXPECT_EQ(GetPacketTypeIcon(21, 0, true, 0, 0), set->Find(1046));
  EXPECT_EQ(GetPacketTypeIcon(22, 0, true, 0, 0), set->Find(1045));
  EXPECT_EQ(GetPacketTypeIcon(124, 0, true, 0, 0), set->Find(1086));
  EXPECT_EQ(GetPacketTypeIcon(36, 0, true, 0, 0), nullptr);
  EXPECT_EQ(GetPacketTypeIcon(400, 0, false, 0, 0), nullptr);
}

}  // namespace
