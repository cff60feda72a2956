// A test's stand-in for a host's or a container's top-level window, in a window class registered
// for it. Owns the class registration and the one window: Destroy takes the window, the
// destructor takes both. UI thread only.
#pragma once

#include "platform/win/window.h"

class TestHostWindow {
 public:
  // Registers `className` with `proc` as its window procedure; `className` must outlive the object.
  explicit TestHostWindow(const WCHAR* className, WNDPROC proc = DefWindowProcW) : className_(className) {
    WNDCLASSW info{};
    info.lpfnWndProc = proc;
    info.lpszClassName = className_;
    RegisterClassW(&info);
  }
  ~TestHostWindow() {
    Destroy();
    UnregisterClassW(className_, nullptr);
  }
  TestHostWindow(const TestHostWindow&) = delete;
  TestHostWindow& operator=(const TestHostWindow&) = delete;

  // Makes the window at `bounds` (left, top, right, bottom in screen pixels); answers it, or null
  // when the window layer refused.
  HWND Create(RECT bounds, const WCHAR* title = u"host", DWORD style = WS_VISIBLE) {
    Destroy();
    window_ = CreateWindowExW(0, className_, title, style, bounds.left, bounds.top, bounds.right - bounds.left,
                              bounds.bottom - bounds.top, nullptr, nullptr, nullptr, nullptr);
    return window_;
  }
  // Destroys the window; does nothing when there is none.
  void Destroy() {
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = nullptr;
  }
  HWND Get() const { return window_; }

 private:
  const WCHAR* className_;
  HWND window_ = nullptr;
};
