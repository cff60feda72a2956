/*
 * Implements Win32 window classes, windows, per-thread message queues, timers, painting and input
 * routing inside one process. One State behind KernelMutex holds the classes, windows, queues,
 * capture and focus; functions ending in Locked expect that mutex held, while window procedures
 * and hooks run with it released because they call back into this API. Injected input is posted to
 * a window's queue, GetMessageW or PeekMessageW takes it, and DispatchMessageW calls the window
 * procedure. Invalidation collects an update region that produces WM_PAINT; BeginPaint then draws
 * on the top-level window's bitmap and EndPaint hands the changed box to the present hook.
 */
#include "platform/win/window.h"

#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <chrono>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/clock.h"
#include "platform/win/cursor.h"
#include "platform/win/kernelobjects.h"
#include "platform/win/keystate.h"
#include "platform/win/lasterror.h"
#include "platform/win/metrics.h"
#include "platform/win/sync.h"
#include "platform/win/windowbars.h"

namespace winkernel {
namespace {

// Stands for "no timer pending" in NextDueLocked: being the largest tick, it loses every std::min
// against a real due time.
constexpr ULONGLONG kNoTick = std::numeric_limits<ULONGLONG>::max();
constexpr ATOM kFirstClassAtom = 0xC000;

// Shared by the class list and by each window made from it. It must stay where it was allocated,
// because info.lpszClassName points into name and a copied record would still point at the first
// one's text.
struct ClassRecord {
  WNDCLASSW info{};  // lpszClassName points at name
  HICON smallIcon = nullptr;  // RegisterClassExW's hIconSm (borrowed)
  std::u16string name;
  ATOM atom = 0;
  // Raised by CreateWindowExW and lowered by RemoveWindowLocked. UnregisterClassW refuses while it
  // is above zero, since live windows still read the class's brush, cursor and icons.
  std::size_t windowCount = 0;
};

struct TimerRecord {
  HWND window;
  UINT_PTR id;
  UINT period;
  // A GetTickCount64 value. Taking the timer's message moves it to that moment plus period, so
  // ticks missed meanwhile collapse into one.
  ULONGLONG due;
  TIMERPROC proc;
  std::uint64_t order;  // equal due times come in the order the timers were set
};

// What a retrieval lets through. The window test is for that exact handle, so messages of its
// children do not pass; thread messages, whose handle is null, pass only when window is null.
struct Filter {
  HWND window = nullptr;
  UINT min = 0;
  UINT max = 0;

  bool Matches(HWND target, UINT message) const {
    if (window != nullptr && target != window) return false;
    // Both bounds at zero mean no range at all, as in Win32. Otherwise both ends are included: min
    // 0x100 and max 0x108 admit 0x100 and 0x108 but not 0x109.
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
  }
};

// One thread's queue. Posted messages are stored, while WM_QUIT, WM_PAINT and WM_TIMER are made up
// at retrieval from quit, the windows' update regions and timers. Other threads may post here, so
// the fields are touched under KernelMutex.
class MessageQueue : public Waitable {
 public:
  explicit MessageQueue(DWORD owner) : threadId(owner) {}
  bool IsSignaled() const override;

