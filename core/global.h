// The process-wide state and the process life cycle: library attach and detach, the counted
// start-up that the first live control or login object runs and the last one tears down, and
// the destruction of the static objects that take part, in their fixed order.
//
// Stages, in the order they run:
//   static objects   constant-initialised; exist before any code of the library runs
//   attach           InitProcessGlobals (library constructor, or a test program)
//   start-up         CG::GlobalInit, counted; the call that takes the count from 0 to 1 works
//   tear-down        CG::GlobalDispose, counted; the call that takes the count to 0 works
//   detach           FreeProcessGlobals (library destructor, or a test program)
//   static objects   FreeProcessStatics, right after detach, in the reverse order of the objects
//
// Objects of the layers above core take part through the slots of CG::StartupHooks, one slot per
// step and in the order the steps run. Their owners write a function per slot; the module that
// links every layer (module/drovikan.cpp) installs them before attach. core never names them.
// For example, in module/drovikan.cpp:
//   hooks.init.loadSettings = [] { GetIniSettings().Load(); };
//   hooks.dispose.saveSettings = &SaveSettingsAndClearLoaded;
// A test program installs what it needs the same way, then calls InitProcessGlobals.
//
// Threads: attach and detach run on the thread that loads and unloads the library; start-up and
// tear-down on the host's UI thread. None of these calls is safe from another thread.
#pragma once

#include "platform/win/wintypes.h"

// ---- Start-up slots ------------------------------------------------------------------------
namespace CG {

// Rules for every slot: a null slot is skipped; a slot runs on the thread of its stage; it must
// not call CG::GlobalInit or CG::GlobalDispose; a tear-down slot must be harmless when its
// matching set-up slot did not run (a start-up that stopped part-way is still torn down in full).
//
// Objects of upper layers that take part in the order (MapManager, the tile-cache partitions,
// RadioStatusNames, PacketTypeTable, PopupAlarmWindow, ListScrollBarRegistry, RouteTable,
// VehicleImgSlots, MapObjectImageList) are constant-initialised in their owners' files and
// trivially destructible: the runtime destroys C++ statics before the library destructor runs
// at process exit, so their destruction is a slot of `statics`, never a C++ destructor.
struct StartupHooks {
  // InitProcessGlobals, after the module handle and the process clock are stored.
  struct Attach {
    void (*initGdiLock)();                // GdiLock, a plain critical section
    void (*initTileCachePartitions)();    // each partition's table of 32 file pointers
    void (*initTlsLibrary)();             // InitTlsLibrary
    void (*initProjectionTables)();       // per-zoom projection tables, zoom 0 to 23
    void (*createGlobalImageSet)();       // empty; loaded by the start-up
    void (*createVehicleImgSlots)();      // 64 empty vehicle-image records
    void (*createMapObjectImageList)();   // empty
    void (*createConnection)();           // the one CConnection
  } attach;

  // CG::GlobalInit, run by the call that takes the instance count from 0 to 1.
  struct Init {
    void (*loadSettings)();               // IniSettings::Load (reads the file once per cycle)
    void (*startGdiPlus)();               // StartGdiPlus; its result is ignored
    void (*createFonts)();                // CG::FontTitle, CG::FontBold, CG::FontNormal
    void (*loadGlobalImages)();           // GlobalImageSet::LoadFromResources when not loaded
    // -- the hidden window is created here (core)
    bool (*startNetwork)();               // WSAStartup 2.2; false: the error is shown, start-up goes on
    void (*initConnection)();             // CConnection::Init
    // -- timer 1 is set on the hidden window here (core)
    void (*initTileRequestQueue)(HWND hiddenWindow);  // InitTileRequestQueue
    void (*createPopupAlarmFonts)();      // the two Verdana fonts, only when absent
  } init;

  // CG::GlobalDispose, run by the call that takes the instance count to 0.
  struct Dispose {
    void (*stopAlarmSound)();             // StopAlarmWave when the alarm sound is looping
    void (*freeTileRequestQueue)();       // FreeTileRequestQueue
    // -- timer 1 is killed here (core)
    void (*disposeConnection)();          // CConnection::Dispose: its threads end here
    void (*stopNetwork)();                // WSACleanup
    // -- the hidden window is destroyed here (core)
    void (*closeConnectionThread)();      // the connection thread's handle kept by CConnection
    void (*freeGlobalImages)();           // GlobalImageSet::FreeImages when loaded
    void (*deleteFonts)();                // the three Tahoma fonts
    void (*resetScreensPacketData)();     // CConnection::ResetScreensPacketData
    void (*freeTreeLists)();              // the vehicle trees and the map-object trees
    void (*freeNodeTable)();              // every CNode, the node array and its index
    void (*freeMapObjectStore)();         // MapObjectStore::FreeAll on the connection's store
    void (*clearMapManager)();            // map count 0, every MapSource cleared
    void (*emptyMapObjectImageList)();    // entries, images and flags; the object stays
    void (*resetPathManager)();           // folder texts emptied, paths due to be rebuilt
    void (*resetProxySettings)();         // ProxySettings::Reset
    void (*freeListScrollBarRegistry)();  // array freed, count 0
    void (*saveSettings)();               // IniSettings::Save, then its loaded flag cleared
    void (*clearNodeSubRecordNames)();    // after saveSettings: the file is written from it
  } dispose;

