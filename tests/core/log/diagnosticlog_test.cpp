/*
 * Follows a log call from the write functions to the line that arrives at the sink, checking
 * header, level, module name, length limits, system error texts and the masking of secrets. Most
 * tests create a FakeLog, which has its own log, a fixed clock and a chosen executable path, and
 * records what the sink receives. The masking functions are tested directly from a table and then
 * once more through the log. The process-wide log is touched only by the last test.
 */
#include "core/diagnosticlog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/boundedtext.h"

namespace {

// Owns copies of both texts, so a test can examine them after the write call has returned.
struct Line {
  LogLevel level;
  std::u16string header;
  std::u16string text;
};

class RecordingSink : public ILogSink {
 public:
  void WriteLine(LogLevel level, const WCHAR* header, const WCHAR* text) override {
    lines.push_back({level, header, text});
  }
  std::vector<Line> lines;
};

// The fake sources read these; each test sets them before making its log.
SYSTEMTIME g_fakeTime{2021, 3, 5, 5, 9, 7, 2, 45};
std::u16string g_fakePath = u"/opt/Host/host";
int g_pathReads = 0;

void FakeLocalTime(SYSTEMTIME* time) { *time = g_fakeTime; }

// Stands in for the system call that reads the executable's path. It counts its calls, which lets
// the tests see whether the module name was computed again.
DWORD FakeModuleFileName(HMODULE, WCHAR* fileName, DWORD size) {
  ++g_pathReads;
  if (g_fakePath.empty()) return 0;  // the path cannot be read
  return static_cast<DWORD>(WcsCopyN(fileName, static_cast<int>(size), g_fakePath.c_str(),
                                     static_cast<int>(g_fakePath.size())));
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sources are globals, so they are reset here to keep one test's path or count out of the
    // next. The time follows the SYSTEMTIME order of year, month, day of week, day: Friday 5 March
    // 2021, 09:07:02.045.
    g_fakeTime = {2021, 3, 5, 5, 9, 7, 2, 45};
    g_fakePath = u"/opt/Host/host";
    g_pathReads = 0;
  }

  // A log of its own with the fake sources, so the module name is computed afresh.
  struct FakeLog {
    DiagnosticLog log{LogSources{&FakeLocalTime, &FakeModuleFileName}};
    RecordingSink sink;
    FakeLog() { SetLogSink(&log, &sink); }
  };
};

TEST_F(LogTest, HeaderHoldsLocalTimeModuleLevelFileLineAndFunction) {
  FakeLog f;
  LogWrite(&f.log, LOG_INFO, u"tilecachemanager", u"TileCache::TileCacheManagerPartition::Init", 387, u"text");
  ASSERT_EQ(f.sink.lines.size(), 1u);
  EXPECT_EQ(f.sink.lines[0].header,
            u"05.03.2021 09:07:02.045 Host INFO tilecachemanager(387) TileCache::TileCacheManagerPartition::Init> ");
  EXPECT_EQ(f.sink.lines[0].text, u"text");
  EXPECT_EQ(f.sink.lines[0].level, LOG_INFO);
}

TEST_F(LogTest, LevelNamesByNumber) {
  // The names carry a blank on both sides, so the search matches the whole level field and not
  // part of another word.
  const std::pair<LogLevel, std::u16string> cases[] = {
      {LOG_DEBUG, u" DEBUG "}, {LOG_INFO, u" INFO "},   {LOG_NOTICE, u" NOTICE "},
      {LOG_WARNING, u" WARNING "}, {LOG_ERROR, u" ERROR "}, {LOG_FATAL, u" FATAL "},
  };
  FakeLog f;
  for (const auto& [level, name] : cases) {
    LogWrite(&f.log, level, u"f", u"F", 1, u"x");
    EXPECT_NE(f.sink.lines.back().header.find(name), std::u16string::npos) << static_cast<int>(level);
  }
}

