/*
 * Turns timer ticks and posted messages into calls on one sink, made on the thread that created
 * the hidden window. Some messages carry heap memory: the handler that receives one takes
 * ownership, and DiscardPayload does so for messages still queued when the window is destroyed.
 * Responses and zoom texts are freed through the sink, so it has to stay installed until the
 * window is gone. The uptime clock and the random window class name are made here too.
 */
#include "core/hiddenwindow.h"

#include <atomic>

#include "core/boundedtext.h"
#include "platform/win/clock.h"
#include "platform/win/random.h"

namespace CG {

// Atomic because PostToHiddenWindow may read it on a thread other than the one that creates and
// destroys the window.
std::atomic<HWND> HiddenWindow{nullptr};
// Empty until the first CreateHiddenWindow, then kept, so that a later window uses the same
// registered class.
WCHAR HiddenWindowClassName[kHiddenWindowClassNameCapacity] = {};
bool TickBusy = false;
std::uint32_t LastTimerId = 0;
double NowSeconds = 0;

}  // namespace CG

namespace {

constexpr double kTickSpanSeconds = 4294967.296;  // 2^32 ms, the span of the 32-bit tick count
constexpr double kMinimumUptimeSeconds = 1.0001;
constexpr int kLoginFailedResult = 2;

std::atomic<CG::TickSourceProc> g_tickSource{&GetTickCount64};
// Borrowed, never deleted here. Null is allowed: the handlers then make no calls.
CG::IHiddenWindowSink* g_sink = nullptr;

// Clears CG::TickBusy however the tick's work ends.
class TickBusyScope {
 public:
  TickBusyScope() { CG::TickBusy = true; }
  ~TickBusyScope() { CG::TickBusy = false; }
  TickBusyScope(const TickBusyScope&) = delete;
  TickBusyScope& operator=(const TickBusyScope&) = delete;
};

// Hands a response to the sink's free hook when the scope ends, whatever happens in it.
class OwnedResponse {
 public:
  explicit OwnedResponse(Http::CHttpResponse* response) : response_(response) {}
  ~OwnedResponse() {
    if (response_ != nullptr && g_sink != nullptr) g_sink->FreeHttpResponse(response_);
  }
  OwnedResponse(const OwnedResponse&) = delete;
  OwnedResponse& operator=(const OwnedResponse&) = delete;
  Http::CHttpResponse* get() const { return response_; }

 private:
  Http::CHttpResponse* response_;
};

// Same role as OwnedResponse, for the text of a zoom message. Copying is disabled because two
// owners would free the text twice.
class OwnedZoomText {
 public:
  explicit OwnedZoomText(WCHAR* text) : text_(text) {}
  ~OwnedZoomText() {
    if (text_ != nullptr && g_sink != nullptr) g_sink->FreeZoomText(text_);
  }
  OwnedZoomText(const OwnedZoomText&) = delete;
  OwnedZoomText& operator=(const OwnedZoomText&) = delete;
  WCHAR* get() const { return text_; }