  // FreeProcessGlobals, before the wait-event pool is closed.
  struct Detach {
    void (*disposePopupAlarmWindow)();    // PopupAlarmWindow::Dispose: windows and its two fonts
    void (*destroyGlobalImageSet)();
    void (*destroyVehicleImgSlots)();
    void (*freeMapObjectImageList)();     // emptied as at tear-down, then the object freed
    void (*destroyConnection)();          // CConnection::~CConnection
    void (*deleteGdiLock)();
    void (*freeTileCachePartitions)();    // every TileCacheFile, then each pointer table
  } detach;

  // FreeProcessStatics: the reverse order of the static objects.
  struct Statics {
    void (*destroyRouteTable)();          // each RouteRecord's points, then the array
    void (*destroyIniSettings)();
    void (*destroyListScrollBarRegistry)();
    void (*destroyPopupAlarmWindow)();    // PopupAlarmWindow::Dispose again
    void (*destroyTileCachePartitions)();
    void (*destroyMapManager)();
    // -- then the wait-event pool and, last, the diagnostic log (core)
  } statics;
};

// The one table, all slots null until installed. Install before InitProcessGlobals; a slot may
// be changed only while no stage is running.
StartupHooks& GetStartupHooks();

// ---- Process-wide state --------------------------------------------------------------------
inline constexpr int kAppNameCapacity = 64;    // bytes, UTF-8, with the terminator

extern HMODULE ModuleHandle;      // set at attach
extern int InstanceCount;         // GlobalInit calls not yet matched by GlobalDispose
extern int OnlineConnectCount;    // "occ" of the push request; 0 at every start-up and tear-down
extern char AppName[kAppNameCapacity];  // "app" of requests; empty: requests send "desktop"
extern double ShortGpsErrorSeconds;     // 0 until SetGpsErrorDurations is first called
extern double LongGpsErrorSeconds;
extern double MaxGpsErrorSeconds;       // 0: no maximum

// Counted start-up. Returns true when the process-wide start-up is in place. A call that finds
// it not in place (the first call, or an earlier one whose step failed) runs the steps not yet
// done, in order, and returns false when one fails (registering the hidden window class,
// creating the hidden window, setting timer 1); a later call retries from the failed step. The
// count is raised in every case: each call must be matched by one GlobalDispose.
bool GlobalInit();
// Counted tear-down: the call that takes the count to 0 tears down the whole start-up, whatever
// part of it was in place. A call with the count already 0 is logged and changes nothing.
void GlobalDispose();

// Stores the application name as UTF-8, cut to 63 bytes. Null, empty, or a name holding any
// byte other than "0123456789abcdefghijklmnopqrstuvwxyz_" leaves the name empty.
void SetAppName(const WCHAR* name);
// Short and long: positive values are kept, otherwise 1200 and 3600. Max: 0 or more is kept,
// otherwise 172800. Long is raised to short, and a positive max to long, when smaller.
void SetGpsErrorDurations(double shortSeconds, double longSeconds, double maxSeconds);
// The short and long limits a report's age is measured against: the set durations, or 1200 and
// 3600 while none was set yet, so that a fresh report never counts as old before the account's
// durations arrive. The stored durations (and what the host reads back) stay 0 until then.
double ShortGpsErrorLimit();
double LongGpsErrorLimit();

// ---- Test seam -----------------------------------------------------------------------------
// The platform calls behind the core steps of start-up and tear-down. The defaults call
// CG::CreateHiddenWindow, CG::DestroyHiddenWindow, SetTimer and KillTimer; tests replace them to
// inject failures. Change only while no stage is running.
struct StartupPlatform {
  bool (*createHiddenWindow)();           // true when CG::HiddenWindow exists afterwards
  void (*destroyHiddenWindow)();
  bool (*setTimer)(HWND window, UINT_PTR id, UINT periodMs);
  bool (*killTimer)(HWND window, UINT_PTR id);
};
StartupPlatform& GetStartupPlatform();
StartupPlatform DefaultStartupPlatform();

}  // namespace CG

// ---- Attach and detach ---------------------------------------------------------------------
// Builds the objects that need the module handle or the heap; cannot fail (an object that could
// not be made stays null). Run once per load, before anything else of the system.
void InitProcessGlobals(HMODULE module);
// Frees what InitProcessGlobals made, then closes the wait-event pool.
void FreeProcessGlobals();
// Destroys the contents of the static objects, in the reverse order of their construction,
// through the `statics` slots; then the wait-event pool's events. The diagnostic log stays usable
// (it owns nothing), and every object is left empty and valid, so a late caller finds no
// dangling state.
void FreeProcessStatics();