TEST_F(LogTest, ModuleNameIsTheExecutablesFolder) {
  // Ten characters more than the 50 that the module name keeps.
  const std::u16string longFolder(60, u'a');
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"/opt/Host/host", u"Host"},
      {u"/opt/My Host App/host", u"My_Host_App"},
      {u"C:\\Program Files\\Host Dir\\host.exe", u"Host_Dir"},
      {u"C:\\host.exe", u"host.exe"},  // root folder: the executable's own name
      {u"/host", u"host"},
      {u"/x/" + longFolder + u"/host", std::u16string(50, u'a')},
      {u"host", u"Unknown"},  // no separator
      {u"", u"Unknown"},      // the path cannot be read
  };
  for (const auto& [path, expected] : cases) {
    g_fakePath = path;
    // The name is computed once per log, so each path needs a new one, made after the path is set.
    FakeLog f;
    LogWrite(&f.log, LOG_INFO, u"f", u"F", 1, u"x");
    const std::u16string& header = f.sink.lines.at(0).header;
    // Date, time and their blanks take 10 + 1 + 12 + 1 = 24 characters, so the module name starts
    // at 24. The blank after it proves that the name ends there and was not merely cut by substr.
    EXPECT_EQ(header.substr(24, expected.size() + 1), expected + u" ") << std::string(path.begin(), path.end());
  }
}

TEST_F(LogTest, ModuleNameIsComputedOnceAndNotByLogWriteData) {
  FakeLog f;
  // Written before any LogWrite, when no name is known yet: LogWriteData uses the stored name but
  // does not compute it.
  LogWriteData(&f.log, u"f", u"F", 1, "data", 0);
  EXPECT_EQ(g_pathReads, 0);
  // With an empty name its two surrounding blanks meet, and the second one is at position 24.
  EXPECT_EQ(f.sink.lines.at(0).header.substr(24, 6), u" INFO ");  // empty module name
  LogWrite(&f.log, LOG_INFO, u"f", u"F", 1, u"x");
  LogWrite(&f.log, LOG_INFO, u"f", u"F", 1, u"y");
  LogWriteData(&f.log, u"f", u"F", 1, "data", 0);
  EXPECT_EQ(g_pathReads, 1);
  // The fourth line comes from LogWriteData too, and now shows the name that LogWrite has stored.
  EXPECT_EQ(f.sink.lines.at(3).header.substr(24, 10), u"Host INFO ");
}

TEST_F(LogTest, NullFunctionOrTextDoesNothingAtAll) {
  FakeLog f;
  LogWrite(&f.log, LOG_INFO, u"f", nullptr, 1, u"x");
  LogWrite(&f.log, LOG_INFO, u"f", u"F", 1, nullptr);
  LogWriteText(&f.log, u"f", nullptr, 1, u"x");
  LogWriteError(&f.log, u"f", nullptr, 1, 5);
  LogWriteFormat(&f.log, u"f", nullptr, 1, u"x", 1);
  LogWriteData(&f.log, u"f", nullptr, 1, "x", 0);
  LogWriteData(&f.log, u"f", u"F", 1, nullptr, 0);
  LogWriteConcat(&f.log, LOG_INFO, u"f", nullptr, 1, u"a", u"b");
  EXPECT_TRUE(f.sink.lines.empty());
  // The path was not read either, so the calls return before a header is built.
  EXPECT_EQ(g_pathReads, 0);
}

TEST_F(LogTest, LogWriteTextCutsAt799Characters) {
  FakeLog f;
  const std::u16string longText(1000, u'z');
  LogWriteText(&f.log, u"f", u"F", 1, longText.c_str());
  // Unlike LogWrite, this variant accepts a null text and writes a line with an empty one.
  LogWriteText(&f.log, u"f", u"F", 1, nullptr);
  ASSERT_EQ(f.sink.lines.size(), 2u);
  EXPECT_EQ(f.sink.lines[0].text, std::u16string(799, u'z'));
  EXPECT_EQ(f.sink.lines[0].level, LOG_INFO);
  EXPECT_EQ(f.sink.lines[1].text, u"");
}

