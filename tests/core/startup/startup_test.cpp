/*
 * Runs the life cycle of the library with recording functions in place of its steps and compares
 * the recorded names with fixed orders. A process attaches with InitProcessGlobals, each instance
 * calls GlobalInit and later GlobalDispose, and FreeProcessGlobals and FreeProcessStatics end it.
 * Instances are counted, so the steps run for the first and the last one, or again after a
 * failure. The fixture installs the recorders, removes them afterwards and checks that no window,
 * timer, handle or thread was left over. The tests at the end cover the application name, the GPS
 * error durations and loading the shared library.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/diagnosticlog.h"
#include "core/global.h"
#include "core/hiddenwindow.h"
#include "core/readerwriterlockslim.h"
#include "platform/win/clock.h"
#include "platform/win/lasterror.h"
#include "platform/win/module.h"
#include "platform/win/sync.h"
#include "platform/win/window.h"

namespace {

// The hooks are plain function pointers, and a lambda that becomes one cannot capture anything.
// What the steps record and which failures they inject therefore lives in globals, which SetUp
// resets before each test of the fixture.
std::vector<std::string> g_calls;
bool g_failWindow = false;
bool g_failTimer = false;
bool g_networkStarts = true;
HWND g_queueWindow = nullptr;

// Turns the slot's name into the recorded text, so the expected lists can use the slot names as
// they are.
#define RECORD(name) [] { g_calls.push_back(#name); }

// The attach, dispose, detach and statics groups are filled by position, so the names must stand
// in the order of the members in StartupHooks. A new member in the middle would otherwise shift
// the names behind it to the wrong steps.
void InstallRecordingHooks() {
  CG::StartupHooks& h = CG::GetStartupHooks();
  h = {};
  h.attach = {RECORD(initGdiLock),          RECORD(initTileCachePartitions), RECORD(initTlsLibrary),
              RECORD(initProjectionTables), RECORD(createGlobalImageSet),    RECORD(createVehicleImgSlots),
              RECORD(createMapObjectImageList), RECORD(createConnection)};
  h.init.loadSettings = RECORD(loadSettings);
  h.init.startGdiPlus = RECORD(startGdiPlus);
  h.init.createFonts = RECORD(createFonts);
  h.init.loadGlobalImages = RECORD(loadGlobalImages);
  h.init.startNetwork = [] {
    g_calls.push_back("startNetwork");
    return g_networkStarts;
  };
  h.init.initConnection = RECORD(initConnection);
  h.init.initTileRequestQueue = [](HWND window) {
    g_calls.push_back("initTileRequestQueue");
    // Kept so that a test can check that the queue was given the hidden window and not null, which
    // it would get if the window were made later.
    g_queueWindow = window;
  };
  h.init.createPopupAlarmFonts = RECORD(createPopupAlarmFonts);
  h.dispose = {RECORD(stopAlarmSound),         RECORD(freeTileRequestQueue),   RECORD(disposeConnection),
               RECORD(stopNetwork),            RECORD(closeConnectionThread),  RECORD(freeGlobalImages),
               RECORD(deleteFonts),            RECORD(resetScreensPacketData), RECORD(freeTreeLists),
               RECORD(freeNodeTable),          RECORD(freeMapObjectStore),     RECORD(clearMapManager),
               RECORD(emptyMapObjectImageList), RECORD(resetPathManager),      RECORD(resetProxySettings),
               RECORD(freeListScrollBarRegistry), RECORD(saveSettings),        RECORD(clearNodeSubRecordNames)};
  h.detach = {RECORD(disposePopupAlarmWindow), RECORD(destroyGlobalImageSet), RECORD(destroyVehicleImgSlots),
              RECORD(freeMapObjectImageList),  RECORD(destroyConnection),     RECORD(deleteGdiLock),
              RECORD(freeTileCachePartitions)};
  h.statics = {RECORD(destroyRouteTable),          RECORD(destroyIniSettings),
               RECORD(destroyListScrollBarRegistry), RECORD(destroyPopupAlarmWindow),
               RECORD(destroyTileCachePartitions), RECORD(destroyMapManager)};
}

// The core steps, recorded and forwarded to the real platform unless a failure is injected.
void InstallRecordingPlatform() {
  CG::StartupPlatform& p = CG::GetStartupPlatform();
  p.createHiddenWindow = [] {
    g_calls.push_back("createHiddenWindow");
    if (g_failWindow) {
      // A failing system call leaves an error code behind, so the injected failure sets one as
      // well.
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return false;
    }
    // Goes to the default platform directly. Calling through GetStartupPlatform would reach this
    // same function again and never end.
    return CG::DefaultStartupPlatform().createHiddenWindow();
  };
  p.destroyHiddenWindow = [] {
    g_calls.push_back("destroyHiddenWindow");
    CG::DefaultStartupPlatform().destroyHiddenWindow();
  };
  p.setTimer = [](HWND window, UINT_PTR id, UINT periodMs) {
    g_calls.push_back("setTimer");
    if (g_failTimer) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    return CG::DefaultStartupPlatform().setTimer(window, id, periodMs);
  };
  p.killTimer = [](HWND window, UINT_PTR id) {
    g_calls.push_back("killTimer");
    return CG::DefaultStartupPlatform().killTimer(window, id);
  };
}

// createHiddenWindow has index 4, and the test of a failed window cuts the list there. Moving a
// step across it means changing those offsets too.
const std::vector<std::string> kInitOrder = {
    "loadSettings",   "startGdiPlus", "createFonts", "loadGlobalImages",     "createHiddenWindow",
    "startNetwork",   "initConnection", "setTimer",  "initTileRequestQueue", "createPopupAlarmFonts",
};
// Joins the 18 dispose hooks with the two platform steps, killTimer and destroyHiddenWindow. The
// timer is stopped while the window it belongs to still exists.
const std::vector<std::string> kDisposeOrder = {
    "stopAlarmSound",      "freeTileRequestQueue",    "killTimer",          "disposeConnection",
    "stopNetwork",         "destroyHiddenWindow",     "closeConnectionThread", "freeGlobalImages",
    "deleteFonts",         "resetScreensPacketData",  "freeTreeLists",      "freeNodeTable",
    "freeMapObjectStore",  "clearMapManager",         "emptyMapObjectImageList", "resetPathManager",
    "resetProxySettings",  "freeListScrollBarRegistry", "saveSettings",     "clearNodeSubRecordNames",
};

// Works on a copy, so the constant list stays whole, and removes the name wherever it occurs.
std::vector<std::string> Without(std::vector<std::string> calls, const std::string& name) {
  std::erase(calls, name);
  return calls;
}

// Keeps the text of every line but counts only errors, so a test can look for a message or just
// ask whether something was reported.
class CountingSink : public ILogSink {
 public:
  void WriteLine(LogLevel level, const WCHAR*, const WCHAR* text) override {
    lines.emplace_back(text);
    if (level == LOG_ERROR) ++errors;
  }
  std::vector<std::u16string> lines;
  int errors = 0;
};

// The counts are taken by the member initialisers, so creating an object is the snapshot.
// Comparing with a snapshot instead of 0 allows for objects that were alive before the test.
struct LiveCounts {
  std::size_t windows = GetLiveWindowCount();
  std::size_t timers = GetActiveTimerCount();
  std::size_t handles = GetOpenKernelHandleCount();
  std::size_t threads = GetRunningThreadCount();
};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_failWindow = g_failTimer = false;
    g_networkStarts = true;
    g_queueWindow = nullptr;
    InstallRecordingHooks();
    InstallRecordingPlatform();
    SetLogSink(GetDiagnosticLog(), &sink_);
  }
  // A test has to dispose as often as it initialised, failed attempts included, or the count would
  // carry over into the next test. The log outlives the fixture, so it must let go of the sink,
  // which is a member here. The hooks are emptied and the default platform put back for tests
  // outside the fixture.
  void TearDown() override {
    EXPECT_EQ(CG::InstanceCount, 0);
    EXPECT_EQ(CG::HiddenWindow, nullptr);
    SetLogSink(GetDiagnosticLog(), nullptr);
    CG::GetStartupHooks() = {};
    CG::GetStartupPlatform() = CG::DefaultStartupPlatform();
    const LiveCounts now;
    EXPECT_EQ(now.windows, before_.windows);
    EXPECT_EQ(now.timers, before_.timers);
    EXPECT_EQ(now.handles, before_.handles);
    EXPECT_EQ(now.threads, before_.threads);
  }

  CountingSink sink_;
  // Filled when the fixture object is built, which is before SetUp and the test body run.
  LiveCounts before_;
};

// The record is emptied before each stage, so every comparison sees the steps of that stage alone.
TEST_F(StartupTest, StepsRunInTheirOrder) {
  InitProcessGlobals(GetOwnModuleHandle());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"initGdiLock", "initTileCachePartitions", "initTlsLibrary",
                                               "initProjectionTables", "createGlobalImageSet",
                                               "createVehicleImgSlots", "createMapObjectImageList",
                                               "createConnection"}));
  EXPECT_EQ(CG::ModuleHandle, GetOwnModuleHandle());
  EXPECT_GE(CG::NowSeconds, 1.0001);

  g_calls.clear();
  ASSERT_TRUE(CG::GlobalInit());
  EXPECT_EQ(g_calls, kInitOrder);
  EXPECT_NE(CG::HiddenWindow, nullptr);
  EXPECT_EQ(g_queueWindow, CG::HiddenWindow);
  EXPECT_EQ(CG::OnlineConnectCount, 0);

  g_calls.clear();
  // A value other than 0, so that the check after the dispose proves a reset.
  CG::OnlineConnectCount = 7;
  CG::GlobalDispose();
  EXPECT_EQ(g_calls, kDisposeOrder);
  EXPECT_EQ(CG::OnlineConnectCount, 0);

  g_calls.clear();
  FreeProcessGlobals();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"disposePopupAlarmWindow", "destroyGlobalImageSet",
                                               "destroyVehicleImgSlots", "freeMapObjectImageList",
                                               "destroyConnection", "deleteGdiLock", "freeTileCachePartitions"}));
  g_calls.clear();
  FreeProcessStatics();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"destroyRouteTable", "destroyIniSettings",
                                               "destroyListScrollBarRegistry", "destroyPopupAlarmWindow",
                                               "destroyTileCachePartitions", "destroyMapManager"}));
}

// The second call of each pair does nothing: 8 attach steps and 7 detach steps are recorded, not
// twice as many. The detach at the end also lets a later test attach again.
TEST_F(StartupTest, AttachAndDetachRunOncePerLoad) {
  InitProcessGlobals(GetOwnModuleHandle());
  InitProcessGlobals(GetOwnModuleHandle());
  EXPECT_EQ(g_calls.size(), 8u);
  g_calls.clear();
  FreeProcessGlobals();
  FreeProcessGlobals();
  EXPECT_EQ(g_calls.size(), 7u);
}

TEST_F(StartupTest, TwoInstancesStartAndTearDownOnce) {
  ASSERT_TRUE(CG::GlobalInit());
  HWND window = CG::HiddenWindow;
  ASSERT_TRUE(CG::GlobalInit());
  EXPECT_EQ(CG::InstanceCount, 2);
  EXPECT_EQ(g_calls, kInitOrder);
  EXPECT_EQ(CG::HiddenWindow, window);
  // One timer more than before the test, although GlobalInit ran twice.
  EXPECT_EQ(GetActiveTimerCount(), before_.timers + 1);

  g_calls.clear();
  CG::GlobalDispose();
  // The count goes from 2 to 1, so nothing is torn down and the window stays usable for the
  // instance that is left. The next dispose brings it to 0 and runs the whole list.
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(IsWindow(window));
  CG::GlobalDispose();
  EXPECT_EQ(g_calls, kDisposeOrder);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(StartupTest, CreateReleaseCreateRunsAWholeSecondStartUp) {
  ASSERT_TRUE(CG::GlobalInit());
  HWND first = CG::HiddenWindow;
  CG::GlobalDispose();
  // Drops the first cycle from the record, so the comparison below shows what the second start-up
  // does by itself.
  g_calls.clear();

  ASSERT_TRUE(CG::GlobalInit());
  EXPECT_EQ(g_calls, kInitOrder);  // settings read again, fonts and images made again
  EXPECT_NE(CG::HiddenWindow, nullptr);
  EXPECT_NE(CG::HiddenWindow, first);
  g_calls.clear();
  CG::GlobalDispose();
  EXPECT_EQ(g_calls, kDisposeOrder);  // and saved again
}

// Moving the tick count on by 5000 ms makes the timer due, but the clock changes only when the
// message is delivered, so the queue has to be pumped. NowSeconds then lies at least 5 seconds
// further on.
TEST_F(StartupTest, TimerOneDrivesTheProcessClock) {
  ASSERT_TRUE(CG::GlobalInit());
  const double before = CG::NowSeconds;
  AdvanceTickCountForTesting(5000);
  PumpAvailableMessages();
  EXPECT_GE(CG::NowSeconds, before + 5);
  CG::GlobalDispose();
  // The tick count is shared by the process, so the shift must not reach later tests.
  ResetTickCountForTesting();
}

// An instance is counted even when GlobalInit returns false. Here three calls, the first of them
// failed, need three disposes, and only the third tears down.
TEST_F(StartupTest, AFailedHiddenWindowIsRetriedByTheNextCall) {
  g_failWindow = true;
  EXPECT_FALSE(CG::GlobalInit());
  EXPECT_EQ(CG::InstanceCount, 1);
  EXPECT_EQ(CG::HiddenWindow, nullptr);
  // The failed step itself is recorded as the fifth and nothing after it runs.
  EXPECT_EQ(g_calls, (std::vector<std::string>(kInitOrder.begin(), kInitOrder.begin() + 5)));
  EXPECT_GE(sink_.errors, 1);

  g_failWindow = false;
  g_calls.clear();
  EXPECT_TRUE(CG::GlobalInit());  // resumes at the failed step
  // The second call begins at index 4, the step that failed, and runs the six that remain.
  // Settings, fonts and images are not loaded twice.
  EXPECT_EQ(g_calls, (std::vector<std::string>(kInitOrder.begin() + 4, kInitOrder.end())));
  EXPECT_NE(CG::HiddenWindow, nullptr);

  g_calls.clear();
  EXPECT_TRUE(CG::GlobalInit());
  // The start-up is complete by now, so the third call only raises the count from 2 to 3.
  EXPECT_TRUE(g_calls.empty());
  CG::GlobalDispose();
  CG::GlobalDispose();
  EXPECT_TRUE(g_calls.empty());
  CG::GlobalDispose();
  EXPECT_EQ(g_calls, kDisposeOrder);
}

// The injected failure stays on for both calls, and each reports it instead of taking the started
// instance for a complete one. Both calls count, so two disposes follow.
TEST_F(StartupTest, AFailedTimerIsReportedUntilItIsSet) {
  g_failTimer = true;
  EXPECT_FALSE(CG::GlobalInit());
  EXPECT_NE(CG::HiddenWindow, nullptr);  // what was done stays in place
  EXPECT_FALSE(CG::GlobalInit());        // retried, and failing again
  EXPECT_EQ(CG::InstanceCount, 2);
  EXPECT_EQ(GetActiveTimerCount(), before_.timers);

  g_calls.clear();
  CG::GlobalDispose();
  CG::GlobalDispose();
  // Torn down in full, but the timer that was never set is not killed.
  EXPECT_EQ(g_calls, Without(kDisposeOrder, "killTimer"));
}

// Disposing of the failed instance also forgets how far the start-up came. The next GlobalInit
// therefore runs all ten steps from loadSettings on, whereas a retry without the dispose would
// resume at the window.
TEST_F(StartupTest, AStartUpThatNeverSucceededIsTornDownAndRunsAgain) {
  g_failWindow = true;
  EXPECT_FALSE(CG::GlobalInit());
  CG::GlobalDispose();
  EXPECT_EQ(CG::InstanceCount, 0);

  g_failWindow = false;
  g_calls.clear();
  EXPECT_TRUE(CG::GlobalInit());
  EXPECT_EQ(g_calls, kInitOrder);
  CG::GlobalDispose();
}

// Unlike a missing window, a network that does not start is no reason to stop: the message is
// logged, the remaining steps run and the result is true.
TEST_F(StartupTest, AFailedNetworkStartIsLoggedAndTheStartUpGoesOn) {
  g_networkStarts = false;
  EXPECT_TRUE(CG::GlobalInit());
  EXPECT_EQ(g_calls, kInitOrder);
  EXPECT_NE(std::find(sink_.lines.begin(), sink_.lines.end(), u"Unable to initialize winsock."), sink_.lines.end());
  CG::GlobalDispose();
}

// With no instance left the count stays at 0 and does not become -1, which would make the next
// GlobalInit miss the first instance.
TEST_F(StartupTest, UnmatchedDisposeIsLoggedAndChangesNothing) {
  CG::GlobalDispose();
  EXPECT_EQ(CG::InstanceCount, 0);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(sink_.errors, 1);
}

// Only the hooks are emptied. The platform functions installed by SetUp still record, which is why
// four names remain, and an empty startNetwork slot does not make the start-up fail.
TEST_F(StartupTest, EmptySlotsAreSkipped) {
  CG::GetStartupHooks() = {};
  InitProcessGlobals(GetOwnModuleHandle());
  ASSERT_TRUE(CG::GlobalInit());
  CG::GlobalDispose();
  FreeProcessGlobals();
  FreeProcessStatics();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"createHiddenWindow", "setTimer", "killTimer",
                                               "destroyHiddenWindow"}));
}

// Runs on a second thread while the test holds the lock, so it has to wait. The scope gives the
// lock back when the function returns.
DWORD ContendLock(LPVOID parameter) {
  WriteLockScope scope(static_cast<ReaderWriterLockSlim_Interlocked*>(parameter), u"ContendLock");
  return 0;
}

// A whole life cycle with the real platform leaves no window, timer, handle or thread behind
// (the fixture compares the live counts with those before the test).
TEST_F(StartupTest, AFullCycleLeavesNothingAlive) {
  CG::GetStartupPlatform() = CG::DefaultStartupPlatform();
  InitProcessGlobals(GetOwnModuleHandle());
  ASSERT_TRUE(CG::GlobalInit());
  ASSERT_TRUE(CG::GlobalInit());

  ReaderWriterLockSlim_Interlocked lock{};
  // Taken before the thread exists, so the thread is sure to find the lock held. Without that wait
  // no event would be made, and the check for leftover handles would have less to find.
  lock.EnterWriteLock(u"test");
  HANDLE thread = CreateThread(nullptr, 0, &ContendLock, &lock, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  while (lock.wait.load() == nullptr) Sleep(0);  // the pool's events now exist
  EXPECT_GT(GetOpenKernelHandleCount(), before_.handles);
  // Must come before the wait for the thread: the thread is blocked on this lock, so waiting first
  // would never end.
  lock.ReleaseWriteLock();
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  // An open thread handle would count as a leftover in TearDown.
  EXPECT_TRUE(CloseHandle(thread));

  CG::GlobalDispose();
  CG::GlobalDispose();
  FreeProcessGlobals();
  FreeProcessStatics();
  // The events made while the thread waited are gone after the tear-down.
  EXPECT_EQ(GetWaitEventPool().EventCount(), 0);
}

// One character outside the allowed set refuses the whole name: "Fleet" gives an empty name, not
// "leet". Setting another name first shows that a refused one clears what was there and does not
// leave it standing.
TEST(AppName, KeepsOnlyLowerCaseDigitsAndUnderscore) {
  const std::pair<const WCHAR*, const char*> cases[] = {
      {u"fleet_app2", "fleet_app2"}, {u"Fleet", ""},  {u"fleet-app", ""}, {u"fleet app", ""},
      {u"", ""},                     {nullptr, ""},   {u"\u00e7ay", ""},
  };
  for (const auto& [name, expected] : cases) {
    CG::SetAppName(u"previous");
    CG::SetAppName(name);
    EXPECT_STREQ(CG::AppName, expected);
  }
  const std::u16string longName(100, u'a');
  CG::SetAppName(longName.c_str());
  // A long name is cut and not refused: of 100 letters the first 63 are kept.
  EXPECT_EQ(std::string(CG::AppName), std::string(63, 'a'));
}

// The durations are shared by the process and the next test sets them, so this one has to run
// first, as it does in the order of definition.
TEST(GpsErrorDurations, ZeroUntilFirstSet) {
  EXPECT_EQ(CG::ShortGpsErrorSeconds, 0);
  EXPECT_EQ(CG::LongGpsErrorSeconds, 0);
  EXPECT_EQ(CG::MaxGpsErrorSeconds, 0);
}

// A negative value selects the default of its place, and for the first two so does 0. The third
// keeps a 0 as it is. Otherwise no value may be smaller than the one before it: 600, 300, -5
// becomes 600, 600, 172800, and 0, 0, 10 becomes 1200, 3600, 3600.
TEST(GpsErrorDurations, DefaultsAndOrdering) {
  struct Case {
    double in[3];
    double out[3];
  };
  const Case cases[] = {
      {{-1, -1, -1}, {1200, 3600, 172800}},
      {{5000, 100, 0}, {5000, 5000, 0}},
      {{100, 200, 150}, {100, 200, 200}},
      {{600, 300, -5}, {600, 600, 172800}},
      {{0, 0, 10}, {1200, 3600, 3600}},
  };
  for (const Case& c : cases) {
    CG::SetGpsErrorDurations(c.in[0], c.in[1], c.in[2]);
    EXPECT_EQ(CG::ShortGpsErrorSeconds, c.out[0]);
    EXPECT_EQ(CG::LongGpsErrorSeconds, c.out[1]);
    EXPECT_EQ(CG::MaxGpsErrorSeconds, c.out[2]);
  }
}

// The shared library attaches in its constructor and detaches and destroys its static objects in
// its destructor, which runs when the process ends: a dlclose leaves it loaded, so loading and
// closing it twice attaches once.
TEST(Library, LoadsAndUnloadsTwice) {
  for (int i = 0; i < 2; ++i) {
    // RTLD_NOW resolves the functions at once, so a missing symbol fails here and not at a later
    // call. RTLD_LOCAL keeps the library's symbols from serving libraries loaded afterwards.
    void* library = dlopen(DROVIKAN_BINARY_DIR "/libdrovikan.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(dlclose(library), 0);
  }
}

}  // namespace
