// Vehicle definitions ("C458", the whole vehicle table as one column table), the vehicle trees
// ("C607", emptied by "C323"/"M323"), the attribute rows of the vehicles ("C460" adds or updates,
// "C462" frees, "C614" finishes a list) and the day's odometer baselines ("C644").
//
// Malformed lines are ignored whole; only a "C458" whose field count does not fit its column
// count is logged. Thread: UI thread only.
#pragma once

#include <cstdint>

class CConnection;
class CNode;

// Replaces the vehicle table; false when the line was refused (the table is then unchanged, or
// empty when memory ran out).
bool ProcessVehicleDefinitions(CConnection& connection, char* line);
// One vehicle record from the columns of its row.
void FillNodeFromDefinition(CNode& node, char* const* columns, int columnCount);
// Adds one tree; false when the line is refused (a bad header, a field count that does not fit
// its entries, no memory).
bool ProcessVehicleTree(char* line);
// Every tree freed ("C323", "M323").
void ClearVehicleTreeList();
void ProcessNodeAttribute(char* line, std::int32_t kind);
void RemoveNodeAttribute(char* line);
// "C614": sorts every vehicle's rows and rebuilds the label names with their settings.
void FinishNodeAttributes();
void ProcessDailyOdometer(CConnection& connection, char* line, std::int32_t kind);
// "C506": the route and route-departure texts of the vehicle's latest report (39 characters).
void ProcessRouteTexts(CConnection& connection, char* line);
// "C436" and "C438": the emergency and towing flags of every vehicle from the listed ids.
void ProcessEmergencyList(char* line);
void ProcessTowingList(char* line);
// "C399": the vehicle's image name (259 characters).
void ProcessVehicleImageName(char* line);
