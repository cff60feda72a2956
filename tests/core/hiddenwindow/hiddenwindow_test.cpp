/*
 * Drives the hidden window that carries work to the UI thread, along with the uptime clock, the
 * random class name and the timer ids it depends on. Messages are sent or posted to the window,
 * its procedure passes them to a sink, and a fake sink records the calls and frees the payloads.
 * Much of the testing concerns ownership: a payload must be freed whether it was handled, ignored,
 * still queued at destruction or never posted. Time is set by hand, so timers and the 32-bit wrap
 * need no waiting. Sink, clock and timer id are global, so the tests put them back.
 */
#include "core/hiddenwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/module.h"
#include "platform/win/random.h"
#include "platform/win/sync.h"
#include "support/platformleaks.h"

// The response type lives in the network layer; this stand-in only has to be freed.
namespace Http {
class CHttpResponse {
 public:
  explicit CHttpResponse(int id) : Id(id) {}
  // Lets the tests tell which reply was handled and which was freed.
  int Id;
};
}  // namespace Http

// Event sources are told apart by address alone, so an empty class is enough.
class IDrovikanEventSource {};

namespace {

// Runs during static initialisation, before the tests start. The test framework takes ownership of
// the environment, so it must not be deleted here.
[[maybe_unused]] auto* const g_leakEnvironment = ::testing::AddGlobalTestEnvironment(new PlatformLeakEnvironment);

constexpr DWORD kLongWaitMs = 20000;  // a safety limit only
// The 32-bit millisecond count starts again after 4294967296 ms, a little under 50 days.
constexpr ULONGLONG kWrapMs = 1ull << 32;

// Records every call; frees what it is handed.
class FakeSink : public CG::IHiddenWindowSink {
 public:
  // Calls are kept as text in the order they arrive, so one comparison checks handlers, arguments
  // and order together.
  std::vector<std::string> calls;
  std::vector<int> freedResponses;
  std::vector<std::u16string> freedTexts;
  std::vector<IDrovikanEventSource*> registered;
  std::function<void()> duringTick;  // run inside ProcessEvents

  void ProcessEvents() override {
    // Recorded before the hook runs, so the call is on the list even if the hook throws or
    // destroys the window.
    calls.push_back("ProcessEvents");
    if (duringTick) duringTick();
  }
  void ProcessDrovikanTimer(UINT_PTR id) override { calls.push_back("ProcessDrovikanTimer " + std::to_string(id)); }
  void NotifyConnecting() override { calls.push_back("NotifyConnecting"); }
  void NotifyConnected() override { calls.push_back("NotifyConnected"); }
  void NotifyNotConnected() override { calls.push_back("NotifyNotConnected"); }
  void OnDownloadProgress() override { calls.push_back("OnDownloadProgress"); }
  void NotifyImageRequestComplete(WPARAM value) override {
    calls.push_back("NotifyImageRequestComplete " + std::to_string(value));
  }
  void OnHttpReply(Http::CHttpResponse* response) override {
    // Handling a reply does not free it; the window follows up with FreeHttpResponse.
    calls.push_back("OnHttpReply " + std::to_string(response->Id));
  }
  void FreeHttpResponse(Http::CHttpResponse* response) override {
    freedResponses.push_back(response->Id);
    delete response;
  }
  void ReportHttpStatus(int status, const WCHAR* header, const WCHAR* content) override {
    calls.push_back("ReportHttpStatus " + std::to_string(status) + " " + Text(header) + " " + Text(content));
  }
  void ReportLoginResult(int result) override { calls.push_back("ReportLoginResult " + std::to_string(result)); }
  bool IsEventSourceRegistered(IDrovikanEventSource* source) override {
    // Compares pointers without following them, so asking about a source that no longer exists
    // does no harm.
    return std::find(registered.begin(), registered.end(), source) != registered.end();
  }
  void FireNumberOfVehiclesOnMapChanged(IDrovikanEventSource*, int count) override {
    calls.push_back("FireNumberOfVehiclesOnMapChanged " + std::to_string(count));
  }
  void FireZoomChange(IDrovikanEventSource*, const WCHAR* text) override { calls.push_back("FireZoomChange " + Text(text)); }
  void FreeZoomText(WCHAR* text) override {
    // The copy is taken before the buffer is deleted.
    freedTexts.push_back(text);
    delete[] text;
  }

