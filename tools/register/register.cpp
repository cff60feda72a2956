// drovikan-register [--unregister] [MODULE]: writes the component module's classes, ProgIDs and
// type library into the registry stand-in (DllRegisterServer), or removes them again
// (DllUnregisterServer). The registry is the file DROVIKAN_REGISTRY names, else the user's
// registry in the data folder. MODULE defaults to the module installed beside this program.
// Exit status: 0 done, 1 the module did not load or refused, 2 bad options.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/com/hresult.h"

namespace {

// The installed module, found from this program's own place.
std::string InstalledModule() {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  self[length] = 0;
  return (std::filesystem::path(self).parent_path() / DROVIKAN_INSTALLED_MODULE).lexically_normal().string();
}

int Usage() {
  std::fprintf(stderr,
               "usage: drovikan-register [--unregister] [MODULE]\n"
               "Registers the module (default: the installed libdrovikan.so) into the registry\n"
               "file DROVIKAN_REGISTRY names, else the user's registry in the data folder.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  std::string module;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--unregister") {
      unregister = true;
    } else if (!arg.empty() && arg[0] != '-' && module.empty()) {
      module = arg;
    } else {
      return Usage();
    }
  }
  if (module.empty()) module = InstalledModule();
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(module, error);
  void* library = error ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "drovikan-register: cannot load %s: %s\n", module.c_str(), ::dlerror());
    return 1;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto call = reinterpret_cast<HRESULT (*)()>(::dlsym(library, entry));
  if (call == nullptr) {
    std::fprintf(stderr, "drovikan-register: %s has no %s\n", path.c_str(), entry);
    return 1;
  }
  const HRESULT hr = call();
  if (FAILED(hr)) {
    std::fprintf(stderr, "drovikan-register: %s of %s failed (0x%08X)\n", entry, path.c_str(),
                 static_cast<unsigned>(hr));
    return 1;
  }
  std::printf("drovikan-register: %s %s\n", unregister ? "unregistered" : "registered", path.c_str());
  return 0;
}
