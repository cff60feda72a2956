// SaveImage called by name as a script host calls it: the call waits for the image request and
// answers whether the file was written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "control/drovikan.h"
#include "support/controlfixture.h"
#include "support/filebytes.h"
#include "support/recordingopener.h"
#include "core/boundedtext.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "platform/shell/shell.h"
#include "platform/win/codepage.h"
#include "vehicles/htmlpage.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/image/cximage.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a control with a map pane of known size and a new temporary folder, so the
// folder's content shows exactly what the test wrote.
class DrovikanImageMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    // Fixes the pane at 320 by 200; the saved images are expected to have the same size.
    Impl()->EventSource()->GetCurrentScreen()->MapPane().SetRect(RECT{0, 0, 320, 200});
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/drovikan-imagemembers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The control is released before its folder is removed, so it is no longer there to use a file
    // in it.
    object_.Reset();
    fs::remove_all(folder_);
  }
  CDrovikan* Impl() { return static_cast<CDrovikan*>(object_.Get()); }

  // SaveImage by name; the BOOL it answers.
  bool SaveImage(const std::string& name) {
    // The path is widened byte by byte below, which is right only for ASCII names.
    const std::string path = folder_ + "/" + name;
    Variant result;
    EXPECT_EQ(ControlFixture::CallByName(*object_.Get(), u"SaveImage", DISPATCH_METHOD,
                                         {Variant::Text(std::u16string(path.begin(), path.end()).c_str())}, &result),
              S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(Impl()->PendingImage().Path[0], 0);  // the request is cleared when the call ends
    // Compared with VARIANT_FALSE rather than VARIANT_TRUE, so any nonzero answer counts as
    // written.
    return result.boolVal != VARIANT_FALSE;
  }

  ComPtr<IDrovikan> object_;
  std::string folder_;
};

