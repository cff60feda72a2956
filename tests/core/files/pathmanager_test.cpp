/*
 * Checks how PathManager derives, creates and hands out its folders, and what it agrees to delete.
 * The shared folders hang below a base folder, while the session folders lie in Desktop under a
 * name computed from the server and the user. A fake identity supplies those two texts, and a
 * getter called while the paths are dirty builds them first. The tests work on real folders in a
 * temporary directory. The deletion tests add a symbolic link and look-alike folders to show where
 * deleting stops.
 */
#include "core/pathmanager.h"

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/win/codepage.h"
#include "tests/core/files/logrecorder.h"
#include "tests/platform/file/tempfolder.h"
#include "tests/support/scopedenv.h"

namespace {

namespace fs = std::filesystem;

// Changing the user here does not tell the PathManager anything; a test must call MarkDirty
// afterwards for the new account to take effect.
class FakeIdentity : public ISessionIdentity {
 public:
  FakeIdentity(std::u16string server, std::u16string user) : server_(std::move(server)), user_(std::move(user)) {}
  std::u16string GetServerAddress() const override { return server_; }
  std::u16string GetUserName() const override { return user_; }
  void SetUser(std::u16string user) { user_ = std::move(user); }

 private:
  std::u16string server_;
  std::u16string user_;
};

// Computes the expected folder name with the same function the manager's folders are compared
// against; the literal names in the tests below pin down its format.
std::u16string SessionName(const char16_t* server, const char16_t* user) {
  char16_t name[kSessionFolderNameCapacity];
  EXPECT_GT(MakeSessionFolderName(name, kSessionFolderNameCapacity, server, user), 0);
  return name;
}

TEST(SessionFolderNameTest, DigestsAndName) {
  // Each character multiplies the hash so far by 101 and adds its code: "ab" gives 97 * 101 + 98 =
  // 9895. The plain sum is 97 + 98 = 195. Null counts as empty text.
  EXPECT_EQ(HashText101(u"ab"), 97u * 101u + 98u);
  EXPECT_EQ(HashText101(nullptr), 0u);
  EXPECT_EQ(SumTextChars(u"ab"), 195u);
  EXPECT_EQ(SumTextChars(nullptr), 0u);
  // Server "a" hashes to 0x61 and user "b" to 0x62. The name reads as the 64-bit value
  // 0x6100000062 in hex, followed by the character sum 0x61 + 0x62 = 0xc3. Leading zeros are not
  // written, so two empty texts give just "0" and "0".
  EXPECT_EQ(SessionName(u"a", u"b"), u"6100000062c3");
  EXPECT_EQ(SessionName(u"", u""), u"00");
  // 32-bit wrap-around of the hash: 7 units of 0xFFFF.
  DWORD h = 0;
  // Unsigned arithmetic gives the same wrap here as in the hash. Three units reach 675207105; the
  // fourth already passes 32 bits.
  for (int i = 0; i < 7; ++i) h = h * 101u + 0xFFFFu;
  EXPECT_EQ(HashText101(u"\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF"), h);
  char16_t small[8];
  // The twelve characters and the terminator do not fit in 8. The result is -1 and an empty string
  // rather than a cut name, which could coincide with another session's folder.
  EXPECT_EQ(MakeSessionFolderName(small, 8, u"a", u"b"), -1);
  EXPECT_EQ(small[0], 0);
}

// The base has no Tesmoly component, which matters both for the tree that is built and for what
// may be deleted.
class PathManagerTest : public ::testing::Test {
 protected:
  std::u16string Base() const { return temp_.Wide("D/Data"); }
  TempFolder temp_;
  PathManager paths_;
};

TEST_F(PathManagerTest, CustomBaseBuildsTheTreeWithoutTesmoly) {
  fs::create_directories(temp_.Utf8("D"));
  // The trailing slash must be dropped, or the joined paths below would contain a double slash.
  paths_.SetBaseFolder((Base() + u"/").c_str());
  FakeIdentity identity(u"a", u"b");
  paths_.SetSessionIdentity(&identity);
  EXPECT_TRUE(paths_.BuildPaths());
  EXPECT_FALSE(paths_.IsDirty());
  EXPECT_EQ(paths_.GetFolder(PathFolder::Base), Base());
  EXPECT_EQ(paths_.GetFolder(PathFolder::Maps), Base() + u"/Maps");
  EXPECT_TRUE(fs::is_directory(temp_.Utf8("D/Data/Maps")));
  EXPECT_TRUE(fs::is_directory(temp_.Utf8("D/Data/Desktop")));
  // A custom base is used as it is; the Tesmoly folder is appended for the default base.
  EXPECT_FALSE(fs::exists(temp_.Utf8("D/Data/Tesmoly")));
  std::u16string session = Base() + u"/Desktop/6100000062c3";
  const std::pair<PathFolder, const char16_t*> folders[] = {{PathFolder::Temp, u"/Temp"},
                                                            {PathFolder::Data, u"/Data"},
                                                            {PathFolder::Files, u"/Files"},
                                                            {PathFolder::MapObImg, u"/MapObImg"},
                                                            {PathFolder::VehicleImg, u"/VehicleImg"}};
  for (const auto& [folder, name] : folders) {
    EXPECT_EQ(paths_.GetFolder(folder), session + name);
    EXPECT_TRUE(fs::is_directory(ToUtf8(session + name)));
  }
  char16_t buffer[kPathCapacity];
  // The returned length leaves out the terminator: the session path plus the five characters of
  // "/Data".
  EXPECT_EQ(paths_.CopyFolder(PathFolder::Data, buffer, kPathCapacity), static_cast<int>(session.size() + 5));
  // A buffer that is too small gets an empty string and the result 0, not a shortened path that
  // names some other folder.
  EXPECT_EQ(paths_.CopyFolder(PathFolder::Data, buffer, 4), 0);
  EXPECT_EQ(buffer[0], 0);
}

// Without a user there is no session folder name. The shared folders are still made, but the build
// reports false and the paths stay dirty, so a later call can complete them once the user is
// known.
TEST_F(PathManagerTest, WithoutAUserOnlyTheSharedFoldersAreBuilt) {
  paths_.SetBaseFolder(Base().c_str());
  fs::create_directories(temp_.Utf8("D"));
  FakeIdentity identity(u"server", u"");
  paths_.SetSessionIdentity(&identity);
  EXPECT_FALSE(paths_.BuildPaths());
  EXPECT_TRUE(paths_.IsDirty());
  EXPECT_TRUE(fs::is_directory(temp_.Utf8("D/Data/Maps")));
  EXPECT_TRUE(fs::is_directory(temp_.Utf8("D/Data/Desktop")));
  EXPECT_EQ(paths_.GetFolder(PathFolder::Data), u"");
  // Joining the name to an empty folder would give "/x.dat" in the root directory; the result must
  // be empty instead.
  EXPECT_EQ(paths_.MakeFilePath(PathFolder::Data, u"x.dat"), u"");
}

TEST_F(PathManagerTest, ANewAccountMovesToItsOwnFolders) {
  fs::create_directories(temp_.Utf8("D"));
  paths_.SetBaseFolder(Base().c_str());
  FakeIdentity identity(u"a", u"b");
  paths_.SetSessionIdentity(&identity);
  // No explicit BuildPaths is needed here, because the getter builds dirty paths itself.
  std::u16string first = paths_.GetFolder(PathFolder::Data);
  identity.SetUser(u"c");
  // The identity object is the same one as before, so this call is what makes the manager read the
  // user again.
  paths_.MarkDirty();
  EXPECT_EQ(paths_.GetFolder(PathFolder::Data), Base() + u"/Desktop/" + SessionName(u"a", u"c") + u"/Data");
  // An account without a user never falls back on the last account's folders.
  identity.SetUser(u"");
  paths_.MarkDirty();
  EXPECT_EQ(paths_.GetFolder(PathFolder::Data), u"");
  // The first account did have a folder, so the empty result above is a real reset and not a build
  // that never worked.
  EXPECT_NE(first, u"");
}

// The folders set by the host, base and Maps, survive Invalidate, while derived paths have to be
// built again.
TEST_F(PathManagerTest, InvalidationKeepsOnlyTheHostsFolders) {
  fs::create_directories(temp_.Utf8("D"));
  fs::create_directories(temp_.Utf8("maps"));
  paths_.SetBaseFolder(Base().c_str());
  paths_.SetMapsFolder((temp_.Wide("maps") + u"/").c_str());
  FakeIdentity identity(u"a", u"b");
  paths_.SetSessionIdentity(&identity);
  ASSERT_TRUE(paths_.BuildPaths());
  paths_.Invalidate();
  EXPECT_TRUE(paths_.IsDirty());
  EXPECT_EQ(paths_.GetFolder(PathFolder::Maps), temp_.Wide("maps"));
  EXPECT_FALSE(fs::exists(temp_.Utf8("D/Data/Maps")));  // a custom Maps folder replaces it
  // Null gives up the custom Maps folder and returns to the one below the base, which also shows
  // that the base was kept.
  paths_.SetMapsFolder(nullptr);
  EXPECT_EQ(paths_.GetFolder(PathFolder::Maps), Base() + u"/Maps");
}

TEST_F(PathManagerTest, TheDefaultBaseIsBelowTheDataHome) {
  // Points the data home into the temporary folder, so the default tree is not built in the real
  // user's home.
  ScopedEnv data("XDG_DATA_HOME", temp_.Utf8("xdg").c_str());
  FakeIdentity identity(u"a", u"b");
  paths_.SetSessionIdentity(&identity);
  EXPECT_TRUE(paths_.BuildPaths());
  EXPECT_EQ(paths_.GetFolder(PathFolder::Base), temp_.Wide("xdg/Tesmoly"));
  EXPECT_TRUE(fs::is_directory(temp_.Utf8("xdg/Tesmoly/Desktop/6100000062c3/VehicleImg")));
}

// HOME names a regular file, so no folder can be created below it. The two XDG variables are
// cleared so that the base is derived from HOME.
TEST_F(PathManagerTest, ABaseThatCannotBeCreatedIsLogged) {
  std::ofstream(temp_.Utf8("file")) << "x";
  ScopedEnv home("HOME", temp_.Utf8("file").c_str());
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  LogRecorder log;
  EXPECT_FALSE(paths_.BuildPaths());
  // The path is still reported although creating it failed; a non-empty base does not prove that
  // the folder exists.
  EXPECT_EQ(paths_.GetFolder(PathFolder::Base), temp_.Wide("file/Tesmoly"));
  EXPECT_TRUE(log.HasTextStartingWith(u"Unable to create folder " + temp_.Wide("file/Tesmoly") + u" "));
}

TEST_F(PathManagerTest, FilePathsRefuseUnsafeNames) {
  fs::create_directories(temp_.Utf8("D"));
  paths_.SetBaseFolder(Base().c_str());
  FakeIdentity identity(u"a", u"b");
  paths_.SetSessionIdentity(&identity);
  std::u16string files = paths_.GetFolder(PathFolder::Files);
  EXPECT_EQ(paths_.MakeFilePath(PathFolder::Files, u"logo.png"), files + u"/logo.png");
  // Either kind of slash could lead out of the folder, and so could the dot names. Empty names and
  // control characters are refused as well, each with an empty path.
  for (const char16_t* name : {u"..", u".", u"../x", u"a/b", u"a\\b", u"", u"a\nb"}) {
    EXPECT_EQ(paths_.MakeFilePath(PathFolder::Files, name), u"") << ToUtf8(name);
  }
  EXPECT_EQ(paths_.MakeFilePath(PathFolder::Files, nullptr), u"");
}

// One thread reads the Maps folder while this one keeps switching between two bases of different
// length. A torn read would mix the two and give a path that is not in the valid set; the empty
// text is accepted as well.
TEST_F(PathManagerTest, ReadersNeverSeeAHalfWrittenFolder) {
  fs::create_directories(temp_.Utf8("D"));
  const std::u16string bases[] = {temp_.Wide("D/one/Tesmoly"), temp_.Wide("D/a-much-longer-second/Tesmoly")};
  std::set<std::u16string> valid = {u"", bases[0] + u"/Maps", bases[1] + u"/Maps"};
  // The reader starts on a custom base, never on the default tree of a manager not yet set.
  paths_.SetBaseFolder(bases[1].c_str());
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (!stop) {
      if (valid.count(paths_.GetMapsFolder()) == 0) ++bad;
    }
  });
  for (int i = 0; i < 300; ++i) paths_.SetBaseFolder(bases[i % 2].c_str());
  stop = true;
  // The reader must have ended before the count is judged and before the objects it refers to go
  // out of scope.
  reader.join();
  EXPECT_EQ(bad, 0);
}

