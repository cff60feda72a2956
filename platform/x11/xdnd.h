// The X drag-and-drop protocol (XDND, version 5) on the presenter's windows, as a drop target:
// text and file lists dragged from other X clients are dropped through the window layer's drop
// entry point onto the window under the pointer.
//
// The presenter marks each X window it shows as aware, and hands every client message and
// selection reply for its windows to Handle. A drag is accepted (as a copy) wherever the window
// layer has a target that takes it; on the drop the data is asked for once, as "text/uri-list"
// when the source offers it (file:// entries become paths) or else as UTF-8 or Latin-1 text, and
// the source is told the drop finished either way.
//
// Bad input from other clients (messages out of order or from another source, a reply that is
// not the data asked for, an over-long or incremental reply) is logged to stderr and the drag is
// dropped.
//
// Thread: the UI thread, with the presenter's display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

typedef struct _XDisplay Display;
typedef unsigned long XID;
union _XEvent;

class XdndTarget {
 public:
  explicit XdndTarget(Display* display);
  ~XdndTarget();
  XdndTarget(const XdndTarget&) = delete;
  XdndTarget& operator=(const XdndTarget&) = delete;

  // Marks the X window as a drop target.
  void MakeAware(XID window);
  // Takes the event when it belongs to the protocol (true); topLevel is the window layer's window
  // shown by the event's X window.
  bool Handle(const union _XEvent& event, HWND topLevel);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The paths of the file:// entries of a text/uri-list (comments and other schemes skipped, each
// path percent-decoded and read as UTF-8); an entry with a bad escape or an empty path is skipped.
std::vector<std::u16string> PathsFromUriList(const std::string& list);
