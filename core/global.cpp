#include "core/global.h"

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/readerwriterlockslim.h"

// ---- Static objects, in the order of their construction --------------------------------------
// Each is constant-initialised, so it exists before any code of the process runs, whatever the
// order in which the runtime initialises translation units. Between and after these come the
// upper layers' static objects (MapManager, the tile-cache partitions, RadioStatusNames,
// PacketTypeTable, PopupAlarmWindow, ListScrollBarRegistry, IniSettings, the route table), in
// their owners' files; FreeProcessStatics destroys them all in the reverse order.
namespace {

constinit DiagnosticLog g_diagnosticLog;  // first: every other object may log
constinit WaitEventPool g_waitEventPool;  // its 64 events are made on first demand

constinit CG::StartupHooks g_hooks{};

}  // namespace

DiagnosticLog* GetDiagnosticLog() { return &g_diagnosticLog; }
WaitEventPool& GetWaitEventPool() { return g_waitEventPool; }

namespace CG {

HMODULE ModuleHandle = nullptr;
int InstanceCount = 0;
int OnlineConnectCount = 0;
char AppName[kAppNameCapacity] = {};
double ShortGpsErrorSeconds = 0;
double LongGpsErrorSeconds = 0;
double MaxGpsErrorSeconds = 0;

StartupHooks& GetStartupHooks() { return g_hooks; }

}  // namespace CG

namespace {

constexpr const char kAppNameCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz_";
constexpr double kDefaultShortGpsErrorSeconds = 1200;
constexpr double kDefaultLongGpsErrorSeconds = 3600;
constexpr double kDefaultMaxGpsErrorSeconds = 172800;

}  // namespace

namespace CG {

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

void SetGpsErrorDurations(double shortSeconds, double longSeconds, double maxSeconds) {
  ShortGpsErrorSeconds = shortSeconds > 0 ? shortSeconds : kDefaultShortGpsErrorSeconds;
  LongGpsErrorSeconds = longSeconds > 0 ? longSeconds : kDefaultLongGpsErrorSeconds;
  MaxGpsErrorSeconds = maxSeconds >= 0 ? maxSeconds : kDefaultMaxGpsErrorSeconds;
  if (ShortGpsErrorSeconds > LongGpsErrorSeconds) LongGpsErrorSeconds = ShortGpsErrorSeconds;
  if (maxSeconds > 0 && MaxGpsErrorSeconds < LongGpsErrorSeconds) MaxGpsErrorSeconds = LongGpsErrorSeconds;
}

}  // namespace CG