// Builds a Tesmoly tree with a file, a nested file and a link that leads out of it. The path has
// to contain Tesmoly, since DeleteAllFiles refuses other trees.
class DeleteAllFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(temp_.Utf8("Tesmoly"));
    paths_.SetBaseFolder(temp_.Wide("Tesmoly").c_str());
    ASSERT_FALSE(paths_.BuildPaths());  // no session: base, Maps and Desktop only
    maps_ = temp_.Utf8("Tesmoly/Maps");
    fs::create_directories(maps_ + "/v1/sub");
    std::ofstream(maps_ + "/v1/a.c01") << "a";
    std::ofstream(maps_ + "/v1/sub/b.c01") << "b";
    fs::create_directories(temp_.Utf8("outside"));
    std::ofstream(temp_.Utf8("outside/keep")) << "keep";
    // Deletion that followed this link would remove "outside/keep"; the tests check that file
    // afterwards.
    fs::create_directory_symlink(temp_.Utf8("outside"), maps_ + "/v1/link");
  }

  bool Untouched() const { return fs::exists(maps_ + "/v1/a.c01") && fs::exists(maps_ + "/v1/sub/b.c01"); }

  TempFolder temp_;
  PathManager paths_;
  std::string maps_;
};

// With the flag false, files and links go but the subfolders stay, now empty. Nested files are
// logged with their full path.
TEST_F(DeleteAllFilesTest, EmptiesTheFolderAndLogsEachPath) {
  LogRecorder log;
  std::u16string v1 = FromUtf8(maps_ + "/v1");
  EXPECT_TRUE(paths_.DeleteAllFiles(v1.c_str(), false));
  EXPECT_FALSE(fs::exists(maps_ + "/v1/a.c01"));
  EXPECT_FALSE(fs::exists(maps_ + "/v1/sub/b.c01"));
  EXPECT_TRUE(fs::is_directory(maps_ + "/v1/sub"));
  // Looks at the link itself. A plain exists check follows it and would miss a link left behind
  // with its target gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(maps_ + "/v1/link")));
  EXPECT_TRUE(fs::exists(temp_.Utf8("outside/keep")));
  EXPECT_TRUE(log.HasText(u"Deleting file " + v1 + u"/a.c01"));
  EXPECT_TRUE(log.HasText(u"Deleting file " + v1 + u"/sub/b.c01"));
  EXPECT_FALSE(log.HasTextStartingWith(u"Deleting directory "));
}

