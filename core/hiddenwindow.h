// The process's hidden message window: the UI thread's mailbox and its one-second clock.
//
// Timer 1 (period 1000 ms, set and killed by the start-up and tear-down) runs the session's tick;
// timers from 2 up run the route-history animations; HWM_CONNECTING .. HWM_ZOOM_CHANGED carry
// results from the connection thread, the HTTP worker threads and the painting code.
// The session layer reaches this window's handling through IHiddenWindowSink, which it installs.
//
// Payload ownership
//   Sender: reads CG::HiddenWindow and posts when it is not null (PostToHiddenWindow does both).
//   When the window is null or the post fails, the sender still owns the payload and frees it.
//   Once posted, the payload belongs to the window:
//     HWM_HTTP_REPLY    wParam Http::CHttpResponse*: after IHiddenWindowSink::OnHttpReply the
//                       procedure hands it to IHiddenWindowSink::FreeHttpResponse.
//     HWM_HTTP_STATUS   wParam HttpStatusReport* or 0: the procedure deletes the record (and so
//                       both texts) after the report.
//     HWM_ZOOM_CHANGED  lParam BSTR text: the procedure hands it to IHiddenWindowSink::FreeZoomText
//                       in every case, also when its event source is gone.
//   Messages still queued when the window is destroyed have their payloads freed the same way.
//
// Threads: everything here runs on the UI thread (the thread that created the window), except
// GetUptimeSeconds, ElapsedSeconds, MakeRandomName, CopyWideText, PostToHiddenWindow and
// PostHttpStatusReport, which are safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/win/wintypes.h"
#include "platform/win/window.h"

namespace Http {
class CHttpResponse;
}
class IDrovikanEventSource;

inline constexpr UINT HWM_CONNECTING = WM_USER + 0;
inline constexpr UINT HWM_CONNECTED = WM_USER + 1;
inline constexpr UINT HWM_NOT_CONNECTED = WM_USER + 2;
inline constexpr UINT HWM_DOWNLOAD_PROGRESS = WM_USER + 3;
inline constexpr UINT HWM_IMAGE_REQUEST_DONE = WM_USER + 4;
inline constexpr UINT HWM_HTTP_REPLY = WM_USER + 5;
inline constexpr UINT HWM_HTTP_STATUS = WM_USER + 6;
inline constexpr UINT HWM_LOGIN_FAILED = WM_USER + 7;
inline constexpr UINT HWM_VEHICLES_ON_MAP = WM_USER + 8;
inline constexpr UINT HWM_ZOOM_CHANGED = WM_USER + 9;

// Travels with HWM_HTTP_STATUS as wParam; lParam carries the status as well. Both texts may be
// null. Post it with PostHttpStatusReport.
struct HttpStatusReport {
  std::int32_t Status = 0;
  std::unique_ptr<WCHAR[]> Header;
  std::unique_ptr<WCHAR[]> Content;
};
// A heap copy of a terminated text; null for null.
std::unique_ptr<WCHAR[]> CopyWideText(const WCHAR* text);

// Seconds since the system started, never below 1.0001 (so a reading is never 0).
double GetUptimeSeconds();
// The age of the reading then at the reading now; across the 32-bit tick wrap (now < then) the
// span of the tick count, 4294967.296 s, is added.
double ElapsedSeconds(double now, double then);
// Fills buffer (count units with the terminator) with prefix followed by random digits and
// ASCII letters from Random15(). A prefix that does not fit leaves its terminated cut prefix.
void MakeRandomName(WCHAR* buffer, int count, const WCHAR* prefix);

