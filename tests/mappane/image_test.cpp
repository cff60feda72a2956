// The pane's picture export: files decoded back and compared with the pane's own paint.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/cximage.h"
#include "platform/win/cursor.h"
#include "mappane_fixture.h"
#include "support/recordingsavefile.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own empty temporary folder and a memory DC, which events_ hands to the pane
// as the host's DC. Neither outlives the test.
class MapImageTest : public MapPaneTest {
 protected:
  void SetUp() override {
    MapPaneTest::SetUp();
    char pattern[] = "/tmp/drovikan-mapimage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    hostDc_ = CreateCompatibleDC(nullptr);
    events_.Dc = hostDc_;
  }
  void TearDown() override {
    events_.Dc = nullptr;
    DeleteDC(hostDc_);
    fs::remove_all(folder_);
    MapPaneTest::TearDown();
  }
  std::u16string PathOf(const std::string& name) const {
    // Widens byte by byte, which is right for ASCII names alone; any other character would come
    // out as its separate UTF-8 bytes.
    const std::string path = folder_ + "/" + name;
    return std::u16string(path.begin(), path.end());
  }
  // The pane painted at (0, 0) without the navigation panel and the title icons.
  CxImage Reference(int width, int height) {
    // The pane is repainted at another place and size, so its rectangle and the panel setting are
    // kept here and put back below. ViewModeIconsVisible is not kept: it is true after the call,
    // whatever it was before.
    const RECT saved = pane_.Rect;
    const BYTE panel = GetIniSettings().NavigationBar;
    GetIniSettings().NavigationBar = 0;
    pane_.ViewModeIconsVisible = false;
    pane_.SetRect(RECT{0, 0, width, height});
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    pane_.Paint(dc);
    // GDI wants the bitmap out of the DC before its bits are copied, and DeleteObject fails on a
    // bitmap that is still selected.
    SelectObject(dc, old);
    CxImage image;
    image.CreateFromHBITMAP(bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    pane_.SetRect(saved);
    pane_.ViewModeIconsVisible = true;
    GetIniSettings().NavigationBar = panel;
    return image;
  }

  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder_;
  HDC hostDc_ = nullptr;
};

TEST_F(MapImageTest, SavedPngHasThePaneSizeAndNeitherPanelNorTitleIcons) {
  // The pane stands away from (0, 0) and is 500 - 100 = 400 wide and 350 - 50 = 300 high, so a
  // picture taken at the wrong offset would differ from Reference, which paints at the origin.
  pane_.SetRect(RECT{100, 50, 500, 350});
  // Both are on before the save, while Reference paints with both off, so equal pixels mean that
  // the export left them out.
  GetIniSettings().NavigationBar = 1;
  pane_.ViewModeIconsVisible = true;
  pane_.MarkCoordinates(29.0, 41.0, u"here");  // something on the map besides its background
  const std::u16string path = PathOf("map.png");
  ASSERT_TRUE(pane_.SaveImage(path.c_str(), CXIMAGE_FORMAT_PNG, true));

  // The pane, the panel flag and the icons are back as they were.
  EXPECT_EQ(pane_.Rect.left, 100);
  EXPECT_EQ(pane_.Rect.right, 500);
  EXPECT_EQ(GetIniSettings().NavigationBar, 1);
  EXPECT_TRUE(pane_.ViewModeIconsVisible);
  EXPECT_EQ(events_.Count("GetDC"), 1);
  EXPECT_EQ(events_.Count("ReleaseDC"), 1);

  CxImage saved;
  ASSERT_TRUE(saved.Load(path.c_str(), CXIMAGE_FORMAT_UNKNOWN)) << saved.GetLastError();
  EXPECT_EQ(saved.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_PNG));
  ASSERT_EQ(saved.GetWidth(), 400);
  ASSERT_EQ(saved.GetHeight(), 300);
  // Called after the checks of the pane's state, because it sets that state itself.
  const CxImage expected = Reference(400, 300);
  int differing = 0;
  for (int y = 0; y < 300; ++y) {
    // The comparison binds tighter than +=, so a differing pixel adds 1. PNG is lossless, hence
    // the sum over all 120000 pixels can be expected to be 0.
    for (int x = 0; x < 400; ++x) differing += saved.GetPixelColor(x, y) != expected.GetPixelColor(x, y);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"map.png"}) << "no temporary file is left";
}

