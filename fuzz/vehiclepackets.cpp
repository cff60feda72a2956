// Arbitrary lines through the vehicle packet handlers (reports, definitions, trees, attribute
// rows, odometer baselines, stamps): each input line is given one of their codes, chosen by its
// first byte, and dispatched live or as a batch reply. Nothing may crash, hang or leak. No data
// folder is known, so no cache file is touched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "tests/support/inerttransport.h"

namespace {

using TestSupport::InertTransport;

constexpr const char* kCodes[] = {"PLOG,", "PLO1,", "PLO2,", "PLO3,", "C649,", "C458,", "C607,", "C323",
                                  "C460,", "C462,", "C614",  "C644,", "C371,", "M327,"};

void Dispatch(CConnection& connection, std::string line, std::int32_t kind) {
  connection.ProcessPacket(line.data(), true, static_cast<int>(line.size()), kind, 0, 0, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CConnection* connection = [] {
    static InertTransport transport;
    SetSessionTransport(&transport);
    InstallVehiclePacketHandlers();
    return new CConnection();
  }();
  Dispatch(*connection, "C458,2,V1,P1,V2,P2,V3,P3", 0);
  Dispatch(*connection, "C607,4,5,100,1,1,4,Group,g,2,2,3,V1,n", 0);
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string piece = input.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const unsigned char selector = static_cast<unsigned char>(piece[0]);
    std::string line = std::string(kCodes[selector % std::size(kCodes)]) + piece.substr(1);
    if (line.find('\0') != std::string::npos) line.resize(line.find('\0'));
    Dispatch(*connection, line, (selector & 0x80) != 0 ? 2 : 0);
  }
  GetVehicleTables().Reset();
  return 0;
}