  const DWORD threadId;
  std::deque<MSG> posted;
  // A flag and not a posted message, so that WM_QUIT comes out after the posted messages the
  // filter admits, however early PostQuitMessage was called.
  bool quit = false;
  int quitCode = 0;
  std::vector<TimerRecord> timers;
  UINT_PTR nextThreadTimerId = 1;
  // IsSignaled takes no arguments, so a wait leaves its filter here beforehand. GetMessageW puts
  // the default back afterwards.
  Filter waitFilter;  // the filter of the owner's wait in progress
  // Input from outside the queue (SetThreadInputSource): ready to be pulled, and the puller.
  bool inputReady = false;
  // True while inputPull runs with the lock released. It stops a retrieval made inside the
  // callback from calling it again, and stops HasMessageLocked from reporting input that nobody
  // could pull then.
  bool pulling = false;
  ThreadInputPull inputPull = nullptr;
  void* inputContext = nullptr;
  std::bitset<256> keysDown;  // by virtual key, from the key messages taken so far
  // Input from the display waiting to be routed (PostDisplayInput), oldest first.
  std::deque<std::function<void()>> displayInput;
  // The same protection for displayInput: true while one piece is being routed, so a nested
  // retrieval neither routes the next piece nor wakes up for it.
  bool delivering = false;
};

// A window. Geometry, parent and title are kept for the painting and layout that come later.
struct WindowRecord {
  // Made from id by HandleFromId. Ids only count up, so the handle of a destroyed window does not
  // come to mean a later one.
  HWND handle = nullptr;
  DWORD ownerThread = 0;
  // Set once at creation. Posts, timers and paint wake-ups for the window go here, whichever
  // thread makes them.
  std::shared_ptr<MessageQueue> queue;
  std::shared_ptr<ClassRecord> windowClass;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;
  // For a child window this holds the control id, which is why GWLP_ID reads and writes it.
  HMENU menu = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  // Relative to the parent's client area for a child, and in screen coordinates for a top-level
  // window. OriginOnTopLocked and ScreenOriginLocked depend on this difference.
  RECT rect{};
  std::u16string title;
  LONG_PTR userData = 0;
  // Set at the start of DestroyWindow, while the record is still in the map. From then on the
  // window takes no posts, timers or invalidations and is left out of child lists and pending
  // paints, yet its handle still resolves for WM_DESTROY and WM_NCDESTROY.
  bool destroying = false;
  DiscardedMessageHook discardHook = nullptr;
  void* discardContext = nullptr;
  std::uintptr_t id = 0;           // creation order: later siblings lie on top
  HRGN update = nullptr;           // client coordinates; null: nothing to paint
  bool erase = false;              // the next BeginPaint sends WM_ERASEBKGND
  // Callers that send WM_PAINT compare it before and after the call. An unchanged value means the
  // handler did not call BeginPaint, and the update region is then dropped.
  std::uint64_t paintSerial = 0;   // counts BeginPaint calls
  HRGN windowRegion = nullptr;     // window coordinates; null: the whole window
  HBITMAP surface = nullptr;       // top-level windows: the backing surface
  WindowPresentHook presentHook = nullptr;
  void* presentContext = nullptr;
  HWND lastFocus = nullptr;        // top-level windows: the focus inside it when it lost it
  HICON bigIcon = nullptr;         // WM_SETICON (borrowed)
  HICON smallIcon = nullptr;
  // The window's own scroll bars (WS_HSCROLL, WS_VSCROLL), by SB_HORZ and SB_VERT: children the
  // layer keeps along the bottom and right edges, outside the client area while shown.
  HWND bars[2] = {nullptr, nullptr};
  bool barShown[2] = {false, false};
  bool isOwnBar = false;           // this window is another window's own scroll bar
};

// The state all threads share, guarded by KernelMutex. Capture and focus are one value for the
// whole process and not one per thread.
struct State {
  std::vector<std::shared_ptr<ClassRecord>> classes;
  ATOM nextAtom = kFirstClassAtom;
  // Keyed by window id, which is the handle shifted right by four bits.
  std::unordered_map<std::uintptr_t, std::shared_ptr<WindowRecord>> windows;
  std::uintptr_t nextWindowId = 1;
  std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
  std::uint64_t nextTimerOrder = 0;
  HWND capture = nullptr;
  HWND focus = nullptr;
  TopLevelWindowObserver observer = nullptr;
  void* observerContext = nullptr;
};

// Never destroyed: queues of other threads may go away during static destruction.
State& S() {
  static State* state = new State;
  return *state;
}

void ReleaseQueueLocked(DWORD threadId);

// The calling thread's queue. Its destructor (at thread end) drops what is left without calling
// any window procedure.
struct QueueHolder {
  std::shared_ptr<MessageQueue> queue;
  // The local reference keeps the queue alive while ReleaseQueueLocked takes it out of the shared
  // map, so threadId can be read for that call. After EndThreadMessaging the holder is empty and
  // nothing is done.
  ~QueueHolder() {
    if (!queue) return;
    Guard guard(KernelMutex());
    ReleaseQueueLocked(queue->threadId);
    queue.reset();
  }
};
thread_local QueueHolder t_queue;

// Creates the queue on the thread's first use and enters it in the shared map. Until then
// PostThreadMessageW cannot find the thread and fails with ERROR_INVALID_THREAD_ID.
std::shared_ptr<MessageQueue> CurrentQueueLocked() {
  if (!t_queue.queue) {
    t_queue.queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
    S().queues[t_queue.queue->threadId] = t_queue.queue;
  }
  return t_queue.queue;
}

// Leaves the low four bits zero: id 1 becomes 0x10 and id 3 becomes 0x30. FindWindowLocked uses
// this to turn down values that cannot be handles, such as 0x31, before it looks in the map.
HWND HandleFromId(std::uintptr_t id) { return reinterpret_cast<HWND>(id << 4); }

std::shared_ptr<WindowRecord> FindWindowLocked(HWND window) {
  auto raw = reinterpret_cast<std::uintptr_t>(window);
  if (raw == 0 || (raw & 0xF) != 0) return nullptr;
  auto found = S().windows.find(raw >> 4);
  return found == S().windows.end() ? nullptr : found->second;
}

// The window, if it exists and belongs to the calling thread; else null with the last error set.
std::shared_ptr<WindowRecord> OwnWindowLocked(HWND window) {
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (record->ownerThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return record;
}

// Ignores case for ASCII letters only, so "Edit" equals "EDIT" while accented letters must match
// exactly. The zero test inside the loop stops before reading past the end of b, and the last line
// rejects a b that goes on after a has ended.
bool SameClassName(const std::u16string& a, const WCHAR* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    WCHAR x = a[i];
    WCHAR y = b[i];
    if (y == 0) return false;
    if (x >= u'A' && x <= u'Z') x = static_cast<WCHAR>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<WCHAR>(y + 32);
    if (x != y) return false;
  }
  return b[i] == 0;
}

std::shared_ptr<ClassRecord> FindClassLocked(HINSTANCE instance, const WCHAR* name) {
  for (const auto& record : S().classes) {
    // The module is part of the key, so two modules can each register a class of the same name.
    if (record->info.hInstance == instance && SameClassName(record->name, name)) return record;
  }
  return nullptr;
}

// The class count drops only when the erase found something, so removing a record that is already
// gone does not lower it twice.
void RemoveWindowLocked(const std::shared_ptr<WindowRecord>& record) {
  auto raw = reinterpret_cast<std::uintptr_t>(record->handle);
  if (S().windows.erase(raw >> 4) != 0) --record->windowClass->windowCount;
}

void ReleaseQueueLocked(DWORD threadId) {
  // The records are collected first because erasing from the map inside the loop over it would
  // invalidate the iterator. No messages are sent here, which lets the thread's end use it too.
  std::vector<std::shared_ptr<WindowRecord>> left;
  for (const auto& [id, record] : S().windows) {
    if (record->ownerThread == threadId) left.push_back(record);
  }
  for (const auto& record : left) RemoveWindowLocked(record);
  S().queues.erase(threadId);
}

// ---- Geometry helpers ----------------------------------------------------------------------

bool IsChildRecord(const WindowRecord& record) { return (record.style & WS_CHILD) != 0 && record.parent != nullptr; }

std::shared_ptr<WindowRecord> ParentLocked(const WindowRecord& record) {
  return IsChildRecord(record) ? FindWindowLocked(record.parent) : nullptr;
}

// Climbs until no parent is found. A child whose parent record has already gone is treated as the
// top itself.
std::shared_ptr<WindowRecord> TopLevelLocked(std::shared_ptr<WindowRecord> record) {
  while (record) {
    auto parent = ParentLocked(*record);
    if (!parent) return record;
    record = parent;
  }
  return record;
}

// Where the window's client area lies on its top-level window's client area.
POINT OriginOnTopLocked(const WindowRecord& record) {
  POINT origin{0, 0};
  const WindowRecord* current = &record;
  std::shared_ptr<WindowRecord> parent;
  // Adds up the offsets of every level below the top. A button at (10,20) in a panel at (100,50)
  // gives (110,70); the top-level window's own position is left out, so for it the answer is
  // (0,0).
  while ((parent = ParentLocked(*current))) {
    origin.x += current->rect.left;
    origin.y += current->rect.top;
    current = parent.get();
  }
  return origin;
}

// Adds the top-level window's screen position to OriginOnTopLocked. With the top at (300,200), an
// origin of (110,70) on it becomes (410,270).
POINT ScreenOriginLocked(const WindowRecord& record) {
  POINT origin = OriginOnTopLocked(record);
  auto top = TopLevelLocked(FindWindowLocked(record.handle));
  const RECT& topRect = top ? top->rect : record.rect;
  origin.x += topRect.left;
  origin.y += topRect.top;
  return origin;
}

LONG WidthOf(const WindowRecord& record) { return record.rect.right - record.rect.left; }
LONG HeightOf(const WindowRecord& record) { return record.rect.bottom - record.rect.top; }

int BarThickness(int bar) { return GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL); }

// Answers null for any other bar number, before it is used as an index, and for a bar being
// destroyed. The client area therefore grows back once a bar goes away.
std::shared_ptr<WindowRecord> OwnBarLocked(const WindowRecord& record, int bar) {
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  auto found = FindWindowLocked(record.bars[bar]);
  return found && !found->destroying ? found : nullptr;
}

// The bar must be SB_HORZ or SB_VERT, because it indexes barShown before OwnBarLocked can check
// it.
bool BarShownLocked(const WindowRecord& record, int bar) { return record.barShown[bar] && OwnBarLocked(record, bar); }

// The client area: the window less its shown bars (client and window coordinates coincide).
SIZE ClientSizeLocked(const WindowRecord& record) {
  // Bars take space at the right and the bottom, so the client origin stays at the window's
  // corner. A window narrower than its bar gets width 0 and not a negative size.
  const LONG width = WidthOf(record) - (BarShownLocked(record, SB_VERT) ? BarThickness(SB_VERT) : 0);
  const LONG height = HeightOf(record) - (BarShownLocked(record, SB_HORZ) ? BarThickness(SB_HORZ) : 0);
  return SIZE{std::max<LONG>(width, 0), std::max<LONG>(height, 0)};
}

bool InClientLocked(const WindowRecord& record, POINT point) {
  const SIZE client = ClientSizeLocked(record);
  return point.x >= 0 && point.y >= 0 && point.x < client.cx && point.y < client.cy;
}

// Every window from this one up to its top-level window must have WS_VISIBLE. A visible button in
// a hidden panel is not visible here, although its own style bit stays set.
bool VisibleChainLocked(const WindowRecord& record) {
  const WindowRecord* current = &record;
  std::shared_ptr<WindowRecord> parent;
  for (;;) {
    if ((current->style & WS_VISIBLE) == 0) return false;
    parent = ParentLocked(*current);
    if (!parent) return true;
    current = parent.get();
  }
}

// The direct children in creation order, so the last one lies on top. The map has no order of its
// own, hence the sort. Windows being destroyed are left out.
std::vector<std::shared_ptr<WindowRecord>> ChildrenLocked(HWND window) {
  std::vector<std::shared_ptr<WindowRecord>> children;
  for (const auto& [id, record] : S().windows) {
    if (record->parent == window && IsChildRecord(*record) && !record->destroying) children.push_back(record);
  }
  std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
  return children;
}

// A new region of the window's own area (or of its client area only), in the top-level window's
// client coordinates, clipped by its window region.
HRGN OwnAreaOnTopLocked(const WindowRecord& record, bool clientOnly = false) {
  const POINT origin = OriginOnTopLocked(record);
  const SIZE size = clientOnly ? ClientSizeLocked(record) : SIZE{WidthOf(record), HeightOf(record)};
  HRGN area = CreateRectRgn(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy);
  if (record.windowRegion != nullptr && area != nullptr) {
    // Works on a copy of the window region, because OffsetRgn changes its argument and the stored
    // region must stay in window coordinates.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(shape, record.windowRegion, nullptr, RGN_COPY);
    OffsetRgn(shape, origin.x, origin.y);
    CombineRgn(area, area, shape, RGN_AND);
    DeleteObject(shape);
  }
  return area;
}

// What of the window can be drawn on the surface: its client area inside every ancestor's (an own
// scroll bar: inside its window's whole area), without its visible children when it clips them.
// Top-level client coordinates; the caller deletes it.
HRGN VisibleRegionLocked(const WindowRecord& record) {
  HRGN visible = OwnAreaOnTopLocked(record, true);
  if (visible == nullptr) return nullptr;
  const WindowRecord* current = &record;
  std::shared_ptr<WindowRecord> parent;
  // Cuts the area down at each ancestor, since a child may reach beyond its parent. The step from
  // an own scroll bar to its window uses the whole window, because the client area leaves the bar
  // out and would clip it away.
  while ((parent = ParentLocked(*current))) {
    HRGN area = OwnAreaOnTopLocked(*parent, !current->isOwnBar);
    CombineRgn(visible, visible, area, RGN_AND);
    DeleteObject(area);
    current = parent.get();
  }
  if ((record.style & WS_CLIPCHILDREN) != 0) {
    for (const auto& child : ChildrenLocked(record.handle)) {
      // Hidden children cover nothing, so the parent may draw where they would be.
      if ((child->style & WS_VISIBLE) == 0) continue;
      HRGN area = OwnAreaOnTopLocked(*child);
      CombineRgn(visible, visible, area, RGN_DIFF);
      DeleteObject(area);
    }
  }
  return visible;
}

// A region can exist and still be empty, for instance after ValidateRect has subtracted all of it,
// so the null test alone is not enough.
bool HasUpdateLocked(const WindowRecord& record) {
  RECT box{};
  return record.update != nullptr && GetRgnBox(record.update, &box) != NULLREGION;
}

void ClearUpdateLocked(WindowRecord& record) {
  if (record.update != nullptr) DeleteObject(record.update);
  record.update = nullptr;
  record.erase = false;
}

// Adds region (client coordinates, may be null for the whole client area) to the update region.
void AddUpdateLocked(WindowRecord& record, HRGN region, bool erase) {
  const SIZE size = ClientSizeLocked(record);
  HRGN client = CreateRectRgn(0, 0, size.cx, size.cy);
  // From here on the region is clipped to the client area and owned by this function until it is
  // stored or deleted. The caller's region is only read and stays the caller's.
  if (client == nullptr) return;
  if (region != nullptr) CombineRgn(client, client, region, RGN_AND);
  RECT box{};
  // Nothing inside the client area was hit, so no WM_PAINT is due and the erase flag stays as it
  // was.
  if (GetRgnBox(client, &box) == NULLREGION) {
    DeleteObject(client);
    return;
  }
  if (record.update == nullptr) {
    record.update = client;
  } else {
    CombineRgn(record.update, record.update, client, RGN_OR);
    DeleteObject(client);
  }
  // Erase requests add up: once one invalidation asks for erasing, a later one without it does not
  // take that back.
  record.erase = record.erase || erase;
  // WM_PAINT is worked out from the update region and never posted, so a thread already asleep in
  // GetMessageW has to be told here.
  record.queue->OfferToWaiters();
}

// Covers hidden descendants as well. Their regions wait, since PendingPaintLocked skips them until
// the whole chain is visible.
void InvalidateTreeLocked(WindowRecord& record, bool erase) {
  AddUpdateLocked(record, nullptr, erase);
  for (const auto& child : ChildrenLocked(record.handle)) InvalidateTreeLocked(*child, erase);
}

// Puts the window's own bars along its right and bottom edges (the vertical one above the corner
// the horizontal one leaves, and the other way round), shown or hidden as they should be.
void PlaceBarsLocked(WindowRecord& record) {
  // The client size already leaves out the shown bars. With a 200 by 100 window and both bars 17
  // thick it is 183 by 83, so the vertical bar gets {183,0,200,83} and the horizontal one
  // {0,83,183,100}. barShown must therefore be up to date before this call.
  const SIZE client = ClientSizeLocked(record);
  for (int bar : {SB_HORZ, SB_VERT}) {
    auto barRecord = OwnBarLocked(record, bar);
    if (!barRecord) continue;
    const RECT rect = bar == SB_VERT ? RECT{client.cx, 0, WidthOf(record), client.cy}
                                     : RECT{0, client.cy, client.cx, HeightOf(record)};
    const DWORD style = record.barShown[bar] ? (barRecord->style | WS_VISIBLE) : (barRecord->style & ~WS_VISIBLE);
    const RECT& old = barRecord->rect;
    const bool moved = old.left != rect.left || old.top != rect.top || old.right != rect.right || old.bottom != rect.bottom;
    // An unchanged bar is left alone, so it is not repainted for nothing.
    if (!moved && style == barRecord->style) continue;
    barRecord->rect = rect;
    barRecord->style = style;
    InvalidateTreeLocked(*barRecord, true);
  }
}

// The window of this queue that needs painting first (oldest first), if any.
std::shared_ptr<WindowRecord> PendingPaintLocked(const MessageQueue& queue, const Filter& filter) {
  std::shared_ptr<WindowRecord> best;
  for (const auto& [id, record] : S().windows) {
    if (record->queue.get() != &queue || record->destroying || !filter.Matches(record->handle, WM_PAINT)) continue;
    // A window hidden by itself or by an ancestor keeps its update region but produces no
    // WM_PAINT, which would otherwise be returned again and again without anything to draw.
    if (!HasUpdateLocked(*record) || !VisibleChainLocked(*record)) continue;
    if (!best || record->id < best->id) best = record;
  }
  return best;
}

// ---- Retrieval ---------------------------------------------------------------------------

const TimerRecord* DueTimerLocked(const MessageQueue& queue, const Filter& filter, ULONGLONG now) {
  const TimerRecord* best = nullptr;
  for (const TimerRecord& timer : queue.timers) {
    if (timer.due > now || !filter.Matches(timer.window, WM_TIMER)) continue;
    if (best == nullptr || timer.due < best->due || (timer.due == best->due && timer.order < best->order)) best = &timer;
  }
  return best;
}

// The wake-up time for a wait. A timer coming due posts nothing and wakes nobody, so the wait has
// to be given this tick in advance.
ULONGLONG NextDueLocked(const MessageQueue& queue, const Filter& filter) {
  ULONGLONG next = kNoTick;
  for (const TimerRecord& timer : queue.timers) {
    if (filter.Matches(timer.window, WM_TIMER)) next = std::min(next, timer.due);
  }
  return next;
}

// Not a message: a mark in the queue, put there by InjectKeysReleased, after which every key reads
// up. It is applied when a retrieval that removes passes it and is never returned.
constexpr UINT kKeysReleasedMark = 0x03FE;

bool IsKeysReleasedMark(const MSG& message) { return message.hwnd == nullptr && message.message == kKeysReleasedMark; }

// Tells whether a retrieval with this filter would have something to do. It has to agree with what
// PullInputLocked, DeliverDisplayInputLocked and TakeMessageLocked accept: if it said yes where
// they find nothing, GetMessageW would loop without sleeping.
bool HasMessageLocked(const MessageQueue& queue, const Filter& filter, ULONGLONG now) {
  // Quit ignores the filter here just as it does in TakeMessageLocked.
  if (queue.quit) return true;
  if (queue.inputReady && queue.inputPull != nullptr && !queue.pulling) return true;
  // Pending input counts before its target and message are known, so the filter cannot be applied
  // yet. The retrieval routes it and then looks again.
  if (!queue.displayInput.empty() && !queue.delivering) return true;
  for (const MSG& message : queue.posted) {
    if (!IsKeysReleasedMark(message) && filter.Matches(message.hwnd, message.message)) return true;
  }
  if (PendingPaintLocked(queue, filter)) return true;
  return DueTimerLocked(queue, filter, now) != nullptr;
}

bool MessageQueue::IsSignaled() const { return HasMessageLocked(*this, waitFilter, GetTickCount64()); }

void NoteKeyLocked(MessageQueue& queue, const MSG& message) {
  // Posted key messages can carry any wParam, so values beyond the 256 keys are dropped before
  // they index the bitset.
  if (message.wParam >= queue.keysDown.size()) return;
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) queue.keysDown.set(message.wParam);
  if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) queue.keysDown.reset(message.wParam);
}

