/*
 * Opens a screen-sized window around a second control that borrows the owner's tabs, and takes it
 * down again. One record, g_current, stands for the open window: it is set after every step of
 * opening has succeeded and cleared before the record is deleted, so code re-entered during the
 * teardown finds nothing open. Closing comes either as a posted message that WndProc acts on or
 * directly through CloseForOwner. Both delete the record, and its Dispose returns the tabs before
 * the second control is closed.
 */
#include "control/fullscreen.h"

#include "control/drovikan.h"
#include "control/embedactivex.h"
#include "core/diagnosticlog.h"
#include "core/hiddenwindow.h"
#include "mappane/fullscreenhooks.h"
#include "session/idrovikaneventsource.h"
#include "platform/win/cursor.h"
#include "platform/win/lasterror.h"
#include "platform/win/metrics.h"
#include "platform/win/module.h"
#include "platform/win/monitor.h"
#include "platform/win/window.h"

namespace FullScreen {

namespace {

constexpr int kClassNameLength = 40;
constexpr DWORD kMaximize = 0x01000000;
constexpr DWORD kFrameStyles = WS_CHILD | 0x00C00000 /* caption */ | 0x00080000 /* system menu */ |
                               0x00040000 /* sizing frame */;

// The open window and what it holds.
struct FULLSCREEN {
  HWND Window = nullptr;
  Ax::CEmbedActiveX Container;  // holds the second control, in place in Window
  CDrovikan* Owner = nullptr;  // the control that opened it; null once given back

  ~FULLSCREEN() { Dispose(); }
  void Dispose();
};

FULLSCREEN* g_current = nullptr;

const WCHAR* ClassName() {
  static WCHAR name[kClassNameLength] = {};
  // Made on the first call and then kept, because lookup, registration and window creation must
  // all use the same name.
  if (name[0] == 0) MakeRandomName(name, kClassNameLength, u"FullScreenWndClass_");
  return name;
}

// Call this straight after the failing function, before another call can replace the last error.
void LogWindowFailure(const WCHAR* function, int line) {
  LogWriteError(GetDiagnosticLog(), u"fullscreen", function, line, GetLastError());
}

// The embedded control's IDrovikan; null when there is none or it does not answer.
ComPtr<IDrovikan> EmbeddedControl(const Ax::CEmbedActiveX& container) {
  ComPtr<IDrovikan> control;
  if (IOleObject* object = container.Object()) object->QueryInterface(IDrovikan::kIid, control.PutVoid());
  return control;
}

void SetMenuSwitches(CDrovikan& control, bool offered) {
  control.SetBooleanValue(TypeLib::BV_SHOW_FULL_SCREEN_MENU_ITEM, offered ? VARIANT_TRUE : VARIANT_FALSE);
  control.SetBooleanValue(TypeLib::BV_SHOW_IN_NEW_WINDOW_MENU_ITEM, offered ? VARIANT_TRUE : VARIANT_FALSE);
}

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_KEYDOWN:
      // Covers Escape while this window itself has the focus; when the embedded control has it,
      // CDrovikan::OnKeyDown posts the same message.
      if (wParam == VK_ESCAPE) {
        CloseFullScreen();
        return 0;
      }
      break;
    case kCloseMessage:
      // Only the open window's own close counts: the record is taken first, so a second close
      // queued behind this one (the queue is pumped while closing) finds none.
      if (g_current != nullptr && g_current->Window == window) {
        FULLSCREEN* closing = g_current;
        g_current = nullptr;
        delete closing;
      }
      return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The whole screen; with more monitors, the whole monitor nearest to the owner window.
RECT FullScreenArea(HWND ownerWindow) {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetSystemMetrics(SM_CMONITORS) > 1) {
    MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
    // The monitor's rectangle is in desktop coordinates, so a second screen may give {1920, 0,
    // 3840, 1080}: 1920 wide, starting at x = 1920. If the query fails, the primary screen's size
    // stands.
    if (GetMonitorInfoW(MonitorFromWindow(ownerWindow, MONITOR_DEFAULTTONEAREST), &info)) area = info.rcMonitor;
  }
  return area;
}

bool RegisterWindowClass() {
  WNDCLASSW existing{};
  if (GetClassInfoW(GetOwnModuleHandle(), ClassName(), &existing)) return true;
  WNDCLASSW info{};
  info.lpfnWndProc = &WndProc;
  info.hInstance = GetOwnModuleHandle();
  info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  info.lpszClassName = ClassName();
  return RegisterClassW(&info) != 0;
}

// Also runs for a record whose opening failed part-way, so each part is tested first. Owner is
// still null then, and no tabs are given back.
void FULLSCREEN::Dispose() {
  if (Owner != nullptr) {
    // The owner takes its tabs back and offers the full-screen items again.
    CDrovikan* owner = Owner;
    // Cleared before the calls below, so a repeated Dispose does not hand the tabs back twice.
    Owner = nullptr;
    const ComPtr<IDrovikan> embedded = EmbeddedControl(Container);
    // Needs the embedded control alive, so it comes before Container.Close. The local reference
    // ends with this block, ahead of that close.
    owner->Attach(embedded.Get());
    owner->SetBooleanValue(TypeLib::BV_FULL_SCREEN, VARIANT_FALSE);
    SetMenuSwitches(*owner, true);
  }
  Container.Close();
  // Messages already queued are delivered while the window still exists.
  PumpAvailableMessages();
  if (Window != nullptr && !DestroyWindow(Window)) LogWindowFailure(u"FullScreen::FULLSCREEN::Dispose", __LINE__);
  // The shared handle is reset only if it names this window.
  if (GetFullScreenWindow() == Window) SetFullScreenWindow(nullptr);
  Window = nullptr;
}

}  // namespace