namespace CG {

inline constexpr UINT_PTR kSessionTimerId = 1;
inline constexpr UINT kSessionTimerPeriodMs = 1000;
inline constexpr UINT_PTR kFirstAnimationTimerId = 2;
inline constexpr int kHiddenWindowClassNameCapacity = 40;
inline constexpr const WCHAR* kHiddenWindowClassPrefix = u"ActiveXWndClass_";

// The session's side of the hidden window. Every call comes on the UI thread from
// CG::HiddenWndProc; pointers passed in are borrowed for the call unless a call says otherwise.
class IHiddenWindowSink {
 public:
  virtual ~IHiddenWindowSink() = default;
  // Timer 1 (CConnection::ProcessEvents) and timers from 2 up (CConnection::ProcessDrovikanTimer).
  virtual void ProcessEvents() = 0;
  virtual void ProcessDrovikanTimer(UINT_PTR timerId) = 0;
  virtual void NotifyConnecting() = 0;
  virtual void NotifyConnected() = 0;
  virtual void NotifyNotConnected() = 0;
  virtual void OnDownloadProgress() = 0;
  virtual void NotifyImageRequestComplete(WPARAM value) = 0;
  // Not null. The window frees the response afterwards through FreeHttpResponse.
  virtual void OnHttpReply(Http::CHttpResponse* response) = 0;
  // Takes ownership: frees the response's body buffer (its data, then the record), then the
  // response. Also called for replies discarded when the window is destroyed.
  virtual void FreeHttpResponse(Http::CHttpResponse* response) = 0;
  // ProxySettings::ReportHttpStatus; either text may be null.
  virtual void ReportHttpStatus(int status, const WCHAR* header, const WCHAR* content) = 0;
  // CConnection::ReportLoginResult (HWM_LOGIN_FAILED reports result 2).
  virtual void ReportLoginResult(int result) = 0;
  virtual bool IsEventSourceRegistered(IDrovikanEventSource* source) = 0;
  virtual void FireNumberOfVehiclesOnMapChanged(IDrovikanEventSource* source, int count) = 0;
  virtual void FireZoomChange(IDrovikanEventSource* source, const WCHAR* text) = 0;
  // Takes ownership of a zoom text (a BSTR) and frees it.
  virtual void FreeZoomText(WCHAR* text) = 0;
};

// Installs the sink (null removes it); the caller keeps ownership and keeps it installed until
// the hidden window is destroyed. Returns the previous one. UI thread. Without a sink the
// messages do nothing; only the status record can then be freed, so whoever posts replies or
// zoom texts installs the sink first.
IHiddenWindowSink* SetHiddenWindowSink(IHiddenWindowSink* sink);

// Atomic because senders on other threads read it; written only on the UI thread.
extern std::atomic<HWND> HiddenWindow;
extern WCHAR HiddenWindowClassName[kHiddenWindowClassNameCapacity];
extern bool TickBusy;
extern std::uint32_t LastTimerId;
extern double NowSeconds;

// Makes the class name once per process, registers the class for the module unless it exists,
// and creates the window. True when the window exists afterwards (also when it already did);
// false when registering or creating fails (the last error tells why), leaving CG::HiddenWindow
// null.
bool CreateHiddenWindow(HINSTANCE module);
// Destroys the window (payloads of messages still queued are freed) and forgets its handle. The
// class stays registered and its name is kept. False when DestroyWindow failed; true when there
// was no window.
bool DestroyHiddenWindow();

LRESULT HiddenWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The next route-history animation timer id: CG::LastTimerId + 1, raised to 2 when below 2
// (after the wrap), stored back into CG::LastTimerId.
UINT_PTR NextAnimationTimerId();

// Posts to CG::HiddenWindow; false when there is none or the post failed (the caller keeps the
// payload). Any thread.
bool PostToHiddenWindow(UINT message, WPARAM wParam, LPARAM lParam);
// Posts HWM_HTTP_STATUS with the record (or with none: status only). On failure the record is
// freed here. Any thread.
bool PostHttpStatusReport(std::unique_ptr<HttpStatusReport> report, int status);

// Test hook: the tick source GetUptimeSeconds uses; null stands for a system without
// GetTickCount64 (the 32-bit GetTickCount is read instead).
using TickSourceProc = ULONGLONG (*)();
void SetUptimeTickSourceForTesting(TickSourceProc source);

}  // namespace CG
