#include "platform/x11/windowname.h"

#include <string>

#include "platform/win/codepage.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

void SetXWindowName(Display* display, unsigned long window, std::u16string_view title) {
  const std::string utf8 = ToUtf8(title);
  // The standard style picks STRING when the text fits Latin-1, COMPOUND_TEXT otherwise; a
  // positive answer counts characters it had to replace, which still leaves a usable name.
  char* list[] = {const_cast<char*>(utf8.c_str())};
  XTextProperty legacy{};
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &legacy) >= 0) {
    XSetWMName(display, window, &legacy);
    XSetWMIconName(display, window, &legacy);
    XFree(legacy.value);
  }
  const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const int length = static_cast<int>(utf8.size());
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
    XChangeProperty(display, window, XInternAtom(display, name, False), utf8String, 8, PropModeReplace, bytes, length);
  }
}
