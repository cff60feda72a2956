/*
 * Drives window classes, windows, message queues and timers through Win32-style calls and checks
 * what reaches the window procedures. Most windows carry a pointer to a journal in their user
 * data; the procedure appends each message there, and the test compares the journal with the
 * expected order. Tests post messages or advance the tick count, then pump the queue on the thread
 * that owns the window. A journal lives on the test's stack and also receives destruction
 * messages, so it has to outlive its window.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/lasterror.h"
#include "platform/win/sync.h"
#include "platform/win/window.h"
#include "support/platformleaks.h"

namespace {

constexpr DWORD kLongWaitMs = 20000;  // a safety limit only
// Both ids lie above WM_USER, clear of the system messages that creation, destruction and timers
// produce.
constexpr UINT WM_TEST = WM_USER + 1;
constexpr UINT WM_NESTED = WM_USER + 2;
const WCHAR* const kClassName = u"TestWindowClass";

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD threadId;
};

// What the test window procedure saw; the window's user data points at it.
struct Journal {
  // In order of arrival, sent and posted messages alike. A nested handler appends while an outer
  // one is still running, so no reference to an element may be held across a pump.
  std::vector<Seen> messages;
  LPVOID createParam = nullptr;
  // Makes the procedure answer WM_CREATE with -1, which refuses the window.
  bool failCreate = false;
  // Starts TRUE, so finding it FALSE proves that WM_DESTROY was handled and the post was turned
  // down.
  BOOL postDuringDestroy = TRUE;
  std::vector<UINT> names() const {
    std::vector<UINT> out;
    for (const Seen& seen : messages) out.push_back(seen.message);
    return out;
  }
  // Gives the wParam values for one message in order of arrival; tests number their posts through
  // wParam to check order and loss.
  std::vector<WPARAM> posted(UINT message) const {
    std::vector<WPARAM> out;
    for (const Seen& seen : messages) {
      if (seen.message == message) out.push_back(seen.wParam);
    }
    return out;
  }
};

// Needed because WM_NCCREATE arrives inside CreateWindowExW, before the caller has a handle
// through which to set the user data.
Journal* g_creating = nullptr;  // the journal of the window being created on this thread

LRESULT CALLBACK_TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Zero until WM_NCCREATE has stored the pointer, so an earlier message takes the null path
  // below.
  auto* journal = reinterpret_cast<Journal*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    journal = g_creating;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(journal));
    // Reads through the journal at once, so a window of this class must be created by way of
    // Create with a journal that is not null.
    journal->createParam = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
  }
  if (journal == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // Recorded before handling, so a message that leads to further messages stands ahead of them in
  // the journal.
  journal->messages.push_back(Seen{message, wParam, lParam, GetCurrentThreadId()});
  switch (message) {
    case WM_CREATE: return journal->failCreate ? -1 : 0;
    // The window is already on its way out, so this post has to fail. The value 99 would stand out
    // if it were delivered after all.
    case WM_DESTROY: journal->postDuringDestroy = PostMessageW(window, WM_TEST, 99, 0); return 0;
    case WM_NESTED:
      // A handler that runs a nested loop: what is queued behind it is dispatched inside.
      journal->messages.push_back(Seen{WM_NESTED, 1000, 0, 0});
      // Runs the procedure again for messages queued behind this one. The two marker entries, 1000
      // and 2000, bracket whatever is dispatched meanwhile.
      PumpAvailableMessages();
      journal->messages.push_back(Seen{WM_NESTED, 2000, 0, 0});
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

class WindowTest : public PlatformLeakCheck {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CALLBACK_TestProc;
    windowClass.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassW(&windowClass), 0);
  }
  void TearDown() override {
    // Unregistering fails while a window of the class exists, so this also catches a test that
    // forgot to destroy one.
    EXPECT_TRUE(UnregisterClassW(kClassName, nullptr));
    ResetTickCountForTesting();
    // The base check comes last, when the class is gone and the ticks are back to normal.
    PlatformLeakCheck::TearDown();
  }
  // Sets the global journal for the length of the call only, so a window created some other way
  // cannot pick up a stale pointer. Returns null when the procedure refuses creation.
  static HWND Create(Journal* journal, LPVOID param = nullptr) {
    g_creating = journal;
    HWND window = CreateWindowExW(0, kClassName, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, param);
    g_creating = nullptr;
    return window;
  }
};

TEST_F(WindowTest, ClassesAreKnownByModuleAndName) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = CALLBACK_TestProc;
  windowClass.lpszClassName = kClassName;
  SetLastError(0);
  EXPECT_EQ(RegisterClassW(&windowClass), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  WNDCLASSW found{};
  EXPECT_TRUE(GetClassInfoW(nullptr, u"testwindowCLASS", &found));  // ASCII case does not matter
  EXPECT_EQ(found.lpfnWndProc, &CALLBACK_TestProc);
  // Any address under which no class was registered will do: a lookup has to match the module as
  // well as the name.
  auto otherModule = reinterpret_cast<HINSTANCE>(&found);
  EXPECT_FALSE(GetClassInfoW(otherModule, kClassName, &found));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);

  Journal journal;
  HWND window = Create(&journal);
  // Refused while the window lives; the class stays registered, and TearDown removes it.
  EXPECT_FALSE(UnregisterClassW(kClassName, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(window);
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, CreationAndDestructionMessagesAndStaleHandles) {
  Journal journal;
  int param = 0;
  HWND window = Create(&journal, &param);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(journal.createParam, &param);
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
  // The setter returns the previous value, which here is the journal. The next line puts the
  // pointer back, because without it the destruction messages would go unrecorded.
  EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 0), reinterpret_cast<LONG_PTR>(&journal));
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&journal));
  // Zero is also a legal stored value, so the last error has to confirm that the index was
  // refused.
  EXPECT_EQ(GetWindowLongPtrW(window, 12345), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

  // Sends both destruction messages before it returns, so the journal is complete on the next
  // line.
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(journal.names(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(journal.postDuringDestroy);  // posting to a window being destroyed fails
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(PostMessageW(window, WM_TEST, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

  Journal next;
  HWND another = Create(&next);
  EXPECT_NE(another, window);  // handles are never reused
  DestroyWindow(another);
}

TEST_F(WindowTest, AFailedCreateMessageDestroysTheWindow) {
  Journal journal;
  journal.failCreate = true;
  // Null comes back, yet the half-made window still gets its destruction messages, so a procedure
  // can release what it set up in WM_NCCREATE.
  EXPECT_EQ(Create(&journal), nullptr);
  EXPECT_EQ(journal.names(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowTest, PostedMessagesComeInOrderThenQuit) {
  Journal journal;
  HWND window = Create(&journal);
  PostMessageW(window, WM_TEST, 1, 0);
  PostMessageW(nullptr, WM_TEST, 2, 0);  // a thread message
  PostMessageW(window, WM_TEST, 3, 0);
  PostQuitMessage(7);
  MSG message;
  std::vector<WPARAM> order;
  BOOL result;
  // GetMessageW returns a positive value for a message, 0 for WM_QUIT and -1 for failure. The loop
  // stops on the last two, and the check for 0 below tells them apart.
  while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    order.push_back(message.wParam);
    // Dispatching the message with a null window calls no procedure, which is why 2 is in the
    // order but not in the journal.
    DispatchMessageW(&message);
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3}));
  EXPECT_EQ(journal.posted(WM_TEST), (std::vector<WPARAM>{1, 3}));  // the thread message reached no window
  DestroyWindow(window);
}

TEST_F(WindowTest, PeekMessageFiltersAndLeavesMessagesWithNoRemove) {
  Journal a;
  Journal b;
  HWND first = Create(&a);
  HWND second = Create(&b);
  PostMessageW(first, WM_TEST, 1, 0);
  PostMessageW(second, WM_NESTED + 10, 2, 0);
  MSG message;
  // The window filter skips the older message for the first window. Nothing is removed, so the
  // next peek finds the same message through its number instead.
  EXPECT_TRUE(PeekMessageW(&message, second, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, 2u);
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_NESTED + 10, WM_NESTED + 10, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  // The second window's only message was taken by the peek before, and the first window's message
  // must not match.
  EXPECT_FALSE(PeekMessageW(&message, second, 0, 0, PM_REMOVE));
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.hwnd, first);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(first);
  DestroyWindow(second);
}

struct PostJob {
  HWND window;
  int count;
};

DWORD PostFromWorker(void* parameter) {
  auto* job = static_cast<PostJob*>(parameter);
  // The loop index travels as wParam, so the receiver can check both order and completeness.
  for (int i = 0; i < job->count; ++i) PostMessageW(job->window, WM_TEST, static_cast<WPARAM>(i), 0);
  return 0;
}

TEST_F(WindowTest, PostsFromAnotherThreadWakeTheOwnerAndRunOnIt) {
  Journal journal;
  HWND window = Create(&journal);
  PostJob job{window, 50};
  HANDLE thread = CreateThread(nullptr, 0, PostFromWorker, &job, 0, nullptr);
  // Ends as soon as all 50 have been handled; the time limit matters only if a wake-up is lost.
  EXPECT_TRUE(PumpMessagesUntil([&] { return journal.posted(WM_TEST).size() == 50; }, kLongWaitMs));
  std::vector<WPARAM> expected;
  for (WPARAM i = 0; i < 50; ++i) expected.push_back(i);
  EXPECT_EQ(journal.posted(WM_TEST), expected);
  // Includes the creation messages: the procedure runs on the owner thread no matter who posted.
  for (const Seen& seen : journal.messages) EXPECT_EQ(seen.threadId, GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(thread, kLongWaitMs), WAIT_OBJECT_0);
  CloseHandle(thread);
  DestroyWindow(window);
}

// A worker with its own window and message loop: its queue is its own.
struct WorkerWindow {
  HANDLE ready = nullptr;
  HWND window = nullptr;
  Journal journal;
};

LRESULT QuitOnDestroyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Puts the quit into the queue of the thread that owns the window, which ends that thread's
  // loop.
  if (message == WM_DESTROY) PostQuitMessage(0);
  // The worker sets the user data after creation returns, so creation messages are not in this
  // journal.
  auto* journal = reinterpret_cast<Journal*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (journal != nullptr) journal->messages.push_back(Seen{message, wParam, lParam, GetCurrentThreadId()});
  return DefWindowProcW(window, message, wParam, lParam);
}

DWORD RunWorkerWindow(void* parameter) {
  auto* worker = static_cast<WorkerWindow*>(parameter);
  // Created on the worker itself, because a window belongs to the thread that creates it and its
  // messages go to that thread's queue.
  worker->window = CreateWindowExW(0, u"WorkerClass", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtrW(worker->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&worker->journal));
  // Signalled last: the main thread reads the window handle only after this, so handle and journal
  // pointer must both be in place.
  SetEvent(worker->ready);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  // The value given to PostQuitMessage becomes the exit code.
  return static_cast<DWORD>(message.wParam);
}

TEST_F(WindowTest, EachThreadHasItsOwnQueue) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = QuitOnDestroyProc;
  windowClass.lpszClassName = u"WorkerClass";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  WorkerWindow worker;
  worker.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD workerId = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunWorkerWindow, &worker, 0, &workerId);
  ASSERT_EQ(WaitForSingleObject(worker.ready, kLongWaitMs), WAIT_OBJECT_0);

  EXPECT_EQ(GetWindowThreadProcessId(worker.window, nullptr), workerId);
  // Sending and destroying are refused from a foreign thread and leave the window as it was. The
  // main thread therefore has to post.
  EXPECT_EQ(SendMessageW(worker.window, WM_TEST, 0, 0), 0);  // not across threads
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DestroyWindow(worker.window));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // A message with no window: the worker's loop takes it out, but no procedure sees it, so the
  // journal shows 6 and not 5.
  EXPECT_TRUE(PostThreadMessageW(workerId, WM_TEST, 5, 0));
  EXPECT_TRUE(PostMessageW(worker.window, WM_TEST, 6, 0));
  // Default handling of WM_CLOSE destroys the window on its own thread. That brings WM_DESTROY,
  // then the quit message, and so the end of the worker.
  EXPECT_TRUE(PostMessageW(worker.window, WM_CLOSE, 0, 0));
  EXPECT_EQ(WaitForSingleObject(thread, kLongWaitMs), WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(worker.ready);

  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));  // nothing went to this thread
  // The journal is read only now, after the wait for the worker's end, so the two threads never
  // touch it at the same time.
  ASSERT_GE(worker.journal.messages.size(), 2u);
  EXPECT_EQ(worker.journal.posted(WM_TEST), (std::vector<WPARAM>{6}));
  EXPECT_EQ(worker.journal.messages.front().threadId, workerId);
  EXPECT_FALSE(IsWindow(worker.window));
  EXPECT_FALSE(PostThreadMessageW(workerId, WM_TEST, 0, 0));  // the queue ended with the thread
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  EXPECT_TRUE(UnregisterClassW(u"WorkerClass", nullptr));
}

TEST_F(WindowTest, AHandlerMayPumpMessagesInside) {
  Journal journal;
  HWND window = Create(&journal);
  PostMessageW(window, WM_NESTED, 0, 0);
  PostMessageW(window, WM_TEST, 1, 0);
  PostMessageW(window, WM_TEST, 2, 0);
  // The return value counts what this pump itself dispatched; messages run by the inner pump are
  // not added.
  EXPECT_EQ(PumpAvailableMessages(), 1u);  // the other two ran inside the first
  std::vector<std::pair<UINT, WPARAM>> order;
  for (const Seen& seen : journal.messages) {
    if (seen.message == WM_NESTED || seen.message == WM_TEST) order.emplace_back(seen.message, seen.wParam);
  }
  EXPECT_EQ(order, (std::vector<std::pair<UINT, WPARAM>>{
                       {WM_NESTED, 0}, {WM_NESTED, 1000}, {WM_TEST, 1}, {WM_TEST, 2}, {WM_NESTED, 2000}}));
  DestroyWindow(window);
}

TEST_F(WindowTest, MessagesQueuedAtDestructionGoToTheDiscardHook) {
  Journal journal;
  HWND window = Create(&journal);
  std::vector<WPARAM> discarded;
  // Without captures the lambda converts to a plain function pointer, so the target vector travels
  // through the context argument.
  auto hook = [](const MSG& message, void* context) {
    static_cast<std::vector<WPARAM>*>(context)->push_back(message.wParam);
  };
  ASSERT_TRUE(SetDiscardedMessageHook(window, hook, &discarded));
  Journal other;
  HWND keep = Create(&other);
  PostMessageW(window, WM_TEST, 1, 0);
  PostMessageW(keep, WM_TEST, 2, 0);
  PostMessageW(window, WM_TEST, 3, 0);
  // Of the three queued messages, 1 and 3 belong to this window and go to the hook, in queue
  // order. Message 2 belongs to the other window and stays queued.
  DestroyWindow(window);
  EXPECT_EQ(discarded, (std::vector<WPARAM>{1, 3}));
  EXPECT_TRUE(journal.posted(WM_TEST).empty());
  EXPECT_EQ(PumpAvailableMessages(), 1u);  // the other window's message stays
  EXPECT_EQ(other.posted(WM_TEST), (std::vector<WPARAM>{2}));
  DestroyWindow(keep);
}

// Payload owners: the procedure frees what it handles, the discard hook what was still queued,
// the sender what it could not post. Every payload is freed exactly once (checked by the count
// and, under ASan, by the leak and double-free checks), whenever the window goes away.
std::atomic<int> g_payloadsAlive{0};

struct Payload {
  // The counter is atomic because payloads are created on several sender threads and freed on the
  // window's thread as well.
  Payload() { ++g_payloadsAlive; }
  ~Payload() { --g_payloadsAlive; }
};

LRESULT FreePayloadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TEST) {
    // A delivered message carries ownership of its payload, so the procedure is the one to delete
    // it.
    delete reinterpret_cast<Payload*>(wParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

struct RacingSender {
  HWND window;
  std::atomic<int>* posted;
};

// Posts without pause until the window refuses, which is the only way out of the loop: a test that
// starts it must destroy the window.
DWORD PostUntilRefused(void* parameter) {
  auto* sender = static_cast<RacingSender*>(parameter);
  for (;;) {
    auto* payload = new Payload;
    if (!PostMessageW(sender->window, WM_TEST, reinterpret_cast<WPARAM>(payload), 0)) {
      // A refused post leaves ownership here. After an accepted one the payload belongs to the
      // queue and may already be gone, so it is not touched again.
      delete payload;
      return 0;
    }
    ++*sender->posted;
  }
}

TEST_F(WindowTest, PayloadsAreFreedOnceWhenTheWindowGoesAwayWhileOthersPost) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = FreePayloadProc;
  windowClass.lpszClassName = u"PayloadClass";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  HWND window = CreateWindowExW(0, u"PayloadClass", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  // Installed before the senders start, so no payload can be queued without someone to free it.
  SetDiscardedMessageHook(window, [](const MSG& message, void*) { delete reinterpret_cast<Payload*>(message.wParam); },
                          nullptr);
  std::atomic<int> posted{0};
  RacingSender sender{window, &posted};
  HANDLE threads[3];
  for (HANDLE& thread : threads) thread = CreateThread(nullptr, 0, PostUntilRefused, &sender, 0, nullptr);
  // Waits for more than 200 posts, so that the senders are in full flow when the window goes. Some
  // payloads are handled here and others are probably still queued.
  PumpMessagesUntil([&] { return posted.load() > 200; }, kLongWaitMs);
  // Queued payloads go to the hook, and from then on each sender's next post fails and ends its
  // thread.
  DestroyWindow(window);
  // Must come before the count is read: a sender may still hold a payload it has yet to delete,
  // and all three use the sender struct on this stack.
  EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, kLongWaitMs), WAIT_OBJECT_0);
  for (HANDLE thread : threads) CloseHandle(thread);
  EXPECT_EQ(g_payloadsAlive.load(), 0);
  EXPECT_TRUE(UnregisterClassW(u"PayloadClass", nullptr));
}

TEST_F(WindowTest, ATimerMessageWaitsBehindPostedOnesAndIsNeverQueuedTwice) {
  Journal journal;
  HWND window = Create(&journal);
  ASSERT_EQ(SetTimer(window, 7, 1000, nullptr), 7u);
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));  // not due yet
  AdvanceTickCountForTesting(5500);                                 // five periods have passed
  // Posted after the timer came due and still delivered ahead of it.
  PostMessageW(window, WM_TEST, 1, 0);
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_TEST);
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_TEST);
  // Looking without removing must neither use up the timer message nor add a second one, as the
  // removals that follow show.
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_TIMER);
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_TIMER);
  EXPECT_EQ(message.hwnd, window);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));  // one, not five
  AdvanceTickCountForTesting(1000);
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_TIMER);
  // The timer has no callback, so the message goes to the window procedure and lands in the
  // journal with the timer id as wParam.
  DispatchMessageW(&message);
  EXPECT_EQ(journal.posted(WM_TIMER), (std::vector<WPARAM>{7}));
  EXPECT_EQ(GetActiveTimerCount(), 1u);
  DestroyWindow(window);
  EXPECT_EQ(GetActiveTimerCount(), 0u);  // a window's timers end with it
}

TEST_F(WindowTest, KillTimerRemovesAPendingTimerMessage) {
  Journal journal;
  HWND window = Create(&journal);
  SetTimer(window, 0, 1000, nullptr);  // id 0 is a timer like any other
  SetTimer(window, 2, 1000, nullptr);
  // Both timers are now due, but neither message has been fetched. Killing timer 0 has to withdraw
  // its message, so the first one found is from timer 2.
  AdvanceTickCountForTesting(2000);
  EXPECT_TRUE(KillTimer(window, 0));
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  EXPECT_TRUE(KillTimer(window, 2));
  // Two more periods pass without a message, which shows that the timer itself is gone and not
  // just its pending message.
  AdvanceTickCountForTesting(2000);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  SetLastError(0);
  EXPECT_FALSE(KillTimer(window, 2));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  DestroyWindow(window);
}

TEST_F(WindowTest, DueTimersComeInDueOrderAndSettingAgainRestarts) {
  Journal journal;
  HWND window = Create(&journal);
  SetTimer(window, 1, 3000, nullptr);
  SetTimer(window, 2, 1000, nullptr);
  SetTimer(window, 3, 1000, nullptr);
  SetTimer(window, 3, 5000, nullptr);  // restarted with the longer period
  // Traced: timer 2 was due at 1000, timer 1 at 3000, and timer 3, restarted, is due at 5000. At
  // 4000 the result is 2, then 1. Timer 2 has passed several periods but still gives one message.
  AdvanceTickCountForTesting(4000);
  std::vector<WPARAM> ids;
  MSG message;
  while (PeekMessageW(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) ids.push_back(message.wParam);
  EXPECT_EQ(ids, (std::vector<WPARAM>{2, 1}));
  KillTimer(window, 1);
  KillTimer(window, 2);
  KillTimer(window, 3);
  DestroyWindow(window);
}

// A global, because a timer callback has no context argument through which to pass a counter.
int g_timerProcCalls = 0;
void CountTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_timerProcCalls; }

TEST_F(WindowTest, ThreadTimersCallTheirTimerProcAndForgedOnesAreIgnored) {
  // Reset here so that the test also holds when it is repeated in one process.
  g_timerProcCalls = 0;
  // With no window the requested id is not used: the call returns an id of its own choosing, which
  // KillTimer needs later.
  UINT_PTR id = SetTimer(nullptr, 0, 1000, CountTimerProc);
  ASSERT_NE(id, 0u);
  AdvanceTickCountForTesting(1000);
  EXPECT_EQ(PumpAvailableMessages(), 1u);
  EXPECT_EQ(g_timerProcCalls, 1);
  KillTimer(nullptr, id);
  // Built by hand to look like a real timer message, with the callback address in lParam. Dispatch
  // has to check that the timer still exists before it calls that address.
  MSG forged{nullptr, WM_TIMER, id, reinterpret_cast<LPARAM>(&CountTimerProc), 0, {}};
  DispatchMessageW(&forged);  // the timer is gone: nothing is called
  EXPECT_EQ(g_timerProcCalls, 1);
}

TEST_F(WindowTest, MsgWaitWakesForPostsTimersAndHandles) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, kLongWaitMs, QS_ALLINPUT), WAIT_OBJECT_0);
  // Without the reset the event would satisfy the next wait, and the message could not be told
  // apart from it.
  ResetEvent(event);

  PostMessageW(nullptr, WM_TEST, 0, 0);
  // A message is reported as the index just past the handles: with one handle that is 1, and with
  // none, as in the timer wait below, it is 0.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, kLongWaitMs, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(PumpAvailableMessages(), 1u);

  // The tick count is not advanced here, so the wait has to wake up by itself when the period
  // ends.
  UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, nullptr);  // becomes due by itself
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, kLongWaitMs, QS_ALLINPUT), WAIT_OBJECT_0);
  KillTimer(nullptr, id);
  EXPECT_EQ(PumpAvailableMessages(), 0u);  // the pending WM_TIMER went with the timer
  // Wait-all is refused for this call, even with a zero timeout.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, TRUE, 0, QS_ALLINPUT), WAIT_FAILED);
  CloseHandle(event);
}

DWORD PostThreadMessageLater(void* parameter) {
  auto* target = static_cast<DWORD*>(parameter);
  // Gives the main thread time to fall asleep in GetMessageW. If it is late, the message is simply
  // found in the queue and the test still passes.
  Sleep(5);
  PostThreadMessageW(*target, WM_TEST, 11, 0);
  return 0;
}

TEST_F(WindowTest, GetMessageSleepsUntilAnotherThreadPosts) {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes sure this thread has a queue
  DWORD self = GetCurrentThreadId();
  HANDLE thread = CreateThread(nullptr, 0, PostThreadMessageLater, &self, 0, nullptr);
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.wParam, 11u);
  // The worker reads its target id from this stack, so the test must not return before it ends.
  WaitForSingleObject(thread, kLongWaitMs);
  CloseHandle(thread);
}

TEST_F(WindowTest, APumpStopsAtQuitAndLeavesItForTheOuterLoop) {
  PostQuitMessage(3);
  // The predicate can never hold, so the early false comes from the quit message. The pump leaves
  // that message queued, and the GetMessageW below still finds it with its value 3.
  EXPECT_FALSE(PumpMessagesUntil([] { return false; }, kLongWaitMs));
  MSG message;
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0);
  EXPECT_EQ(message.wParam, 3u);
  bool done = false;
  PostMessageW(nullptr, WM_TEST, 0, 0);
  // With a zero time limit and a predicate that stays false, the pump gives up and returns false
  // instead of waiting for more.
  EXPECT_FALSE(PumpMessagesUntil([&] { return done; }, 0));
  PumpMessagesFor(1);
}

}  // namespace
