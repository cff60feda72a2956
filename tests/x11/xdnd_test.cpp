// Drag and drop from another X client: a source on the test's own connection to a private Xvfb
// drags text and a file list onto a window the presenter shows, through the XDND messages, and
// the window layer's drop target receives what was dragged.
#include "platform/x11/xdnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/dragdrop.h"
#include "platform/win/window.h"
#include "platform/x11/presenter.h"
#include "tests/support/hostwindow.h"
#include "tests/support/xvfbpresenter.h"

#include <X11/Xatom.h>

namespace {

class RecordingTarget final : public IDropTarget {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override { return QueryInterfaces<IDropTarget>(this, iid, out); }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT DragEnter(IDataObject*, DWORD, POINTL p, DWORD* effect) override { return Note("enter", p, effect); }
  HRESULT DragOver(DWORD, POINTL p, DWORD* effect) override { return Note("over", p, effect); }
  HRESULT DragLeave() override {
    Calls.push_back("leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD, POINTL p, DWORD* effect) override {
    platform::GetDropText(data, &Text);
    platform::GetDropFileNames(data, &Files);
    return Note("drop", p, effect);
  }
  std::vector<std::string> Calls;
  std::u16string Text;
  std::vector<std::u16string> Files;

 private:
  HRESULT Note(const char* what, POINTL p, DWORD* effect) {
    Calls.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
};

TEST(UriList, FileEntriesBecomePathsAndTheRestIsSkipped) {
  EXPECT_EQ(PathsFromUriList("# a comment\r\nfile:///tmp/a%20b.txt\r\nhttp://host/x\r\nfile://host/srv/c\n"
                             "file:///bad%2\r\nfile:///nul%00x\r\nfile:///t/%C3%A7.txt"),
            (std::vector<std::u16string>{u"/tmp/a b.txt", u"/srv/c", u"/t/\u00E7.txt"}));
  EXPECT_TRUE(PathsFromUriList("").empty());
  // A raw zero byte is refused like an escaped one.
  EXPECT_EQ(PathsFromUriList(std::string("file:///a\0b\r\nfile:///c", 22)), (std::vector<std::u16string>{u"/c"}));
}

class XdndTest : public XvfbPresenterTest {
 protected:
  void SetUp() override {
    XvfbPresenterTest::SetUp();
    if (NotStarted()) return;
    window_ = hostWindow_.Create(RECT{20, 30, 220, 130}, u"drop here", WS_OVERLAPPED | WS_VISIBLE);
    ASSERT_EQ(RegisterDragDrop(window_, &target_), S_OK);
    x_ = server_.Connection();
    shown_ = static_cast<Window>(presenter_->XWindowOf(window_));
    ASSERT_NE(shown_, 0u);
    // The server orders no requests across connections: until it has handled the presenter's,
    // the source's messages to the window would find no window (BadWindow) and be lost.
    presenter_->Sync();
    source_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 10, 10, 0, 0, 0);
    XSetSelectionOwner(x_, Intern("XdndSelection"), source_, CurrentTime);
    XFlush(x_);
  }
  void TearDown() override {
    if (window_ != nullptr) {
      RevokeDragDrop(window_);
      hostWindow_.Destroy();
    }
    if (source_ != 0) XDestroyWindow(x_, source_);
    XvfbPresenterTest::TearDown();
  }

  Atom Intern(const char* name) { return XInternAtom(x_, name, False); }
  void Send(const char* message, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = shown_;
    e.xclient.message_type = Intern(message);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source_);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(x_, shown_, False, NoEventMask, &e);
    XFlush(x_);
  }
  // Pumps the window layer and answers the target's data requests with payload until a client
  // message of that type reaches the source (20 s at most); its data, or none.
  bool WaitFor(const char* message, const std::string& payload, long* l1) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
    while (std::chrono::steady_clock::now() < until) {
      PumpMessagesFor(20);
      presenter_->Sync();
      while (XPending(x_) > 0) {
        XEvent e;
        XNextEvent(x_, &e);
        if (e.type == SelectionRequest) Answer(e.xselectionrequest, payload);
        if (e.type != ClientMessage) continue;
        char* name = XGetAtomName(x_, e.xclient.message_type);
        Heard.emplace_back(name != nullptr ? name : "");
        if (name != nullptr) XFree(name);
        if (e.xclient.message_type == Intern(message)) {
          *l1 = e.xclient.data.l[1];
          return true;
        }
      }
    }
    return false;
  }
  void Answer(const XSelectionRequestEvent& request, const std::string& payload) {
    XChangeProperty(x_, request.requestor, request.property, request.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(payload.data()), static_cast<int>(payload.size()));
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = request.property;
    reply.xselection.time = request.time;
    XSendEvent(x_, request.requestor, False, NoEventMask, &reply);
    XFlush(x_);
  }
  // A whole drag of one type at the point (root coordinates); whether the source heard it finish
  // accepted.
  bool Drag(const char* type, const std::string& payload, int x, int y) {
    Send("XdndEnter", 5L << 24, static_cast<long>(Intern(type)), 0, 0);
    Send("XdndPosition", 0, (static_cast<long>(x) << 16) | y, CurrentTime, static_cast<long>(Intern("XdndActionCopy")));
    long status = 0;
    if (!WaitFor("XdndStatus", payload, &status) || (status & 1) == 0) return false;
    Send("XdndDrop", 0, CurrentTime, 0, 0);
    long finished = 0;
    return WaitFor("XdndFinished", payload, &finished) && (finished & 1) != 0;
  }

