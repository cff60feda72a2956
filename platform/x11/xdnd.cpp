/*
 * Takes drags from other X clients by the XDND protocol and passes them to the window layer as
 * copy-only drags. Handle routes the messages to a State that holds one drag at a time. An enter
 * records the source and its types, a position asks the window layer and answers with a status,
 * and a drop requests the data. The data comes back later as a SelectionNotify, which delivers it
 * and sends the finished message. Positions, leaves and drops count only when they name the source
 * recorded by the enter.
 */
#include "platform/x11/xdnd.h"

#include <cstdio>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/dragdrop.h"

// Xlib last: its macros stay out of our headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Both the version announced by MakeAware and the highest one OnEnter takes.
constexpr long kVersion = 5;
constexpr long kLongestReply = 1L << 20;  // in 32-bit units: 4 MB of data

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Latin-1 bytes as UTF-16.
std::u16string FromLatin1(const std::string& bytes) {
  std::u16string text;
  // Each Latin-1 byte equals its code point. Through a signed char, 0xE9 would widen to 0xFFE9
  // instead of 0x00E9.
  for (unsigned char c : bytes) text.push_back(c);
  return text;
}

}  // namespace

std::vector<std::u16string> PathsFromUriList(const std::string& list) {
  std::vector<std::u16string> paths;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    constexpr std::string_view kScheme = "file://";
    if (line.compare(0, kScheme.size(), kScheme) != 0) continue;
    std::string rest = line.substr(kScheme.size());
    const std::size_t slash = rest.find('/');  // after the host part, usually empty
    if (slash == std::string::npos) continue;
    rest = rest.substr(slash);
    std::string path;
    bool bad = false;
    for (std::size_t i = 0; i < rest.size() && !bad; ++i) {
      if (rest[i] == 0) {  // a path ends at its first zero: one inside would cut it
        bad = true;
        break;
      }
      if (rest[i] != '%') {
        path += rest[i];
        continue;
      }
      // Both digits must lie inside the string: in "/a%4" the % is at 2 and the size is 4, so the
      // entry is refused. %00 is refused below for the same reason as a raw zero.
      const int high = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
      const int low = i + 2 < rest.size() ? HexDigit(rest[i + 2]) : -1;
      if (high < 0 || low < 0 || (high == 0 && low == 0)) {
        bad = true;
        break;
      }
      path += static_cast<char>(high * 16 + low);
      i += 2;
    }
    if (bad || path.empty()) {
      std::fprintf(stderr, "xdnd: a file entry of the dropped list is not a path (skipped)\n");
      continue;
    }
    paths.push_back(FromUtf8(path));
  }
  return paths;
}

// The atoms, fixed once the constructor has run, and the one drag under way. A source of 0 means
// no drag, which is what the handlers test first.
struct XdndTarget::State {
  Display* display = nullptr;
  Atom aware = 0, enter = 0, position = 0, status = 0, leave = 0, drop = 0, finished = 0;
  Atom selection = 0, typeList = 0, actionCopy = 0, property = 0;
  Atom uriList = 0, utf8 = 0, plainUtf8 = 0, plain = 0, incr = 0;

  // The drag under way.
  Window source = 0;
  Window target = 0;       // our X window the drag is over
  HWND topLevel = nullptr;
  std::vector<Atom> types;
  POINT point{};
  bool entered = false;    // the window layer was entered
  bool accepted = false;
  bool dropping = false;   // the data was asked for
  // The type requested on the drop; the reply must name the same one, and it decides how the bytes
  // are decoded.
  Atom asked = 0;

