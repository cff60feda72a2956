// Arbitrary lines through the vehicle packet handlers (reports, definitions, trees, attribute
// rows, odometer baselines, stamps): each input line is given one of their codes, chosen by its
// first byte, and dispatched live or as a batch reply. Nothing may crash, hang or leak. No data
// folder is known, so no cache file is touched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/lines.h"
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
  ForEachSelectedLine(data, size, [&](unsigned char selector, std::string rest) {
    const std::string line = CodedLine(kCodes[selector % std::size(kCodes)], rest);
    Dispatch(*connection, line, (selector & 0x80) != 0 ? 2 : 0);
  });
  GetVehicleTables().Reset();
  return 0;
}