// With the flag true the subfolders are removed and logged as well, while the Maps folder itself
// remains.
TEST_F(DeleteAllFilesTest, MapFilesWithTheFolders) {
  LogRecorder log;
  paths_.DeleteMapFiles(true);
  EXPECT_TRUE(fs::is_directory(maps_));
  EXPECT_TRUE(fs::is_empty(maps_));
  EXPECT_TRUE(fs::exists(temp_.Utf8("outside/keep")));
  EXPECT_TRUE(log.HasText(u"Deleting directory " + FromUtf8(maps_ + "/v1/sub")));
}

// A folder must lie in this manager's own tree and have Tesmoly as a whole path component;
// "TesmolyX" and "Tesmoly-not" merely begin with it. Dot components are refused even where they
// would resolve inside the tree, as "Maps/v1/.." does.
TEST_F(DeleteAllFilesTest, RefusesWhatLiesOutsideTheTree) {
  fs::create_directories(temp_.Utf8("other/Tesmoly/Maps"));
  std::ofstream(temp_.Utf8("other/Tesmoly/Maps/x")) << "x";
  const std::u16string refused[] = {
      u"",
      temp_.Wide("outside"),                    // no Tesmoly component
      temp_.Wide("other/Tesmoly/Maps"),         // another tree
      temp_.Wide("Tesmoly/Maps/v1/.."),         // dot components
      temp_.Wide("Tesmoly/Maps/../../outside"),
      temp_.Wide("Tesmoly/./Maps"),
      temp_.Wide("Tesmoly-not/Maps"),
      temp_.Wide("TesmolyX"),
  };
  for (const auto& folder : refused) {
    EXPECT_FALSE(paths_.DeleteAllFiles(folder.c_str(), true)) << ToUtf8(folder);
  }
  EXPECT_FALSE(paths_.DeleteAllFiles(nullptr, true));
  EXPECT_TRUE(Untouched());
  EXPECT_TRUE(fs::exists(temp_.Utf8("other/Tesmoly/Maps/x")));
  EXPECT_TRUE(fs::exists(temp_.Utf8("outside/keep")));
}

// Being the manager's own Maps folder is not enough: with no Tesmoly component in the path,
// nothing is deleted.
TEST_F(DeleteAllFilesTest, ACustomBaseWithoutTesmolyIsNeverEmptied) {
  fs::create_directories(temp_.Utf8("D/Data"));
  paths_.SetBaseFolder(temp_.Wide("D/Data").c_str());
  // Reports false without a session, but it still creates the Maps folder that the next line
  // writes into.
  paths_.BuildPaths();
  std::ofstream(temp_.Utf8("D/Data/Maps/x")) << "x";
  paths_.DeleteMapFiles(true);
  EXPECT_TRUE(fs::exists(temp_.Utf8("D/Data/Maps/x")));
}

}  // namespace
