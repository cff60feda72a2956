// Whole start-up cycles of the built library, with every layer's steps as the library installs
// them: the library is loaded on its own (its objects are not this program's), driven through
// its inner functions (found in its symbol table: it exports none of them), and counted through
// the drawing layer of the platform library it shares with this program.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <list>
#include <string>

#include "platform/gdi/gdi.h"
#include "support/elfsymbols.h"
#include "tests/support/scopedenv.h"

namespace {

// HOME and the data folders point into a temporary folder while the library runs, so that the
// settings file it saves at tear-down lands there.
class TemporaryHome {
 public:
  TemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drovikan-home-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    for (const char* name : kVariables) variables_.emplace_back(name, root_.c_str());
  }
  ~TemporaryHome() {
    variables_.clear();
    std::filesystem::remove_all(root_);
  }
  const std::string& root() const { return root_; }

 private:
  static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
  std::string root_;
  std::list<ScopedEnv> variables_;
};

class LoadedLibrary {
 public:
  LoadedLibrary() : handle_(dlopen(kPath, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  bool loaded() const { return handle_ != nullptr; }

  template <typename T>
  T* Find(const char* symbol) const {
    return ElfSymbols::FindInLoaded<T>(kPath, "DllGetClassObject", symbol);
  }

 private:
  static constexpr const char* kPath = DROVIKAN_BINARY_DIR "/libdrovikan.so";
  void* handle_;
};

TEST(LibraryCycle, TwoCyclesLeaveOnlyThePopupFontsWhichDetachDeletes) {
  TemporaryHome home;
  ASSERT_FALSE(home.root().empty());
  LoadedLibrary library;
  ASSERT_TRUE(library.loaded()) << dlerror();
  auto* liveObjects = &GdiLiveObjectCount;
  auto* globalInit = library.Find<bool()>("_ZN2CG10GlobalInitEv");
  auto* globalDispose = library.Find<void()>("_ZN2CG13GlobalDisposeEv");
  auto* freeProcessGlobals = library.Find<void()>("_Z18FreeProcessGlobalsv");
  auto* fontNormal = library.Find<HFONT>("_ZN16PopupAlarmWindow10FontNormalE");
  auto* fontBold = library.Find<HFONT>("_ZN16PopupAlarmWindow8FontBoldE");
  ASSERT_TRUE(globalInit && globalDispose && freeProcessGlobals && fontNormal && fontBold);

  EXPECT_EQ(liveObjects(0), 0) << "attach makes no drawing object";
  ASSERT_TRUE(globalInit());
  const HFONT normal = *fontNormal;
  const HFONT bold = *fontBold;
  EXPECT_NE(normal, nullptr);
  EXPECT_NE(bold, nullptr);
  EXPECT_GT(liveObjects(OBJ_BITMAP), 0) << "the built-in pictures are loaded";
  globalDispose();
  EXPECT_EQ(liveObjects(OBJ_FONT), 2);
  EXPECT_EQ(liveObjects(0), 2) << "the tear-down frees every other drawing object";

  ASSERT_TRUE(globalInit());
  EXPECT_EQ(*fontNormal, normal);
  EXPECT_EQ(*fontBold, bold);
  globalDispose();
  EXPECT_EQ(liveObjects(0), 2);

  freeProcessGlobals();  // what the unload runs first; running it again there does nothing
  EXPECT_EQ(*fontNormal, nullptr);
  EXPECT_EQ(*fontBold, nullptr);
  EXPECT_EQ(liveObjects(0), 0);
}

}  // namespace