TEST_F(LogTest, ErrorVariantAppendsTheSystemMessage) {
  FakeLog f;
  WCHAR message[kSystemMessageCapacity];
  // The expected message is fetched from the same function, so the test does not depend on the
  // system's wording. It must end without a line break, since it becomes part of one log line.
  FormatSystemError(message, kSystemMessageCapacity, 5);
  ASSERT_NE(message[0], 0);
  const std::u16string text(message);
  EXPECT_NE(text.back(), u'\n');
  EXPECT_NE(text.back(), u'\r');

  LogWriteError(&f.log, u"global", u"CG::GlobalDispose", 7, 5);
  // 0x7FFF1234 is 2147422772. Without a system message the number and the blank behind it are
  // still written.
  LogWriteError(&f.log, u"global", u"CG::GlobalDispose", 7, 0x7FFF1234u);  // no message for it
  ASSERT_EQ(f.sink.lines.size(), 2u);
  EXPECT_EQ(f.sink.lines[0].level, LOG_ERROR);
  EXPECT_EQ(f.sink.lines[0].text, u"5 " + text);
  EXPECT_EQ(f.sink.lines[1].text, u"2147422772 ");
}

TEST_F(LogTest, FormatSystemErrorIsEmptyForZeroAndBounded) {
  // Starts with a character in it, so an empty result shows that the function wrote the
  // terminator.
  WCHAR buffer[8] = {u'x'};
  FormatSystemError(buffer, 8, 0);
  EXPECT_EQ(buffer[0], 0);
  FormatSystemError(buffer, 8, 5);  // a message longer than the buffer: terminated
  EXPECT_LT(WcsLenSafe(buffer), 8);
}

TEST_F(LogTest, FormatConcatAndDataTexts) {
  FakeLog f;
  LogWriteFormat(&f.log, u"f", u"F", 1, u"MaxEventHandlesUsed = ", -12);
  LogWriteConcat(&f.log, LOG_ERROR, u"f", u"F", 1, u"first ", u"second");
  // A length of 3 takes the first three characters; the calls elsewhere that pass 0 take the text
  // up to its terminator.
  LogWriteData(&f.log, u"f", u"F", 1, "abcdef", 3);
  ASSERT_EQ(f.sink.lines.size(), 3u);
  EXPECT_EQ(f.sink.lines[0].text, u"MaxEventHandlesUsed = -12");
  EXPECT_EQ(f.sink.lines[1].text, u"first second");
  EXPECT_EQ(f.sink.lines[1].level, LOG_ERROR);
  EXPECT_EQ(f.sink.lines[2].text, u"abc");
}

TEST_F(LogTest, SinkCanBeReplacedAndRemoved) {
  FakeLog f;
  RecordingSink other;
  // SetLogSink returns the sink it replaces, which is how the test follows the chain from the
  // first sink to the second and then to none.
  EXPECT_EQ(SetLogSink(&f.log, &other), &f.sink);
  LogWrite(&f.log, LOG_INFO, u"f", u"F", 1, u"x");
  EXPECT_EQ(SetLogSink(&f.log, nullptr), &other);
  LogWrite(&f.log, LOG_INFO, u"f", u"F", 1, u"y");
  EXPECT_TRUE(f.sink.lines.empty());
  EXPECT_EQ(other.lines.size(), 1u);
}

TEST(FileName, PartAfterTheLastSeparator) {
  EXPECT_EQ(std::u16string(GetFileNameFromPath(u"C:\\src\\core\\global.cpp")), u"global.cpp");
  EXPECT_EQ(std::u16string(GetFileNameFromPath(u"src/core/global.cpp")), u"global.cpp");
  EXPECT_EQ(std::u16string(GetFileNameFromPath(u"global")), u"global");
  EXPECT_EQ(std::u16string(GetFileNameFromPath(u"dir\\")), u"");
}

// ---- Secrets --------------------------------------------------------------------------------

struct MaskCase {
  const char* source;
  const char* expected;
};