TEST_F(MapImageTest, EachFormatWritesItsOwnFile) {
  struct Case {
    int format;
    const char* name;
  };
  for (const Case& c : {Case{CXIMAGE_FORMAT_PNG, "a.png"}, Case{CXIMAGE_FORMAT_JPG, "a.jpg"},
                        Case{CXIMAGE_FORMAT_BMP, "a.bmp"}}) {
    SCOPED_TRACE(c.name);
    const std::u16string path = PathOf(c.name);
    ASSERT_TRUE(pane_.SaveImage(path.c_str(), c.format, true));
    CxImage saved;
    ASSERT_TRUE(saved.Load(path.c_str(), CXIMAGE_FORMAT_UNKNOWN)) << saved.GetLastError();
    EXPECT_EQ(saved.GetType(), static_cast<DWORD>(c.format));
    EXPECT_EQ(saved.GetWidth(), 800);
    EXPECT_EQ(saved.GetHeight(), 600);
  }
}

TEST_F(MapImageTest, ARenderingPassWritesNothing) {
  const std::u16string path = PathOf("none.png");
  EXPECT_TRUE(pane_.SaveImage(path.c_str(), CXIMAGE_FORMAT_PNG, false));
  EXPECT_TRUE(fs::is_empty(folder_));
}

// A windowless control before its window exists has no DC to give: the picture is still made.
TEST_F(MapImageTest, WithoutAHostDcThePictureIsStillMade) {
  // hostDc_ keeps the handle, so TearDown still deletes the DC. The pane receives no DC and so
  // must not release one: the ReleaseDC count below stays 0.
  events_.Dc = nullptr;
  const std::u16string path = PathOf("alone.png");
  ASSERT_TRUE(pane_.SaveImage(path.c_str(), CXIMAGE_FORMAT_PNG, true));
  CxImage saved;
  ASSERT_TRUE(saved.Load(path.c_str(), CXIMAGE_FORMAT_PNG)) << saved.GetLastError();
  EXPECT_EQ(saved.GetWidth(), 800);
  EXPECT_EQ(events_.Count("ReleaseDC"), 0);
}

TEST_F(MapImageTest, AnExistingFileIsReplacedWholeOrLeftAsItWas) {
  const std::string file = folder_ + "/old.png";
  // The stream is a temporary, closed and flushed at the end of this statement, before SaveImage
  // runs. The content is no PNG, so the later Load can succeed only if the old bytes were
  // replaced.
  std::ofstream(file) << std::string(5000000, 'x');
  const std::u16string path = PathOf("old.png");

  EXPECT_FALSE(pane_.SaveImage(path.c_str(), 2, true));  // a format the kit cannot write
  EXPECT_EQ(fs::file_size(file), 5000000u);
  EXPECT_EQ(Names(), std::vector<std::string>{"old.png"});

  ASSERT_TRUE(pane_.SaveImage(path.c_str(), CXIMAGE_FORMAT_PNG, true));
  CxImage saved;
  EXPECT_TRUE(saved.Load(path.c_str(), CXIMAGE_FORMAT_PNG)) << saved.GetLastError();
  EXPECT_EQ(Names(), std::vector<std::string>{"old.png"});
}

TEST_F(MapImageTest, AFolderThatDoesNotExistGetsNothing) {
  const std::u16string path = PathOf("missing/map.png");
  EXPECT_FALSE(pane_.SaveImage(path.c_str(), CXIMAGE_FORMAT_PNG, true));
  EXPECT_FALSE(fs::exists(folder_ + "/missing"));
}

// The cursors SetCursor made current on this thread, in order.
std::vector<HCURSOR> g_cursorsSet;
// Reads the current cursor, so it relies on being called after the change took effect. The context
// pointer is unused; the list is a global that each case clears.
void RecordCursor(void*) { g_cursorsSet.push_back(GetCursor()); }

// Saving shows the wait cursor, and the standard arrow follows whether the file was written or
// not; a rendering pass writes nothing and leaves the cursor alone.
TEST_F(MapImageTest, SavingShowsTheWaitCursorThenTheArrow) {
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  struct Case {
    const char* name;
    bool save;
    bool written;
    std::vector<HCURSOR> shown;
  };
  for (const Case& c : {Case{"written.png", true, true, {wait, arrow}},
                        Case{"missing/unwritten.png", true, false, {wait, arrow}},
                        Case{"pass.png", false, true, {}}}) {
    SCOPED_TRACE(c.name);
    // Set before the observer is installed, so it is not recorded. Being neither of the two
    // cursors a save shows, the hand also tells an untouched cursor from a restored arrow.
    SetCursor(hand);
    g_cursorsSet.clear();
    SetCursorChangeObserver(&RecordCursor, nullptr);
    const std::u16string path = PathOf(c.name);
    EXPECT_EQ(pane_.SaveImage(path.c_str(), CXIMAGE_FORMAT_PNG, c.save), c.written);
    SetCursorChangeObserver(nullptr, nullptr);
    EXPECT_EQ(g_cursorsSet, c.shown);
    EXPECT_EQ(GetCursor(), c.shown.empty() ? hand : arrow);
  }
  SetCursor(nullptr);
}

