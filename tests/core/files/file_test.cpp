#include "core/file.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/win/codepage.h"
#include "tests/core/files/logrecorder.h"
#include "tests/platform/file/tempfolder.h"
#include "tests/support/filebytes.h"

namespace {

TEST(LoadFileTest, ReturnsTheBytesAndATerminatingZero) {
  TempFolder temp;
  WriteAll(temp.Utf8("five"), std::string("ab\0de", 5));
  std::size_t count = 0;
  bool outOfMemory = true;
  std::unique_ptr<char[]> data = _File::LoadFile(temp.Wide("five").c_str(), &count, &outOfMemory);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(count, 5u);
  EXPECT_FALSE(outOfMemory);
  EXPECT_EQ(std::string(data.get(), 6), std::string("ab\0de\0", 6));
}

TEST(LoadFileTest, NullForEmptyMissingAndFolders) {
  TempFolder temp;
  WriteAll(temp.Utf8("empty"), "");
  LogRecorder log;
  std::size_t count = 7;
  EXPECT_EQ(_File::LoadFile(temp.Wide("empty").c_str(), &count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(_File::LoadFile(nullptr), nullptr);
  EXPECT_EQ(_File::LoadFile(u""), nullptr);
  EXPECT_EQ(_File::LoadFile(temp.Wide().c_str()), nullptr);
  std::u16string missing = temp.Wide("missing");
  EXPECT_EQ(_File::LoadFile(missing.c_str()), nullptr);
  // path + " Error: " + code + " " + the system's text, at ERROR under "file".
  bool found = false;
  for (const auto& line : log.Lines()) {
    if (line.text.rfind(missing + u" Error: 2 ", 0) == 0) {
      found = true;
      EXPECT_EQ(line.level, LOG_ERROR);
      EXPECT_NE(line.header.find(u"file("), std::u16string::npos);
      EXPECT_NE(line.header.find(u"_File::LoadFile"), std::u16string::npos);
    }
  }
  EXPECT_TRUE(found);
}

struct SaveCase {
  int disposition;
  bool exists;
  bool result;
  const char* after;  // nullptr: no file
};

TEST(SaveFileTest, EveryDisposition) {
  const SaveCase cases[] = {
      {1, false, true, "new"},       {1, true, false, "old-bytes"},
      {2, false, true, "new"},       {2, true, true, "new"},
      {3, false, false, nullptr},    {3, true, true, "new-bytes"},
      {4, false, true, "new"},       {4, true, true, "new-bytes"},
      {5, false, false, nullptr},    {5, true, false, "old-bytes"},
      {0, false, false, nullptr},    {-1, true, false, "old-bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disposition * 10 + c.exists);
    TempFolder temp;
    if (c.exists) WriteAll(temp.Utf8("f"), "old-bytes");
    EXPECT_EQ(_File::SaveFile(temp.Wide("f").c_str(), "new", 0, 3, c.disposition), c.result);
    if (c.after == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(temp.Utf8("f")));
    } else {
      EXPECT_EQ(ReadAll(temp.Utf8("f")), c.after);
    }
  }
}

TEST(SaveFileTest, OffsetWritesKeepTheRestOfTheFile) {
  TempFolder temp;
  WriteAll(temp.Utf8("f"), "0123456789");
  EXPECT_TRUE(_File::SaveFile(temp.Wide("f").c_str(), "ab", 4, 2, _File::kOpenExisting));
  EXPECT_EQ(ReadAll(temp.Utf8("f")), "0123ab6789");
  EXPECT_TRUE(_File::SaveFile(temp.Wide("f").c_str(), "XY", 12, 2, _File::kOpenAlways));
  EXPECT_EQ(ReadAll(temp.Utf8("f")), std::string("0123ab6789\0\0XY", 14));
  // Create-always empties first: the offset then leaves a gap of zeros.
  EXPECT_TRUE(_File::SaveFile(temp.Wide("f").c_str(), "Z", 2, 1, _File::kCreateAlways));
  EXPECT_EQ(ReadAll(temp.Utf8("f")), std::string("\0\0Z", 3));
}

TEST(SaveFileTest, ZeroBytesOnlyOpens) {
  TempFolder temp;
  WriteAll(temp.Utf8("keep"), "old");
  WriteAll(temp.Utf8("empty"), "old");
  SYSTEMTIME stamp = {2001, 1, 0, 2, 3, 4, 5, 0};
  EXPECT_TRUE(_File::SaveFile(temp.Wide("keep").c_str(), nullptr, 0, 0, _File::kOpenExisting, &stamp));
  EXPECT_TRUE(_File::SaveFile(temp.Wide("empty").c_str(), nullptr, 0, 0, _File::kCreateAlways));
  EXPECT_TRUE(_File::SaveFile(temp.Wide("created").c_str(), nullptr, 0, 0, _File::kCreateNew));
  EXPECT_EQ(ReadAll(temp.Utf8("keep")), "old");
  EXPECT_EQ(ReadAll(temp.Utf8("empty")), "");
  EXPECT_TRUE(std::filesystem::exists(temp.Utf8("created")));
  struct stat st;
  ASSERT_EQ(stat(temp.Utf8("keep").c_str(), &st), 0);
  EXPECT_NE(st.st_mtim.tv_sec, 978404645);  // the time is not set without bytes
}

TEST(SaveFileTest, TheTimeIsSetInUtcWhenItsYearIsNotZero) {
  TempFolder temp;
  SYSTEMTIME stamp = {2001, 1, 0, 2, 3, 4, 5, 0};
  ASSERT_TRUE(_File::SaveFile(temp.Wide("f").c_str(), "x", 0, 1, _File::kCreateAlways, &stamp));
  struct stat st;
  ASSERT_EQ(stat(temp.Utf8("f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 978404645);  // 2001-01-02T03:04:05Z
  EXPECT_EQ(st.st_atim.tv_sec, 978404645);
  SYSTEMTIME none = {};
  ASSERT_TRUE(_File::SaveFile(temp.Wide("g").c_str(), "x", 0, 1, _File::kCreateAlways, &none));
  ASSERT_EQ(stat(temp.Utf8("g").c_str(), &st), 0);
  EXPECT_GT(st.st_mtim.tv_sec, 978404645);
}

TEST(OverwriteAndAppendTest, ReplaceWholeAndAppendInOrder) {
  TempFolder temp;
  WriteAll(temp.Utf8("f"), "a much longer old text");
  EXPECT_TRUE(_File::OverwriteFile(temp.Wide("f").c_str(), "short", 5));
  EXPECT_EQ(ReadAll(temp.Utf8("f")), "short");
  const _File::FilePiece pieces[] = {{"line", 4}, {"\r\n", 2}};
  EXPECT_TRUE(_File::AppendFile(temp.Wide("f").c_str(), pieces, 2));
  EXPECT_TRUE(_File::AppendFile(temp.Wide("new").c_str(), pieces, 2));
  EXPECT_TRUE(_File::AppendFile(temp.Wide("new").c_str(), pieces, 1));
  EXPECT_EQ(ReadAll(temp.Utf8("f")), "shortline\r\n");
  EXPECT_EQ(ReadAll(temp.Utf8("new")), "line\r\nline");
  EXPECT_FALSE(_File::AppendFile(temp.Wide("missing/f").c_str(), pieces, 2));
  EXPECT_FALSE(_File::AppendFile(u"", pieces, 2));
}

TEST(FileExistsTest, FilesAndFolders) {
  TempFolder temp;
  WriteAll(temp.Utf8("f"), "abc");
  platform::FileFindData data;
  EXPECT_TRUE(_File::FileExists(temp.Wide("f").c_str(), &data));
  EXPECT_EQ(data.size, 3u);
  EXPECT_EQ(data.name, u"f");
  EXPECT_TRUE(_File::FileExists(temp.Wide().c_str(), &data));
  EXPECT_EQ(data.kind, platform::FileKind::Folder);
  EXPECT_TRUE(_File::FileExists(temp.Wide("f").c_str()));
  EXPECT_FALSE(_File::FileExists(temp.Wide("g").c_str()));
  EXPECT_FALSE(_File::FileExists(nullptr));
  EXPECT_FALSE(_File::FileExists(u""));
}

TEST(FileNameTest, IsValidFileName) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"report.html", true}, {u"\u00E7i\u011Fk\u00F6fte.png", true}, {u"a b", true}, {u"...", true},
      {nullptr, false},       {u"", false},          {u".", false},          {u"..", false},
      {u"a\\b", false},       {u"a/b", false},       {u"c:", false},         {u"a*", false},
      {u"a?", false},         {u"\"a\"", false},     {u"<a>", false},        {u"a|b", false},
      {u"a\tb", false},       {u"a\nb", false},      {u"\x1F", false},       {u"\x7F", false},
  };
  for (const auto& [name, valid] : cases) {
    EXPECT_EQ(_File::IsValidFileName(name), valid) << (name ? ToUtf8(name) : "(null)");
  }
}

TEST(FileNameTest, MakeSafeFileName) {
  struct Case {
    const char16_t* source;
    int capacity;
    char16_t replacement;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"a:b?c", 64, u'-', u"a-b-c"},
      {u"a:b?c", 64, u'*', u"a_b_c"},
      {u"\"*/:<>?\\|", 64, u'_', u"_________"},
      {u"abcdef", 4, u'-', u"abc"},
      {u"abc", 1, u'-', u""},
      {u"..", 64, u'-', u"--"},
      {u".", 64, u'.', u"_"},
      {u"a\r\nb\x7F", 64, u'-', u"a--b-"},
      {u"x", 64, u'\n', u"x"},
      {nullptr, 8, u'-', u""},
  };
  for (const auto& c : cases) {
    char16_t out[64];
    int length = _File::MakeSafeFileName(out, c.capacity, c.source, c.replacement);
    EXPECT_EQ(std::u16string(out), c.expected) << (c.source ? ToUtf8(c.source) : "(null)");
    EXPECT_EQ(length, static_cast<int>(std::u16string(c.expected).size()));
    EXPECT_TRUE(std::u16string(out).empty() || _File::IsValidFileName(out));
  }
}

}  // namespace
