/*
 * Runs the File class and the path functions against real files and compares what they report with
 * what is on disk. A TempFolder supplies each path in two forms: Wide for the calls under test,
 * Utf8 for the standard library and the ReadAll and WriteAll helpers that check the result
 * independently. Results come back as a status holding an error code, with 0 for success, and byte
 * counts and other values through pointers. Files are closed before their content is checked from
 * outside.
 */
#include "platform/file/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "platform/win/lasterror.h"
#include "tests/platform/file/tempfolder.h"
#include "tests/support/filebytes.h"

namespace {

using platform::File;
using platform::FileAccess;
using platform::FileDisposition;

// Giving the codes the type DWORD lets EXPECT_EQ compare them with a status's error without mixing
// integer types.
constexpr DWORD kFileNotFound = ERROR_FILE_NOT_FOUND;
constexpr DWORD kFileExists = ERROR_FILE_EXISTS;
constexpr DWORD kAlreadyExists = ERROR_ALREADY_EXISTS;
constexpr DWORD kInvalidParameter = ERROR_INVALID_PARAMETER;

struct DispositionCase {
  FileDisposition disposition;
  bool exists;
  DWORD error;           // 0: opens
  const char* afterOpen;  // content after opening (nullptr: no file)
};

TEST(FileTest, EveryDispositionOnExistingAndMissingFiles) {
  // Each disposition appears once without and once with a file holding "old". An empty string
  // means the file exists with no content, which differs from nullptr, where no file may have been
  // made. OpenAlways keeps the old content, while CreateAlways and TruncateExisting empty it; of
  // those two only CreateAlways makes a missing file.
  const DispositionCase cases[] = {
      {FileDisposition::CreateNew, false, 0, ""},
      {FileDisposition::CreateNew, true, kFileExists, "old"},
      {FileDisposition::CreateAlways, false, 0, ""},
      {FileDisposition::CreateAlways, true, 0, ""},
      {FileDisposition::OpenExisting, false, kFileNotFound, nullptr},
      {FileDisposition::OpenExisting, true, 0, "old"},
      {FileDisposition::OpenAlways, false, 0, ""},
      {FileDisposition::OpenAlways, true, 0, "old"},
      {FileDisposition::TruncateExisting, false, kFileNotFound, nullptr},
      {FileDisposition::TruncateExisting, true, 0, ""},
  };
  for (const auto& c : cases) {
    // A new folder for each row, so a file left by the row before cannot turn a missing case into
    // an existing one.
    TempFolder temp;
    std::string path = temp.Utf8("f");
    if (c.exists) WriteAll(path, "old");
    File file;
    platform::FileStatus status = file.Open(temp.Wide("f").c_str(), FileAccess::Write, c.disposition);
    // Names the failing row as one number: the disposition's value times ten, plus 1 if the file
    // existed. Disposition 4 with a file shows as 41.
    SCOPED_TRACE(static_cast<int>(c.disposition) * 10 + c.exists);
    EXPECT_EQ(status.error, c.error);
    // The thread's last error is compared only after a refusal; nothing is required of it after a
    // success.
    if (c.error != 0) {
      EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(file.IsOpen(), c.error == 0);
    file.Close();
    if (c.afterOpen == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(path));
    } else {
      EXPECT_EQ(ReadAll(path), c.afterOpen);
    }
  }
}

TEST(FileTest, OffsetWritesKeepTheBytesAroundThem) {
  TempFolder temp;
  WriteAll(temp.Utf8("f"), "0123456789");
  File file;
  ASSERT_TRUE(file.Open(temp.Wide("f").c_str(), FileAccess::ReadWrite, FileDisposition::OpenExisting).ok());
  std::size_t done = 0;
  // Replaces the bytes at 3 and 4, giving "012ab56789".
  ASSERT_TRUE(file.WriteAt(3, "ab", 2, &done).ok());
  EXPECT_EQ(done, 2u);
  ASSERT_TRUE(file.Seek(12).ok());  // beyond the end: the gap reads as zeros
  // Z lands at offset 12, so offsets 10 and 11 become the gap and the size is 13.
  ASSERT_TRUE(file.Write("Z", 1, &done).ok());
  char buffer[4] = {};
  ASSERT_TRUE(file.ReadAt(2, buffer, 4, &done).ok());
  EXPECT_EQ(std::string(buffer, done), "2ab5");
  std::uint64_t size = 0;
  ASSERT_TRUE(file.Size(&size).ok());
  EXPECT_EQ(size, 13u);
  ASSERT_TRUE(file.SeekToEnd().ok());
  ASSERT_TRUE(file.Write("!", 1, &done).ok());
  file.Close();
  // The length is passed explicitly because the text contains zero bytes, at which a plain literal
  // would end: 10 bytes, 2 zeros, Z and ! make 14.
  EXPECT_EQ(ReadAll(temp.Utf8("f")), std::string("012ab56789\0\0Z!", 14));
}

TEST(FileTest, ReadStopsAtTheEnd) {
  TempFolder temp;
  WriteAll(temp.Utf8("f"), "abc");
  File file;
  ASSERT_TRUE(file.Open(temp.Wide("f").c_str(), FileAccess::Read, FileDisposition::OpenExisting).ok());
  char buffer[8];
  std::size_t done = 0;
  ASSERT_TRUE(file.Read(buffer, sizeof buffer, &done).ok());
  EXPECT_EQ(done, 3u);
  // Reaching the end is no error: a short read succeeds with the count it got, and the next one
  // succeeds with 0. Callers have to look at the count to know when to stop.
  ASSERT_TRUE(file.Read(buffer, sizeof buffer, &done).ok());
  EXPECT_EQ(done, 0u);
}

TEST(FileTest, RefusedOpens) {
  TempFolder temp;
  File file;
  EXPECT_EQ(file.Open(nullptr, FileAccess::Read, FileDisposition::OpenExisting).error, kInvalidParameter);
  EXPECT_FALSE(file.Open(u"", FileAccess::Read, FileDisposition::OpenExisting).ok());
  // The path is the temporary folder itself, and a folder cannot be opened as a file.
  EXPECT_FALSE(file.Open(temp.Wide().c_str(), FileAccess::Read, FileDisposition::OpenExisting).ok());
  // Creating or emptying a file needs write access, so the combination is refused as a bad
  // parameter. The check further down shows that neither this call nor the next one left a file
  // behind.
  EXPECT_EQ(file.Open(temp.Wide("x").c_str(), FileAccess::Read, FileDisposition::CreateAlways).error,
            kInvalidParameter);
  EXPECT_EQ(file.Open(temp.Wide("x").c_str(), FileAccess::Write, static_cast<FileDisposition>(6)).error,
            kInvalidParameter);
  EXPECT_FALSE(std::filesystem::exists(temp.Utf8("x")));
  // Starts at 1 so that the 0 afterwards proves Write sets the count even when no file is open.
  std::size_t done = 1;
  EXPECT_FALSE(file.Write("a", 1, &done).ok());
  EXPECT_EQ(done, 0u);
}

TEST(FileTest, NonAsciiPathsAreUtf8OnDisk) {
  TempFolder temp;
  // The last character lies outside the basic plane, so in UTF-16 it is a surrogate pair. On disk
  // it has to become the single four-byte sequence F0 9F 98 80, not one sequence for each half.
  std::u16string path = temp.Wide() + u"/\u00E7\u011F\U0001F600.txt";
  File file;
  ASSERT_TRUE(file.Open(path.c_str(), FileAccess::Write, FileDisposition::CreateNew).ok());
  file.Close();
  EXPECT_TRUE(std::filesystem::exists(temp.Utf8("\xC3\xA7\xC4\x9F\xF0\x9F\x98\x80.txt")));
}

TEST(FileTest, TimesAreWrittenAndReadInUtc) {
  TempFolder temp;
  File file;
  ASSERT_TRUE(file.Open(temp.Wide("f").c_str(), FileAccess::Write, FileDisposition::CreateNew).ok());
  // The fields are year, month, weekday, day, hour, minute, second and milliseconds, so the 0 is
  // the weekday and 14 the day.
  SYSTEMTIME stamp = {2021, 3, 0, 14, 15, 9, 26, 500};
  ASSERT_TRUE(file.SetTimes(stamp).ok());
  file.Close();
  struct stat st;
  // Reads the time straight from the file system, so that a mistake made alike in writing and in
  // reading cannot cancel itself out.
  ASSERT_EQ(stat(temp.Utf8("f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1615734566);  // 2021-03-14T15:09:26Z
  platform::FileFindData info;
  ASSERT_TRUE(platform::GetFileInfo(temp.Wide("f").c_str(), &info).ok());
  EXPECT_EQ(info.kind, platform::FileKind::File);
  EXPECT_EQ(info.name, u"f");
  EXPECT_EQ(info.lastWriteTime.wYear, 2021);
  EXPECT_EQ(info.lastWriteTime.wMonth, 3);
  EXPECT_EQ(info.lastWriteTime.wDay, 14);
  EXPECT_EQ(info.lastWriteTime.wDayOfWeek, 0);  // a Sunday
  EXPECT_EQ(info.lastWriteTime.wHour, 15);
  EXPECT_EQ(info.lastWriteTime.wSecond, 26);
  EXPECT_EQ(info.lastWriteTime.wMilliseconds, 500);
}

TEST(FileTest, InvalidTimesAreRefused) {
  std::int64_t seconds = 0;
  // Each row breaks one field: a day its month lacks, month 13, day 0, hour 24, 1000 milliseconds,
  // year 0. The third field is the weekday, where 0 is valid.
  const SYSTEMTIME invalid[] = {
      {2021, 2, 0, 29, 0, 0, 0, 0},   // not a leap year
      {2021, 13, 0, 1, 0, 0, 0, 0},
      {2021, 1, 0, 0, 0, 0, 0, 0},
      {2021, 1, 0, 1, 24, 0, 0, 0},
      {2021, 1, 0, 1, 0, 0, 0, 1000},
      {0, 1, 0, 1, 0, 0, 0, 0},
  };
  for (const auto& t : invalid) EXPECT_FALSE(platform::SystemTimeToUnix(t, &seconds)) << t.wMonth << "/" << t.wDay;
  // The same day that is refused for 2021 is valid in the leap year 2020, and converting the
  // seconds back gives the same date.
  EXPECT_TRUE(platform::SystemTimeToUnix({2020, 2, 0, 29, 0, 0, 0, 0}, &seconds));
  EXPECT_EQ(seconds, 1582934400);
  SYSTEMTIME back = platform::UnixToSystemTime(seconds);
  EXPECT_EQ(back.wYear, 2020);
  EXPECT_EQ(back.wMonth, 2);
  EXPECT_EQ(back.wDay, 29);
}

TEST(FileTest, FoldersListingAndReplace) {
  TempFolder temp;
  EXPECT_TRUE(platform::CreateFolder(temp.Wide("d").c_str()).ok());
  EXPECT_EQ(platform::CreateFolder(temp.Wide("d").c_str()).error, kAlreadyExists);
  // The parent is missing, and CreateFolder does not make it on the way.
  EXPECT_FALSE(platform::CreateFolder(temp.Wide("missing/d").c_str()).ok());
  EXPECT_TRUE(platform::FolderExists(temp.Wide("d").c_str()));
  WriteAll(temp.Utf8("a"), "new");
  WriteAll(temp.Utf8("b"), "old");
  // The target is relative, so it is resolved within the temporary folder. Moving "a" away later
  // leaves the link dangling.
  ASSERT_EQ(symlink("a", temp.Utf8("link").c_str()), 0);

  std::vector<platform::FolderEntry> entries;
  ASSERT_TRUE(platform::ListFolder(temp.Wide().c_str(), &entries).ok());
  // A set, because the order of a listing is not part of the check. The link is listed as a link,
  // not as the file it leads to.
  std::set<std::pair<std::u16string, platform::FileKind>> found;
  for (const auto& e : entries) found.emplace(e.name, e.kind);
  EXPECT_EQ(found, (std::set<std::pair<std::u16string, platform::FileKind>>{
                       {u"a", platform::FileKind::File},
                       {u"b", platform::FileKind::File},
                       {u"d", platform::FileKind::Folder},
                       {u"link", platform::FileKind::SymbolicLink}}));

  // Moves "a" over "b": the content arrives under the second name and the first name is gone.
  ASSERT_TRUE(platform::ReplaceFile(temp.Wide("a").c_str(), temp.Wide("b").c_str()).ok());
  EXPECT_EQ(ReadAll(temp.Utf8("b")), "new");
  EXPECT_FALSE(platform::PathExists(temp.Wide("a").c_str()));
  // The link now dangles but still exists as a link, and deleting it leaves nothing behind.
  platform::FileFindData info;
  ASSERT_TRUE(platform::GetFileInfo(temp.Wide("link").c_str(), &info).ok());
  EXPECT_EQ(info.kind, platform::FileKind::SymbolicLink);
  EXPECT_TRUE(platform::DeleteFile(temp.Wide("link").c_str()).ok());
  // DeleteFile refuses a folder; RemoveFolder is the call for that.
  EXPECT_FALSE(platform::DeleteFile(temp.Wide("d").c_str()).ok());
  EXPECT_TRUE(platform::RemoveFolder(temp.Wide("d").c_str()).ok());
  EXPECT_EQ(platform::GetFileInfo(temp.Wide("d").c_str(), &info).error, kFileNotFound);
}

TEST(FileTest, IdentityFollowsTheFileNotThePath) {
  TempFolder temp;
  WriteAll(temp.Utf8("a"), "first");
  platform::FileIdentity byPath, again;
  ASSERT_TRUE(platform::GetFileIdentity(temp.Wide("a").c_str(), &byPath).ok());
  File open;
  ASSERT_TRUE(open.Open(temp.Wide("a").c_str(), FileAccess::Read, FileDisposition::OpenExisting).ok());
  ASSERT_TRUE(open.Identity(&again).ok());
  EXPECT_EQ(byPath, again);

  // Deleted and made again: the path names another file; the open one keeps its identity.
  ASSERT_TRUE(platform::DeleteFile(temp.Wide("a").c_str()).ok());
  EXPECT_EQ(platform::GetFileIdentity(temp.Wide("a").c_str(), &again).error, kFileNotFound);
  // The first file is still held open, so the file system cannot give its identity to this new
  // one. Were it closed, a reused number could make the two look equal.
  WriteAll(temp.Utf8("a"), "second");
  ASSERT_TRUE(platform::GetFileIdentity(temp.Wide("a").c_str(), &again).ok());
  EXPECT_NE(byPath, again);
  ASSERT_TRUE(open.Identity(&again).ok());
  EXPECT_EQ(byPath, again);
  open.Close();
  // An identity can be asked for only while the file is open.
  EXPECT_EQ(open.Identity(&again).error, static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FileTest, DeleteTreeRemovesLinksWithoutFollowingThem) {
  TempFolder temp;
  std::filesystem::path root = temp.Utf8("root");
  std::filesystem::create_directories(root / "sub" / "deeper");
  WriteAll((root / "top.txt").string(), "1");
  WriteAll((root / "sub" / "deeper" / "leaf.txt").string(), "2");
  std::filesystem::create_directories(temp.Utf8("outside"));
  WriteAll(temp.Utf8("outside/keep.txt"), "keep");
  // Leads out of the tree. If the deletion followed this link, keep.txt would be lost, which is
  // what the check on its content looks for.
  std::filesystem::create_directory_symlink(temp.Utf8("outside"), root / "sub" / "dirlink");
  std::filesystem::create_symlink(temp.Utf8("outside/keep.txt"), root / "filelink");

  std::vector<std::pair<std::u16string, bool>> seen;
  std::u16string rootPath = temp.Wide("root");
  // The second argument asks for folders to be removed too, and the callback hears of each removed
  // path. The root itself stays, emptied, and is not reported; the link to a folder is reported as
  // a non-folder.
  platform::FileStatus status = platform::DeleteTree(
      rootPath.c_str(), true, [&](const std::u16string& path, bool isFolder) { seen.emplace_back(path, isFolder); });
  EXPECT_TRUE(status.ok());
  EXPECT_TRUE(std::filesystem::is_empty(root));
  EXPECT_EQ(ReadAll(temp.Utf8("outside/keep.txt")), "keep");
  std::set<std::pair<std::u16string, bool>> expected = {
      {rootPath + u"/top.txt", false},          {rootPath + u"/filelink", false},
      {rootPath + u"/sub/dirlink", false},      {rootPath + u"/sub/deeper/leaf.txt", false},
      {rootPath + u"/sub/deeper", true},        {rootPath + u"/sub", true}};
  std::set<std::pair<std::u16string, bool>> seenSet(seen.begin(), seen.end());
  EXPECT_EQ(seenSet, expected);
  // Depth first: a folder is reported after its contents.
  auto at = [&](const std::u16string& p) {
    return std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == p; }) - seen.begin();
  };
  // Only a parent and its contents have a fixed order, since a folder must be empty before it can
  // be removed. The order among siblings is left open, hence the set above.
  EXPECT_LT(at(rootPath + u"/sub/deeper/leaf.txt"), at(rootPath + u"/sub/deeper"));
  EXPECT_LT(at(rootPath + u"/sub/deeper"), at(rootPath + u"/sub"));
}

TEST(FileTest, DeleteTreeCanKeepTheFolders) {
  TempFolder temp;
  std::filesystem::create_directories(temp.Utf8("root/sub"));
  WriteAll(temp.Utf8("root/sub/a"), "1");
  // With false the files go and the folders stay. An empty callback is accepted when no reports
  // are wanted.
  EXPECT_TRUE(platform::DeleteTree(temp.Wide("root").c_str(), false, {}).ok());
  EXPECT_TRUE(std::filesystem::is_directory(temp.Utf8("root/sub")));
  EXPECT_FALSE(std::filesystem::exists(temp.Utf8("root/sub/a")));
  // A root that does not exist is a failure, not an empty tree that is already done.
  EXPECT_FALSE(platform::DeleteTree(temp.Wide("missing").c_str(), true, {}).ok());
}

}  // namespace