  // Narrows each unit to a char, which is enough for the plain ASCII texts used here. Null shows
  // as "(null)", which keeps it distinct from empty text.
  static std::string Text(const WCHAR* text) {
    if (text == nullptr) return "(null)";
    std::string out;
    for (; *text != 0; ++text) out.push_back(static_cast<char>(*text));
    return out;
  }
};

// The caller owns the returned array. Once it is posted with a zoom message, the window frees it
// through the sink.
WCHAR* NewText(const char16_t* text) { return CopyWideText(text).release(); }

class HiddenWindowTest : public PlatformLeakCheck {
 protected:
  void SetUp() override {
    // The sink is installed before the window exists, so no message can arrive without one.
    CG::SetHiddenWindowSink(&sink_);
    ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
  }
  void TearDown() override {
    // The window goes first, because payloads still in its queue are freed through the sink. The
    // clock is restored next, and the base class finishes last.
    EXPECT_TRUE(CG::DestroyHiddenWindow());
    EXPECT_EQ(CG::HiddenWindow.load(), nullptr);
    CG::SetHiddenWindowSink(nullptr);
    CG::SetUptimeTickSourceForTesting(&GetTickCount64);
    ResetTickCountForTesting();
    PlatformLeakCheck::TearDown();
  }
  static void Pump() { PumpAvailableMessages(); }
  static void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // A failed assertion here returns from this helper but not from the test that called it.
    ASSERT_TRUE(CG::PostToHiddenWindow(message, wParam, lParam));
  }
  // SendMessageW runs the window procedure before it returns. No real timer or queue is involved,
  // and an exception from the sink reaches the test.
  static LRESULT Tick(UINT_PTR id) { return SendMessageW(CG::HiddenWindow, WM_TIMER, id, 0); }

  FakeSink sink_;
};

// ---- The clock -------------------------------------------------------------------------------

TEST(ElapsedSecondsTest, AgesAcrossTheThirtyTwoBitWrapStayRight) {
  struct Case {
    double now;
    double then;
    double age;
  };
  const Case cases[] = {
      {10.5, 4.25, 6.25},
      {7.0, 7.0, 0.0},
      {5.0, 4294967.296 - 7.296, 12.296},  // 7.296 s before the wrap to 5 s after it
      {1.0001, 4294967.0, 1.2961},
  };
  for (const Case& c : cases) EXPECT_NEAR(ElapsedSeconds(c.now, c.then), c.age, 1e-6) << c.now << " " << c.then;
}

class UptimeTest : public ::testing::Test {
 protected:
  // The tick source and the test clock are global and would otherwise carry over into later tests.
  void TearDown() override {
    CG::SetUptimeTickSourceForTesting(&GetTickCount64);
    ResetTickCountForTesting();
  }
};

// Ticks below one second all read as 1.0001, so a reading is never zero.
TEST_F(UptimeTest, AReadingIsNeverBelowOnePointZeroZeroZeroOne) {
  for (ULONGLONG tick : {0ull, 400ull, 999ull}) {
    SetTickCountForTesting(tick);
    EXPECT_EQ(GetUptimeSeconds(), 1.0001) << tick;
  }
  SetTickCountForTesting(123456000);
  EXPECT_NEAR(GetUptimeSeconds(), 123456.0, 5.0);
}

// The two moments are 7296 ms before the wrap and 5000 ms after it. The 32-bit readings are about
// 4294960 and 5, and ElapsedSeconds has to turn that into 12.296. With the 64-bit source, plain
// subtraction gives the same age.
TEST_F(UptimeTest, WithoutTheWideTickTheWrapIsBridgedByElapsedSeconds) {
  CG::SetUptimeTickSourceForTesting(nullptr);  // only the 32-bit tick count
  SetTickCountForTesting(kWrapMs - 7296);
  double before = GetUptimeSeconds();
  SetTickCountForTesting(kWrapMs + 5000);
  double after = GetUptimeSeconds();
  EXPECT_LT(after, before);  // the reading wrapped
  EXPECT_NEAR(ElapsedSeconds(after, before), 12.296, 0.5);

  CG::SetUptimeTickSourceForTesting(&GetTickCount64);  // the wide tick does not wrap
  SetTickCountForTesting(kWrapMs - 7296);
  before = GetUptimeSeconds();
  SetTickCountForTesting(kWrapMs + 5000);
  EXPECT_NEAR(GetUptimeSeconds() - before, 12.296, 0.5);
}

