// The module's boundary: its dynamic symbol table holds the four entry points of an in-process
// server and nothing else, so that nothing of the control can clash with a host's own names;
// everything it needs of the system comes from the platform library.
#include <algorithm>

#include "moduletest.h"
#include "platform/win/window.h"
#include "support/elfsymbols.h"

namespace {

using ModuleTest::LibraryPath;

TEST(ModuleExports, AreTheFourEntryPointsOnly) {
  std::vector<std::string> exports = ElfSymbols::Exports(LibraryPath());
  std::sort(exports.begin(), exports.end());
  const std::vector<std::string> expected = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                             "DllUnregisterServer"};
  EXPECT_EQ(exports, expected);
}

// The program and the module post into the same message queues: both take PostMessageW from the
// one platform library.
TEST(ModuleExports, TheSystemCallsComeFromThePlatformLibrary) {
  Dl_info info{};
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(&PostMessageW), &info), 0);
  ASSERT_NE(info.dli_sname, nullptr);
  EXPECT_NE(std::string(info.dli_fname).find("libdrovikan_platform.so"), std::string::npos) << info.dli_fname;
  bool needed = false;
  for (const ElfSymbols::Symbol& s : ElfSymbols::Read(LibraryPath(), true)) {
    if (s.name == info.dli_sname) needed = !s.defined;
  }
  EXPECT_TRUE(needed) << "the module takes " << info.dli_sname << " from the platform library";
}

// Closing the last handle leaves the module loaded: its objects and threads live as long as the
// process.
TEST(ModuleExports, StaysLoadedWhenClosed) {
  void* handle = ::dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  ASSERT_EQ(::dlclose(handle), 0);
  handle = ::dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(handle, nullptr);
  if (handle) ::dlclose(handle);
}

// The module's constructor (which installs the start-up steps and attaches) runs after every static
// initialiser of the layers it is built from.
TEST(ModuleExports, TheLibraryConstructorRunsAfterEveryStaticInitialiser) {
  const std::vector<std::string> order = ElfSymbols::LoadTimeFunctions(LibraryPath());
  ASSERT_GE(order.size(), 3u);
  EXPECT_NE(order.back().find("OnLibraryLoad"), std::string::npos) << order.back();
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    EXPECT_EQ(order[i].find("OnLibraryLoad"), std::string::npos) << i;
  }
  EXPECT_TRUE(std::count_if(order.begin(), order.end(),
                            [](const std::string& name) { return name.starts_with("_GLOBAL__sub_I_"); }) >= 2);
}

}  // namespace