 private:
  WCHAR* text_;
};

Http::CHttpResponse* ResponseOf(WPARAM wParam) { return reinterpret_cast<Http::CHttpResponse*>(wParam); }
HttpStatusReport* StatusReportOf(WPARAM wParam) { return reinterpret_cast<HttpStatusReport*>(wParam); }
IDrovikanEventSource* EventSourceOf(WPARAM wParam) { return reinterpret_cast<IDrovikanEventSource*>(wParam); }
WCHAR* ZoomTextOf(LPARAM lParam) { return reinterpret_cast<WCHAR*>(lParam); }

// A source may go away while its message waits in the queue, so the sink is asked before an event
// is fired on the pointer.
bool IsRegistered(IDrovikanEventSource* source) {
  return source != nullptr && g_sink != nullptr && g_sink->IsEventSourceRegistered(source);
}

bool IsNameCharacter(int code) {
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// Draws codes from 48 upwards and repeats until one is a digit or letter. A ratio of 0.5 gives 48
// + 61 = 109, 'm'; 0.1 gives 48 + 12 = 60, '<', and is drawn again.
WCHAR DrawNameCharacter() {
  for (;;) {
    int code = 48 + static_cast<int>(static_cast<double>(Random15()) / kRandom15Max * 122);
    if (IsNameCharacter(code)) return static_cast<WCHAR>(code);
  }
}

void OnTimer(UINT_PTR timerId) {
  // Comes before the busy test so that the clock keeps moving while a long tick runs its own
  // message loop.
  if (timerId == CG::kSessionTimerId) CG::NowSeconds = GetUptimeSeconds();
  if (CG::TickBusy) return;  // a tick arriving through a loop run inside another tick is dropped
  TickBusyScope busy;
  if (g_sink == nullptr) return;
  if (timerId == CG::kSessionTimerId) {
    g_sink->ProcessEvents();
  } else if (timerId >= CG::kFirstAnimationTimerId) {
    g_sink->ProcessDrovikanTimer(timerId);
  }
}

void OnHttpReply(WPARAM wParam) {
  OwnedResponse response(ResponseOf(wParam));
  if (response.get() != nullptr && g_sink != nullptr) g_sink->OnHttpReply(response.get());
}

void OnHttpStatus(WPARAM wParam, LPARAM lParam) {
  // Ownership is taken before the sink test, so the report is deleted even with no sink. The sink
  // borrows header and content for the call only. Without a report, lParam alone carries the
  // status.
  std::unique_ptr<HttpStatusReport> report(StatusReportOf(wParam));
  if (g_sink == nullptr) return;
  if (report) {
    g_sink->ReportHttpStatus(report->Status, report->Header.get(), report->Content.get());
  } else {
    g_sink->ReportHttpStatus(static_cast<int>(lParam), nullptr, nullptr);
  }
}

void OnVehiclesOnMap(WPARAM wParam, LPARAM lParam) {
  IDrovikanEventSource* source = EventSourceOf(wParam);
  if (IsRegistered(source)) g_sink->FireNumberOfVehiclesOnMapChanged(source, static_cast<int>(lParam));
}

void OnZoomChanged(WPARAM wParam, LPARAM lParam) {
  // Owned before the source is checked, so the text of a source no longer registered is still
  // handed back for freeing.
  OwnedZoomText text(ZoomTextOf(lParam));
  if (text.get() == nullptr) return;
  IDrovikanEventSource* source = EventSourceOf(wParam);
  if (IsRegistered(source)) g_sink->FireZoomChange(source, text.get());
}

// The window's discarded-message hook: frees what a message still queued at destruction carries.
void DiscardPayload(const MSG& message, void* /*context*/) {
  // Building the owner is enough, as its destructor frees the payload; no event is fired. A new
  // message that carries heap memory needs a branch here.
  if (message.message == HWM_HTTP_REPLY) {
    OwnedResponse response(ResponseOf(message.wParam));
  } else if (message.message == HWM_HTTP_STATUS) {
    std::unique_ptr<HttpStatusReport> report(StatusReportOf(message.wParam));
  } else if (message.message == HWM_ZOOM_CHANGED) {
    OwnedZoomText text(ZoomTextOf(message.lParam));
  }
}

}  // namespace

std::unique_ptr<WCHAR[]> CopyWideText(const WCHAR* text) {
  if (text == nullptr) return nullptr;
  int length = WcsLenSafe(text);
  auto copy = std::make_unique<WCHAR[]>(static_cast<std::size_t>(length) + 1);
  // Runs up to and including length, which copies the terminator; an empty text gives an array of
  // one.
  for (int i = 0; i <= length; ++i) copy[i] = text[i];
  return copy;
}

// The result is always above 1: 500 ms and 1000 ms both give 1.0001, 1001 ms gives 1.001. A null
// source falls back to the 32-bit tick count.
double GetUptimeSeconds() {
  CG::TickSourceProc source = g_tickSource.load();
  ULONGLONG milliseconds = source != nullptr ? source() : static_cast<ULONGLONG>(GetTickCount());
  double seconds = static_cast<double>(milliseconds) / 1000.0;
  return seconds > 1.0 ? seconds : kMinimumUptimeSeconds;
}

// A now below then is taken as one wrap of the 32-bit count: then = 4294960 and now = 5 give 5 +
// 7.296 = 12.296 seconds.
double ElapsedSeconds(double now, double then) {
  if (now >= then) return now - then;
  return now + (kTickSpanSeconds - then);
}

// Fills the whole buffer: with count 10 and a prefix of 4 characters, indexes 4 to 8 are random
// and index 9 is the terminator.
void MakeRandomName(WCHAR* buffer, int count, const WCHAR* prefix) {
  if (buffer == nullptr || count < 1) return;
  int length = WcsCopy(buffer, count, prefix);
  if (length < 0) return;  // the prefix did not fit: its cut part stays, terminated
  for (int i = length; i < count - 1; ++i) buffer[i] = DrawNameCharacter();
  buffer[count - 1] = 0;
}

namespace CG {

IHiddenWindowSink* SetHiddenWindowSink(IHiddenWindowSink* sink) {
  IHiddenWindowSink* previous = g_sink;
  g_sink = sink;
  return previous;
}

bool CreateHiddenWindow(HINSTANCE module) {
  if (HiddenWindow.load() != nullptr) return true;
  if (HiddenWindowClassName[0] == 0) {
    MakeRandomName(HiddenWindowClassName, kHiddenWindowClassNameCapacity, kHiddenWindowClassPrefix);
  }
  WNDCLASSW windowClass{};
  // The class outlives the window, and registering the same name again would fail, so an existing
  // class is reused.
  if (!GetClassInfoW(module, HiddenWindowClassName, &windowClass)) {
    windowClass = WNDCLASSW{};
    windowClass.hInstance = module;
    windowClass.lpfnWndProc = HiddenWndProc;
    windowClass.lpszClassName = HiddenWindowClassName;
    if (RegisterClassW(&windowClass) == 0) return false;
  }
  HWND window = CreateWindowExW(0, HiddenWindowClassName, u"", 0, 0, 0, 0, 0, nullptr, nullptr, module, nullptr);
  if (window == nullptr) return false;
  SetDiscardedMessageHook(window, DiscardPayload, nullptr);
  // Published only after the hook is set, so no message from PostToHiddenWindow can be queued
  // without a way to free its payload.
  HiddenWindow.store(window);
  return true;
}

bool DestroyHiddenWindow() {
  HWND window = HiddenWindow.load();
  if (window == nullptr) return true;
  bool destroyed = DestroyWindow(window) != FALSE;
  // When destruction fails but the window still exists, the handle is kept so that a later call
  // can try again.
  if (destroyed || !IsWindow(window)) HiddenWindow.store(nullptr);
  return destroyed;
}

LRESULT HiddenWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: OnTimer(wParam); return 0;
    case HWM_CONNECTING:
      if (g_sink != nullptr) g_sink->NotifyConnecting();
      return 0;
    case HWM_CONNECTED:
      if (g_sink != nullptr) g_sink->NotifyConnected();
      return 0;
    case HWM_NOT_CONNECTED:
      if (g_sink != nullptr) g_sink->NotifyNotConnected();
      return 0;
    case HWM_DOWNLOAD_PROGRESS:
      if (g_sink != nullptr) g_sink->OnDownloadProgress();
      return 0;
    case HWM_IMAGE_REQUEST_DONE:
      if (g_sink != nullptr) g_sink->NotifyImageRequestComplete(wParam);
      return 0;
    case HWM_HTTP_REPLY: OnHttpReply(wParam); return 0;
    case HWM_HTTP_STATUS: OnHttpStatus(wParam, lParam); return 0;
    case HWM_LOGIN_FAILED:
      if (g_sink != nullptr) g_sink->ReportLoginResult(kLoginFailedResult);
      return 0;
    case HWM_VEHICLES_ON_MAP: OnVehiclesOnMap(wParam, lParam); return 0;
    case HWM_ZOOM_CHANGED: OnZoomChanged(wParam, lParam); return 0;
    // Also passes on the messages sent during creation, whose default handling CreateWindowExW
    // needs to succeed.
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Ids stay in the range OnTimer routes to ProcessDrovikanTimer. After 4294967295 the sum wraps to
// 0 and is raised to the first animation id again.
UINT_PTR NextAnimationTimerId() {
  std::uint32_t id = LastTimerId + 1;
  if (id < kFirstAnimationTimerId) id = static_cast<std::uint32_t>(kFirstAnimationTimerId);
  LastTimerId = id;
  return id;
}

// On false nothing was queued, and the caller still owns whatever the parameters point to.
bool PostToHiddenWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = HiddenWindow.load();
  return window != nullptr && PostMessageW(window, message, wParam, lParam) != FALSE;
}

bool PostHttpStatusReport(std::unique_ptr<HttpStatusReport> report, int status) {
  if (!PostToHiddenWindow(HWM_HTTP_STATUS, reinterpret_cast<WPARAM>(report.get()), status)) return false;
  // Only after a successful post; on failure the unique_ptr deletes the report. The window's
  // thread may already have deleted it by now, so the pointer is dropped without being read.
  report.release();  // the window owns it now
  return true;
}

void SetUptimeTickSourceForTesting(TickSourceProc source) { g_tickSource.store(source); }

}  // namespace CG