  // While entered is set the window layer still holds a drag, so it is told of the leave before
  // topLevel is forgotten.
  void Reset() {
    if (entered) platform::DragLeaveWindow();
    source = target = 0;
    topLevel = nullptr;
    types.clear();
    entered = accepted = dropping = false;
    asked = 0;
  }
  bool Offers(Atom type) const {
    for (Atom t : types) {
      if (t == type) return true;
    }
    return false;
  }
  // Reads source and target, so it must run before Reset clears them, the order Finish keeps. The
  // flush sends the answer at once, since the source waits for it.
  void Send(Atom message, long l1, long l2, long l3, long l4) {
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = display;
    reply.xclient.window = source;
    reply.xclient.message_type = message;
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = static_cast<long>(target);
    reply.xclient.data.l[1] = l1;
    reply.xclient.data.l[2] = l2;
    reply.xclient.data.l[3] = l3;
    reply.xclient.data.l[4] = l4;
    XSendEvent(display, source, False, NoEventMask, &reply);
    XFlush(display);
  }
  void Finish(bool done) {
    Send(finished, done ? 1 : 0, done ? static_cast<long>(actionCopy) : 0, 0, 0);
    Reset();
  }
  void ReadTypes(const XClientMessageEvent& e) {
    types.clear();
    // Bit 0 clear means the message itself carries up to three types, with 0 in an unused slot.
    // Set, it means the full list is in a property on the source's window.
    if ((e.data.l[1] & 1) == 0) {
      for (int i = 2; i <= 4; ++i) {
        if (e.data.l[i] != 0) types.push_back(static_cast<Atom>(e.data.l[i]));
      }
      return;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, source, typeList, 0, 256, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32) {
      // Xlib returns format 32 items as longs, 8 bytes each on 64-bit Linux, so they cannot be
      // read as 32-bit integers.
      const auto* atoms = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long i = 0; i < count; ++i) types.push_back(static_cast<Atom>(atoms[i]));
    }
    if (data != nullptr) XFree(data);
  }
  Atom Wanted() const {
    // The order is the preference: files before text, and UTF-8 before Latin-1. A source offering
    // both a file list and plain text is taken as files.
    for (Atom t : {uriList, utf8, plainUtf8, plain, static_cast<Atom>(XA_STRING)}) {
      if (Offers(t)) return t;
    }
    return 0;
  }

  void OnEnter(const XClientMessageEvent& e, HWND window) {
    Reset();
    // The version is the top byte: 0x05000001 is version 5 with the type list bit set. After a
    // refusal source stays 0, so the rest of that drag is dropped too.
    const long version = (e.data.l[1] >> 24) & 0xFF;
    if (version > kVersion) {
      std::fprintf(stderr, "xdnd: a drag of protocol version %ld (dropped)\n", version);
      return;
    }
    source = static_cast<Window>(e.data.l[0]);
    target = e.window;
    topLevel = window;
    ReadTypes(e);
  }
  void OnPosition(const XClientMessageEvent& e) {
    if (source == 0 || static_cast<Window>(e.data.l[0]) != source || dropping) {
      std::fprintf(stderr, "xdnd: a position from a source that did not enter (dropped)\n");
      return;
    }
    // Root coordinates packed as x in the high half and y in the low: 0x012C00C8 is (300, 200).
    point = POINT{static_cast<LONG>((e.data.l[2] >> 16) & 0xFFFF), static_cast<LONG>(e.data.l[2] & 0xFFFF)};
    DWORD effect = DROPEFFECT_NONE;
    if (Wanted() != 0) {
      // The window layer is entered here and not in OnEnter, because the enter message carries no
      // pointer position.
      if (!entered) {
        // What is dragged is read only on the drop; the target sees an empty offer until then.
        ComPtr<IDataObject> offer = platform::DropData::Make({}, {});
        effect = platform::DragEnterWindow(topLevel, offer.Get(), point, 0, DROPEFFECT_COPY);
        entered = true;
      } else {
        effect = platform::DragOverWindow(topLevel, point, 0, DROPEFFECT_COPY);
      }
    }
    accepted = (effect & DROPEFFECT_COPY) != 0;
    // Bit 0 says the drop would be taken; bit 1 asks for further positions on every move. The
    // empty rectangle names no area where they could be left out.
    Send(status, accepted ? 1 | 2 : 2, 0, 0, accepted ? static_cast<long>(actionCopy) : 0);
  }
  void OnDrop(const XClientMessageEvent& e) {
    if (source == 0 || static_cast<Window>(e.data.l[0]) != source || dropping) {
      std::fprintf(stderr, "xdnd: a drop from a source that did not enter (dropped)\n");
      return;
    }
    asked = Wanted();
    // A refused drop is still answered, so that the source can end its drag.
    if (!accepted || asked == 0) {
      Finish(false);
      return;
    }
    dropping = true;
    // Clears an earlier transfer's data, so what is read later can only come from this request.
    // The request carries the drop's own timestamp.
    XDeleteProperty(display, target, property);
    XConvertSelection(display, selection, asked, property, target, static_cast<Time>(e.data.l[2]));
    XFlush(display);
  }
  void OnSelection(const XSelectionEvent& e) {
    if (!dropping || e.requestor != target || e.selection != selection) return;
    // A property of 0 is how the selection's owner says it could not convert the data.
    if (e.property == 0 || e.target != asked) {
      std::fprintf(stderr, "xdnd: the dragged data could not be had (dropped)\n");
      Finish(false);
      return;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int read = XGetWindowProperty(display, target, property, 0, kLongestReply, True, AnyPropertyType, &type,
                                        &format, &count, &after, &data);
    std::string bytes;
    // Data is used whole or not at all: bytes left after the 4 MB read, or an INCR transfer in
    // pieces, refuse the drop instead of cutting a path or text short.
    const bool whole = read == Success && type != incr && format == 8 && after == 0;
    if (whole && data != nullptr) bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) XFree(data);
    if (!whole) {
      std::fprintf(stderr, "xdnd: the dragged data came incremental, too long or not as bytes (dropped)\n");
      Finish(false);
      return;
    }
    std::u16string text;
    std::vector<std::u16string> files;
    if (asked == uriList) {
      files = PathsFromUriList(bytes);
    } else {
      text = asked == XA_STRING || asked == plain ? FromLatin1(bytes) : FromUtf8(bytes);
    }
    ComPtr<IDataObject> dropped = platform::DropData::Make(std::move(text), std::move(files));
    // Cleared before Finish, whose Reset would otherwise send a leave for a drag that has already
    // ended.
    entered = false;  // the drop ends the window layer's drag
    const DWORD effect = platform::DropOnWindow(topLevel, dropped.Get(), point, 0, DROPEFFECT_COPY);
    Finish((effect & DROPEFFECT_COPY) != 0);
  }
};

