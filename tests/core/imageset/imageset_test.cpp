// The built-in image set and the PNG resource loader; replaces the resource table, so it has a
// binary of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/files/logrecorder.h"
#include "core/globalimageset.h"
#include "core/resourcefile.h"
#include "platform/image/resourceimage.h"

namespace {

// Keeps the GDI lock alive around each test and clears the installed resource table afterwards, so
// a table made by one test does not reach the next. The table goes before the lock is deleted.
class ImageSetTest : public ::testing::Test {
 protected:
  void SetUp() override { InitGdiLock(); }
  void TearDown() override {
    SetResourceTable(nullptr, 0);
    DeleteGdiLock();
  }

  // The built-in table without the given (type, id) entries.
  void UseTableWithout(std::vector<std::pair<std::uint32_t, int>> dropped) {
    table_.clear();
    // Copies the built-in entries one by one, in their order, and skips those whose type and id
    // both match a dropped pair. The type is part of the match because a bitmap and a raw resource
    // may carry the same number.
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
      const EmbeddedResource& r = kEmbeddedResources[i];
      const bool drop = std::find(dropped.begin(), dropped.end(),
                                  std::pair{r.type, static_cast<int>(r.id)}) != dropped.end();
      if (!drop) table_.push_back(r);
    }
    SetResourceTable(table_.data(), table_.size());
  }

  // Backing store for the shortened table. SetResourceTable receives a pointer into it, so it is a
  // member that lives until TearDown has run and must not grow or shrink while installed.
  std::vector<EmbeddedResource> table_;
};

// Builds a table with one real picture (id 1), bytes that are no PNG (id 2) and an entry of size
// zero (id 3); id 4 is not in the table at all. The three bad ids must end the same way.
TEST_F(ImageSetTest, PngResourceFailuresAreLoggedAndLeaveTheImageEmpty) {
  static const char kNotPng[] = "not a picture";
  const EmbeddedResource* good = nullptr;
  // Borrows the bytes of built-in picture 204 as the good case, so the expected width of 7 below
  // is that picture's own.
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    if (kEmbeddedResources[i].type == kResourceRcData && kEmbeddedResources[i].id == 204) good = &kEmbeddedResources[i];
  }
  ASSERT_NE(good, nullptr);
  const EmbeddedResource table[] = {{kResourceRcData, 1, good->data, good->size},
                                    {kResourceRcData, 2, kNotPng, sizeof kNotPng},
                                    {kResourceRcData, 3, kNotPng, 0}};
  SetResourceTable(table, 3);
  // One image serves all the loads. It holds a picture after id 1, so the failure on id 2 also
  // shows that old content is dropped.
  CxImage image;
  {
    LogRecorder log;
    EXPECT_TRUE(ResourceFile::LoadPngResource(image, 1));
    EXPECT_EQ(image.GetWidth(), 7);
    EXPECT_TRUE(log.Lines().empty());
  }
  for (int id : {2, 3, 4}) {
    // A fresh recorder per id, so the single expected line belongs to this load alone.
    LogRecorder log;
    EXPECT_FALSE(ResourceFile::LoadPngResource(image, id)) << id;
    EXPECT_FALSE(image.IsValid()) << id;
    ASSERT_EQ(log.Lines().size(), 1u) << id;
    EXPECT_EQ(log.Lines()[0].level, LOG_INFO);
    EXPECT_EQ(log.Lines()[0].text, u"Unable to load png resource");
    EXPECT_NE(log.Lines()[0].header.find(u"ResourceFile::LoadPngResource"), std::u16string::npos);
  }
}

