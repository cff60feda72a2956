// Arbitrary contents for the files the control reads from its data folder: the settings file, the
// update stamps and the four definition caches, written from the input into a temporary data
// folder, then read as at start-up (settings and label flags loaded, stamps loaded, every cache
// replayed through the packet handlers). Nothing may crash, hang or leak.
//
// The input is a run of records: a selector byte (which file), a two-byte length, then that many
// bytes of the file; a file not named in the input is absent.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/inisettings.h"
#include "core/pathmanager.h"
#include "fuzz/runfolder.h"
#include "mapobjects/sessionbinding.h"
#include "platform/win/codepage.h"
#include "session/connection.h"
#include "session/definitioncache.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "tests/support/inerttransport.h"

namespace {

// A temporary folder of the run's own.
const std::string& Root() { return RunFolder("data"); }

class Identity final : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
  std::u16string GetUserName() const override { return u"demo"; }
};

constexpr DefinitionFile kCaches[] = {DefinitionFile::kVehicleDefinitions, DefinitionFile::kVehicleTree,
                                      DefinitionFile::kMapObjectList, DefinitionFile::kRouteList};
constexpr int kFileCount = 2 + static_cast<int>(std::size(kCaches));

// The path of file i: the settings file, the update stamps, then the caches.
std::u16string PathOf(int i) {
  if (i == 0) return GetPathManager().MakeFilePath(PathFolder::Data, kSettingsFileName);
  if (i == 1) return GetDefinitionFilePath(DefinitionFile::kUpdateStamps);
  return GetDefinitionFilePath(kCaches[i - 2]);
}

void WriteFile(const std::u16string& path, const std::uint8_t* data, std::size_t size) {
  if (path.empty()) return;
  if (FILE* f = std::fopen(ToUtf8(path).c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

CConnection& SetUp() {
  static TestSupport::InertTransport transport;
  SetSessionTransport(&transport);
  InstallVehiclePacketHandlers();
  MapObjects::InstallPacketHandlers();
  static Identity identity;
  GetPathManager().SetBaseFolder(FromUtf8(Root() + "/Tesmoly").c_str());
  GetPathManager().SetSessionIdentity(&identity);
  if (!GetPathManager().BuildPaths()) __builtin_trap();
  static CConnection* connection = new CConnection();
  return *connection;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CConnection& connection = SetUp();
  for (int i = 0; i < kFileCount; ++i) {
    const std::u16string path = PathOf(i);
    if (!path.empty()) std::filesystem::remove(ToUtf8(path));
  }
  std::size_t at = 0;
  while (at + 3 <= size) {
    const int file = data[at] % kFileCount;
    const std::size_t length = std::min<std::size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
    WriteFile(PathOf(file), data + at + 3, length);
    at += 3 + length;
  }

  GetIniSettings().Load();
  NodeAttrLabelFlag labels[8] = {};
  LoadNodeAttrLabelSettings(labels, static_cast<int>(std::size(labels)));
  GetVehicleTables().Stamps.Load();
  for (DefinitionFile cache : kCaches) LoadPacketFile(connection, GetDefinitionFilePath(cache), cache);

  GetVehicleTables().Reset();
  return 0;
}
