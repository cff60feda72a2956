// libdrovikan.so: the whole control as one shared library. The layers are linked in whole, so
// their static objects and start-up hooks come along; the COM entry points are defined here.
//
// Load and unload: the library constructor installs every layer's start-up slots (explicitly,
// so no linker can drop them) and attaches; the library destructor detaches and then destroys
// the static objects in their fixed order. Both run on the thread that loads or unloads.
// This file's object is linked after every layer's, so the constructor runs after all static
// initialisers of the library.
#include "core/drawingstartup.h"
#include "core/global.h"
#include "core/inisettings.h"
#include "map/sessiontiles.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/sessionbinding.h"
#include "net/netstartup.h"
#include "session/connection.h"
#include "session/vehiclehandlers.h"
#include "platform/win/module.h"
#include "control/drovikanswitches.h"
#include "ui/contextmenu.h"
#include "ui/uistartup.h"
#include "vehicles/vehicleimages.h"
#include "vehicles/vehicleimgslots.h"

namespace {

// Every part that takes part in the start-up adds one line here, bottom layer first.
void InstallStartupHooks(CG::StartupHooks& hooks) {
  InstallSettingsStartupHooks(hooks);
  InstallDrawingStartupHooks(hooks);
  InstallNetworkStartupHooks(hooks);
  InstallSessionStartupHooks(hooks);
  MapSession::InstallStartupHooks(hooks);
  MapSession::InstallServices();
  InstallVehicleStartupHooks(hooks);
  InstallVehiclePacketHandlers();
  InstallVehicleImageStartupHooks(hooks);
  MapObjects::InstallMapObjectStartupHooks(hooks);
  MapObjects::InstallMapObjectImageStartupHooks(hooks);
  MapObjects::InstallPacketHandlers();
  MapObjects::SetVehicleImages(&GetVehicleImages());
  InstallUiStartupHooks(hooks);
  SetMenuSwitchReader(&ReadSharedBooleanValue);
}

__attribute__((constructor)) void OnLibraryLoad() {
  InstallStartupHooks(CG::GetStartupHooks());
  InitProcessGlobals(GetOwnModuleHandle());
}

__attribute__((destructor)) void OnLibraryUnload() {
  FreeProcessGlobals();
  FreeProcessStatics();
}

}  // namespace
