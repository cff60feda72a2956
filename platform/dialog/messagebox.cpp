#include "platform/dialog/messagebox.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace platform {

namespace {

std::atomic<IMessageBoxService*> installedService{nullptr};

// UTF-16 to UTF-8 for the terminal; unpaired surrogates become U+FFFD.
std::string ToUtf8(const WCHAR* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const WCHAR* p = text; *p != 0; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

IMessageBoxService* SetMessageBoxService(IMessageBoxService* service) { return installedService.exchange(service); }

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
  std::fprintf(stderr, "[message box] %s: %s (answered %s)\n", platform::ToUtf8(caption).c_str(),
               platform::ToUtf8(text).c_str(), answer == IDNO ? "No" : "OK");
  return answer;
}