// The mixed-case names show that the extension is matched without regard to case, and that jpg and
// jpeg mean the same format.
TEST_F(DrovikanImageMembersTest, TheExtensionPicksTheFormat) {
  struct Case {
    const char* name;
    DWORD type;
  };
  for (const Case& c : {Case{"map.png", CXIMAGE_FORMAT_PNG}, Case{"map.JPEG", CXIMAGE_FORMAT_JPG},
                        Case{"map.jpg", CXIMAGE_FORMAT_JPG}, Case{"map.Bmp", CXIMAGE_FORMAT_BMP}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SaveImage(c.name));
    const std::string path = folder_ + "/" + c.name;
    CxImage saved;
    // The file is loaded without naming a format, so the type compared below comes from loading
    // and is not simply the one passed in.
    ASSERT_TRUE(saved.Load(std::u16string(path.begin(), path.end()).c_str(), CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_EQ(saved.GetType(), c.type);
    EXPECT_EQ(saved.GetWidth(), 320);
    EXPECT_EQ(saved.GetHeight(), 200);
  }
}

// An unsupported extension, no extension and a folder that does not exist all give FALSE; the call
// itself still succeeds, as SaveImage checks with S_OK.
TEST_F(DrovikanImageMembersTest, AnUnknownExtensionOrAnEmptyPathWritesNothing) {
  EXPECT_FALSE(SaveImage("map.gif"));
  EXPECT_FALSE(SaveImage("map"));
  EXPECT_FALSE(SaveImage("no/such/folder.png"));
  EXPECT_TRUE(fs::is_empty(folder_));
  Variant result;
  // Called directly with a null path. Only the boolVal storage of the variant is used, so vt is
  // not checked here.
  EXPECT_EQ(object_->SaveImage(nullptr, &result.boolVal), S_OK);
  EXPECT_EQ(result.boolVal, VARIANT_FALSE);
}

TEST_F(DrovikanImageMembersTest, APathLongerThanTheRequestHoldsIsRefusedNotCut) {
  // The name alone has 304 characters. Cutting it would drop the extension or name a different
  // file, so a refusal and an empty folder are expected.
  EXPECT_FALSE(SaveImage(std::string(300, 'a') + ".png"));
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(DrovikanImageMembersTest, ARouteHistoryImageWithAMalformedPeriodAsksNothing) {
  const std::u16string path = FromUtf8(folder_ + "/history.png");
  BSTR image = SysAllocString(path.c_str());
  BSTR node = SysAllocString(u"V1");
  // Times are 14 digits, year to second. The first text has 13 digits, the second 16, and the
  // third has the right length but month 13.
  for (const char16_t* start : {u"2026120108000", u"2026120108000000", u"20261301080000"}) {
    SCOPED_TRACE(ToUtf8(start));
    BSTR from = SysAllocString(start);
    BSTR to = SysAllocString(u"20261201093000");
    // The three results start with nonzero values, so the checks below prove that the member
    // overwrites them even when it refuses.
    LONG count = 7;
    DOUBLE distance = 7;
    VARIANT_BOOL written = VARIANT_TRUE;
    // A malformed period is not a COM error: the answer is S_OK with written set to FALSE.
    EXPECT_EQ(object_->SaveRouteHistoryImage(image, node, from, to, &count, &distance, &written), S_OK);
    EXPECT_EQ(written, VARIANT_FALSE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(Impl()->PendingImage().Path[0], 0);
    // The caller keeps ownership of the strings it passes, so each round frees its own.
    SysFreeString(from);
    SysFreeString(to);
  }
  EXPECT_TRUE(fs::is_empty(folder_));
  SysFreeString(node);
  SysFreeString(image);
}

// Adds an opener that records what is opened, in place of a real print program; its record is the
// file named opened in the test folder.
class PrintPageTest : public DrovikanImageMembersTest {
 protected:
  void SetUp() override {
    DrovikanImageMembersTest::SetUp();
    ASSERT_TRUE(opener_.Open(u"printer", folder_));
  }
  void TearDown() override {
    // Closed first, because the base class removes the folder the opener was given.
    opener_.Close();
    DrovikanImageMembersTest::TearDown();
  }
  // The page's caption is compared as ANSI bytes, so the wide text is converted the same way. The
  // buffer holds 200 bytes with the terminator.
  static std::string Ansi(const WCHAR* text) {
    char bytes[200] = {};
    WideToAnsi(bytes, sizeof bytes, text);
    return bytes;
  }
  std::string Temp() { return ToUtf8(GetPathManager().GetFolder(PathFolder::Temp)); }

  RecordingOpener opener_;
};

// The page holds the fixed texts byte for byte around the caption, the date and the image's
// file URL; its image is the map in the asked format; the page is opened once it is written.
TEST_F(PrintPageTest, ThePageShowsTheMapImageAndIsOpenedOnceWritten) {
  struct Case {
    LONG format;
    const char* extension;
    DWORD type;
  };
  // 3, 1 and 4 pick jpg, bmp and png; 0 falls back to png.
  for (const Case& c : {Case{3, "jpg", CXIMAGE_FORMAT_JPG}, Case{1, "bmp", CXIMAGE_FORMAT_BMP},
                        Case{4, "png", CXIMAGE_FORMAT_PNG}, Case{0, "png", CXIMAGE_FORMAT_PNG}}) {
    SCOPED_TRACE(c.extension);
    BSTR path = nullptr;
    ASSERT_EQ(Impl()->WritePrintPage(c.format, &path), S_OK);
    ASSERT_NE(path, nullptr);
    const std::string page = ToUtf8(path);
    // The path comes back as a string the caller must free, which is done once it has been copied.
    SysFreeString(path);
    EXPECT_EQ(page, Temp() + "/tesmolymap.htm");
    const std::string image = Temp() + "/tesmolymap." + c.extension;
    CxImage saved;
    ASSERT_TRUE(saved.Load(FromUtf8(image).c_str(), CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_EQ(saved.GetType(), c.type);
    EXPECT_EQ(saved.GetWidth(), 320);

    std::string golden = ReadAll(std::string(DROVIKAN_FIXTURES_DIR) + "/html/print_page.htm");
    ASSERT_FALSE(golden.empty());
    const std::string url = FileUrlForPath(FromUtf8(image));
    // rfind from position 0 finds the text only at the very start, so this is a prefix test.
    EXPECT_EQ(url.rfind("file:///", 0), 0u);
    for (const auto& [mark, text] : {std::pair<std::string, std::string>{"@PRINT@", Ansi(GetText(TextKey::YAZDIR))},
                                     std::pair<std::string, std::string>{"@URL@", url}}) {
      // Replaces every occurrence and searches from the start each time, so the inserted text must
      // not contain the mark itself or the loop would not end.
      for (std::size_t at = golden.find(mark); at != std::string::npos; at = golden.find(mark)) {
        golden.replace(at, mark.size(), text);
      }
    }
    // Looked up after the other marks are filled in, since their replacements shift the offset.
    const std::size_t date = golden.find("@DATE@");
    const std::string written = ReadAll(page);
    // The date is the one part not known in advance, so the page is compared around it. 6 is the
    // length of the mark @DATE@. With a template of 100 bytes, the mark at 40 and a page of 110
    // bytes, the first 40 and the last 54 bytes must match and the 16 between them are the date.
    ASSERT_GT(written.size(), golden.size() - 6);
    EXPECT_EQ(written.substr(0, date), golden.substr(0, date));
    EXPECT_EQ(written.substr(written.size() - (golden.size() - date - 6)), golden.substr(date + 6));
    const std::string stamp = written.substr(date, written.size() - golden.size() + 6);
    EXPECT_FALSE(stamp.empty());
    // The date must not bring markup or a line break into the page.
    EXPECT_EQ(stamp.find_first_of("<>&\r\n"), std::string::npos) << stamp;
  }
  // The opener runs as a started program, so its record is complete only after waiting.
  platform::WaitForStartedPrograms();
  const std::string opened = ReadAll(folder_ + "/opened");
  std::string four;
  // Every case writes the same page name, so the record holds the same URL four times, one per
  // line.
  for (int i = 0; i < 4; ++i) four += FileUrlForPath(FromUtf8(Temp() + "/tesmolymap.htm")) + "\n";
  EXPECT_EQ(opened, four);
}

}  // namespace
