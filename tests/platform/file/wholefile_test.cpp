/*
 * Checks that a file is replaced whole or not at all, by way of a temporary file that takes the
 * target's place on commit. The tests use both the single call and the separate steps, in which
 * Begin comes first, then the writes, then Commit. They read the target back and list its folder,
 * so a temporary file left behind shows as an extra name. Failures are brought about by a missing
 * folder, a target that cannot be replaced and a limit on file size.
 */
#include "platform/file/wholefile.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/lasterror.h"
#include "tests/platform/file/filesizelimit.h"
#include "tests/platform/file/tempfolder.h"
#include "tests/support/filebytes.h"

namespace {

namespace fs = std::filesystem;
using platform::WholeFileReplacement;

// Keeps the nine permission bits and drops the file type. If stat fails the check is recorded and
// the result is 0, from the zeroed struct.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

unsigned Umask() {
  // The mask can be read only by setting it, so it is set to 0 and put back at once. Call this
  // while no other thread creates files, as they would get the mask of 0.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

TEST(WholeFileTest, TheTargetGetsTheBytesAndModeAndNothingElseIsLeft) {
  TempFolder folder;
  const std::u16string target = folder.Wide("settings.ini");
  // The second pass replaces the file made by the first. Under a umask of 022 the mode must go
  // from 0600 to 0644; keeping the old file's mode would fail here.
  for (unsigned mode : {0600u, 0644u}) {
    const std::string bytes = "mode " + std::to_string(mode) + "\r\n";
    ASSERT_TRUE(platform::ReplaceFileContents(target.c_str(), bytes.data(), bytes.size(), mode));
    EXPECT_EQ(ReadAll(folder.Utf8("settings.ini")), bytes);
    // A replaced file takes the new file's mode; the umask applies as to any new file.
    EXPECT_EQ(ModeOf(folder.Utf8("settings.ini")), mode & ~Umask());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.ini"});
  }
  // No bytes is still a replacement: the text of the last pass must be gone.
  ASSERT_TRUE(platform::ReplaceFileContents(target.c_str(), "", 0));
  EXPECT_EQ(fs::file_size(folder.Utf8("settings.ini")), 0u);
}

// Two writers of one file at once (two processes saving into one data folder): each writes its
// own temporary file, so the file holds one writer's bytes whole after each commit.
TEST(WholeFileTest, InterleavedWritersNeverMixTheirBytes) {
  TempFolder folder;
  const std::u16string target = folder.Wide("vtree.dat");
  WholeFileReplacement first;
  WholeFileReplacement second;
  ASSERT_TRUE(first.Begin(target.c_str()));
  ASSERT_TRUE(first.Write("first writer, ", 14));
  // Begun while the first writer is half done, so both temporary files exist at once and need
  // different names.
  ASSERT_TRUE(second.Begin(target.c_str()));
  EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
  ASSERT_TRUE(first.Write("part two", 8));
  ASSERT_TRUE(second.Write("second", 6));
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(ReadAll(folder.Utf8("vtree.dat")), "second");
  // The last commit wins, whichever writer began first, and it replaces the other's bytes
  // entirely.
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(ReadAll(folder.Utf8("vtree.dat")), "first writer, part two");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"vtree.dat"});
}

TEST(WholeFileTest, AFileAtTheOldFixedTemporaryNameIsLeftAlone) {
  TempFolder folder;
  // A writer that used the target's name plus .tmp for its own file would overwrite this one or
  // rename it away.
  WriteAll(folder.Utf8("registry.txt.tmp"), "another writer's half");
  const std::u16string target = folder.Wide("registry.txt");
  ASSERT_TRUE(platform::ReplaceFileContents(target.c_str(), "new", 3));
  EXPECT_EQ(ReadAll(folder.Utf8("registry.txt")), "new");
  EXPECT_EQ(ReadAll(folder.Utf8("registry.txt.tmp")), "another writer's half");
}