// ---- Random names ----------------------------------------------------------------------------

bool IsNameCharacter(WCHAR c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

TEST(MakeRandomNameTest, FillsTheBufferAfterThePrefixWithLettersAndDigits) {
  // A fixed seed makes the draws repeatable, so the check for seen characters below cannot fail by
  // chance.
  SeedRandom15(1234);
  WCHAR name[40];
  bool seen[128] = {};
  for (int round = 0; round < 200; ++round) {
    MakeRandomName(name, 40, u"ActiveXWndClass_");
    std::u16string text(name);
    // The terminator takes the last of the 40 places. With a prefix of 16 characters, 23 are drawn
    // in each round.
    ASSERT_EQ(text.size(), 39u);
    ASSERT_EQ(text.substr(0, 16), u"ActiveXWndClass_");
    for (WCHAR c : text.substr(16)) {
      ASSERT_TRUE(IsNameCharacter(c)) << static_cast<int>(c);
      // The assertion above limits the character to ASCII letters and digits, which keeps the
      // index within the 128 entries.
      seen[c] = true;
    }
  }
  // Looks for both ends of each range, where a drawing error of one would show.
  EXPECT_TRUE(seen[u'0'] && seen[u'9'] && seen[u'A'] && seen[u'Z'] && seen[u'a'] && seen[u'z']);
}

TEST(MakeRandomNameTest, ShortBuffersAndPrefixesThatDoNotFit) {
  WCHAR name[8];
  // A capacity of 1 has room for the terminator only; a capacity of 4 holds the three-letter
  // prefix exactly, with nothing left to draw.
  MakeRandomName(name, 1, u"abc");
  EXPECT_EQ(name[0], 0);
  MakeRandomName(name, 4, u"abc");
  EXPECT_EQ(std::u16string(name), u"abc");
  MakeRandomName(name, 3, u"abcdef");  // the prefix is cut and terminated; nothing is drawn
  EXPECT_EQ(std::u16string(name), u"ab");
  // A null prefix counts as empty, so all seven characters are drawn.
  MakeRandomName(name, 8, nullptr);
  EXPECT_EQ(std::u16string(name).size(), 7u);
}

// ---- Timer ids -------------------------------------------------------------------------------

TEST(AnimationTimerIdTest, IdsStartAtTwoAndWrapToTwo) {
  struct Case {
    std::uint32_t last;
    UINT_PTR next;
  };
  // Ids 0 and 1 are never given out: the window ignores timer 0 and runs the session tick for
  // timer 1. After the largest 32-bit value the sequence therefore goes on at 2.
  const Case cases[] = {{0, 2}, {1, 2}, {2, 3}, {41, 42}, {4294967294u, 4294967295u}, {4294967295u, 2}};
  for (const Case& c : cases) {
    CG::LastTimerId = c.last;
    EXPECT_EQ(CG::NextAnimationTimerId(), c.next) << c.last;
    EXPECT_EQ(CG::LastTimerId, c.next);
  }
  // The counter is global; this puts it back to zero for whatever runs next.
  CG::LastTimerId = 0;
}

// ---- The window ------------------------------------------------------------------------------

TEST_F(HiddenWindowTest, TheClassNameIsMadeOnceAndTheClassKeptAcrossCycles) {
  HWND first = CG::HiddenWindow;
  std::u16string name(CG::HiddenWindowClassName);
  EXPECT_EQ(name.size(), 39u);
  EXPECT_EQ(name.substr(0, 16), u"ActiveXWndClass_");
  for (WCHAR c : name.substr(16)) EXPECT_TRUE(IsNameCharacter(c));
  // Creating the window twice is harmless: the call succeeds and the handle does not change.
  EXPECT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));  // already there: kept
  EXPECT_EQ(CG::HiddenWindow.load(), first);

  ASSERT_TRUE(CG::DestroyHiddenWindow());
  EXPECT_EQ(CG::HiddenWindow.load(), nullptr);
  EXPECT_FALSE(IsWindow(first));
  WNDCLASSW windowClass{};
  // The window class stays registered after the window is gone, which is why the next window can
  // use the same class name.
  EXPECT_TRUE(GetClassInfoW(GetOwnModuleHandle(), CG::HiddenWindowClassName, &windowClass));
  EXPECT_EQ(windowClass.lpfnWndProc, &CG::HiddenWndProc);

  ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
  EXPECT_NE(CG::HiddenWindow.load(), first);
  EXPECT_EQ(std::u16string(CG::HiddenWindowClassName), name);
}