  std::vector<std::string> Heard;  // the client messages the source received, in order
  RecordingTarget target_;
  TestHostWindow hostWindow_{u"XdndTestWindow"};
  HWND window_ = nullptr;
  Display* x_ = nullptr;
  Window shown_ = 0;
  Window source_ = 0;
};

TEST_F(XdndTest, DraggedTextIsDroppedOnTheWindowUnderThePointer) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* aware = nullptr;
  ASSERT_EQ(XGetWindowProperty(x_, shown_, Intern("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                               &aware),
            Success);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(*reinterpret_cast<unsigned long*>(aware), 5u);
  XFree(aware);

  ASSERT_TRUE(Drag("UTF8_STRING", "V1 \xC3\xA7", 70, 60));
  EXPECT_EQ(target_.Calls, (std::vector<std::string>{"enter 70,60", "drop 70,60"}));
  EXPECT_EQ(target_.Text, u"V1 \u00E7");
  EXPECT_TRUE(target_.Files.empty());
}

TEST_F(XdndTest, ADraggedFileListArrivesAsPathsAndALeftDragDropsNothing) {
  ASSERT_TRUE(Drag("text/uri-list", "file:///tmp/one.txt\r\nfile:///tmp/two%20words.txt\r\n", 100, 100));
  EXPECT_EQ(target_.Files, (std::vector<std::u16string>{u"/tmp/one.txt", u"/tmp/two words.txt"}));

  target_.Calls.clear();
  Send("XdndEnter", 5L << 24, static_cast<long>(Intern("UTF8_STRING")), 0, 0);
  Send("XdndPosition", 0, (50L << 16) | 50, CurrentTime, static_cast<long>(Intern("XdndActionCopy")));
  long status = 0;
  ASSERT_TRUE(WaitFor("XdndStatus", "", &status));
  Send("XdndLeave", 0, 0, 0, 0);
  // A drop after the leave comes from a drag that is over: it is dropped, not taken.
  Send("XdndDrop", 0, CurrentTime, 0, 0);

  // A type the target cannot read is refused at once; the stray drop above got no answer before.
  Heard.clear();
  Send("XdndEnter", 5L << 24, static_cast<long>(Intern("image/png")), 0, 0);
  Send("XdndPosition", 0, (50L << 16) | 50, CurrentTime, static_cast<long>(Intern("XdndActionCopy")));
  ASSERT_TRUE(WaitFor("XdndStatus", "x", &status));
  EXPECT_EQ(status & 1, 0);
  EXPECT_EQ(Heard, std::vector<std::string>{"XdndStatus"});
  EXPECT_EQ(target_.Calls, (std::vector<std::string>{"enter 50,50", "leave"}));
}

}  // namespace
