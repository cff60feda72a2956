/*
 * Sends each message box to the installed service, or logs it to standard error and answers at
 * once when there is none.
 */
#include "platform/dialog/messagebox.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/win/codepage.h"

namespace platform {

namespace {

// Not owned: nothing here deletes the service, so whoever installs it must keep it alive until it
// is replaced.
std::atomic<IMessageBoxService*> installedService{nullptr};

}  // namespace

IMessageBoxService* SetMessageBoxService(IMessageBoxService* service) { return installedService.exchange(service); }

// The mask drops the icon bits: MB_YESNO | MB_ICONWARNING is 0x34, and 0x34 & 0x0F is 4, so the
// answer is IDNO.
int SafeMessageBoxAnswer(UINT type) { return (type & MB_BUTTONS_MASK) == MB_YESNO ? IDNO : IDOK; }

}  // namespace platform

int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) {
  const WCHAR empty[1] = {0};
  if (text == nullptr) text = empty;
  if (caption == nullptr) caption = empty;
  if (platform::IMessageBoxService* service = platform::installedService.load()) {
    return service->Show(owner, text, caption, type);
  }
  const int answer = platform::SafeMessageBoxAnswer(type);
  std::fprintf(stderr, "[message box] %s: %s (answered %s)\n", ToUtf8(caption).c_str(),
               ToUtf8(text).c_str(), answer == IDNO ? "No" : "OK");
  return answer;
}
