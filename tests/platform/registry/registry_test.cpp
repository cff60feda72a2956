/*
 * Runs the registry calls against a text file in a temporary folder. Changes go to that file as
 * they are made, which the tests prove by dropping the loaded tree with Reload and reading the
 * keys back through new handles. The fixture gives each test an empty folder of its own, so no
 * test sees another's keys. The remaining cases cover damaged files, a second writer, a file that
 * cannot be written, and enumeration.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The status codes in the type the registry calls return, so both sides of a comparison have the
// same type.
constexpr LSTATUS kOk = ERROR_SUCCESS;
constexpr LSTATUS kMoreData = ERROR_MORE_DATA;
constexpr LSTATUS kNotFound = ERROR_FILE_NOT_FOUND;
constexpr LSTATUS kNoMore = ERROR_NO_MORE_ITEMS;
constexpr LSTATUS kDenied = ERROR_ACCESS_DENIED;
constexpr LSTATUS kBadHandle = ERROR_INVALID_HANDLE;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that overlap in time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("drovikan-registry-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The folder "sub" is deliberately not created: the first change has to create it.
    file_ = (folder_ / "sub" / "registry.txt").string();
    SetRegistryFileForTesting(file_);
  }
  void TearDown() override {
    SetRegistryFileForTesting("");
    fs::remove_all(folder_);
  }
  // Drops the loaded tree so the next call reads the file again.
  void Reload() { SetRegistryFileForTesting(file_); }

  fs::path folder_;
  std::string file_;
};

// Reads a string value and returns a marker text when the value is absent or of another type, so a
// test can compare one result. The size is in bytes, not in characters.
std::u16string QueryText(HKEY key, const WCHAR* name) {
  WCHAR text[256] = {};
  DWORD size = sizeof text;
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != kOk) return u"<none>";
  if (type != REG_SZ) return u"<type>";
  return text;
}

void SetText(HKEY key, const WCHAR* name, const std::u16string& text) {
  // The byte count includes the terminator: "x" is stored as 4 bytes.
  ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))),
            kOk);
}

TEST_F(RegistryTest, ValuesSurviveAReloadWithCaseKept) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // The key name holds a quote, a closing bracket and a percent sign, which must not be confused
  // with the file's own bracketed and quoted syntax.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Odd \"Name]%\\Internet Settings", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, &disposition),
            kOk);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  // The equals sign, the line break and the non-ASCII letter have to come back unchanged from a
  // file that is read line by line.
  SetText(key, u"ProxyServer", u"http=b:8080;\u00e7\r\nline");
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueExW(key, u"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), kOk);
  const BYTE blob[] = {0, 1, 255};
  // A null name addresses the key's default value; an empty name reads the same value below.
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_BINARY, blob, 3), kOk);
  RegCloseKey(key);

  Reload();
  // Opened in other case than it was created, because key and value names match without regard to
  // case.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\odd \"name]%\\internet settings", 0, KEY_READ, &key), kOk);
  EXPECT_EQ(QueryText(key, u"proxyserver"), u"http=b:8080;\u00e7\r\nline");
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExW(key, u"PROXYENABLE", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), kOk);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 1u);
  BYTE read[8] = {};
  // Two bytes are too few for the three stored. The call reports kMoreData and sets the size to
  // the 3 needed, so a caller can retry.
  size = 2;
  EXPECT_EQ(RegQueryValueExW(key, u"", nullptr, &type, read, &size), kMoreData);
  EXPECT_EQ(size, 3u);
  size = sizeof read;
  ASSERT_EQ(RegQueryValueExW(key, u"", nullptr, &type, read, &size), kOk);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(read[2], 255);
  RegCloseKey(key);

  // Case is kept: enumeration gives the name as created.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software", 0, KEY_READ, &key), kOk);
  WCHAR name[64];
  DWORD length = 64;
  ASSERT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), kOk);
  EXPECT_EQ(std::u16string(name), u"Odd \"Name]%");
  // The call overwrites the length with that of the name it returned, so it is set again before
  // each call.
  length = 64;
  EXPECT_EQ(RegEnumKeyExW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), kNoMore);
  RegCloseKey(key);
}

TEST_F(RegistryTest, MissingKeysValuesAndDeletion) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Nothing", 0, KEY_READ, &key), kNotFound);
  // One call creates the whole path, A and B included.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"A\\B\\C", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), kOk);
  SetText(key, u"v", u"x");
  EXPECT_EQ(QueryText(key, u"w"), u"<none>");
  EXPECT_EQ(RegDeleteValueW(key, u"V"), kOk);
  EXPECT_EQ(QueryText(key, u"v"), u"<none>");
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"A\\B"), kDenied);  // has a subkey
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"a\\b\\c"), kOk);
  // The handle is still open but its key is gone, so writing through it fails. The handle is still
  // closed afterwards.
  EXPECT_NE(RegSetValueExW(key, u"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"x"), 4), kOk);  // deleted
  RegCloseKey(key);
  // Unlike RegDeleteKeyW, this removes a key together with its subkeys; B is still below A here.
  EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"A"), kOk);
  Reload();
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"A", 0, KEY_READ, &key), kNotFound);
  // A handle that was never given out is answered with an error.
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x12345)), kBadHandle);
}

TEST_F(RegistryTest, UnreadableFileReadsAsEmpty) {
  fs::create_directories(fs::path(file_).parent_path());
  std::FILE* f = std::fopen(file_.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // Three kinds of damage: loose text, a value with malformed data before any key, and a bracket
  // that is never closed.
  std::fputs("garbage\n\"x\"=zz\n[", f);
  std::fclose(f);
  Reload();
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &key), kNotFound);
  // Damage does not block later changes; they start from an empty tree.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), kOk);
  RegCloseKey(key);
}

// Two processes changing the registry at once each write a temporary file of their own: a file at
// the name "registry.txt.tmp" (another writer's, being written) is neither truncated nor published.
TEST_F(RegistryTest, AnotherWritersTemporaryFileIsLeftAlone) {
  fs::create_directories(fs::path(file_).parent_path());
  std::FILE* f = std::fopen((file_ + ".tmp").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("[HKEY_CURRENT_USER\\Soft", f);
  std::fclose(f);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Mine", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), kOk);
  SetText(key, u"Name", u"value");
  RegCloseKey(key);
  // The partial line is 23 bytes: the bracket, 17 for the root's name, a backslash and the 4
  // letters of "Soft".
  EXPECT_EQ(fs::file_size(file_ + ".tmp"), 23u) << "the other file is not truncated";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(file_).parent_path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // The exact list also shows that the writer's own temporary file is gone once the change is
  // stored.
  EXPECT_EQ(names, (std::vector<std::string>{"registry.txt", "registry.txt.tmp"}));
  // The file is written as before: readable by others as well (the umask applies).
  const mode_t mask = umask(0);
  // The mask can be read only by setting a new one, so it is put back at once.
  umask(mask);
  // With a mask of 022, for example, the file must have mode 0644.
  EXPECT_EQ(fs::status(file_).permissions(), static_cast<fs::perms>(0666 & ~mask));
  Reload();
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Mine", 0, KEY_READ, &key), kOk);
  EXPECT_EQ(QueryText(key, u"Name"), u"value");
  RegCloseKey(key);
}

TEST_F(RegistryTest, AChangeThatCannotBeWrittenFails) {
  const fs::path blocker = folder_ / "plain-file";
  std::FILE* f = std::fopen(blocker.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // No folder can be made below a plain file, whatever rights the user running the test has.
  SetRegistryFileForTesting((blocker / "registry.txt").string());  // its folder is a file
  HKEY key = nullptr;
  // The failure is reported by the very call that made the change, not by a later one.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            static_cast<LSTATUS>(ERROR_WRITE_FAULT));
}

}  // namespace

namespace {

TEST_F(RegistryTest, ValuesEnumerateInCreationOrder) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"Enum\\Values", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            kOk);
  const char16_t text[] = u"abc";
  DWORD number = 7;
  ASSERT_EQ(RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), kOk);
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number), kOk);
  WCHAR name[8];
  DWORD nameLength = 8, type = 0, size = 16;
  BYTE data[16];
  ASSERT_EQ(RegEnumValueW(key, 0, name, &nameLength, nullptr, &type, data, &size), kOk);
  // The returned name length leaves out the terminator, while the size of a string value counts
  // it: "abc" is 8 bytes.
  EXPECT_EQ(std::u16string(name, nameLength), u"Text");
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, sizeof text);
  nameLength = 8;
  // Null data pointers ask for the name and type alone. The default value comes second, as it was
  // created, with a name length of 0.
  ASSERT_EQ(RegEnumValueW(key, 1, name, &nameLength, nullptr, &type, nullptr, nullptr), kOk);
  EXPECT_EQ(nameLength, 0u);
  EXPECT_EQ(type, REG_DWORD);
  // "Text" needs 5 units with its terminator.
  nameLength = 2;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr), kMoreData);
  nameLength = 8;
  size = 2;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &nameLength, nullptr, nullptr, data, &size), kMoreData);
  EXPECT_EQ(size, sizeof text);
  // An empty value enumerates with size 0 (nothing is copied from its empty storage).
  ASSERT_EQ(RegSetValueExW(key, u"Empty", 0, REG_BINARY, nullptr, 0), kOk);
  nameLength = 8;
  size = 16;
  ASSERT_EQ(RegEnumValueW(key, 2, name, &nameLength, nullptr, &type, data, &size), kOk);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(type, REG_BINARY);
  nameLength = 8;
  // Three values exist, so index 3 ends the enumeration.
  EXPECT_EQ(RegEnumValueW(key, 3, name, &nameLength, nullptr, nullptr, nullptr, nullptr), kNoMore);
  RegCloseKey(key);
}

}  // namespace