TEST_F(HiddenWindowTest, TimerOneRefreshesTheClockAndRunsTheSessionTick) {
  // Cleared first, so the value checked below can only come from the tick.
  CG::NowSeconds = 0;
  SetTickCountForTesting(50000000);
  EXPECT_EQ(Tick(1), 0);
  EXPECT_NEAR(CG::NowSeconds, 50000.0, 5.0);
  EXPECT_EQ(Tick(2), 0);
  EXPECT_EQ(Tick(77), 0);
  // Timer 1 goes to ProcessEvents; other non-zero ids are passed on to ProcessDrovikanTimer with
  // their number.
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"ProcessEvents", "ProcessDrovikanTimer 2", "ProcessDrovikanTimer 77"}));
  EXPECT_FALSE(CG::TickBusy);
}

TEST_F(HiddenWindowTest, TimerIdZeroDoesNothing) {
  // An arbitrary value that a refreshed clock would overwrite.
  CG::NowSeconds = 3.5;
  EXPECT_EQ(Tick(0), 0);
  EXPECT_TRUE(sink_.calls.empty());
  EXPECT_EQ(CG::NowSeconds, 3.5);
}

// A handler may run its own message loop and so receive timers in the middle of a tick. These must
// not enter ProcessEvents again or run animations, but the clock still moves from 7000 to 9000
// seconds.
TEST_F(HiddenWindowTest, ATickInsideATickOnlyRefreshesTheClock) {
  SetTickCountForTesting(7000000);
  sink_.duringTick = [] {
    EXPECT_TRUE(CG::TickBusy);
    SetTickCountForTesting(9000000);
    Tick(1);  // as a nested message loop would deliver it
    Tick(5);
    EXPECT_NEAR(CG::NowSeconds, 9000.0, 5.0);
  };
  Tick(1);
  // One entry proves that both nested timers were dropped and not merely delayed.
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"ProcessEvents"}));
  EXPECT_FALSE(CG::TickBusy);
  sink_.duringTick = nullptr;
  Tick(5);  // once the tick is over, the animation timer runs again
  EXPECT_EQ(sink_.calls.back(), "ProcessDrovikanTimer 5");
}

// If the flag stayed set, every later tick would be taken for a nested one, and neither session
// events nor animations would run again.
TEST_F(HiddenWindowTest, TheBusyFlagIsClearedWhenTheTickThrows) {
  sink_.duringTick = [] { throw std::runtime_error("tick failed"); };
  EXPECT_THROW(Tick(1), std::runtime_error);
  EXPECT_FALSE(CG::TickBusy);
}

// The last control may go away inside a tick (a host event handler releases it): the tear-down
// then destroys the window from inside its own procedure.
TEST_F(HiddenWindowTest, TheWindowMayBeDestroyedInsideItsOwnTick) {
  ASSERT_NE(SetTimer(CG::HiddenWindow, CG::kSessionTimerId, CG::kSessionTimerPeriodMs, nullptr), 0u);
  // Queued before the tick, so that it is still waiting when the window is destroyed.
  Post(HWM_HTTP_REPLY, reinterpret_cast<WPARAM>(new Http::CHttpResponse(3)));
  sink_.duringTick = [] {
    KillTimer(CG::HiddenWindow, CG::kSessionTimerId);
    EXPECT_TRUE(CG::DestroyHiddenWindow());
  };
  // Makes the timer due at once instead of waiting for a real period to pass.
  AdvanceTickCountForTesting(CG::kSessionTimerPeriodMs);
  MSG message;
  // The filter takes the timer message alone and leaves the posted reply in the queue for the
  // tear-down to find.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  DispatchMessageW(&message);
  EXPECT_FALSE(CG::TickBusy);
  EXPECT_EQ(CG::HiddenWindow.load(), nullptr);
  EXPECT_EQ(sink_.freedResponses, (std::vector<int>{3}));  // the queued reply was freed, not handled
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"ProcessEvents"}));
  // Neither the timer nor the reply may be left over for a window that no longer exists.
  EXPECT_EQ(PumpAvailableMessages(), 0u);
  sink_.duringTick = nullptr;
  ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
}