// Takes (or with remove false, copies) the next message the filter admits.
bool TakeMessageLocked(MessageQueue& queue, const Filter& filter, bool remove, MSG* out) {
  for (auto it = queue.posted.begin(); it != queue.posted.end();) {
    // A mark passed by a removing retrieval clears all keys, even if no message is returned
    // afterwards. With A down, mark, B down in the queue, the first call sets A, and the second
    // clears it and sets B. A peek without removal steps over the mark and leaves the key state
    // alone.
    if (IsKeysReleasedMark(*it) && remove) {
      queue.keysDown.reset();
      it = queue.posted.erase(it);
      continue;
    }
    if (IsKeysReleasedMark(*it) || !filter.Matches(it->hwnd, it->message)) {
      ++it;
      continue;
    }
    *out = *it;
    if (remove) {
      NoteKeyLocked(queue, *it);
      queue.posted.erase(it);
    }
    return true;
  }
  if (queue.quit) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
    // Quit is delivered once. A nested loop that takes it must call PostQuitMessage again for the
    // loops around it, as DispatchOne does.
    if (remove) queue.quit = false;
    return true;
  }
  // WM_PAINT stays due until the update region is validated.
  if (auto paint = PendingPaintLocked(queue, filter)) {
    *out = MSG{paint->handle, WM_PAINT, 0, 0, GetTickCount(), {}};
    return true;
  }
  ULONGLONG now = GetTickCount64();
  const TimerRecord* due = DueTimerLocked(queue, filter, now);
  if (due == nullptr) return false;
  *out = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), static_cast<DWORD>(now), {}};
  // Counts from now and not from the old due time. A timer with period 10 that was due at 100 and
  // is taken at 135 comes next at 145, without catching up on the ticks between. Peeking without
  // removal leaves it due.
  if (remove) const_cast<TimerRecord*>(due)->due = now + due->period;
  return true;
}

// Reads the procedure under the lock, as SetWindowLongPtrW may replace it, then calls it unlocked
// because it will use this API. The shared pointer keeps the record alive even if the handler
// destroys the window.
LRESULT CallWindow(const std::shared_ptr<WindowRecord>& record, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    Guard guard(KernelMutex());
    proc = record->proc;
  }
  return proc(record->handle, message, wParam, lParam);
}

// Calls the queue's input source when its input is ready; the lock is released around the call.
void PullInputLocked(Guard& guard, MessageQueue& queue) {
  if (!queue.inputReady || queue.inputPull == nullptr || queue.pulling) return;
  // Cleared before the call, so a SignalThreadInput that arrives while the source is being read
  // stays set and leads to another pull.
  queue.inputReady = false;
  queue.pulling = true;
  ThreadInputPull pull = queue.inputPull;
  void* context = queue.inputContext;
  guard.unlock();
  // The lock is released during the callback, so callers must not rely on queue contents they read
  // before this.
  pull(context);
  guard.lock();
  queue.pulling = false;
}

// The stop condition for routing. Marks do not count, because they are not messages and a
// retrieval may not return anything for them.
bool HasPostedLocked(const MessageQueue& queue, const Filter& filter) {
  return std::any_of(queue.posted.begin(), queue.posted.end(),
                     [&](const MSG& message) { return !IsKeysReleasedMark(message) && filter.Matches(message.hwnd, message.message); });
}

// Routes the display's input, one piece at a time, once no posted message the filter admits is
// waiting: what the last piece made (a press's capture, a click's focus) has been handled then,
// and the next piece goes where that left the capture and the focus. The lock is released around
// each piece; a retrieval from inside one (its WM_SETCURSOR) routes nothing.
void DeliverDisplayInputLocked(Guard& guard, MessageQueue& queue, const Filter& filter) {
  if (queue.delivering) return;
  // Tested again after every piece. If a press has posted WM_LBUTTONDOWN, the loop ends, and the
  // following move is routed after that message has been taken and the next retrieval begins.
  while (!queue.displayInput.empty() && !HasPostedLocked(queue, filter)) {
    // Moved out and removed before unlocking, because the callback may append more input to the
    // same deque.
    std::function<void()> deliver = std::move(queue.displayInput.front());
    queue.displayInput.pop_front();
    queue.delivering = true;
    guard.unlock();
    deliver();
    guard.lock();
    queue.delivering = false;
  }
}

// Tells the observer about a change of a top-level window (children are not reported).
void NotifyTopLevel(HWND window, TopLevelChange change) {
  TopLevelWindowObserver observer = nullptr;
  void* context = nullptr;
  {
    Guard guard(KernelMutex());
    auto record = FindWindowLocked(window);
    // Also silent when the window is already gone, so callers need not check after running a
    // window procedure.
    if (!record || IsChildRecord(*record)) return;
    observer = S().observer;
    context = S().observerContext;
  }
  if (observer != nullptr) observer(window, change, context);
}

}  // namespace

// Ends messaging for the thread in the orderly way: its windows get their WM_DESTROY and
// WM_NCDESTROY, unlike in the QueueHolder destructor. Does nothing for a thread without a queue.
void EndThreadMessaging() {
  std::vector<HWND> windows;
  {
    Guard guard(KernelMutex());
    if (!t_queue.queue) return;
    for (const auto& [id, record] : S().windows) {
      if (record->ownerThread == t_queue.queue->threadId && !record->destroying) windows.push_back(record->handle);
    }
  }
  // Works from handles collected earlier, because DestroyWindow takes the lock itself and changes
  // the map. A child already destroyed along with its parent no longer resolves, and its call
  // simply fails.
  for (HWND window : windows) DestroyWindow(window);
  Guard guard(KernelMutex());
  ReleaseQueueLocked(t_queue.queue->threadId);
  t_queue.queue.reset();
}

}  // namespace winkernel

using namespace winkernel;

