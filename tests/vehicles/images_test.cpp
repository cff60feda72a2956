/*
 * Checks how sets of vehicle pictures are defined, loaded from the session's image folder and
 * asked for when a file is missing or stale. A test defines a set, writes stamped picture files
 * and calls FindImage; a file counts only if its time stamp equals the one in the definition.
 * RecordingRequests takes the place of the connection and keeps what was asked for. Time is the
 * global CG::NowSeconds, which stands still until a test moves it, so the gap between requests can
 * be checked without waiting.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/bmpimg.h"
#include "core/file.h"
#include "core/hiddenwindow.h"
#include "core/pathmanager.h"
#include "platform/image/cximage.h"
#include "vehicles/vehicleimages.h"

namespace {

class TestIdentity : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
  std::u16string GetUserName() const override { return u"tester"; }
};

// Keeps packets and names in the order sent. A name placed in `queued` is reported as already on
// its way, which lets a test hold back the request for just that file.
class RecordingRequests : public IVehicleImageRequests {
 public:
  bool IsQueued(const WCHAR* name) override { return queued == name; }
  void Send(const char* packet, const WCHAR* name) override {
    packets.emplace_back(packet);
    names.emplace_back(name);
  }
  std::u16string queued;
  std::vector<std::string> packets;
  std::vector<std::u16string> names;
};

// Only the minute varies, so two stamps can differ while the day, hour and second agree.
SYSTEMTIME Stamp(int minute) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 28;
  t.wHour = 10;
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = 30;
  return t;
}

class ImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGdiLock();
    CG::NowSeconds = 5000;
    char pattern[] = "/tmp/drovikan-vehicleimages-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    const std::u16string base = Wide(root_ + "/Tesmoly");
    GetPathManager().SetBaseFolder(base.c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    // The base folder and the identity must both be set before the paths are built from them.
    ASSERT_TRUE(GetPathManager().BuildPaths());
    images_.SetRequests(&requests_);
  }
  void TearDown() override {
    // images_ is destroyed only after TearDown has run, so its pictures are dropped here while the
    // GDI lock still exists.
    images_.Clear();
    // The path manager outlives the fixture, so it must not keep the address of identity_.
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
    std::filesystem::remove_all(root_);
    DeleteGdiLock();
  }

  // Copies one byte to one character, which is right only for ASCII; the paths used here are.
  static std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  std::u16string PathOf(const WCHAR* name) { return GetPathManager().MakeFilePath(PathFolder::VehicleImg, name); }
  std::string NarrowPath(const WCHAR* name) {
    const std::u16string p = PathOf(name);
    return std::string(p.begin(), p.end());
  }

  // A w x h PNG file stamped with the time.
  void WritePicture(const WCHAR* name, int w, int h, const SYSTEMTIME& stamp) {
    // The content of the picture doesn't matter, only that it decodes and has this size.
    CxImage image(w, h);
    std::vector<BYTE> png;
    ASSERT_TRUE(image.Encode(CXIMAGE_FORMAT_PNG, png));
    ASSERT_TRUE(_File::SaveFile(PathOf(name).c_str(), png.data(), 0, png.size(), _File::kCreateAlways, &stamp));
  }

  // A set "Trucks" of pictures at the headings, all stopped, stamped at minute 15.
  VehicleImageSet* Define(std::initializer_list<std::pair<const WCHAR*, int>> pictures) {
    VehicleImageSet* set = images_.AddSet(u"Trucks", 40, 10, static_cast<int>(pictures.size()));
    int i = 0;
    // The position in the list becomes the index in the set. The 0 after the heading is the
    // stopped state.
    for (auto [file, heading] : pictures) images_.SetImageOf(set, i++, file, heading, 0, Stamp(15));
    return set;
  }

  TestIdentity identity_;
  std::string root_;
  RecordingRequests requests_;
  VehicleImages images_;
};

// Distances run around the circle: from 350 it is 10 degrees to 0 but 35 to 315, though 315 is
// closer as a plain number. The files are written after the set is defined, so FindImage itself
// has to load them.
TEST_F(ImagesTest, TheNearestHeadingWinsTheCircularWay) {
  Define({{u"n.png", 0}, {u"nw.png", 315}, {u"se.png", 135}, {u"e.png", 90}});
  for (const WCHAR* file : {u"n.png", u"nw.png", u"se.png", u"e.png"}) WritePicture(file, 20, 10, Stamp(15));
  VehicleImageSet* set = nullptr;
  VehicleImage* image = nullptr;
  ASSERT_TRUE(images_.FindImage(u"Trucks", 0, 350, &set, &image));
  EXPECT_EQ(std::u16string(image->FileName), u"n.png");  // 10 degrees against 35
  ASSERT_TRUE(images_.FindImage(u"Trucks", 0, 0, &set, &image));
  EXPECT_EQ(std::u16string(image->FileName), u"se.png");  // no heading counts as 135
  ASSERT_TRUE(images_.FindImage(u"Trucks", 0, 112, &set, &image));
  EXPECT_EQ(std::u16string(image->FileName), u"e.png");  // 22 against 23
  EXPECT_FALSE(images_.FindImage(u"Trucks", 1, 90, &set, &image));  // no moving picture
  // A failed search must clear the caller's pointer, which still held the set found just before.
  EXPECT_EQ(set, nullptr);
  EXPECT_FALSE(images_.FindImage(u"trucks", 0, 90, &set, &image));  // names compare exactly
  EXPECT_EQ(images_.GetSetMaxWidth(images_.GetSet(0)), 20);
  EXPECT_TRUE(requests_.packets.empty());
}

TEST_F(ImagesTest, ASetIsFoundByNameBeforeAFreeSlotIsTaken) {
  EXPECT_EQ(images_.AddImageSet(u"A", 1, 1, 2), 0);
  EXPECT_EQ(images_.AddImageSet(u"B", 1, 1, 2), 1);
  // An empty name is what marks a slot as free.
  images_.GetSet(0)->Name[0] = 0;  // slot 0 freed
  // The whole table has to be searched by name before a free slot is used. Taking slot 0 at once
  // would leave two sets named "B", the old one with outdated pictures.
  EXPECT_EQ(images_.AddImageSet(u"B", 5, 6, 3), 1);  // the set of that name, not the free slot
  EXPECT_EQ(images_.GetSet(1)->Count, 3);
  EXPECT_EQ(images_.GetSet(1)->SizeTop, 5);
  EXPECT_EQ(images_.AddImageSet(u"C", 1, 1, 1), 0);
  // An empty name or a count of zero makes no set.
  EXPECT_EQ(images_.AddImageSet(u"", 1, 1, 1), -1);
  EXPECT_EQ(images_.AddImageSet(u"D", 1, 1, 0), -1);
  // The count is that of the slots allocated, free ones included, not of the sets in use.
  EXPECT_EQ(images_.SetCount(), VehicleImages::kGrowth);
}

// A name must be a plain file name: slashes of either kind, a drive colon and the two dot names
// are refused. The refused entry keeps an empty name, so later searches neither match it nor send
// a request for it.
TEST_F(ImagesTest, FileNamesThatLeaveTheFolderAreRefusedAndNeverAskedFor) {
  VehicleImageSet* set = images_.AddSet(u"Bad", 10, 10, 6);
  const WCHAR* bad[] = {u"../x.png", u"a/b.png", u"a\\b.png", u"c:x.png", u".", u".."};
  for (int i = 0; i < 6; ++i) images_.SetImageOf(set, i, bad[i], 0, 0, Stamp(15));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(set->Images[i].FileName[0], 0) << i;
  VehicleImageSet* found = nullptr;
  EXPECT_FALSE(images_.FindImage(u"Bad", 0, 0, &found, nullptr));
  EXPECT_TRUE(requests_.packets.empty());
}

TEST_F(ImagesTest, MissingFilesAreAskedForOnceEveryTenSeconds) {
  Define({{u"t0.png", 0}, {u"t90.png", 90}, {u"t180.png", 180}});
  WritePicture(u"t180.png", 20, 10, Stamp(16));  // the right day, another minute: stale
  requests_.queued = u"t90.png";                 // already on its way
  // One search asks for every missing or stale file of the set, not just the one nearest to the
  // heading. t90 is left out because it is already queued.
  EXPECT_FALSE(images_.FindImage(u"Trucks", 0, 90, nullptr, nullptr));
  EXPECT_EQ(requests_.packets, (std::vector<std::string>{"U521,t0.png", "U521,t180.png"}));
  EXPECT_EQ(requests_.names[0], u"t0.png");
  // The first requests went out at 5000. At 5009 the ten seconds are not over and nothing is sent;
  // at 5011 they are, and with the queue empty all three files are asked for, which makes 2 + 3 =
  // 5.
  CG::NowSeconds += 9;
  EXPECT_FALSE(images_.FindImage(u"Trucks", 0, 90, nullptr, nullptr));
  EXPECT_EQ(requests_.packets.size(), 2u);
  CG::NowSeconds += 2;
  requests_.queued.clear();
  EXPECT_FALSE(images_.FindImage(u"Trucks", 0, 90, nullptr, nullptr));
  EXPECT_EQ(requests_.packets.size(), 5u);

  // The file arrives with its stamp: loaded, no more requests.
  WritePicture(u"t90.png", 24, 12, Stamp(15));
  images_.ReloadImage(u"t90.png");
  // The gap has passed again and t0 and t180 are still not loaded, yet a search that finds a
  // picture sends nothing.
  CG::NowSeconds += 20;
  VehicleImage* image = nullptr;
  EXPECT_TRUE(images_.FindImage(u"Trucks", 0, 90, nullptr, &image));
  EXPECT_EQ(std::u16string(image->FileName), u"t90.png");
  EXPECT_EQ(requests_.packets.size(), 5u);
}

// The clock doesn't move in this test, so only the dropped request can open the way again.
// Dropping one of the set's files lets the whole set be asked for anew, which takes the count from
// 2 to 4.
TEST_F(ImagesTest, APictureWhoseRequestWasDroppedIsAskedForAgainAtOnce) {
  Define({{u"t0.png", 0}, {u"t90.png", 90}});
  EXPECT_FALSE(images_.FindImage(u"Trucks", 0, 90, nullptr, nullptr));
  ASSERT_EQ(requests_.packets.size(), 2u);
  // Another file's drop leaves the gap between requests as it was.
  images_.ImageRequestDropped(u"other.png");
  EXPECT_FALSE(images_.FindImage(u"Trucks", 0, 90, nullptr, nullptr));
  EXPECT_EQ(requests_.packets.size(), 2u);
  images_.ImageRequestDropped(u"t90.png");
  EXPECT_FALSE(images_.FindImage(u"Trucks", 0, 90, nullptr, nullptr));
  EXPECT_EQ(requests_.packets.size(), 4u);
}

TEST_F(ImagesTest, AnUndecodablePictureIsDeletedAndAskedForAgain) {
  Define({{u"broken.png", 0}});
  const SYSTEMTIME stamp = Stamp(15);
  // The stamp is the right one, so the file passes the time check and fails only when it is
  // decoded. If it were left in place, it would pass that check again on the next search.
  ASSERT_TRUE(_File::SaveFile(PathOf(u"broken.png").c_str(), "not a picture", 0, 13, _File::kCreateAlways, &stamp));
  EXPECT_FALSE(images_.FindImage(u"Trucks", 0, 0, nullptr, nullptr));
  EXPECT_FALSE(std::filesystem::exists(NarrowPath(u"broken.png")));
  EXPECT_EQ(requests_.packets, (std::vector<std::string>{"U521,broken.png"}));
}

TEST_F(ImagesTest, AReloadedFileLoadsIntoEverySetThatNamesIt) {
  VehicleImageSet* a = images_.AddSet(u"A", 10, 10, 1);
  VehicleImageSet* b = images_.AddSet(u"B", 10, 10, 2);
  images_.SetImageOf(a, 0, u"shared.png", 0, 1, Stamp(15));
  images_.SetImageOf(b, 1, u"shared.png", 90, 7, Stamp(15));  // an unknown state is stopped
  EXPECT_EQ(b->Images[1].State, 0);
  WritePicture(u"shared.png", 16, 16, Stamp(15));
  // Loads by file name with no search before it, so both sets get the picture from one call. The
  // unnamed entry 0 of B stays empty.
  images_.ReloadImage(u"shared.png");
  EXPECT_FALSE(a->Images[0].Bitmap.IsEmpty());
  EXPECT_FALSE(b->Images[1].Bitmap.IsEmpty());
  EXPECT_TRUE(b->Images[0].Bitmap.IsEmpty());
  // A redefinition makes its pictures anew.
  images_.SetImageOf(a, 0, u"shared.png", 0, 1, Stamp(20));
  EXPECT_TRUE(a->Images[0].Bitmap.IsEmpty());
}

// A plain difference above 180 is taken from 360: 350 against 0 gives 10, and 45 against 315 is
// 270 and so gives 90. The order of the two headings makes no difference, and 180 is the largest
// result.
TEST(HeadingDistanceTest, TheShorterArcCounts) {
  EXPECT_EQ(HeadingDistance(350, 0), 10);
  EXPECT_EQ(HeadingDistance(0, 350), 10);
  EXPECT_EQ(HeadingDistance(10, 190), 180);
  EXPECT_EQ(HeadingDistance(45, 315), 90);
}

}  // namespace
