// Binds this layer's tables and packet handlers to the session: the process-wide SessionTables
// over the one CConnection, the handler slots of the dispatcher, and the start-up and tear-down
// slots. The module installs them before attach; tests may install them on their own.
//
// Map panes that can show balloons, routes and popup rows register their IMapPaneActions here
// while they live; a pane without one gets only its repaint (the other actions are skipped).
//
// Thread: the UI thread (installation: before attach).
#pragma once

#include "mapobjects/sessiontables.h"

class ISessionMapPane;
namespace CG {
struct StartupHooks;
}

namespace MapObjects {

// The process-wide tables; made on first use.
SessionTables& GetSessionTables();

// Fills every handler slot this layer owns and the map-object store's service.
void InstallPacketHandlers();
// The tear-down slots of the store and the route table.
void InstallMapObjectStartupHooks(CG::StartupHooks& hooks);

// The host's SendUserSettings: the settings line from the process-wide settings (the user options
// the server sent or the host changed), the session's alarm-icon durations and packet-type
// options, and the idling start.
void SendUserSettingsOfSession();
// The list batch of an offline screen with the stored map-object list stamp.
void SendListRequestsOfSession(std::int32_t viewId);

void RegisterMapPaneActions(ISessionMapPane* pane, IMapPaneActions* actions);
void UnregisterMapPaneActions(ISessionMapPane* pane);

// The map-object image list's "file arrived" call; null (the default) skips it.
void SetMapObjectImageRetry(void (*retry)(const WCHAR* path));
// The vehicle image sets the image packets fill (borrowed; null: those packets change nothing).
void SetVehicleImages(IVehicleImages* images);

}  // namespace MapObjects
