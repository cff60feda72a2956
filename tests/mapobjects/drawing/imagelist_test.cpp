// The map-object image list: the server's icon list, icon files by name and stamp, and the
// paced file requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file.h"
#include "core/hiddenwindow.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/tablesfixture.h"
#include "platform/win/clock.h"

namespace MapObjects {
namespace {

class RecordingImageRequests : public IMapObjectImageRequests {
 public:
  bool IsRequestQueued(const WCHAR* name) override {
    queried.emplace_back(name);
    return queued;
  }
  void SendImageRequest(const char* line, const WCHAR* name) override {
    lines.emplace_back(line);
    names.emplace_back(name);
  }
  bool queued = false;
  std::vector<std::u16string> queried;
  std::vector<std::string> lines;
  std::vector<std::u16string> names;
};

class ImageListTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    SetMapObjectImageRequests(&requests);
    SetTickCountForTesting(1000000);
  }
  void TearDown() override {
    SetMapObjectImageRequests(nullptr);
    ResetTickCountForTesting();
    TablesTest::TearDown();
  }
  // A PNG (or BMP) icon of that size in the image folder, its last-write time set to the stamp.
  void WriteIcon(const std::u16string& name, int width, int height, const SYSTEMTIME& stamp,
                 DWORD format = CXIMAGE_FORMAT_PNG) {
    CxImage image(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.SetPixel(x, y, 0xFF20C040u);
    }
    std::vector<BYTE> bytes;
    ASSERT_TRUE(image.Encode(format, bytes));
    const std::u16string path = GetPathManager().MakeFilePath(PathFolder::MapObImg, name.c_str());
    ASSERT_TRUE(_File::SaveFile(path.c_str(), bytes.data(), 0, bytes.size(), _File::kCreateAlways, &stamp));
  }
  static SYSTEMTIME Stamp(WORD minute) {
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 12;
    t.wDay = 28;
    t.wHour = 10;
    t.wMinute = minute;
    return t;
  }
  static void Load(MapObjectImageList& list, const std::string& line) {
    std::string copy = line;
    list.LoadFromServerList(copy.data());
  }

  RecordingImageRequests requests;
  MapObjectImageList list;
};

TEST_F(ImageListTest, ServerListSizesAndRefusals) {
  std::string five = "C661,Fire,/icons/Fire.PNG,20261228101500,0";
  EXPECT_TRUE(list.LoadFromServerList(five.data()));
  EXPECT_EQ(list.Count, 1);
  EXPECT_EQ(list.Capacity, 51);
  EXPECT_EQ(list.Entries[0].Path, u"/icons/Fire.PNG");
  EXPECT_EQ(std::u16string(list.Entries[0].GroupName), u"Fire");
  EXPECT_EQ(list.Entries[0].Stamp.wMinute, 15);
  for (std::string refused : {std::string("C661"), std::string("C661,a,b,c"), std::string("C661,a,b,c,d,e")}) {
    EXPECT_FALSE(list.LoadFromServerList(refused.data())) << refused;
    EXPECT_EQ(list.Count, 1);
  }
  // Bitmap icons are kept as transparent bitmaps; an empty path leaves its entry empty but counted.
  Load(list, "C661,G,a.BMP,,1,G,b.bmp,,0,G,c.png,,1,G,,,1");
  ASSERT_EQ(list.Count, 4);
  EXPECT_TRUE(list.Entries[0].BitmapFlag);
  EXPECT_FALSE(list.Entries[1].BitmapFlag);
  EXPECT_FALSE(list.Entries[2].BitmapFlag);
  EXPECT_TRUE(list.Entries[3].Path.empty());
  EXPECT_EQ(list.FindOrAdd(u"b.bmp"), 1);
  EXPECT_EQ(list.FindOrAdd(u"new.png"), 4);
  EXPECT_EQ(list.FindOrAdd(u""), -1);
  EXPECT_EQ(std::u16string(list.GetPath(99)), u"a.BMP");
}

TEST_F(ImageListTest, IconFileNamesStayInTheirFolder) {
  EXPECT_EQ(IconFileName(u"/icons/Fire.PNG"), u"icons_Fire.PNG");
  EXPECT_EQ(IconFileName(u"\\a\\b/c.png"), u"a_b_c.png");
  EXPECT_EQ(IconFileName(u"a/../b.png"), u"a_.._b.png");
  for (const WCHAR* refused : {u"", u"/", u".", u"/.", u"..", u"\\..", u"c:x.png", u"a*b.png"}) {
    EXPECT_TRUE(IconFileName(refused).empty()) << RecordingEventSource::Utf8(refused);
  }
}