TEST_F(ImageSetTest, EveryMemberLoadsAtItsSizeAndIsFreedWithoutLeaks) {
  // Taken before the set exists; the same count after FreeImages shows that no GDI object of the
  // set is left over.
  const int before = GdiLiveObjectCount();
  GlobalImageSet set;
  {
    LogRecorder log;
    set.LoadFromResources();
    EXPECT_TRUE(log.Lines().empty());
  }
  // Refers to the image instead of copying it, so the table creates no further images.
  struct Sized {
    const CxImage& image;
    int w, h;
  };
  for (const Sized& s : {Sized{set.RouteHistoryPoint, 7, 7}, Sized{set.MarkedCoordinate, 17, 14},
                         Sized{set.VehicleEmergencyRings, 25, 25}, Sized{set.RouteHistoryHighlight, 25, 25},
                         Sized{set.NoGpsMark, 3, 9}, Sized{set.RouteFlag, 25, 32}, Sized{set.MapPin, 12, 28},
                         Sized{set.ClusterLarge, 72, 72}, Sized{set.ClusterMedium, 60, 60},
                         Sized{set.ClusterSmall, 48, 48}}) {
    EXPECT_EQ(s.image.GetWidth(), s.w);
    EXPECT_EQ(s.image.GetHeight(), s.h);
  }
  for (const CxImage* image : {&set.WarningYellow, &set.WarningCyan, &set.WarningWhite, &set.ParkingSign, &set.Battery}) {
    EXPECT_TRUE(image->IsValid());
  }
  for (int i = 0; i < kStatusIconCount; ++i) EXPECT_TRUE(set.StatusIcons[i].IsValid()) << kStatusIconIds[i];
  // The sign array has gaps: a slot must hold a picture exactly when HasNumberedSign says so, and
  // a gap must stay empty.
  for (int n = 0; n < kNumberedSignCount; ++n) EXPECT_EQ(set.NumberedSigns[n].IsValid(), HasNumberedSign(n)) << n;
  EXPECT_EQ(set.NumberedSign(106), nullptr);
  EXPECT_EQ(set.NumberedSign(151), nullptr);
  ASSERT_NE(set.NumberedSign(110), nullptr);
  // A sign's resource id is 2000 plus its number, so id 2110 and sign 110 must give the same
  // pointer.
  EXPECT_EQ(set.Find(2110), set.NumberedSign(110));
  // StatusIcons and kStatusIconIds run in parallel: the position of id 1071 in the id list is the
  // index of its picture.
  EXPECT_EQ(set.Find(1071), &set.StatusIcons[std::find(kStatusIconIds.begin(), kStatusIconIds.end(), 1071) -
                                             kStatusIconIds.begin()]);
  EXPECT_EQ(set.Find(1016), &set.Battery);
  EXPECT_EQ(set.Find(5), nullptr);

  int w = 0, h = 0;
  set.RouteHistoryDot.GetSize(&w, &h);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 7);
  for (const BmpImage& arrow : set.RouteHistoryHeading) {
    arrow.GetSize(&w, &h);
    EXPECT_EQ(w, 33);
    EXPECT_EQ(h, 33);
  }
  // The 37th arrow is the first one again (360 degrees).
  const HBITMAP first = set.RouteHistoryHeading[0].Image(), last = set.RouteHistoryHeading[36].Image();
  int stride = 0;
  const std::uint32_t* a = GetBitmapPixels(first, nullptr, nullptr, &stride);
  const std::uint32_t* b = GetBitmapPixels(last, nullptr, nullptr, &stride);
  // The stride is added to a pixel pointer, so it counts 32-bit pixels, and 33 rows of it cover
  // the whole arrow.
  EXPECT_TRUE(std::equal(a, a + 33 * stride, b));

  set.FreeImages();
  EXPECT_FALSE(set.RouteHistoryPoint.IsValid());
  EXPECT_TRUE(set.RouteHistoryHeading[5].IsEmpty());
  EXPECT_FALSE(set.NumberedSigns[50].IsValid());
  EXPECT_EQ(GdiLiveObjectCount(), before);
  set.LoadFromResources();  // the members can be loaded again
  EXPECT_TRUE(set.ClusterSmall.IsValid());
  set.FreeImages();
}

TEST_F(ImageSetTest, AMissingPictureIsLoggedWhileTheOthersLoad) {
  // The dropped entries belong, in this order, to WarningYellow, sign 50, heading arrow 5 and
  // ClusterMedium. Their neighbours are checked too, to show that loading goes on after a gap.
  UseTableWithout({{kResourceRcData, 1017}, {kResourceRcData, 2050}, {kResourceBitmap, 210}, {kResourceRcData, 1100}});
  LogRecorder log;
  GlobalImageSet set;
  set.LoadFromResources();
  EXPECT_FALSE(set.WarningYellow.IsValid());
  EXPECT_FALSE(set.NumberedSigns[50].IsValid());
  EXPECT_TRUE(set.RouteHistoryHeading[5].IsEmpty());
  EXPECT_FALSE(set.ClusterMedium.IsValid());
  EXPECT_TRUE(set.WarningCyan.IsValid());
  EXPECT_TRUE(set.NumberedSigns[51].IsValid());
  EXPECT_FALSE(set.RouteHistoryHeading[6].IsEmpty());
  EXPECT_TRUE(set.ClusterSmall.IsValid());
  EXPECT_TRUE(set.StatusIcons[kStatusIconCount - 1].IsValid());
  // The two pictures loaded through the resource file are logged; a missing bitmap and the
  // cluster pictures (the imaging kit's own loader) are not.
  const auto lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const LogRecorder::Line& l) { return l.text == u"Unable to load png resource"; }),
            2);
  set.FreeImages();
}

// Walks the life cycle in order: load without a set, create, load, free, free again, destroy. The
// Loaded flag follows loading and freeing, while creating the set leaves it false. The local
// pointer must not be used after the destroy call.
TEST_F(ImageSetTest, StartUpStepsLoadOnceAndFreeOnce) {
  EXPECT_EQ(CG::GetGlobalImageSet(), nullptr);
  CG::LoadGlobalImages();  // no set yet: nothing
  CG::CreateGlobalImageSet();
  GlobalImageSet* set = CG::GetGlobalImageSet();
  ASSERT_NE(set, nullptr);
  EXPECT_FALSE(set->Loaded);
  CG::LoadGlobalImages();
  EXPECT_TRUE(set->Loaded);
  EXPECT_TRUE(set->MapPin.IsValid());
  CG::FreeGlobalImages();
  EXPECT_FALSE(set->Loaded);
  EXPECT_FALSE(set->MapPin.IsValid());
  CG::FreeGlobalImages();  // harmless when not loaded
  CG::DestroyGlobalImageSet();
  EXPECT_EQ(CG::GetGlobalImageSet(), nullptr);
}

}  // namespace