// ---- Classes -------------------------------------------------------------------------------

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
      windowClass->lpszClassName[0] == 0 || windowClass->cbClsExtra != 0 || windowClass->cbWndExtra != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard guard(KernelMutex());
  if (FindClassLocked(windowClass->hInstance, windowClass->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // Atoms run from 0xC000 to 0xFFFE and are not given out again after UnregisterClassW. Stopping
  // here keeps the 16-bit counter from wrapping to 0, the value that means failure.
  if (S().nextAtom == 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto record = std::make_shared<ClassRecord>();
  record->info = *windowClass;
  record->name = windowClass->lpszClassName;
  // Points at the record's own copy, so the caller may free its string after registering. The menu
  // name is not copied and is therefore cleared.
  record->info.lpszClassName = record->name.c_str();
  record->info.lpszMenuName = nullptr;
  record->atom = S().nextAtom++;
  S().classes.push_back(record);
  return record->atom;
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const WNDCLASSW plain{windowClass->style,         windowClass->lpfnWndProc, windowClass->cbClsExtra,
                        windowClass->cbWndExtra,    windowClass->hInstance,   windowClass->hIcon,
                        windowClass->hCursor,       windowClass->hbrBackground, windowClass->lpszMenuName,
                        windowClass->lpszClassName};
  // RegisterClassW does the checks and reports the errors. Only the small icon, for which
  // WNDCLASSW has no field, is added to the record afterwards.
  const ATOM atom = RegisterClassW(&plain);
  if (atom == 0) return 0;
  Guard guard(KernelMutex());
  if (auto record = FindClassLocked(windowClass->hInstance, windowClass->lpszClassName)) {
    record->smallIcon = windowClass->hIconSm;
  }
  return atom;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass) {
  if (className == nullptr || windowClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard guard(KernelMutex());
  auto record = FindClassLocked(instance, className);
  if (!record) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *windowClass = record->info;
  // Gives back the caller's own string in place of the record's, which UnregisterClassW may free
  // while the caller still holds the structure.
  windowClass->lpszClassName = className;
  return TRUE;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  if (className == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard guard(KernelMutex());
  auto record = FindClassLocked(instance, className);
  if (!record) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (record->windowCount != 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  auto& classes = S().classes;
  classes.erase(std::find(classes.begin(), classes.end(), record));
  return TRUE;
}

// ---- Windows -------------------------------------------------------------------------------

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (className == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto record = std::make_shared<WindowRecord>();
  {
    Guard guard(KernelMutex());
    // A module's own class first, then the system's (registered without a module).
    auto windowClass = FindClassLocked(instance, className);
    if (!windowClass && instance != nullptr) windowClass = FindClassLocked(nullptr, className);
    if (!windowClass) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return nullptr;
    }
    std::uintptr_t id = S().nextWindowId++;
    record->id = id;
    record->handle = HandleFromId(id);
    record->ownerThread = GetCurrentThreadId();
    record->queue = CurrentQueueLocked();
    record->windowClass = windowClass;
    record->proc = windowClass->info.lpfnWndProc;
    record->instance = instance;
    record->parent = parent;
    record->menu = menu;
    record->style = style;
    record->exStyle = exStyle;
    record->rect = RECT{x, y, x + width, y + height};
    if (windowName != nullptr) record->title = windowName;
    ++windowClass->windowCount;
    S().windows.emplace(id, record);
  }
  CREATESTRUCTW create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  LPARAM createParam = reinterpret_cast<LPARAM>(&create);
  // A refusal at this stage is answered with WM_NCDESTROY alone. WM_DESTROY is left out, because
  // WM_CREATE was not sent.
  if (CallWindow(record, WM_NCCREATE, 0, createParam) == FALSE) {
    CallWindow(record, WM_NCDESTROY, 0, 0);
    Guard guard(KernelMutex());
    RemoveWindowLocked(record);
    return nullptr;
  }
  // The own bars exist before WM_CREATE, so the client area it sees is already without them.
  for (int bar : {SB_HORZ, SB_VERT}) {
    if ((style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) == 0) continue;
    HWND made = CreateOwnScrollBar(record->handle, bar == SB_VERT);
    Guard guard(KernelMutex());
    auto barRecord = FindWindowLocked(made);
    if (!barRecord) {
      // Without a bar the style bit goes too, so GWL_STYLE does not claim a scroll bar that is not
      // there.
      record->style &= ~(bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
      continue;
    }
    barRecord->isOwnBar = true;
    record->bars[bar] = made;
    // ClientSizeLocked starts to leave room for the bar at this point. PlaceBarsLocked runs after
    // both are recorded, because each bar's length depends on whether the other is shown.
    record->barShown[bar] = true;
  }
  {
    Guard guard(KernelMutex());
    PlaceBarsLocked(*record);
  }
  if (CallWindow(record, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(record->handle);
    return nullptr;
  }
  // Makes the first WM_PAINT due, with erasing, for a window created visible. One created hidden
  // gets its invalidation from ShowWindow.
  if ((style & WS_VISIBLE) != 0) InvalidateRect(record->handle, nullptr, TRUE);
  NotifyTopLevel(record->handle, TopLevelChange::kCreated);
  return record->handle;
}

// Takes a window and its children down in a fixed order: queue contents dropped, observer told,
// WM_DESTROY, then the children, then WM_NCDESTROY, and the record removed last. The handle stays
// valid through all of these messages. Only the owner thread may call it.
BOOL DestroyWindow(HWND window) {
  std::shared_ptr<WindowRecord> record;
  std::vector<MSG> discarded;
  {
    Guard guard(KernelMutex());
    record = OwnWindowLocked(window);
    if (!record) return FALSE;
    // A handler that calls DestroyWindow again during WM_DESTROY ends up here, so the sequence
    // runs once.
    if (record->destroying) return TRUE;
    record->destroying = true;
    auto& posted = record->queue->posted;
    for (auto it = posted.begin(); it != posted.end();) {
      if (it->hwnd == window) {
        discarded.push_back(*it);
        it = posted.erase(it);
      } else {
        ++it;
      }
    }
    auto& timers = record->queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const TimerRecord& t) { return t.window == window; }),
                 timers.end());
  }
  if (record->discardHook != nullptr) {
    // The hook gets each posted message that was dropped unread, after the lock is released, so it
    // may use this API.
    for (const MSG& message : discarded) record->discardHook(message, record->discardContext);
  }
  NotifyTopLevel(window, TopLevelChange::kDestroyed);
  CallWindow(record, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    Guard guard(KernelMutex());
    // Collected after WM_DESTROY has run, so children the handler destroyed are not listed and
    // those it created are.
    for (const auto& child : ChildrenLocked(window)) children.push_back(child->handle);
    // Cleared without WM_CAPTURECHANGED or WM_KILLFOCUS, since the window that would receive them
    // is going away.
    if (S().capture == window) S().capture = nullptr;
    if (S().focus == window) S().focus = nullptr;
  }
  for (HWND child : children) DestroyWindow(child);
  CallWindow(record, WM_NCDESTROY, 0, 0);
  Guard guard(KernelMutex());
  ClearUpdateLocked(*record);
  if (record->windowRegion != nullptr) DeleteObject(record->windowRegion);
  record->windowRegion = nullptr;
  if (record->surface != nullptr) DeleteObject(record->surface);
  record->surface = nullptr;
  // The record leaves the map last. Callers further up the stack may still hold it through their
  // shared pointer, which is why the regions and surface above are set to null after deletion.
  RemoveWindowLocked(record);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  Guard guard(KernelMutex());
  return FindWindowLocked(window) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId != nullptr) *processId = static_cast<DWORD>(getpid());
  return record->ownerThread;
}

// The behaviour for messages a window procedure does not handle. The lock is taken in small scopes
// and dropped before any call that sends a message, calls the observer or uses another function of
// this API.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SETICON:
    case WM_GETICON: {
      if (wParam != ICON_SMALL && wParam != ICON_BIG) return 0;
      HICON previous = nullptr;
      {
        Guard guard(KernelMutex());
        auto record = FindWindowLocked(window);
        if (!record) return 0;
        // Refers straight into the record, so it is used only while the lock is held. The icon
        // replaced goes back to the caller and is not deleted, because icons are borrowed.
        HICON& slot = wParam == ICON_BIG ? record->bigIcon : record->smallIcon;
        previous = slot;
        if (message == WM_SETICON) slot = reinterpret_cast<HICON>(lParam);
      }
      if (message == WM_SETICON && previous != reinterpret_cast<HICON>(lParam)) {
        NotifyTopLevel(window, TopLevelChange::kIconChanged);
      }
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_SETTEXT: {
      bool changed = false;
      {
        Guard guard(KernelMutex());
        auto record = FindWindowLocked(window);
        if (!record) return FALSE;
        const WCHAR* text = lParam != 0 ? reinterpret_cast<const WCHAR*>(lParam) : u"";
        changed = record->title != text;
        record->title = text;
      }
      // Told only when the text really differs, so setting the same title repeatedly causes no
      // work for the observer.
      if (changed) NotifyTopLevel(window, TopLevelChange::kTitleChanged);
      return TRUE;
    }
    case WM_GETTEXT:
      return GetWindowTextW(window, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: {
      Guard guard(KernelMutex());
      auto record = FindWindowLocked(window);
      return record ? static_cast<LRESULT>(record->title.size()) : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // The empty BeginPaint and EndPaint pair still erases the background if asked to, and takes
      // the update region away so WM_PAINT stops coming.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = nullptr;
      {
        Guard guard(KernelMutex());
        if (auto record = FindWindowLocked(window)) brush = record->windowClass->info.hbrBackground;
      }
      // Returning 0 makes BeginPaint set fErase, which tells the painter that the background has
      // not been erased.
      if (brush == nullptr || wParam == 0) return 0;
      RECT box{};
      // Fills the bounding box of the clip. The DC's clip region cuts it down to the part that
      // needs painting.
      GetClipBox(reinterpret_cast<HDC>(wParam), &box);
      FillRect(reinterpret_cast<HDC>(wParam), &box, brush);
      return 1;
    }
    case WM_SETCURSOR: {
      HWND parent = GetParent(window);
      // Parents are asked first, and this climbs level by level because their default handling
      // does the same. The first one to return nonzero settles the cursor, and the class cursor of
      // this window is used only if none did.
      if (parent != nullptr && SendMessageW(parent, WM_SETCURSOR, wParam, lParam) != 0) return TRUE;
      HCURSOR cursor = nullptr;
      {
        Guard guard(KernelMutex());
        if (auto record = FindWindowLocked(window)) cursor = record->windowClass->info.hCursor;
      }
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) != HTCLIENT || cursor == nullptr) return FALSE;
      SetCursor(cursor);
      return TRUE;
    }
    case WM_RBUTTONUP: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(window, &point);
      // The click arrives in client coordinates, but WM_CONTEXTMENU carries screen coordinates, so
      // the message can pass unchanged from parent to parent.
      SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(point.x, point.y));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL: {
      HWND parent = GetParent(window);
      return parent != nullptr ? SendMessageW(parent, message, wParam, lParam) : 0;
    }
    default: return 0;
  }
}

