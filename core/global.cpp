/*
 * Brings the process's shared parts up and down in a fixed order. InitProcessGlobals runs the
 * attach hooks, GlobalInit counts its callers and runs the start-up steps, the last GlobalDispose
 * tears them down, and FreeProcessGlobals and FreeProcessStatics finish. Most of the work is done
 * by functions in a hook table, while window and timer calls go through a second, replaceable
 * table. The counters and flags are plain variables, so these calls must not overlap.
 */
#include "core/global.h"

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/hiddenwindow.h"
#include "core/readerwriterlockslim.h"
#include "platform/win/lasterror.h"
#include "platform/win/window.h"

// ---- Static objects, in the order of their construction --------------------------------------
// Each is constant-initialised, so it exists before any code of the process runs, whatever the
// order in which the runtime initialises translation units. Between and after these come the
// upper layers' static objects (MapManager, the tile-cache partitions, RadioStatusNames,
// PacketTypeTable, PopupAlarmWindow, ListScrollBarRegistry, IniSettings, the route table), in
// their owners' files; FreeProcessStatics destroys them all in the reverse order.
namespace {

constinit DiagnosticLog g_diagnosticLog;  // first: every other object may log
constinit WaitEventPool g_waitEventPool;  // its 64 events are made on first demand

// Starts with every hook null, which means skipped. Attach hooks must be filled in before
// InitProcessGlobals, because a later call returns at once and does not pick them up.
constinit CG::StartupHooks g_hooks{};

bool CreateHiddenWindowDefault() { return CG::CreateHiddenWindow(CG::ModuleHandle); }
// Declared ahead because the table below needs its address, while its body uses the logging helper
// defined further down.
void DestroyHiddenWindowDefault();
bool SetTimerDefault(HWND window, UINT_PTR id, UINT periodMs) { return SetTimer(window, id, periodMs, nullptr) != 0; }
bool KillTimerDefault(HWND window, UINT_PTR id) { return KillTimer(window, id) != FALSE; }

// Unlike the hooks, these entries are called without a null check, so a replacement table must
// fill all four.
constinit CG::StartupPlatform g_platform{&CreateHiddenWindowDefault, &DestroyHiddenWindowDefault, &SetTimerDefault,
                                         &KillTimerDefault};

}  // namespace

DiagnosticLog* GetDiagnosticLog() { return &g_diagnosticLog; }
WaitEventPool& GetWaitEventPool() { return g_waitEventPool; }

namespace CG {

// Set by InitProcessGlobals and read when the hidden window is created, so attaching has to
// precede GlobalInit.
HMODULE ModuleHandle = nullptr;
int InstanceCount = 0;
int OnlineConnectCount = 0;
char AppName[kAppNameCapacity] = {};
// The three durations stay 0 until SetGpsErrorDurations runs; ShortGpsErrorLimit and
// LongGpsErrorLimit cover that time with the defaults.
double ShortGpsErrorSeconds = 0;
double LongGpsErrorSeconds = 0;
double MaxGpsErrorSeconds = 0;

StartupHooks& GetStartupHooks() { return g_hooks; }
StartupPlatform& GetStartupPlatform() { return g_platform; }
// A fresh copy of the defaults, for putting the table back after its entries were replaced.
StartupPlatform DefaultStartupPlatform() {
  return {&CreateHiddenWindowDefault, &DestroyHiddenWindowDefault, &SetTimerDefault, &KillTimerDefault};
}

}  // namespace CG