// Unlike Tick, this sets a real timer and lets the message loop fetch and dispatch its message.
TEST_F(HiddenWindowTest, RealTimerMessagesReachTheProcedureThroughTheQueue) {
  ASSERT_NE(SetTimer(CG::HiddenWindow, CG::kSessionTimerId, CG::kSessionTimerPeriodMs, nullptr), 0u);
  AdvanceTickCountForTesting(CG::kSessionTimerPeriodMs);
  Pump();
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"ProcessEvents"}));
  EXPECT_TRUE(KillTimer(CG::HiddenWindow, CG::kSessionTimerId));
}

// The failed login carries no value of its own; the window reports it as result 2. The unknown
// message leaves no entry in the list.
TEST_F(HiddenWindowTest, MessagesWithoutPayloadGoToTheirHandlers) {
  Post(HWM_CONNECTING);
  Post(HWM_CONNECTED);
  Post(HWM_NOT_CONNECTED);
  Post(HWM_DOWNLOAD_PROGRESS);
  Post(HWM_IMAGE_REQUEST_DONE, 17);
  Post(HWM_LOGIN_FAILED);
  Post(WM_USER + 10);  // not one of ours: default handling
  Pump();
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"NotifyConnecting", "NotifyConnected", "NotifyNotConnected",
                                                   "OnDownloadProgress", "NotifyImageRequestComplete 17",
                                                   "ReportLoginResult 2"}));
}

TEST_F(HiddenWindowTest, AnHttpReplyIsHandledThenFreed) {
  Post(HWM_HTTP_REPLY, reinterpret_cast<WPARAM>(new Http::CHttpResponse(5)));
  // Neither handled nor freed: the lists below hold reply 5 alone.
  Post(HWM_HTTP_REPLY, 0);  // a null reply is ignored
  Pump();
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"OnHttpReply 5"}));
  EXPECT_EQ(sink_.freedResponses, (std::vector<int>{5}));
}

// The report moves into the post, so the caller no longer owns it. Texts that are not set, or a
// missing report, reach the sink as null, and the status still arrives.
TEST_F(HiddenWindowTest, AnHttpStatusReportIsReportedThenFreed) {
  auto report = std::make_unique<HttpStatusReport>();
  report->Status = 407;
  report->Header = CopyWideText(u"Basic");
  EXPECT_TRUE(CG::PostHttpStatusReport(std::move(report), 407));
  EXPECT_TRUE(CG::PostHttpStatusReport(nullptr, 502));  // the status alone
  Pump();
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"ReportHttpStatus 407 Basic (null)", "ReportHttpStatus 502 (null) (null)"}));
}

// A source may disappear while its message is queued, so the window asks the sink whether the
// address is still registered before it uses it. A null source is dropped too.
TEST_F(HiddenWindowTest, TheVehicleCountReachesOnlyARegisteredEventSource) {
  IDrovikanEventSource screen;
  IDrovikanEventSource gone;
  sink_.registered.push_back(&screen);
  Post(HWM_VEHICLES_ON_MAP, reinterpret_cast<WPARAM>(&screen), 12);
  Post(HWM_VEHICLES_ON_MAP, reinterpret_cast<WPARAM>(&gone), 13);
  Post(HWM_VEHICLES_ON_MAP, 0, 14);
  Pump();
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"FireNumberOfVehiclesOnMapChanged 12"}));
}