BOOL ScreenToClient(HWND window, POINT* point) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record || point == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const POINT origin = ScreenOriginLocked(*record);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record || point == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const POINT origin = ScreenOriginLocked(*record);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(record->instance);
    // The control id of a child window, kept in the menu field as CreateWindowExW received it.
    case GWLP_ID: return reinterpret_cast<LONG_PTR>(record->menu);
    case GWL_STYLE: return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(record->exStyle);
    case GWLP_USERDATA: return record->userData;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is refused, because CallWindow calls the stored pointer without testing
      // it.
      if (value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = reinterpret_cast<LONG_PTR>(record->proc);
      record->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(record->instance);
      record->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_ID:
      previous = reinterpret_cast<LONG_PTR>(record->menu);
      record->menu = reinterpret_cast<HMENU>(value);
      break;
    case GWL_STYLE:
      previous = static_cast<LONG_PTR>(record->style);
      // Changes the bits only. No message is sent and nothing is invalidated; ShowWindow is the
      // call that also repaints when WS_VISIBLE changes.
      record->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      previous = static_cast<LONG_PTR>(record->exStyle);
      record->exStyle = static_cast<DWORD>(value);
      break;
    case GWLP_USERDATA:
      previous = record->userData;
      record->userData = value;
      break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return previous;
}

BOOL SetDiscardedMessageHook(HWND window, DiscardedMessageHook hook, void* context) {
  Guard guard(KernelMutex());
  auto record = OwnWindowLocked(window);
  if (!record) return FALSE;
  record->discardHook = hook;
  record->discardContext = hook != nullptr ? context : nullptr;
  return TRUE;
}

// ---- Messages ------------------------------------------------------------------------------

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Guard guard(KernelMutex());
  std::shared_ptr<MessageQueue> queue;
  if (window == nullptr) {
    // With no window the message goes to the calling thread's own queue. DispatchMessageW ignores
    // such messages, apart from timer callbacks, so the message loop has to look at them itself.
    queue = CurrentQueueLocked();
  } else {
    auto record = FindWindowLocked(window);
    // A window being destroyed takes no more posts. DestroyWindow has already emptied the queue
    // for it, and a later message would reach neither the window nor its discard hook.
    if (!record || record->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    queue = record->queue;
  }
  queue->posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), {}});
  queue->OfferToWaiters();
  return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  Guard guard(KernelMutex());
  auto found = S().queues.find(threadId);
  if (found == S().queues.end()) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  found->second->posted.push_back(MSG{nullptr, message, wParam, lParam, GetTickCount(), {}});
  found->second->OfferToWaiters();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Guard guard(KernelMutex());
  auto queue = CurrentQueueLocked();
  queue->quit = true;
  queue->quitCode = exitCode;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<WindowRecord> record;
  {
    Guard guard(KernelMutex());
    // Sends only within the owner thread: a window of another thread gives 0 with
    // ERROR_ACCESS_DENIED and no call is made.
    record = OwnWindowLocked(window);
    if (!record) return 0;
  }
  return CallWindow(record, message, wParam, lParam);
}

BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  Guard guard(KernelMutex());
  if (window != nullptr && !OwnWindowLocked(window)) return -1;
  auto queue = CurrentQueueLocked();
  const Filter filter{window, filterMin, filterMax};
  // Pulls outside input, routes display input, tries to take a message and sleeps only if all of
  // that gave nothing. After waking it starts from the top, because pulled or routed input turns
  // into posted messages.
  for (;;) {
    PullInputLocked(guard, *queue);
    DeliverDisplayInputLocked(guard, *queue, filter);
    if (TakeMessageLocked(*queue, filter, true, message)) break;
    // Must be set before the wait, because IsSignaled judges by it. A message the filter does not
    // admit thus leaves the thread asleep.
    queue->waitFilter = filter;
    WaitWithLock(guard, {queue}, false, INFINITE, NextDueLocked(*queue, filter));
    queue->waitFilter = Filter{};
  }
  return message->message == WM_QUIT ? 0 : 1;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard guard(KernelMutex());
  // Ownership of the window is not checked here. A foreign handle just matches nothing in this
  // queue, although WM_QUIT still comes through.
  auto queue = CurrentQueueLocked();
  const Filter filter{window, filterMin, filterMax};
  PullInputLocked(guard, *queue);
  DeliverDisplayInputLocked(guard, *queue, filter);
  return TakeMessageLocked(*queue, filter, (removeFlags & PM_REMOVE) != 0, message)
             ? TRUE
             : FALSE;
}

// The state as of the key messages this thread has taken, not the keyboard at this moment, so a
// handler sees the keys as they were for its message. A pressed key gives 0x8000, which is
// negative as a short; the toggle bit is not reported.
short GetKeyState(int virtualKey) {
  Guard guard(KernelMutex());
  const auto& keys = CurrentQueueLocked()->keysDown;
  return virtualKey >= 0 && static_cast<std::size_t>(virtualKey) < keys.size() && keys.test(static_cast<std::size_t>(virtualKey))
             ? static_cast<short>(0x8000)
             : 0;
}

BOOL TranslateMessage(const MSG* /*message*/) { return FALSE; }

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (message->message == WM_TIMER && message->lParam != 0) {
    // Only a TIMERPROC of a live timer of this thread is called, never an address a post made up.
    TIMERPROC proc = nullptr;
    {
      Guard guard(KernelMutex());
      // A timer killed after its message was taken is no longer found, and its callback is then
      // not run. The call itself happens below, outside the lock, so that it can set or kill
      // timers.
      for (const TimerRecord& timer : CurrentQueueLocked()->timers) {
        if (timer.window == message->hwnd && timer.id == message->wParam &&
            reinterpret_cast<LPARAM>(timer.proc) == message->lParam) {
          proc = timer.proc;
        }
      }
    }
    if (proc != nullptr) proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  if (message->hwnd == nullptr) return 0;
  std::shared_ptr<WindowRecord> record;
  std::uint64_t paintSerial = 0;
  {
    Guard guard(KernelMutex());
    record = OwnWindowLocked(message->hwnd);
    if (!record) return 0;
    // Remembered before the call. BeginPaint raises the record's count, so an equal value
    // afterwards means the handler did not paint.
    paintSerial = record->paintSerial;
  }
  const LRESULT result = CallWindow(record, message->message, message->wParam, message->lParam);
  if (message->message == WM_PAINT) {
    // A handler that did not paint gives up the update, so WM_PAINT does not come back forever.
    Guard guard(KernelMutex());
    // The record is still valid even if the handler destroyed the window, because the shared
    // pointer holds it.
    if (record->paintSerial == paintSerial) ClearUpdateLocked(*record);
  }
  return result;
}

// ---- Timers --------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc) {
  Guard guard(KernelMutex());
  std::shared_ptr<MessageQueue> queue;
  if (window != nullptr) {
    auto record = OwnWindowLocked(window);
    if (!record) return 0;
    if (record->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    queue = record->queue;
  } else {
    queue = CurrentQueueLocked();
  }
  const UINT period = std::max(elapseMs, USER_TIMER_MINIMUM);
  const ULONGLONG due = GetTickCount64() + period;
  for (TimerRecord& timer : queue->timers) {
    if (timer.window == window && timer.id == id && (window != nullptr || id != 0)) {
      timer.period = period;
      timer.due = due;
      timer.proc = timerProc;
      // Zero means failure to the caller, so a window timer with id 0 reports 1. It is still
      // stored under 0, and that is the id its WM_TIMER carries and KillTimer expects.
      return window != nullptr && id == 0 ? 1 : id;
    }
  }
  if (window == nullptr) {
    bool taken = true;
    while (taken) {
      id = queue->nextThreadTimerId++;
      // Zero is skipped when the counter wraps, since it would read as failure. taken is still
      // true at this point, so the loop tries the next number.
      if (id == 0) continue;
      taken = std::any_of(queue->timers.begin(), queue->timers.end(),
                          [&](const TimerRecord& t) { return t.window == nullptr && t.id == id; });
    }
  }
  queue->timers.push_back(TimerRecord{window, id, period, due, timerProc, S().nextTimerOrder++});
  return window != nullptr && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  Guard guard(KernelMutex());
  std::shared_ptr<MessageQueue> queue;
  if (window != nullptr) {
    auto record = OwnWindowLocked(window);
    if (!record) return FALSE;
    queue = record->queue;
  } else {
    queue = CurrentQueueLocked();
  }
  auto& timers = queue->timers;
  auto found = std::find_if(timers.begin(), timers.end(),
                            [&](const TimerRecord& t) { return t.window == window && t.id == id; });
  if (found == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(found);
  return TRUE;
}

// ---- Waiting and pumping -------------------------------------------------------------------

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD /*wakeMask*/) {
  if (waitAll != FALSE) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  // One place is kept for the thread's queue, which joins the handles below, so the count must
  // stay under the maximum and not merely reach it.
  if (count >= MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  Guard guard(KernelMutex());
  std::vector<std::shared_ptr<Waitable>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = LookupHandleLocked(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  auto queue = CurrentQueueLocked();
  // Any message may end this wait, so the filter is left open. The queue is added last and has
  // index count, the position where Win32 callers expect to see that a message arrived.
  queue->waitFilter = Filter{};
  objects.push_back(queue);
  return WaitWithLock(guard, std::move(objects), false, milliseconds, NextDueLocked(*queue, Filter{}));
}

namespace {

enum class PumpStep { kDispatched, kEmpty, kQuit };

constexpr DWORD kPumpRecheckMs = 20;

PumpStep DispatchOne() {
  MSG message;
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return PumpStep::kEmpty;
  if (message.message == WM_QUIT) {
    // Taking WM_QUIT cleared the flag. Setting it again with the same code lets the loops outside
    // this one end as well.
    PostQuitMessage(static_cast<int>(message.wParam));
    return PumpStep::kQuit;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return PumpStep::kDispatched;
}

}  // namespace

// Handles messages until done() is true, WM_QUIT comes or the time is up. Returns true only when
// done() held, so without a condition it returns false. done() runs between messages on this
// thread, without the lock.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (;;) {
    if (done && done()) return true;
    PumpStep step = DispatchOne();
    if (step == PumpStep::kQuit) return false;
    // Goes back to done() after each message and does not look at the clock, so the timeout is
    // checked only once the queue is empty.
    if (step == PumpStep::kDispatched) continue;
    DWORD wait = INFINITE;
    if (timeoutMs != INFINITE) {
      auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      // Asked once more at the deadline, because the condition may have become true since the top
      // of the loop.
      if (spent >= timeoutMs) return done && done();
      wait = static_cast<DWORD>(timeoutMs - spent);
    }
    // done() may wait for something outside this thread's queue (a server, a file, another
    // thread): it is asked again at least every kPumpRecheckMs even when no message comes.
    if (done) wait = std::min<DWORD>(wait, kPumpRecheckMs);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
  }
}

void PumpMessagesFor(DWORD milliseconds) { PumpMessagesUntil(nullptr, milliseconds); }

std::size_t PumpAvailableMessages() {
  std::size_t count = 0;
  while (DispatchOne() == PumpStep::kDispatched) ++count;
  return count;
}

std::size_t GetLiveWindowCount() {
  Guard guard(KernelMutex());
  return S().windows.size();
}

std::size_t GetActiveTimerCount() {
  Guard guard(KernelMutex());
  std::size_t count = 0;
  for (const auto& [id, queue] : S().queues) count += queue->timers.size();
  return count;
}

// ---- Geometry ------------------------------------------------------------------------------

HWND GetParent(HWND window) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Gives the stored parent for popups too, whereas IsChild and the geometry helpers follow only
  // real child links.
  return record->parent;
}