TEST(DefaultImageName, DateAndTimeLoseTheCharactersAFileNameCannotHold) {
  // In the date the slash becomes a dot, in the time the colon becomes a dash. The next check
  // replaces seven characters one for one in each part.
  EXPECT_EQ(DefaultImageFileName(u"18/12/2026", u"14:30:05"), u"map 18.12.2026 14-30-05");
  EXPECT_EQ(DefaultImageFileName(u"a\"*<>?\\|b", u"c\"*<>?\\|d"), u"map a.......b c-------d");
  EXPECT_EQ(DefaultImageFileName(u"", u""), u"map  ");
  // The date is cut to 32 of its 40 characters: 4 for "map ", 32 for the date, 2 for the space and
  // "t", 38 in all.
  EXPECT_EQ(DefaultImageFileName(std::u16string(40, u'1').c_str(), u"t").size(), 4u + 32u + 2u);
}

// The save dialog's choice: its type picks the format, the name is written only where it points,
// and a cancelled dialog writes nothing.
TEST_F(MapImageTest, SaveImageAsWritesTheChosenFileInTheChosenType) {
  RecordingSaveFile dialog;
  struct Case {
    int filter;
    const char* name;
    DWORD type;
  };
  // Filter numbers start at 1. The number 7 lies past the three filters and falls back to PNG,
  // while the name keeps its .img ending: the filter, not the extension, picks the format.
  for (const Case& c : {Case{1, "first.png", CXIMAGE_FORMAT_PNG}, Case{2, "second.jpg", CXIMAGE_FORMAT_JPG},
                        Case{3, "third.bmp", CXIMAGE_FORMAT_BMP}, Case{7, "other.img", CXIMAGE_FORMAT_PNG}}) {
    SCOPED_TRACE(c.name);
    dialog.Path = PathOf(c.name);
    dialog.FilterIndex = c.filter;
    ASSERT_TRUE(pane_.SaveImageAs());
    CxImage saved;
    ASSERT_TRUE(saved.Load(dialog.Path.c_str(), CXIMAGE_FORMAT_UNKNOWN)) << saved.GetLastError();
    EXPECT_EQ(saved.GetType(), c.type);
    EXPECT_EQ(saved.GetWidth(), 800);
  }
  // Refers to an element of Requests, so it is read before the next SaveImageAs, which may grow
  // the list and move it.
  const platform::SaveFileRequest& asked = dialog.Requests.back();
  ASSERT_EQ(asked.Filters.size(), 3u);
  EXPECT_EQ(asked.Filters[0].Name, u"PNG - Portable Network Graphics");
  EXPECT_EQ(asked.Filters[1].Patterns, u"*.jpg;*.jpeg");
  EXPECT_EQ(asked.Filters[2].Name, u"BMP - Windows Bitmap");
  EXPECT_EQ(asked.DefaultExtension, u"png");
  EXPECT_TRUE(asked.PromptOverwrite);
  EXPECT_EQ(asked.FileName.rfind(u"map ", 0), 0u);
  EXPECT_EQ(asked.FileName.find_first_of(u"/:\\"), std::u16string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 4);

  dialog.Cancel = true;
  dialog.Path = PathOf("cancelled.png");
  EXPECT_FALSE(pane_.SaveImageAs());
  // Cancel goes back to false so that the refusal below comes from the long name and not from the
  // dialog.
  dialog.Cancel = false;
  dialog.Path = PathOf(std::string(300, 'x') + ".png");  // longer than a path may be: not cut
  EXPECT_FALSE(pane_.SaveImageAs());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 4);
}

// Without a dialog service (no host program showing one) the dialog answers cancelled.
TEST_F(MapImageTest, WithoutADialogServiceSaveImageAsIsCancelled) {
  EXPECT_FALSE(pane_.SaveImageAs());
  EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
