// What the window layer tells a presenter (top-level windows coming, going, shown, hidden and
// moved) and how outside input reaches a thread's message loop.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/sync.h"
#include "platform/win/window.h"

namespace {

// Checks two callbacks of the window layer: the one that reports changes to top-level windows and
// the one that pulls outside input into a thread's queue. The observer tests pass Record a vector
// as context and compare the whole sequence, so a missing, extra or misplaced notice fails alike.
// The input test has another thread signal while this one waits in GetMessageW, then counts how
// often the pull ran. Both callbacks hold pointers to locals of the test body, so the fixture
// clears them before it destroys the windows.
const WCHAR* const kClass = u"DisplayTestClass";

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class WindowDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW info{};
    info.lpfnWndProc = PlainProc;
    info.lpszClassName = kClass;
    RegisterClassW(&info);
  }
  void TearDown() override {
    // By now the vector given as context is gone with the test body. Destroying a window while
    // Record was still set would send kDestroyed into dead memory.
    SetTopLevelWindowObserver(nullptr, nullptr);
    SetThreadInputSource(nullptr, nullptr);
    // Children go with their parents, so the top-level list is enough. The windows must go first
    // because a class with living windows can't be unregistered.
    for (HWND w : GetTopLevelWindows()) DestroyWindow(w);
    UnregisterClassW(kClass, nullptr);
  }
  HWND Make(DWORD style, HWND parent = nullptr, const char16_t* title = u"") {
    return CreateWindowExW(0, kClass, title, style, 0, 0, 50, 40, parent, nullptr, nullptr, nullptr);
  }
};

using Change = std::pair<HWND, TopLevelChange>;

// The context must be the address of a std::vector<Change> that outlives the registration, since
// the cast can't check it.
void Record(HWND window, TopLevelChange change, void* context) {
  static_cast<std::vector<Change>*>(context)->push_back({window, change});
}

TEST_F(WindowDisplayTest, TheObserverHearsOfTopLevelWindowsOnly) {
  std::vector<Change> changes;
  SetTopLevelWindowObserver(&Record, &changes);
  HWND top = Make(WS_POPUP);
  // Created visible and later destroyed along with its parent, yet neither event may add an entry.
  HWND child = Make(WS_CHILD | WS_VISIBLE, top);
  ShowWindow(top, SW_SHOW);
  ShowWindow(top, SW_SHOW);  // no change: not told again
  // Make put the window at 0,0 with size 50 by 40, so this changes the position alone and counts
  // as one move.
  SetWindowPos(top, nullptr, 5, 5, 50, 40, SWP_NOZORDER);
  SetWindowPos(top, nullptr, 5, 5, 50, 40, SWP_NOZORDER);  // same place: nothing
  SetWindowPos(child, nullptr, 1, 1, 10, 10, SWP_NOZORDER);
  ShowWindow(top, SW_HIDE);
  // The window is hidden at this point but still listed: the list follows existence, not
  // visibility.
  EXPECT_EQ(GetTopLevelWindows(), std::vector<HWND>{top});
  DestroyWindow(top);
  EXPECT_EQ(changes, (std::vector<Change>{{top, TopLevelChange::kCreated},
                                         {top, TopLevelChange::kShown},
                                         {top, TopLevelChange::kMoved},
                                         {top, TopLevelChange::kHidden},
                                         {top, TopLevelChange::kDestroyed}}));
  EXPECT_TRUE(GetTopLevelWindows().empty());
}