TEST(WholeFileTest, EveryFailureKeepsTheTargetAndRemovesTheTemporaryFile) {
  TempFolder folder;
  // Nothing begun, or no folder to write in.
  WholeFileReplacement none;
  EXPECT_EQ(none.Write("x", 1).error, static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(none.Commit().error, static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(none.Begin(folder.Wide("missing/file.dat").c_str()));
  EXPECT_FALSE(none.Begin(u""));
  // The rename fails: a folder with a file in it stands at the target.
  fs::create_directory(folder.Utf8("route.dat"));
  WriteAll(folder.Utf8("route.dat/inside"), "kept");
  // A plain file cannot be renamed over a directory, so this fails only after the new bytes are
  // written. The listing below shows that the temporary file was removed all the same.
  EXPECT_FALSE(platform::ReplaceFileContents(folder.Wide("route.dat").c_str(), "new", 3));
  EXPECT_EQ(ReadAll(folder.Utf8("route.dat/inside")), "kept");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"route.dat"});
  // A write fails half way (the file may not grow that far).
  WriteAll(folder.Utf8("usrupdef.dat"), "old bytes");
  const std::string big(4096, 'n');
  {
    // The 4096 bytes below exceed this limit, so the write cannot complete. The limit ends with
    // the block, before later writers need to succeed.
    FileSizeLimit limit(1000);
    WholeFileReplacement writer;
    ASSERT_TRUE(writer.Begin(folder.Wide("usrupdef.dat").c_str()));
    EXPECT_FALSE(writer.Write(big.data(), big.size()));
    // The failed write closes the replacement, so Commit has nothing to publish. Otherwise the
    // cut-off bytes would take the place of the old ones.
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Commit());
  }
  EXPECT_EQ(ReadAll(folder.Utf8("usrupdef.dat")), "old bytes");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"route.dat", "usrupdef.dat"}));
  // A writer dropped, or destroyed, before its commit leaves nothing behind.
  {
    WholeFileReplacement writer;
    ASSERT_TRUE(writer.Begin(folder.Wide("usrupdef.dat").c_str()));
    ASSERT_TRUE(writer.Write("unfinished", 10));
  }
  // Lives until the end of the test, so the listing below shows that Drop itself removed the file
  // and not the destructor.
  WholeFileReplacement dropped;
  ASSERT_TRUE(dropped.Begin(folder.Wide("usrupdef.dat").c_str()));
  dropped.Drop();
  EXPECT_EQ(ReadAll(folder.Utf8("usrupdef.dat")), "old bytes");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"route.dat", "usrupdef.dat"}));
}

TEST(WholeFileTest, WritersOnTwoThreadsEachPublishAWholeFile) {
  TempFolder folder;
  const std::u16string target = folder.Wide("mapoblst.dat");
  // The contents differ in both letter and length, so a mixture or a cut-off file equals neither.
  const std::string contents[2] = {std::string(100000, 'a'), std::string(70000, 'b')};
  // Each thread appends to its own list, so no lock is needed. The checks run after both joins.
  std::vector<std::string> seen[2];
  auto writer = [&](int which) {
    for (int i = 0; i < 30; ++i) {
      const std::string& bytes = contents[which];
      // The word matches neither content, so a failed call fails the comparison after the joins.
      if (!platform::ReplaceFileContents(target.c_str(), bytes.data(), bytes.size())) seen[which].push_back("failed");
      // The other thread may have replaced the file since the call above, so either content is
      // accepted.
      seen[which].push_back(ReadAll(folder.Utf8("mapoblst.dat")));
    }
  };
  std::thread a(writer, 0);
  std::thread b(writer, 1);
  a.join();
  b.join();
  for (const auto& list : seen) {
    // Prints the length, since the text itself may run to 100000 characters.
    for (const std::string& text : list) EXPECT_TRUE(text == contents[0] || text == contents[1]) << text.size();
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"mapoblst.dat"});
}

}  // namespace
