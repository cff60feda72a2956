// The update-stamp file "usrupdef.dat" as the session reads it from the account's Data folder:
// any bytes as the file, then the stamps the list requests would carry. A record that loads is
// written back byte for byte as it was read (the day of the week aside, which is stored as 0).
// Nothing may crash or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/pathmanager.h"
#include "session/definitioncache.h"

namespace {

class Identity final : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
  std::u16string GetUserName() const override { return u"fuzz"; }
};

std::string g_root;

void RemoveRoot() { std::filesystem::remove_all(g_root); }

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Identity identity;
  if (g_root.empty()) {
    g_root = "/tmp/drovikan-fuzz-stamps-" + std::to_string(getpid());
    std::atexit(&RemoveRoot);
    const std::u16string base(g_root.begin(), g_root.end());
    GetPathManager().SetBaseFolder(base.c_str());
    GetPathManager().SetSessionIdentity(&identity);
    GetPathManager().BuildPaths();
  }
  const std::string path = Narrow(GetDefinitionFilePath(DefinitionFile::kUpdateStamps));
  if (path.empty()) __builtin_trap();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  UpdateStamps stamps;
  const bool loaded = stamps.Load();
  char text[16];
  for (int slot = 0; slot < UpdateStamps::kSlotCount; ++slot) FormatStampText(stamps.Slot(slot), text, sizeof text);
  if (!loaded) return 0;
  BYTE bytes[UpdateStamps::kRecordSize];
  stamps.Serialize(bytes);
  for (std::size_t i = 0; i < UpdateStamps::kRecordSize; ++i) {
    const bool dayOfWeek = i >= 4 && (i - 4) % 16 >= 4 && (i - 4) % 16 < 6;
    if (!dayOfWeek && bytes[i] != data[i]) __builtin_trap();
  }
  return 0;
}
