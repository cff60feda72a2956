// Arbitrary lines of every code the dispatcher knows through the real handlers, with a data
// folder tree in a temporary folder and one registered screen. Each input line is given a code
// chosen by its first byte and goes out live (with the rest of its input piece as the binary
// payload behind it) or as a batch reply. Nothing may crash, hang or leak, and nothing may be
// written outside the data folder.
#include <dirent.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/pathmanager.h"
#include "fuzz/lines.h"
#include "mapobjects/sessionbinding.h"
#include "session/connection.h"
#include "session/dispatcher.h"
#include "session/packethandlers.h"
#include "session/screenlink.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "tests/support/recordingeventsource.h"
#include "tests/support/inerttransport.h"
#include "tests/support/stubmappane.h"

namespace {

using TestSupport::InertTransport;

class Identity final : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
  std::u16string GetUserName() const override { return u"fuzz"; }
};

struct World {
  std::string root;
  std::vector<std::string> codes;
  RecordingEventSource source;
  StubMapPane pane{7};
  ScreenLink link;
};

World* g_world = nullptr;

// The temporary root goes when the run ends (libFuzzer ends with exit()).
void RemoveRoot() {
  if (g_world != nullptr) std::filesystem::remove_all(g_world->root);
}

World& Setup() {
  static World* world = [] {
    auto* w = new World();
    char pattern[] = "/tmp/drovikan-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) __builtin_trap();
    w->root = pattern;
    g_world = w;
    std::atexit(&RemoveRoot);
    const std::string base = w->root + "/Tesmoly";
    const std::u16string wide(base.begin(), base.end());
    static Identity identity;
    GetPathManager().SetBaseFolder(wide.c_str());
    GetPathManager().SetSessionIdentity(&identity);
    GetPathManager().BuildPaths();
    static InertTransport transport;
    SetSessionTransport(&transport);
    InstallVehiclePacketHandlers();
    MapObjects::InstallPacketHandlers();
    CreateConnection();
    w->source.AcceptAddressFindResults = false;
    w->link.MapPane = &w->pane;
    w->link.EventSource = &w->source;
    GetConnection()->AddScreen(&w->link);
    int count = 0;
    const Packets::DispatchEntry* table = Packets::GetDispatchTable(&count);
    for (int i = 0; i < count; ++i) {
      // The session's own reconnect and login lines would only restart the (inert) session.
      const std::string code = table[i].code;
      if (code != "C605" && code != "ONLN" && code != "LOGN" && code != "CSVA") w->codes.push_back(code);
    }
    return w;
  }();
  return *world;
}

// Only the data tree may appear under the temporary root.
void CheckNothingOutside(const World& w) {
  DIR* dir = opendir(w.root.c_str());
  if (dir == nullptr) __builtin_trap();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != "Tesmoly") __builtin_trap();
  }
  closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = Setup();
  CConnection& connection = *GetConnection();
  ForEachSelectedLine(data, size, [&](unsigned char selector, std::string rest) {
    // A '|' splits the line from a binary payload behind it.
    std::string payload;
    if (const std::size_t bar = rest.find('|'); bar != std::string::npos) {
      payload = rest.substr(bar + 1);
      rest.resize(bar);
    }
    const std::string line = CodedLine(w.codes[selector % w.codes.size()], rest);
    std::string body = line + "\r\n" + payload;
    body[line.size()] = 0;
    BYTE keepGoing = 1;
    connection.ProcessPacket(body.data(), (selector & 0x80) == 0, static_cast<int>(body.size()),
                             (selector & 0x40) != 0 ? 2 : 0, 7, 3, &keepGoing);
  });
  w.source.Clear();
  CheckNothingOutside(w);
  return 0;
}