// True for any depth below parent, not only for direct children. A window is not its own child,
// and a null or unknown child gives FALSE.
BOOL IsChild(HWND parent, HWND child) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(child);
  while (record) {
    auto up = ParentLocked(*record);
    if (!up) return FALSE;
    if (up->handle == parent) return TRUE;
    record = up;
  }
  return FALSE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record || rect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const SIZE size = ClientSizeLocked(*record);
  *rect = RECT{0, 0, size.cx, size.cy};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record || rect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const POINT origin = ScreenOriginLocked(*record);
  *rect = RECT{origin.x, origin.y, origin.x + WidthOf(*record), origin.y + HeightOf(*record)};
  return TRUE;
}

namespace {

// A new surface of the given size holding what fits of the old one; the old one is deleted.
HBITMAP ResizedSurface(HBITMAP old, int width, int height) {
  if (width <= 0 || height <= 0) {
    if (old != nullptr) DeleteObject(old);
    return nullptr;
  }
  HBITMAP surface = CreateCompatibleBitmap(nullptr, width, height);
  if (surface != nullptr && old != nullptr) {
    HDC to = CreateDCOnBitmap(surface);
    HDC from = CreateDCOnBitmap(old);
    BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
    DeleteDC(from);
    DeleteDC(to);
  }
  if (old != nullptr) DeleteObject(old);
  return surface;
}

}  // namespace

// Changes position, size and visibility in one step under the lock, then sends the messages with
// it released. The insertAfter argument is ignored, as stacking follows creation order.
BOOL SetWindowPos(HWND window, HWND /*insertAfter*/, int x, int y, int width, int height, UINT flags) {
  bool moved = false;
  bool sized = false;
  RECT rect{};
  SIZE client{};
  {
    Guard guard(KernelMutex());
    auto record = OwnWindowLocked(window);
    if (!record) return FALSE;
    const RECT old = record->rect;
    if ((flags & SWP_NOMOVE) != 0) {
      x = old.left;
      y = old.top;
    }
    if ((flags & SWP_NOSIZE) != 0) {
      width = old.right - old.left;
      height = old.bottom - old.top;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    rect = RECT{x, y, x + width, y + height};
    moved = rect.left != old.left || rect.top != old.top;
    sized = WidthOf(*record) != width || HeightOf(*record) != height;
    if (moved || sized) {
      auto parent = ParentLocked(*record);
      if (parent && (flags & SWP_NOREDRAW) == 0) {
        // The parent has to repaint the place the child leaves. This uses the old rectangle, which
        // is in the parent's client coordinates as it stands.
        HRGN left = CreateRectRgn(old.left, old.top, old.right, old.bottom);
        AddUpdateLocked(*parent, left, true);
        DeleteObject(left);
      }
      record->rect = rect;
      // Only top-level windows own a surface; children draw on it. The old content is carried over
      // so that the picture does not go blank before the repaint.
      if (!parent && sized) record->surface = ResizedSurface(record->surface, width, height);
      // Comes after the new rectangle is stored, since the bar positions follow from it, and
      // before the client size for WM_SIZE is read.
      PlaceBarsLocked(*record);
      if ((flags & SWP_NOREDRAW) == 0) InvalidateTreeLocked(*record, true);
    }
    client = ClientSizeLocked(*record);
  }
  if ((flags & SWP_SHOWWINDOW) != 0) ShowWindow(window, SW_SHOW);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(window, SW_HIDE);
  if (moved) SendMessageW(window, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  // Carries the client size without the bars, measured before any handler ran. WM_MOVE above uses
  // the window rectangle, so a child gets a position relative to its parent.
  if (sized) SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
  if (moved || sized) NotifyTopLevel(window, TopLevelChange::kMoved);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before, not whether the call worked. If nothing changes,
// no message is sent and nothing is repainted.
BOOL ShowWindow(HWND window, int command) {
  const bool show = command != SW_HIDE;
  bool was = false;
  {
    Guard guard(KernelMutex());
    auto record = OwnWindowLocked(window);
    if (!record) return FALSE;
    was = (record->style & WS_VISIBLE) != 0;
    if (was == show) return was ? TRUE : FALSE;
    if (show) {
      record->style |= WS_VISIBLE;
      InvalidateTreeLocked(*record, true);
    } else {
      record->style &= ~WS_VISIBLE;
      if (auto parent = ParentLocked(*record)) {
        HRGN area = CreateRectRgn(record->rect.left, record->rect.top, record->rect.right, record->rect.bottom);
        // What lay under the hidden child belongs to the parent again, so the parent has to paint
        // it.
        AddUpdateLocked(*parent, area, true);
        DeleteObject(area);
      }
    }
  }
  SendMessageW(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  NotifyTopLevel(window, show ? TopLevelChange::kShown : TopLevelChange::kHidden);
  return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  return record && VisibleChainLocked(*record) ? TRUE : FALSE;
}

// On success the window owns the region and frees it when it is replaced or the window is
// destroyed, so the caller must not delete it. When 0 is returned, the region stays with the
// caller.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  Guard guard(KernelMutex());
  auto record = OwnWindowLocked(window);
  if (!record) return 0;
  if (record->windowRegion != nullptr) DeleteObject(record->windowRegion);
  record->windowRegion = region;
  if (redraw) {
    InvalidateTreeLocked(*record, true);
    if (auto parent = ParentLocked(*record)) {
      HRGN area = CreateRectRgn(record->rect.left, record->rect.top, record->rect.right, record->rect.bottom);
      AddUpdateLocked(*parent, area, true);
      DeleteObject(area);
    }
  }
  return 1;
}

namespace {

// The point is in the parent's client coordinates. Right and bottom edges are outside: for a
// rectangle from 10 to 60, x 59 hits and 60 does not. A window region can exclude further points
// and is asked in window coordinates.
bool HoldsPointLocked(const WindowRecord& record, POINT inParent) {
  if (inParent.x < record.rect.left || inParent.x >= record.rect.right || inParent.y < record.rect.top ||
      inParent.y >= record.rect.bottom) {
    return false;
  }
  return record.windowRegion == nullptr ||
         PtInRegion(record.windowRegion, inParent.x - record.rect.left, inParent.y - record.rect.top) != FALSE;
}

std::shared_ptr<WindowRecord> DeepestAtLocked(std::shared_ptr<WindowRecord> record, POINT* point) {
  for (;;) {
    auto children = ChildrenLocked(record->handle);
    std::shared_ptr<WindowRecord> hit;
    // Ordinary children show only inside the client area; the own bars lie outside it.
    const bool inClient = InClientLocked(*record, *point);
    // Goes backwards because later siblings lie on top, so the first hit is the one the user sees.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (!inClient && !(*it)->isOwnBar) continue;
      if (((*it)->style & WS_VISIBLE) != 0 && HoldsPointLocked(**it, *point)) {
        hit = *it;
        break;
      }
    }
    if (!hit) return record;
    // Moves the point into the child's coordinates before going deeper. (115,75) on the top
    // becomes (15,25) in a panel at (100,50) and (5,5) in a button at (10,20) in it.
    point->x -= hit->rect.left;
    point->y -= hit->rect.top;
    record = hit;
  }
}

}  // namespace

HWND ChildWindowFromPointDeep(HWND topLevel, POINT* point) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(topLevel);
  if (!record || point == nullptr) return nullptr;
  return DeepestAtLocked(record, point)->handle;
}

// ---- Painting ------------------------------------------------------------------------------

namespace {

// Remembers what a DC was handed out for, from GetDC or BeginPaint until ReleaseDC or EndPaint.
// The window is kept as a handle and looked up again at the end, because it may be destroyed in
// between.
struct WindowDc {
  HWND window;       // null: a memory DC from GetDC(null)
  RECT changedOnTop; // what ReleaseDC/EndPaint report to the presenter
};

std::unordered_map<HDC, WindowDc>& WindowDcs() {
  static auto* dcs = new std::unordered_map<HDC, WindowDc>;
  return *dcs;
}

HBITMAP EnsureSurfaceLocked(WindowRecord& top) {
  // Made at first use, and not at all while the window has no area. Callers must cope with null.
  if (top.surface == nullptr && WidthOf(top) > 0 && HeightOf(top) > 0) {
    top.surface = CreateCompatibleBitmap(nullptr, WidthOf(top), HeightOf(top));
  }
  return top.surface;
}

// A DC on the window's surface drawing in its client coordinates, clipped to visible AND extra
// (extra in client coordinates; null: no further clip). Null without a surface.
HDC SurfaceDcLocked(WindowRecord& record, HRGN extra, RECT* changedOnTop) {
  auto top = TopLevelLocked(FindWindowLocked(record.handle));
  if (!top) return nullptr;
  HBITMAP surface = EnsureSurfaceLocked(*top);
  if (surface == nullptr) return nullptr;
  HDC dc = CreateDCOnBitmap(surface);
  if (dc == nullptr) return nullptr;
  const POINT origin = OriginOnTopLocked(record);
  // Shifts the origin so that (0,0) in the DC is the window's client corner on the shared surface,
  // and drawing code need not know where the window lies.
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  // A window that cannot be seen gets an empty clip and not a null DC, so its drawing code runs as
  // usual without leaving marks.
  HRGN clip = VisibleChainLocked(record) ? VisibleRegionLocked(record) : CreateRectRgn(0, 0, 0, 0);
  if (extra != nullptr && clip != nullptr) {
    HRGN moved = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(moved, extra, nullptr, RGN_COPY);
    // The clip is in surface coordinates while extra is in client coordinates. With an origin of
    // (110,70), the area {0,0,50,20} becomes {110,70,160,90}.
    OffsetRgn(moved, origin.x, origin.y);
    CombineRgn(clip, clip, moved, RGN_AND);
    DeleteObject(moved);
  }
  RECT box{};
  if (clip != nullptr) {
    GetRgnBox(clip, &box);
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
  }
  *changedOnTop = box;
  // Records the box of the whole clip. What is really drawn is not tracked, so this box is later
  // reported as changed even if less was painted.
  WindowDcs()[dc] = WindowDc{record.handle, box};
  return dc;
}

// Ends a window DC; returns the top-level window's hook to call with the changed area.
bool EndWindowDcLocked(HDC dc, HWND* top, RECT* changed, WindowPresentHook* hook, void** context) {
  auto found = WindowDcs().find(dc);
  if (found == WindowDcs().end()) return false;
  const WindowDc entry = found->second;
  WindowDcs().erase(found);
  DeleteDC(dc);
  *hook = nullptr;
  if (entry.window == nullptr) return true;
  auto topRecord = TopLevelLocked(FindWindowLocked(entry.window));
  // The window went away while the DC was in use. The DC has still been ended, hence true, but
  // there is no surface left to present and hook stays null.
  if (!topRecord) return true;
  *top = topRecord->handle;
  *changed = entry.changedOnTop;
  *hook = topRecord->presentHook;
  *context = topRecord->presentContext;
  return true;
}

// Called without the lock, since the hook may use this API. An empty box is not worth a call and
// is dropped.
void Present(HWND top, const RECT& changed, WindowPresentHook hook, void* context) {
  if (hook != nullptr && changed.right > changed.left && changed.bottom > changed.top) hook(top, changed, context);
}

}  // namespace

// Works from any thread: the update region is added to the record and the owner's queue is woken.
// A null rect means the whole client area; children are not included.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record || record->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HRGN region = rect != nullptr ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
  AddUpdateLocked(*record, region, erase != FALSE);
  if (region != nullptr) DeleteObject(region);
  return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record || record->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  AddUpdateLocked(*record, region, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (rect == nullptr || record->update == nullptr) {
    ClearUpdateLocked(*record);
    return TRUE;
  }
  HRGN area = CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
  CombineRgn(record->update, record->update, area, RGN_DIFF);
  DeleteObject(area);
  // Replaces an empty region with null and drops the erase request along with it, so an old
  // request does not carry over to the next invalidation.
  if (!HasUpdateLocked(*record)) ClearUpdateLocked(*record);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL /*erase*/) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  RECT box{};
  const bool any = record && HasUpdateLocked(*record);
  if (any) GetRgnBox(record->update, &box);
  if (rect != nullptr) *rect = box;
  return any ? TRUE : FALSE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  {
    Guard guard(KernelMutex());
    auto record = FindWindowLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if ((flags & RDW_INVALIDATE) != 0) {
      const bool erase = (flags & RDW_ERASE) != 0;
      // The children are included only when the whole window is meant. With a rectangle or region,
      // just this window is invalidated.
      if ((flags & RDW_ALLCHILDREN) != 0 && rect == nullptr && region == nullptr) {
        InvalidateTreeLocked(*record, erase);
      } else {
        HRGN area = region;
        if (area == nullptr && rect != nullptr) area = CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
        AddUpdateLocked(*record, area, erase);
        // Deletes only a region made here from rect. One passed in still belongs to the caller.
        if (area != region) DeleteObject(area);
      }
    }
  }
  if ((flags & RDW_UPDATENOW) != 0) UpdateWindow(window);
  return TRUE;
}