namespace {

constexpr const WCHAR* kFile = u"global";
constexpr const char kAppNameCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz_";
constexpr double kDefaultShortGpsErrorSeconds = 1200;
constexpr double kDefaultLongGpsErrorSeconds = 3600;
constexpr double kDefaultMaxGpsErrorSeconds = 172800;

bool g_attached = false;
// True only between a successful setTimer and the tear-down, so a timer that was never set is not
// killed.
bool g_tickTimerSet = false;

// Takes the error as a value, so callers read GetLastError before the logging can change it.
void LogSystemError(const WCHAR* function, int line, DWORD error) {
  LogWriteError(GetDiagnosticLog(), kFile, function, line, error);
}

void DestroyHiddenWindowDefault() {
  if (!CG::DestroyHiddenWindow()) LogSystemError(u"CG::GlobalDispose", __LINE__, GetLastError());
}

void Run(void (*step)()) {
  if (step != nullptr) step();
}

// ---- Start-up steps ------------------------------------------------------------------------
// Each returns false only when the start-up cannot be in place without it.

bool ResetOnlineConnectCount() {
  CG::OnlineConnectCount = 0;
  return true;
}

bool LoadSettings() {
  Run(g_hooks.init.loadSettings);
  return true;
}

// Local to this unit and distinct from the global function of the same name in
// core/gdipluscanvas.cpp; it runs the hook and always lets the start-up continue.
bool StartGdiPlus() {
  Run(g_hooks.init.startGdiPlus);
  return true;
}

bool CreateFonts() {
  Run(g_hooks.init.createFonts);
  return true;
}

bool LoadGlobalImages() {
  Run(g_hooks.init.loadGlobalImages);
  return true;
}

// A failure stops the start-up here, since the timer and the tile request queue are both given
// this window.
bool CreateHiddenWindowStep() {
  if (g_platform.createHiddenWindow()) return true;
  LogSystemError(u"CG::GlobalInit", __LINE__, GetLastError());
  return false;
}

bool StartNetwork() {
  if (g_hooks.init.startNetwork != nullptr && !g_hooks.init.startNetwork()) {
    // There is no message box to show it in: the error goes to the log, and the start-up goes on.
    LogWrite(GetDiagnosticLog(), LOG_ERROR, kFile, u"CG::GlobalInit", __LINE__, u"Unable to initialize winsock.");
  }
  return true;
}

bool InitConnection() {
  Run(g_hooks.init.initConnection);
  return true;
}

bool SetTickTimer() {
  if (!g_platform.setTimer(CG::HiddenWindow, CG::kSessionTimerId, CG::kSessionTimerPeriodMs)) {
    LogSystemError(u"CG::GlobalInit", __LINE__, GetLastError());
    return false;
  }
  g_tickTimerSet = true;
  return true;
}

bool InitTileRequestQueue() {
  if (g_hooks.init.initTileRequestQueue != nullptr) g_hooks.init.initTileRequestQueue(CG::HiddenWindow);
  return true;
}

bool CreatePopupAlarmFonts() {
  Run(g_hooks.init.createPopupAlarmFonts);
  return true;
}

using InitStep = bool (*)();
// The order is binding: the hidden window must exist before SetTickTimer and InitTileRequestQueue.
// A new step that acquires something also needs its release in RunTearDown.
constexpr InitStep kInitSteps[] = {
    &ResetOnlineConnectCount, &LoadSettings,   &StartGdiPlus, &CreateFonts,          &LoadGlobalImages,
    &CreateHiddenWindowStep,  &StartNetwork,   &InitConnection, &SetTickTimer, &InitTileRequestQueue,
    &CreatePopupAlarmFonts,
};
constexpr int kInitStepCount = static_cast<int>(sizeof(kInitSteps) / sizeof(kInitSteps[0]));

// The steps [0, g_nextInitStep) of the current cycle are done; kInitStepCount: in place.
int g_nextInitStep = 0;

// The index advances only after success, so a later GlobalInit retries the failed step without
// repeating those before it. If the hidden window (index 5) fails, the next call resumes at 5 and
// settings, fonts and images are not loaded again.
bool RunRemainingInitSteps() {
  while (g_nextInitStep < kInitStepCount) {
    if (!kInitSteps[g_nextInitStep]()) return false;
    ++g_nextInitStep;
  }
  return true;
}

// ---- Tear-down steps -----------------------------------------------------------------------

void KillTickTimer() {
  if (!g_tickTimerSet) return;
  // Cleared before the attempt, so a failed kill is logged once and not tried again.
  g_tickTimerSet = false;
  if (!g_platform.killTimer(CG::HiddenWindow, CG::kSessionTimerId)) {
    LogSystemError(u"CG::GlobalDispose", __LINE__, GetLastError());
  }
}

void DestroyHiddenWindowStep() { g_platform.destroyHiddenWindow(); }

// Runs the whole list even when the start-up stopped half-way, so each hook must cope with a part
// that was never set up.
void RunTearDown() {
  const CG::StartupHooks::Dispose& d = g_hooks.dispose;
  CG::OnlineConnectCount = 0;
  Run(d.stopAlarmSound);
  Run(d.freeTileRequestQueue);
  KillTickTimer();  // no tick runs during the rest of the tear-down
  Run(d.disposeConnection);
  Run(d.stopNetwork);
  // Must follow KillTickTimer, which still needs the window handle. The connection and network
  // hooks above also run while the window exists.
  DestroyHiddenWindowStep();
  Run(d.closeConnectionThread);
  Run(d.freeGlobalImages);
  Run(d.deleteFonts);
  Run(d.resetScreensPacketData);
  Run(d.freeTreeLists);
  Run(d.freeNodeTable);
  Run(d.freeMapObjectStore);
  Run(d.clearMapManager);
  Run(d.emptyMapObjectImageList);
  Run(d.resetPathManager);
  Run(d.resetProxySettings);
  Run(d.freeListScrollBarRegistry);
  // Placed after the resets above, so it sees the state they leave behind.
  Run(d.saveSettings);
  Run(d.clearNodeSubRecordNames);
}

}  // namespace