TEST_F(WindowDisplayTest, TheObserverHearsOfAnIconChangeOnlyWhenTheIconIsAnother) {
  HWND top = Make(WS_POPUP);
  HWND child = Make(WS_CHILD, top);
  std::vector<Change> changes;
  // Set after both windows exist, so no kCreated entry precedes the icon changes.
  SetTopLevelWindowObserver(&Record, &changes);
  HICON icon = reinterpret_cast<HICON>(0x1234);  // kept, never drawn
  SendMessageW(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));  // the same: not told again
  SendMessageW(top, WM_GETICON, ICON_BIG, 0);
  SendMessageW(top, WM_SETICON, 7, reinterpret_cast<LPARAM>(icon));  // no such slot
  SendMessageW(child, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  // Each slot is compared with its own old icon. The handle already sits in the big slot, but it
  // is new to the small one and so counts as a change.
  SendMessageW(top, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SendMessageW(top, WM_SETICON, ICON_BIG, 0);
  EXPECT_EQ(changes, (std::vector<Change>{{top, TopLevelChange::kIconChanged},
                                         {top, TopLevelChange::kIconChanged},
                                         {top, TopLevelChange::kIconChanged}}));
}

TEST_F(WindowDisplayTest, TheObserverHearsOfATitleChangeOnlyWhenTheTitleIsAnother) {
  HWND top = Make(WS_POPUP, nullptr, u"first");
  HWND child = Make(WS_CHILD, top);
  std::vector<Change> changes;
  SetTopLevelWindowObserver(&Record, &changes);
  SendMessageW(top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"second"));
  SendMessageW(top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"second"));  // the same: not told again
  SendMessageW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"child"));
  // The title goes from "second" to empty, which is the second entry. The empty string sent next
  // equals it and adds none.
  SendMessageW(top, WM_SETTEXT, 0, 0);  // no text: the empty title
  SendMessageW(top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
  EXPECT_EQ(changes, (std::vector<Change>{{top, TopLevelChange::kTitleChanged}, {top, TopLevelChange::kTitleChanged}}));
  WCHAR text[8] = {u'x'};
  EXPECT_EQ(GetWindowTextW(top, text, 8), 0);
}

TEST_F(WindowDisplayTest, TheTitleIsCopiedUpToTheCapacity) {
  HWND top = Make(WS_OVERLAPPED, nullptr, u"Vehicles");
  WCHAR text[5] = {u'x', u'x', u'x', u'x', u'x'};
  // The capacity includes the terminator: of the 8 characters in "Vehicles", 5 places hold "Vehi"
  // and a zero. The buffer starts full of x, so a missing zero would show in the string
  // comparison.
  EXPECT_EQ(GetWindowTextW(top, text, 5), 4);
  EXPECT_EQ(std::u16string(text), u"Vehi");
  EXPECT_EQ(GetWindowTextW(top, text, 0), 0);
}

struct PullCount {
  std::atomic<int> pulls{0};
  HWND post = nullptr;
};

// The pull posts a message, as the presenter injects input.
void Pull(void* context) {
  auto* count = static_cast<PullCount*>(context);
  ++count->pulls;
  // Posted before the nested peek, which then finds it and, with PM_NOREMOVE, leaves it for the
  // outer GetMessageW. With no window set the pull only counts.
  if (count->post != nullptr) PostMessageW(count->post, WM_APP, 0, 0);
  // A nested loop inside the pull never calls the pull again.
  MSG ignored;
  PeekMessageW(&ignored, nullptr, 0, 0, PM_NOREMOVE);
}

TEST_F(WindowDisplayTest, SignalledInputEndsAWaitingGetMessageThroughThePull) {
  PullCount count;
  count.post = Make(WS_OVERLAPPED);
  EXPECT_FALSE(SignalThreadInput(GetCurrentThreadId()));  // no source yet
  SetThreadInputSource(&Pull, &count);
  const DWORD self = GetCurrentThreadId();
  // The id is captured by value because GetCurrentThreadId inside the lambda would name the
  // signalling thread. The sleep gives this thread time to block in GetMessageW first.
  std::thread signaller([self] {
    Sleep(50);
    SignalThreadInput(self);
  });
  MSG message{};
  ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), 1);  // waits until the other thread signals
  signaller.join();
  EXPECT_EQ(message.message, WM_APP);
  EXPECT_EQ(count.pulls.load(), 1);

  // Without a new signal nothing is pulled; a signal is pulled by the next peek.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(count.pulls.load(), 1);
  SignalThreadInput(self);
  // With no handles and no timeout, WAIT_OBJECT_0 means that input is ready now. A signal alone
  // must count as input, although the message it leads to is not posted until the pull runs.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(count.pulls.load(), 2);
}

}  // namespace