// Paints at once by calling the window procedure, without going through the queue, first this
// window and then its children. As in DispatchMessageW, a handler that skips BeginPaint loses its
// update region.
BOOL UpdateWindow(HWND window) {
  std::shared_ptr<WindowRecord> record;
  std::vector<HWND> children;
  bool paint = false;
  std::uint64_t serial = 0;
  {
    Guard guard(KernelMutex());
    record = OwnWindowLocked(window);
    if (!record) return FALSE;
    paint = HasUpdateLocked(*record) && VisibleChainLocked(*record);
    serial = record->paintSerial;
    // Handles are collected before WM_PAINT because the handler may destroy children. Such a
    // handle no longer resolves, and the call for it does nothing.
    for (const auto& child : ChildrenLocked(window)) children.push_back(child->handle);
  }
  if (paint) {
    CallWindow(record, WM_PAINT, 0, 0);
    Guard guard(KernelMutex());
    if (record->paintSerial == serial) ClearUpdateLocked(*record);
  }
  for (HWND child : children) UpdateWindow(child);
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (paint == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  HDC dc = nullptr;
  bool erase = false;
  {
    Guard guard(KernelMutex());
    auto record = OwnWindowLocked(window);
    if (!record) return nullptr;
    ++record->paintSerial;
    HRGN update = record->update;
    erase = record->erase;
    // The region is taken from the record before any drawing, so an invalidation made while
    // painting starts a new one and leads to another WM_PAINT.
    record->update = nullptr;
    record->erase = false;
    if (update == nullptr) update = CreateRectRgn(0, 0, 0, 0);
    RECT box{};
    GetRgnBox(update, &box);
    paint->rcPaint = box;
    RECT changed{};
    // With nothing to paint or an invisible window, the DC stays null. The paint still counts
    // through paintSerial, and EndPaint accepts the null DC.
    if (VisibleChainLocked(*record) && box.right > box.left) dc = SurfaceDcLocked(*record, update, &changed);
    DeleteObject(update);
  }
  paint->hdc = dc;
  // Sent after the lock is released and with the DC ready, so the handler can fill the area.
  // fErase becomes true when it returns 0, leaving the erasing to the painter.
  if (dc != nullptr && erase) paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND /*window*/, const PAINTSTRUCT* paint) {
  if (paint == nullptr || paint->hdc == nullptr) return TRUE;
  HWND top = nullptr;
  RECT changed{};
  WindowPresentHook hook = nullptr;
  void* context = nullptr;
  {
    Guard guard(KernelMutex());
    if (!EndWindowDcLocked(paint->hdc, &top, &changed, &hook, &context)) return FALSE;
  }
  Present(top, changed, hook, context);
  return TRUE;
}

// Unlike BeginPaint, this does not touch the update region and allows drawing on all that is
// visible of the client area. Without a window it returns a memory DC, recorded too so that
// ReleaseDC can end it.
HDC GetDC(HWND window) {
  Guard guard(KernelMutex());
  if (window == nullptr) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc != nullptr) WindowDcs()[dc] = WindowDc{nullptr, {}};
    return dc;
  }
  auto record = FindWindowLocked(window);
  if (!record || record->ownerThread != GetCurrentThreadId()) {
    SetLastError(record ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RECT changed{};
  return SurfaceDcLocked(*record, nullptr, &changed);
}

int ReleaseDC(HWND /*window*/, HDC dc) {
  HWND top = nullptr;
  RECT changed{};
  WindowPresentHook hook = nullptr;
  void* context = nullptr;
  {
    Guard guard(KernelMutex());
    if (!EndWindowDcLocked(dc, &top, &changed, &hook, &context)) return 0;
  }
  Present(top, changed, hook, context);
  return 1;
}

HBITMAP GetWindowSurface(HWND window, POINT* originOnSurface) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) return nullptr;
  auto top = TopLevelLocked(record);
  if (originOnSurface != nullptr) *originOnSurface = OriginOnTopLocked(*record);
  return top ? top->surface : nullptr;
}

BOOL GetShownWindowIcons(HWND window, HICON* big, HICON* small) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HICON large = record->bigIcon != nullptr ? record->bigIcon : record->windowClass->info.hIcon;
  HICON little = record->smallIcon != nullptr ? record->smallIcon : record->windowClass->smallIcon;
  // The window's own icon comes first, then the class's, then whatever was found for the other
  // size. Both come back null only if no icon is set anywhere.
  if (big != nullptr) *big = large != nullptr ? large : little;
  if (small != nullptr) *small = little != nullptr ? little : large;
  return TRUE;
}

BOOL SetWindowPresentHook(HWND topLevel, WindowPresentHook hook, void* context) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(topLevel);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  record->presentHook = hook;
  record->presentContext = hook != nullptr ? context : nullptr;
  return TRUE;
}

// ---- Capture and focus -----------------------------------------------------------------------