namespace CG {

// The caller is counted even when a step fails, so a failed call also needs its GlobalDispose;
// calling again to retry adds another.
bool GlobalInit() {
  ++InstanceCount;
  if (g_nextInitStep == kInitStepCount) return true;
  return RunRemainingInitSteps();
}

void GlobalDispose() {
  // Keeps the count from going negative, which would make a later GlobalInit and GlobalDispose
  // pair miss the zero that triggers the tear-down.
  if (InstanceCount <= 0) {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, kFile, u"CG::GlobalDispose", __LINE__,
             u"called without a matching CG::GlobalInit");
    return;
  }
  if (--InstanceCount != 0) return;
  RunTearDown();
  // Makes the next GlobalInit run all steps again from the first.
  g_nextInitStep = 0;
}

// All or nothing: one character outside the set empties the name. "radio_2" is kept, while "Radio"
// is refused for its capital. Letters beyond ASCII are refused too, as their UTF-8 bytes are not
// in the set.
void SetAppName(const WCHAR* name) {
  AppName[0] = 0;
  if (name == nullptr || name[0] == 0) return;
  WideToUtf8(AppName, kAppNameCapacity, name);  // a longer name is cut
  for (int i = 0; AppName[i] != 0; ++i) {
    bool allowed = false;
    for (const char* c = kAppNameCharacters; *c != 0; ++c) allowed = allowed || *c == AppName[i];
    if (!allowed) {
      AppName[0] = 0;
      return;
    }
  }
}

// Zero means "use the default" for the short and long durations, but is kept as a real value for
// the maximum, where only a negative one selects the default.
void SetGpsErrorDurations(double shortSeconds, double longSeconds, double maxSeconds) {
  ShortGpsErrorSeconds = shortSeconds > 0 ? shortSeconds : kDefaultShortGpsErrorSeconds;
  LongGpsErrorSeconds = longSeconds > 0 ? longSeconds : kDefaultLongGpsErrorSeconds;
  MaxGpsErrorSeconds = maxSeconds >= 0 ? maxSeconds : kDefaultMaxGpsErrorSeconds;
  // Keeps long at or above short: 7200 and 0 first give 7200 and 3600, then long is raised to
  // 7200.
  if (ShortGpsErrorSeconds > LongGpsErrorSeconds) LongGpsErrorSeconds = ShortGpsErrorSeconds;
  // Tests the argument, so a maximum of 0 stays 0. A maximum of 60 with the default durations
  // becomes 3600.
  if (maxSeconds > 0 && MaxGpsErrorSeconds < LongGpsErrorSeconds) MaxGpsErrorSeconds = LongGpsErrorSeconds;
}

double ShortGpsErrorLimit() { return ShortGpsErrorSeconds > 0 ? ShortGpsErrorSeconds : kDefaultShortGpsErrorSeconds; }
double LongGpsErrorLimit() { return LongGpsErrorSeconds > 0 ? LongGpsErrorSeconds : kDefaultLongGpsErrorSeconds; }

}  // namespace CG

// ---- Attach, detach and the static objects ---------------------------------------------------

void InitProcessGlobals(HMODULE module) {
  // Makes a repeated attach harmless; FreeProcessGlobals clears the flag, so a later attach runs
  // the hooks again.
  if (g_attached) return;
  g_attached = true;
  CG::ModuleHandle = module;
  // Set before the hooks, so that they already find a current time.
  CG::NowSeconds = GetUptimeSeconds();
  const CG::StartupHooks::Attach& a = g_hooks.attach;
  // The lock comes first here and is deleted after the image sets and the connection in
  // FreeProcessGlobals, so it exists for as long as they do.
  Run(a.initGdiLock);
  Run(a.initTileCachePartitions);
  Run(a.initTlsLibrary);
  Run(a.initProjectionTables);
  Run(a.createGlobalImageSet);
  Run(a.createVehicleImgSlots);
  Run(a.createMapObjectImageList);
  Run(a.createConnection);
}

void FreeProcessGlobals() {
  if (!g_attached) return;
  g_attached = false;
  const CG::StartupHooks::Detach& d = g_hooks.detach;
  Run(d.disposePopupAlarmWindow);
  Run(d.destroyGlobalImageSet);
  Run(d.destroyVehicleImgSlots);
  Run(d.freeMapObjectImageList);
  Run(d.destroyConnection);
  Run(d.deleteGdiLock);
  Run(d.freeTileCachePartitions);
  // Follows the hooks, so whatever they shut down can still use its events.
  g_waitEventPool.CloseAll();
}

// Has no flag of its own, so a second call would run the destroy hooks again.
void FreeProcessStatics() {
  const CG::StartupHooks::Statics& s = g_hooks.statics;
  Run(s.destroyRouteTable);
  Run(s.destroyIniSettings);
  Run(s.destroyListScrollBarRegistry);
  Run(s.destroyPopupAlarmWindow);
  Run(s.destroyTileCachePartitions);
  Run(s.destroyMapManager);
  // Events are made on demand, so one requested after FreeProcessGlobals would otherwise stay
  // open.
  g_waitEventPool.CloseAll();
  // The diagnostic log owns nothing and stays usable.
}
