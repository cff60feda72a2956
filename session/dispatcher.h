// The dispatch table of CConnection::ProcessPacket and the text helpers of the packet handlers.
#pragma once

#include "session/packethandlers.h"

namespace Packets {

// One row of the table: the code, the cache file the live line is recorded in before the handler
// runs (when hasCacheFile), and the handler: one of the dispatcher's own, or a slot of the
// handler table (exactly one of the two is set).
struct DispatchEntry {
  char code[5];
  bool hasCacheFile;
  CacheList cacheList;
  bool newFile;  // replace the file (else append)
  PacketHandler handler;
  PacketHandler PacketHandlers::*slot;
};

// The report family, by far the most frequent pushed lines: "PLOG" or "PLO1", then a comma or the
// end. Their rows run the ProcessPLOGPacket slot and keep no cache file, so a pushed one may go
// straight to that slot.
inline bool IsReportLine(const char* line) {
  return line[0] == 'P' && line[1] == 'L' && line[2] == 'O' && (line[3] == 'G' || line[3] == '1') &&
         (line[4] == ',' || line[4] == 0);
}

// The table in dispatch order; the codes are distinct, so the first match is the only one.
const DispatchEntry* GetDispatchTable(int* count);
// The entry whose code the line starts with (four characters, then a comma or the end); null for
// an empty or unhandled line.
const DispatchEntry* FindDispatchEntry(const char* line);

// True when the first four characters equal the code and the fifth is a comma or the end.
bool MatchPacketCode(const char* line, const char* code);
// True for a non-empty text of decimal digits only.
bool IsAllDigits(const char* text);

}  // namespace Packets
