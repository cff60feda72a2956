/*
 * Registers and unregisters the library through its exported functions and compares a text dump of
 * the whole classes root with a fixture file or a literal. The fixture class points the registry
 * at a file in a freshly emptied folder, so entries do not carry over from one test to the next.
 */
#include <fstream>
#include <sstream>

#include "control/typelib.h"
#include "moduletest.h"
#include "platform/com/threadlocale.h"

namespace {

using namespace ModuleTest;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again. The pattern must not be empty: it would match at every position and the loop
  // would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string ExpectedRegistration() {
  std::ifstream file(std::string(DROVIKAN_FIXTURES_DIR) + "/registration/registered.txt");
  std::stringstream text;
  text << file.rdbuf();
  // The module names the file it was loaded from: the versioned library behind the links.
  const std::string module = std::filesystem::canonical(LibraryPath()).string();
  std::string folder = std::filesystem::path(module).parent_path().string();
  // The closing bracket keeps "<MODULE>" from matching inside "<MODULEDIR>", so the shorter
  // placeholder can go first.
  return Replace(Replace(text.str(), "<MODULE>", module), "<MODULEDIR>", folder);
}

TEST_F(RegistryFixture, ExportsHaveCLinkage) {
  // A failed load leaves all four pointers null; asserting the handle first tells that apart from
  // a name dlsym cannot find.
  ASSERT_NE(exports_.handle, nullptr);
  EXPECT_NE(exports_.getClassObject, nullptr);
  EXPECT_NE(exports_.canUnloadNow, nullptr);
  EXPECT_NE(exports_.registerServer, nullptr);
  EXPECT_NE(exports_.unregisterServer, nullptr);
}

TEST_F(RegistryFixture, RegistrationWritesExactlyTheScriptsAndTheTypeLibrary) {
  ASSERT_EQ(exports_.registerServer(), S_OK);
  EXPECT_EQ(DumpClassesRoot(), ExpectedRegistration());
  // Again: the ForceRemove keys are rewritten, nothing doubles.
  ASSERT_EQ(exports_.registerServer(), S_OK);
  EXPECT_EQ(DumpClassesRoot(), ExpectedRegistration());
}

TEST_F(RegistryFixture, RegistrationRunsUnderTheSystemLocaleAndGivesTheThreadsBack) {
  SetThreadLocale(0x041F);
  ASSERT_EQ(exports_.registerServer(), S_OK);
  EXPECT_EQ(GetThreadLocale(), 0x041Fu);
  ASSERT_EQ(exports_.unregisterServer(), S_OK);
  EXPECT_EQ(GetThreadLocale(), 0x041Fu);
  SetThreadLocale(0x0400);
}

TEST_F(RegistryFixture, UnregistrationKeepsTheAppIdAndNoRemoveKeysAndOthersEntries) {
  // Creating this key first also creates CLSID, which is why CLSID leads the dump, a listing in
  // creation order.
  HKEY other = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{00000000-1111-2222-3333-444444444444}", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &other, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(other);
  ASSERT_EQ(exports_.registerServer(), S_OK);
  ASSERT_EQ(exports_.unregisterServer(), S_OK);
  EXPECT_EQ(DumpClassesRoot(),
            "HKCR\n"
            "HKCR\\CLSID\n"
            "HKCR\\CLSID\\{00000000-1111-2222-3333-444444444444}\n"
            "HKCR\\AppID\n"
            "HKCR\\TypeLib\n"
            "HKCR\\Interface\n");
  // Unregistering what is not there is no failure.
  EXPECT_EQ(exports_.unregisterServer(), S_OK);
}

}  // namespace