TEST_F(ImageListTest, FilesAreUsedWithTheServersStampOnly) {
  WriteIcon(u"icons_Fire.PNG", 32, 32, Stamp(15));
  Load(list, "C661,Fire,/icons/Fire.PNG,20261228101500,0,Old,/old.png,20261228101500,0,Any,/any.png,,0");
  MapObjectImageEntry& fire = list.Entries[0];
  ASSERT_TRUE(fire.LoadFile(1));
  EXPECT_EQ(fire.Width, 32);
  EXPECT_EQ(fire.Picture.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_PNG));
  // Half the scale halves the size; the full scale reloads the file.
  ASSERT_TRUE(fire.LoadFile(0.5));
  EXPECT_EQ(fire.Width, 16);
  EXPECT_EQ(fire.Height, 16);
  ASSERT_TRUE(fire.LoadFile(1));
  EXPECT_EQ(fire.Width, 32);
  // One minute off the stamp is stale; a stamp of year 0 takes any file.
  WriteIcon(u"old.png", 8, 8, Stamp(16));
  EXPECT_FALSE(list.Entries[1].LoadFile(1));
  WriteIcon(u"any.png", 8, 8, Stamp(42));
  EXPECT_TRUE(list.Entries[2].LoadFile(1));
  // A path that maps to no plain name is never opened.
  MapObjectImageEntry dots;
  dots.Path = u"/..";
  EXPECT_FALSE(dots.LoadFile(1));
}

TEST_F(ImageListTest, TransparentBitmapIcons) {
  WriteIcon(u"pin.bmp", 10, 12, Stamp(15), CXIMAGE_FORMAT_BMP);
  Load(list, "C661,Pins,pin.bmp,20261228101500,1");
  MapObjectImageEntry& pin = list.Entries[0];
  ASSERT_TRUE(pin.EnsureLoaded(1));
  EXPECT_FALSE(pin.Bitmap.IsEmpty());
  EXPECT_FALSE(pin.Picture.IsValid());
  EXPECT_EQ(pin.Height, 12);
}

TEST_F(ImageListTest, MissingFilesAreAskedForEveryThirtySecondsTenTimesAtMost) {
  Load(list, "C661,Fire,/icons/Fire.PNG,20261228101500,0");
  MapObjectImageEntry& fire = list.Entries[0];
  EXPECT_FALSE(fire.EnsureLoaded(1));
  ASSERT_EQ(requests.lines.size(), 1u);
  EXPECT_EQ(requests.lines[0], "U441,/icons/Fire.PNG");
  EXPECT_EQ(requests.names[0], u"/icons/Fire.PNG");
  // Every paint asks again, but the list waits 30 seconds between requests.
  for (int paint = 0; paint < 10; ++paint) {
    AdvanceTickCountForTesting(2000);
    EXPECT_FALSE(fire.EnsureLoaded(1));
  }
  EXPECT_EQ(requests.lines.size(), 1u);
  for (int round = 0; round < 20; ++round) {
    AdvanceTickCountForTesting(30000);
    fire.EnsureLoaded(1);
  }
  EXPECT_EQ(requests.lines.size(), 10u);
  EXPECT_EQ(fire.Tries, 10);
  // A file that arrives after the last request is still used.
  WriteIcon(u"icons_Fire.PNG", 16, 16, Stamp(15));
  list.RetryImage(u"/icons/Fire.PNG");
  EXPECT_TRUE(fire.EnsureLoaded(1));
  EXPECT_EQ(requests.lines.size(), 10u);
}

TEST_F(ImageListTest, AQueuedRequestIsNotSentAgainButCounts) {
  Load(list, "C661,Fire,/icons/Fire.PNG,,0");
  requests.queued = true;
  EXPECT_FALSE(list.Entries[0].EnsureLoaded(1));
  EXPECT_TRUE(requests.lines.empty());
  EXPECT_EQ(list.Entries[0].Tries, 1);
  EXPECT_EQ(requests.queried, (std::vector<std::u16string>{u"/icons/Fire.PNG"}));
}

TEST_F(ImageListTest, AnArrivingFileIsLoadedAtOnce) {
  Load(list, "C661,Fire,fire.png,,0");
  EXPECT_FALSE(list.Entries[0].EnsureLoaded(1));
  WriteIcon(u"fire.png", 8, 8, Stamp(1));
  EXPECT_FALSE(list.Entries[0].EnsureLoaded(1));  // still inside the 30 seconds
  list.RetryImage(u"fire.png");
  EXPECT_TRUE(list.Entries[0].EnsureLoaded(1));
  // A file for an unknown path gets an entry while there is room.
  list.RetryImage(u"other.png");
  EXPECT_EQ(list.FindOrAdd(u"other.png"), 1);
}

}  // namespace
}  // namespace MapObjects