XdndTarget::XdndTarget(Display* display) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.display = display;
  auto intern = [display](const char* name) { return XInternAtom(display, name, False); };
  s.aware = intern("XdndAware");
  s.enter = intern("XdndEnter");
  s.position = intern("XdndPosition");
  s.status = intern("XdndStatus");
  s.leave = intern("XdndLeave");
  s.drop = intern("XdndDrop");
  s.finished = intern("XdndFinished");
  s.selection = intern("XdndSelection");
  s.typeList = intern("XdndTypeList");
  s.actionCopy = intern("XdndActionCopy");
  s.property = intern("DROVIKAN_XDND_DATA");
  s.uriList = intern("text/uri-list");
  s.utf8 = intern("UTF8_STRING");
  s.plainUtf8 = intern("text/plain;charset=utf-8");
  s.plain = intern("text/plain");
  s.incr = intern("INCR");
}

XdndTarget::~XdndTarget() {
  if (state_->entered) platform::DragLeaveWindow();
}

void XdndTarget::MakeAware(XID window) {
  const unsigned long version = kVersion;
  // Xlib takes format 32 data as longs, hence the unsigned long variable.
  XChangeProperty(state_->display, window, state_->aware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
}

bool XdndTarget::Handle(const XEvent& event, HWND topLevel) {
  State& s = *state_;
  // Counts as handled even when OnSelection ignores it as not belonging to the drop.
  if (event.type == SelectionNotify) {
    s.OnSelection(event.xselection);
    return true;
  }
  if (event.type != ClientMessage || event.xclient.format != 32) return false;
  const XClientMessageEvent& e = event.xclient;
  const Atom type = static_cast<Atom>(e.message_type);
  if (type == s.enter) {
    s.OnEnter(e, topLevel);
  } else if (type == s.position) {
    s.OnPosition(e);
  } else if (type == s.leave) {
    // Once the data was asked for, a leave is ignored, since Reset would forget the drop before
    // its reply came.
    if (s.source != 0 && static_cast<Window>(e.data.l[0]) == s.source && !s.dropping) s.Reset();
  } else if (type == s.drop) {
    s.OnDrop(e);
  } else {
    return false;
  }
  return true;
}