// A key counts only as a whole word, in any letter case, at the start of a parameter: xsid, pin10
// and the sid in "lid=sid=3" stay as they are. A parameter value ends at "&", a blank or the end
// of the text, whereas the proxy header is hidden up to the line end. An empty value is masked as
// well, so "sid=" gives "sid=***".
constexpr MaskCase kMaskCases[] = {
    {"pkt=LOGN&user=ali&pin1=1234&pin2=5678&app=desktop", "pkt=LOGN&user=ali&pin1=***&pin2=***&app=desktop"},
    {"GET /tesmoly?sid=Ab%2E12&lid=3 HTTP/1.1\r\n", "GET /tesmoly?sid=***&lid=3 HTTP/1.1\r\n"},
    {"password=x&NewPassword=y&pwd=z&Pass=w", "password=***&NewPassword=***&pwd=***&Pass=***"},
    {"SID=abc&PIN1=9", "SID=***&PIN1=***"},
    {"Host: h:4530\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\nAccept: */*\r\n",
     "Host: h:4530\r\nProxy-Authorization: ***\r\nAccept: */*\r\n"},
    {"proxy-authorization:Basic abc", "proxy-authorization: ***"},
    {"xsid=1&pin10=2&lid=sid=3&user=pin1", "xsid=1&pin10=2&lid=sid=3&user=pin1"},  // not keys
    {"sid=", "sid=***"},
    {"", ""},
};

TEST(Mask, SecretValuesAreReplaced) {
  for (const MaskCase& c : kMaskCases) {
    char narrow[256];
    EXPECT_EQ(MaskSecretsInRequestTextA(narrow, 256, c.source), StrLenSafe(c.expected)) << c.source;
    EXPECT_STREQ(narrow, c.expected);

    WCHAR wideSource[256];
    WCHAR wideExpected[256];
    WCHAR wide[256];
    // Widens source and expectation, so one table serves the narrow and the wide variant and both
    // must agree.
    Utf8ToWide(wideSource, 256, c.source);
    Utf8ToWide(wideExpected, 256, c.expected);
    EXPECT_EQ(MaskSecretsInRequestText(wide, 256, wideSource), WcsLenSafe(wideExpected)) << c.source;
    EXPECT_EQ(std::u16string(wide), std::u16string(wideExpected)) << c.source;
  }
}

TEST(Mask, BoundedAndTerminated) {
  char out[10];
  // The masked text "pin1=***&x=1" has 12 characters and the buffer takes 9 plus the terminator,
  // so the text is cut and -1 returned. The next call needs just 8 and fits.
  EXPECT_EQ(MaskSecretsInRequestTextA(out, 10, "pin1=123456789&x=1"), -1);
  EXPECT_STREQ(out, "pin1=***&");  // the secret never shows, even cut
  EXPECT_EQ(MaskSecretsInRequestTextA(out, 10, "pin1=123456789"), 8);
  EXPECT_EQ(MaskSecretsInRequestTextA(out, 10, nullptr), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(MaskSecretsInRequestTextA(out, 5, "abcdefgh"), -1);
  EXPECT_STREQ(out, "abcd");
}

TEST_F(LogTest, SinkNeverReceivesSecrets) {
  FakeLog f;
  LogWrite(&f.log, LOG_INFO, u"f", u"F", 1, u"cmd=LOGN&pin1=1234&pin2=5678");
  LogWriteText(&f.log, u"f", u"F", 1, u"?sid=SECRET");
  LogWriteData(&f.log, u"f", u"F", 1, "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n", 0);
  // The key ends the first part and the secret is the second, so this passes only if masking works
  // on the joined text.
  LogWriteConcat(&f.log, LOG_INFO, u"f", u"F", 1, u"user=a&password=", u"hunter2");
  ASSERT_EQ(f.sink.lines.size(), 4u);
  EXPECT_EQ(f.sink.lines[0].text, u"cmd=LOGN&pin1=***&pin2=***");
  EXPECT_EQ(f.sink.lines[1].text, u"?sid=***");
  EXPECT_EQ(f.sink.lines[2].text, u"Proxy-Authorization: ***\r\n");
  EXPECT_EQ(f.sink.lines[3].text, u"user=a&password=***");
}

TEST(ProcessLog, ExistsAndWritesNowhereByDefault) {
  DiagnosticLog* log = GetDiagnosticLog();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(GetDiagnosticLog(), log);
  LogWrite(log, LOG_INFO, u"f", u"F", 1, u"goes nowhere");
  // The return value is the former sink; null shows that none was set.
  EXPECT_EQ(SetLogSink(log, nullptr), nullptr);
}

}  // namespace