bool CreateFullScreenWnd(HWND ownerWindow, CDrovikan* owner) {
  if (g_current != nullptr || owner == nullptr || !RegisterWindowClass()) return false;
  auto* record = new FULLSCREEN();
  const RECT area = FullScreenArea(ownerWindow);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // ownerWindow makes this an owned window, so it stays above its owner and is destroyed along
  // with it.
  record->Window = CreateWindowExW(0, ClassName(), u"", WS_VISIBLE | kMaximize, area.left, area.top, width, height,
                                   ownerWindow, nullptr, GetOwnModuleHandle(), nullptr);
  if (record->Window == nullptr) {
    LogWindowFailure(u"FullScreen::CreateFullScreenWnd", __LINE__);
    delete record;
    return false;
  }
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(record->Window, GWL_STYLE));
  // Windows gives an overlapped window a caption even when none is asked for, so the frame bits
  // are removed after creation and the full area is set again below.
  SetWindowLongPtrW(record->Window, GWL_STYLE, static_cast<LONG_PTR>(style & ~kFrameStyles));
  if (!SetWindowPos(record->Window, nullptr, area.left, area.top, width, height, SWP_SHOWWINDOW)) {
    LogWindowFailure(u"FullScreen::CreateFullScreenWnd", __LINE__);
    delete record;
    return false;
  }
  // The result is not needed here: after a failure the container holds no object, EmbeddedControl
  // returns null and the check below ends the opening.
  record->Container.Create(&CreateComInstance<CDrovikan>, record->Window, 0, 0, width, height);
  const ComPtr<IDrovikan> control = EmbeddedControl(record->Container);
  CDrovikan* embedded = control ? CDrovikan::FromInterface(control.Get()) : nullptr;
  if (embedded == nullptr) {
    delete record;
    return false;
  }
  embedded->Attach(static_cast<IDrovikan*>(owner));
  embedded->SetFullScreen(true, owner);
  embedded->SetBooleanValue(TypeLib::BV_PROGRESS_BAR, VARIANT_TRUE);
  SetMenuSwitches(*embedded, false);
  // Set once the tabs have moved over. Before this point, deleting the record closes the window
  // without touching the owner.
  record->Owner = owner;
  g_current = record;
  SetFullScreenWindow(record->Window);
  return true;
}

void CloseFullScreen() {
  // Posted, so a command that comes from inside the embedded control can return before that
  // control is destroyed.
  if (g_current != nullptr) PostMessageW(g_current->Window, kCloseMessage, 0, 0);
}

void CloseForOwner(CDrovikan* owner) {
  // A control that did not open the window leaves it alone. The close is immediate because a
  // posted one could arrive after the owner is gone.
  if (g_current == nullptr || g_current->Owner != owner) return;
  FULLSCREEN* closing = g_current;
  g_current = nullptr;
  delete closing;
}

CDrovikan* GetOwnerControl() { return g_current != nullptr ? g_current->Owner : nullptr; }

void InstallPaneHooks() {
  FullScreenHooks& hooks = GetFullScreenHooks();
  hooks.Open = [](IDrovikanEventSource* events) {
    // The event source supplies both the window that will own the new one and the control whose
    // tabs move. A null source does nothing, and a failed opening is not reported to the pane.
    if (events != nullptr) CreateFullScreenWnd(events->GetControlWindow(), events->GetControl());
  };
  hooks.Close = &CloseFullScreen;
}

HWND GetWindow() { return g_current != nullptr ? g_current->Window : nullptr; }

}  // namespace FullScreen