HWND SetCapture(HWND window) {
  HWND previous;
  {
    Guard guard(KernelMutex());
    if (window != nullptr && !FindWindowLocked(window)) return nullptr;
    previous = S().capture;
    // Stored before the old window hears of it, so GetCapture inside its WM_CAPTURECHANGED handler
    // gives the new window.
    S().capture = window;
  }
  if (previous != nullptr && previous != window && IsWindow(previous)) {
    SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous;
  {
    Guard guard(KernelMutex());
    previous = S().capture;
    S().capture = nullptr;
  }
  if (previous != nullptr && IsWindow(previous)) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  Guard guard(KernelMutex());
  return S().capture;
}

HWND SetFocus(HWND window) {
  HWND previous;
  {
    Guard guard(KernelMutex());
    auto record = window != nullptr ? FindWindowLocked(window) : nullptr;
    if (window != nullptr && !record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    previous = S().focus;
    if (previous == window) return previous;
    S().focus = window;
    if (record) {
      // Kept for each top-level window so that InjectFocusChange can restore the focus to the same
      // control. Clearing the focus leaves it as it was.
      if (auto top = TopLevelLocked(record)) top->lastFocus = window;
    }
  }
  if (previous != nullptr && IsWindow(previous)) {
    SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  }
  // Checked again because the WM_KILLFOCUS handler may have destroyed the window that was to get
  // the focus.
  if (window != nullptr && IsWindow(window)) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetFocus() {
  Guard guard(KernelMutex());
  return S().focus;
}

// ---- Input from the display ----------------------------------------------------------------

namespace {

constexpr DWORD kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;

// The last button press on any window, used to recognise double clicks. It is read and written
// under KernelMutex, which InjectMouseInput holds.
struct LastPress {
  HWND window = nullptr;
  UINT message = 0;
  DWORD time = 0;
  POINT screen{};
  bool wasDouble = false;
};
LastPress g_lastPress;

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// The window that takes the mouse at a point of the top-level window, and the point in its client
// coordinates; the capture window first.
std::shared_ptr<WindowRecord> MouseTargetLocked(HWND topLevel, POINT clientPoint, POINT* targetPoint, bool* captured,
                                                POINT* screen) {
  auto top = FindWindowLocked(topLevel);
  if (!top) return nullptr;
  *screen = POINT{top->rect.left + clientPoint.x, top->rect.top + clientPoint.y};
  auto capture = S().capture != nullptr ? FindWindowLocked(S().capture) : nullptr;
  *captured = static_cast<bool>(capture);
  if (capture) {
    const POINT origin = ScreenOriginLocked(*capture);
    *targetPoint = POINT{screen->x - origin.x, screen->y - origin.y};
    return capture;
  }
  *targetPoint = clientPoint;
  return DeepestAtLocked(top, targetPoint);
}

// A press that repeats the last one on a window of a CS_DBLCLKS class becomes a double click.
UINT WithDoubleClick(const WindowRecord& target, UINT message, POINT screen) {
  if (!IsButtonDown(message)) return message;
  const DWORD now = GetTickCount();
  // The difference of unsigned ticks stays right when GetTickCount wraps to zero. Both limits are
  // included, so 500 ms and 4 pixels still count.
  const bool repeat = !g_lastPress.wasDouble && g_lastPress.window == target.handle && g_lastPress.message == message &&
                      now - g_lastPress.time <= kDoubleClickMs &&
                      std::abs(screen.x - g_lastPress.screen.x) <= kDoubleClickDistance &&
                      std::abs(screen.y - g_lastPress.screen.y) <= kDoubleClickDistance;
  const bool wantsDouble = (target.windowClass->info.style & CS_DBLCLKS) != 0;
  // A finished double click cannot start another. On a CS_DBLCLKS class, presses at 1000, 1300,
  // 1500 and 1700 ms give down, double, down, double.
  g_lastPress = LastPress{target.handle, message, now, screen, repeat && wantsDouble};
  return repeat && wantsDouble ? message + 2 : message;  // WM_?BUTTONDBLCLK follows WM_?BUTTONUP
}

}  // namespace

BOOL InjectMouseInput(HWND topLevel, UINT message, WPARAM keys, POINT clientPoint) {
  HWND target = nullptr;
  POINT point{};
  bool captured = false;
  UINT posted = message;
  {
    Guard guard(KernelMutex());
    POINT screen{};
    auto record = MouseTargetLocked(topLevel, clientPoint, &point, &captured, &screen);
    if (!record) return FALSE;
    SetCursorPos(screen.x, screen.y);
    target = record->handle;
    posted = WithDoubleClick(*record, message, screen);
  }
  // While the mouse is captured no WM_SETCURSOR is sent, so the capturing window's cursor stays
  // during a drag.
  if (!captured && (message == WM_MOUSEMOVE || IsButtonDown(message))) {
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, static_cast<int>(message)));
  }
  // Posted after WM_SETCURSOR has been answered. If that handler destroyed the target, the post
  // fails and FALSE comes back.
  return PostMessageW(target, posted, keys, MAKELPARAM(point.x, point.y));
}

BOOL InjectMouseWheel(HWND topLevel, int delta, WPARAM keys, POINT clientPoint) {
  HWND target = nullptr;
  POINT screen{};
  {
    Guard guard(KernelMutex());
    POINT point{};
    bool captured = false;
    auto record = MouseTargetLocked(topLevel, clientPoint, &point, &captured, &screen);
    if (!record) return FALSE;
    SetCursorPos(screen.x, screen.y);
    target = record->handle;
  }
  // The wheel message carries screen coordinates, unlike the other mouse messages, so
  // DefWindowProcW can pass it to a parent unchanged. The high word of wParam is the signed delta:
  // -120 is stored as 0xFF88.
  return PostMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(keys), delta), MAKELPARAM(screen.x, screen.y));
}

BOOL InjectKeyInput(HWND topLevel, UINT message, UINT virtualKey, LPARAM flags) {
  HWND focus = GetFocus();
  // Keys go to the focused window only if it belongs to this top-level window. Otherwise the
  // top-level window gets them itself.
  HWND target = focus != nullptr && (focus == topLevel || IsChild(topLevel, focus)) ? focus : topLevel;
  return PostMessageW(target, message, virtualKey, flags);
}

void InjectFocusChange(HWND topLevel, bool focused) {
  HWND restore = nullptr;
  {
    Guard guard(KernelMutex());
    auto top = FindWindowLocked(topLevel);
    if (!top) return;
    restore = top->lastFocus;
    if (restore != nullptr && restore != topLevel) {
      auto record = FindWindowLocked(restore);
      // The remembered window may have been destroyed or now belong to another top-level window.
      // In that case the top-level window itself takes the focus.
      if (!record || TopLevelLocked(record) != top) restore = nullptr;
    }
  }
  if (focused) {
    SetFocus(restore != nullptr ? restore : topLevel);
    return;
  }
  HWND focus = GetFocus();
  if (focus == topLevel || IsChild(topLevel, focus)) {
    SetFocus(nullptr);
    Guard guard(KernelMutex());
    // Written after WM_KILLFOCUS has run, so the window that had the focus is the one restored,
    // even if the handler changed the value meanwhile.
    if (auto top = FindWindowLocked(topLevel)) top->lastFocus = focus;
  }
}

// Queued behind the key messages already posted, so those still set their keys before everything
// is released. Waiters are not woken, because the mark alone gives a retrieval nothing to return.
void InjectKeysReleased(HWND topLevel) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(topLevel);
  if (!record) return;
  record->queue->posted.push_back(MSG{nullptr, kKeysReleasedMark, 0, 0, GetTickCount(), {}});
}

// ---- The display's side ------------------------------------------------------------------------

TopLevelWindowObserver SetTopLevelWindowObserver(TopLevelWindowObserver observer, void* context) {
  Guard guard(KernelMutex());
  TopLevelWindowObserver previous = S().observer;
  S().observer = observer;
  S().observerContext = observer != nullptr ? context : nullptr;
  return previous;
}

std::vector<HWND> GetTopLevelWindows() {
  Guard guard(KernelMutex());
  std::vector<std::shared_ptr<WindowRecord>> tops;
  for (const auto& [id, record] : S().windows) {
    if (!IsChildRecord(*record) && !record->destroying) tops.push_back(record);
  }
  std::sort(tops.begin(), tops.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
  std::vector<HWND> handles;
  for (const auto& record : tops) handles.push_back(record->handle);
  return handles;
}

int GetWindowTextW(HWND window, LPWSTR text, int capacity) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record || text == nullptr || capacity <= 0) return 0;
  // The capacity includes the closing zero. "Hello" with a capacity of 4 is cut to "Hel" and 3 is
  // returned.
  const int count = static_cast<int>(std::min<std::size_t>(record->title.size(), static_cast<std::size_t>(capacity - 1)));
  std::copy_n(record->title.begin(), count, text);
  text[count] = 0;
  return count;
}

BOOL SetThreadInputSource(ThreadInputPull pull, void* context) {
  Guard guard(KernelMutex());
  auto queue = CurrentQueueLocked();
  queue->inputPull = pull;
  queue->inputContext = pull != nullptr ? context : nullptr;
  // A signal meant for the previous source is dropped, so the new one is first pulled after its
  // own SignalThreadInput.
  queue->inputReady = false;
  return TRUE;
}

// Queues for the calling thread, whose next retrieval runs deliver. Nothing is routed yet, so the
// target is chosen by the capture and focus of that later moment.
BOOL PostDisplayInput(std::function<void()> deliver) {
  if (!deliver) return FALSE;
  Guard guard(KernelMutex());
  auto queue = CurrentQueueLocked();
  queue->displayInput.push_back(std::move(deliver));
  queue->OfferToWaiters();
  return TRUE;
}

// May be called from any thread. It only sets a flag and wakes the owner, which runs the source
// itself, so several signals before a pull lead to one call.
BOOL SignalThreadInput(DWORD threadId) {
  Guard guard(KernelMutex());
  auto found = S().queues.find(threadId);
  if (found == S().queues.end() || found->second->inputPull == nullptr) return FALSE;
  found->second->inputReady = true;
  found->second->OfferToWaiters();
  return TRUE;
}

// ---- Own scroll bars ---------------------------------------------------------------------------

namespace winkernel {

HWND GetOwnScrollBar(HWND window, int bar) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) return nullptr;
  auto barRecord = OwnBarLocked(*record, bar);
  return barRecord ? barRecord->handle : nullptr;
}

bool IsOwnScrollBar(HWND window) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  return record && record->isOwnBar;
}

void ShowOwnScrollBar(HWND window, int bar, bool show) {
  SIZE client{};
  {
    Guard guard(KernelMutex());
    auto record = OwnWindowLocked(window);
    // The order of the tests matters: OwnBarLocked rejects other bar numbers before barShown is
    // indexed with them.
    if (!record || !OwnBarLocked(*record, bar) || record->barShown[bar] == show) return;
    const SIZE before = ClientSizeLocked(*record);
    record->barShown[bar] = show;
    const DWORD styleBit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    record->style = show ? (record->style | styleBit) : (record->style & ~styleBit);
    PlaceBarsLocked(*record);
    client = ClientSizeLocked(*record);
    // A window too small to have any client area keeps the same size, so neither a repaint nor
    // WM_SIZE is needed.
    if (client.cx == before.cx && client.cy == before.cy) return;
    InvalidateTreeLocked(*record, true);
  }
  // The window's outer size is unchanged, but its client area is not, and WM_SIZE is how the
  // window learns to lay itself out again. Sent without the lock.
  SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
}

}  // namespace winkernel
