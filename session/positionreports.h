// Position and status reports: the report family "PLOG", "PLO1", "PLO2", "PLO3" and "C649" (one
// report line wrapped with its age), parsed into a CPLOG, applied to the vehicle's record and
// told to the screens and the host (ReceivePLOG, DisplayPLOG, the alarm popup and sound).
//
// Thread: UI thread only; nothing here blocks.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

class CConnection;
class CPLOG;
class VehicleTables;

// Fills the report from a report line (split in place); the vehicle's index, or -1 when the line
// is dropped (no vehicle table, too few fields, unknown vehicle or packet code, over-long fields).
int ParsePLOGPacket(VehicleTables& tables, CPLOG& report, char* line);
// Parses and applies the line for request kinds 0 and 2 and dispatches it; the vehicle's index
// or -1.
int ProcessPLOGPacket(CConnection& connection, char* line, std::int32_t kind);
// Tells the host and the screens about a report already applied to its vehicle.
void DispatchNodeReport(CConnection& connection, std::int32_t kind, int nodeIndex, const CPLOG& report,
                        double ageSeconds);
// UpdateNodeOnOnlineScreens through the event source of every registered screen.
void UpdateNodeOnScreens(CConnection& connection, int nodeIndex, int packetType, int flag);
// The vehicle's colour from 6 hex digits; unless the kind is 2 the screens showing it repaint.
void SetNodeBackgroundColor(CConnection& connection, int nodeIndex, const WCHAR* text, std::int32_t kind);
// The vehicle's latest report for type 1; its stored report of that type for 0 and 2 to 384;
// null otherwise (and for an index outside the table).
const CPLOG* GetNodePLOG(int nodeIndex, int packetType);

// Red, green and blue from the hex pairs at positions 0, 2 and 4; a character that is no hex
// digit counts 0, and the reading stops at the end of the text (missing digits count 0).
void ParseRgbHex(const char* text, int* red, int* green, int* blue);
void ParseRgbHexW(const WCHAR* text, int* red, int* green, int* blue);