// Freeing does not depend on firing: "5 km" is addressed to an unregistered source and is released
// without being shown.
TEST_F(HiddenWindowTest, AZoomTextIsFiredWhenRegisteredAndFreedInEveryCase) {
  IDrovikanEventSource screen;
  IDrovikanEventSource gone;
  sink_.registered.push_back(&screen);
  Post(HWM_ZOOM_CHANGED, reinterpret_cast<WPARAM>(&screen), reinterpret_cast<LPARAM>(NewText(u"2 km")));
  Post(HWM_ZOOM_CHANGED, reinterpret_cast<WPARAM>(&gone), reinterpret_cast<LPARAM>(NewText(u"5 km")));
  Post(HWM_ZOOM_CHANGED, reinterpret_cast<WPARAM>(&screen), 0);  // no text: ignored
  Pump();
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"FireZoomChange 2 km"}));
  EXPECT_EQ(sink_.freedTexts, (std::vector<std::u16string>{u"2 km", u"5 km"}));
}

// A queued message holds nothing but the raw pointer, so dropping it with the window would leak
// the payload. Destruction therefore takes these messages out and frees what they carry without
// calling a handler.
TEST_F(HiddenWindowTest, PayloadsStillQueuedAtDestructionAreFreed) {
  IDrovikanEventSource screen;
  sink_.registered.push_back(&screen);
  Post(HWM_CONNECTING);
  Post(HWM_HTTP_REPLY, reinterpret_cast<WPARAM>(new Http::CHttpResponse(9)));
  auto report = std::make_unique<HttpStatusReport>();
  report->Header = CopyWideText(u"h");
  report->Content = CopyWideText(u"c");
  ASSERT_TRUE(CG::PostHttpStatusReport(std::move(report), 500));
  Post(HWM_ZOOM_CHANGED, reinterpret_cast<WPARAM>(&screen), reinterpret_cast<LPARAM>(NewText(u"1 km")));
  ASSERT_TRUE(CG::DestroyHiddenWindow());
  EXPECT_TRUE(sink_.calls.empty());  // nothing was handled
  EXPECT_EQ(sink_.freedResponses, (std::vector<int>{9}));
  EXPECT_EQ(sink_.freedTexts, (std::vector<std::u16string>{u"1 km"}));  // the status record: freed (ASan)
  ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
  Pump();
  EXPECT_TRUE(sink_.calls.empty());  // the new window got none of them
}

// After a failed PostToHiddenWindow the raw payload still belongs to the sender.
// PostHttpStatusReport has taken over the report by then, so it must free it itself.
TEST_F(HiddenWindowTest, WithoutAWindowPostsFailAndTheSenderKeepsThePayload) {
  ASSERT_TRUE(CG::DestroyHiddenWindow());
  EXPECT_FALSE(CG::PostToHiddenWindow(HWM_CONNECTING, 0, 0));
  auto report = std::make_unique<HttpStatusReport>();
  report->Content = CopyWideText(u"freed by the failed post");
  EXPECT_FALSE(CG::PostHttpStatusReport(std::move(report), 500));
  EXPECT_TRUE(CG::DestroyHiddenWindow());  // nothing to destroy
  ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
}

DWORD PostRepliesFromWorker(void*) {
  for (int i = 0; i < 20; ++i) {
    auto* response = new Http::CHttpResponse(i);
    // Ownership passes to the window only if the post succeeds; otherwise the worker has to delete
    // the reply.
    if (!CG::PostToHiddenWindow(HWM_HTTP_REPLY, reinterpret_cast<WPARAM>(response), 0)) delete response;
  }
  return 0;
}

TEST_F(HiddenWindowTest, WorkerThreadsReachTheUiThreadByPosting) {
  HANDLE thread = CreateThread(nullptr, 0, PostRepliesFromWorker, nullptr, 0, nullptr);
  // The waiting thread must pump messages, because the replies are handled on the thread that owns
  // the window. The sink is used on that thread alone and needs no lock.
  EXPECT_TRUE(PumpMessagesUntil([this] { return sink_.freedResponses.size() == 20; }, kLongWaitMs));
  EXPECT_EQ(sink_.calls.size(), 20u);
  // Messages posted by one thread arrive in the order they were sent, so the first and last ids
  // are known.
  EXPECT_EQ(sink_.calls.front(), "OnHttpReply 0");
  EXPECT_EQ(sink_.calls.back(), "OnHttpReply 19");
  // All replies have been handled, but the worker may not have returned yet; it is waited for
  // before its handle is closed.
  EXPECT_EQ(WaitForSingleObject(thread, kLongWaitMs), WAIT_OBJECT_0);
  CloseHandle(thread);
}

}  // namespace
