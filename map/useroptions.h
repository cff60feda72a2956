// The user's profile that the server sends after login: the user options ("UOPT"), the rights
// ("C532"), the per-packet-type alarm options ("C639"), the service URLs ("C539"), and the
// announcements that definitions ("C700") or the map data ("C704") changed.
//
// The Apply functions hold the rules and work on the records they are given; the packet
// handlers (installed by MapSession::InstallServices) apply them to the session's records and
// send what follows. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/wintypes.h"

struct PktTypeOption;
struct SessionUserSettings;

inline constexpr int kUserRightCount = 64;
inline constexpr int kLocaleCapacity = 8;
inline constexpr int kUserGuidCapacity = 64;
inline constexpr int kServiceUrlCount = 20;
inline constexpr int kServiceUrlCapacity = 2000;

// The settings of UOPT that no other layer keeps. Start values as the server would send them.
struct UserOptions {
  WCHAR Locale[kLocaleCapacity] = {};
  std::int32_t MapObjectMaxDrawZoom = 220000;
  std::int32_t MinBatteryChargeLevel = 20;
  WCHAR UserGuid[kUserGuidCapacity] = {};
};
UserOptions& GetUserOptions();

// The process-wide rights bytes (1 = allowed), read by the host as BOOLEAN_VALUE values.
BYTE* GetUserRights();
// The rights byte that field `field` of C532 sets ("1"), or -1 for a field that sets none.
int UserRightByteOfField(int field);
// Rights bytes no C532 field sets: the service-number right (cleared with the others) and the
// devices-in-stock switch (field 11, also the host's and C496's; kept by the rights packet).
inline constexpr int kServiceNumberRightByte = 6;
inline constexpr int kDevicesInStockByte = 45;

// UOPT: the options record, the session's alarm-icon durations and speed-alarm switch, the
// viewing preference, the units and coordinate format, the GPS error durations, the idling start,
// the watchdog limits and the batch report age limit. False (nothing changed) for fewer than 2
// fields. The locale and the user GUID are taken as sent, not unescaped; an empty GUID field
// empties the GUID, and guidReceived tells whether the line had that field. The caller rebuilds the vehicles' display names.
bool ApplyUserOptions(char* line, UserOptions& options, SessionUserSettings& session, bool* guidReceived = nullptr);
// C532 into rights (at least 46 bytes).
void ApplyUserRights(char* line, BYTE* rights);
// C639 into the 385 rows and the display order; false when the rows do not fit 7-field rows.
bool ApplyPktTypeOptions(char* line, PktTypeOption* rows, std::int32_t* order);
// C539 into the 20 URL slots (new[] texts, the previous ones deleted); false when the field
// count is even (nothing changed).
bool ApplyServiceUrls(char* line, WCHAR** urls);
// C700: the list batch to send (lines ended by CR LF) and whether the host is told of a refresh
// (the "U376" then goes with kind 9, else 8). False for fewer than 2 fields.
bool BuildUpdatedDefinitionsBatch(char* line, std::string* batch, bool* withRefresh);
// C704: whether the tile cache is to be dropped.
bool IsMapDataChangedDrop(char* line);
