// Popup menus: the item tree and its states, and tracking, decided by a chooser or driven by the
// input a presenter would inject into the popup windows, with the owner's timers and posted
// messages still flowing while the menu is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/lasterror.h"
#include "platform/win/menu.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"
#include "support/platformleaks.h"

namespace {

// The ids are unique across the whole tree, because a lookup by command also searches the
// submenus.
constexpr UINT kOpen = 100;
constexpr UINT kGreyed = 101;
constexpr UINT kChecked = 102;
constexpr UINT kInner = 200;
constexpr UINT kInnerGreyed = 201;
constexpr UINT kInGreyedSubmenu = 300;
// The popup's layout in pixels, which has to agree with the menu code: the injected points are
// worked out from it. The centre of item 1, for instance, is at y = 2 + 22 + 11 = 35.
constexpr int kItemHeight = 22;
constexpr int kFrame = 2;

// The centre of item `index` of a popup without separators above it, in the popup's client area.
POINT ItemCentre(int index) { return POINT{40, kFrame + kItemHeight * index + kItemHeight / 2}; }

// Open, Greyed, Checked, separator, More > (Inner, Inner greyed), Off > (In greyed submenu).
HMENU BuildSample() {
  // The caller owns only the returned menu. Both submenus belong to it once attached, so one
  // DestroyMenu frees all three.
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kOpen, u"Open");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, kGreyed, u"Greyed");
  AppendMenuW(menu, MF_STRING | MF_CHECKED, kChecked, u"Checked");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  HMENU more = CreatePopupMenu();
  AppendMenuW(more, MF_STRING, kInner, u"Inner");
  AppendMenuW(more, MF_STRING | MF_GRAYED, kInnerGreyed, u"Inner greyed");
  // With MF_POPUP the id argument carries the submenu's handle, so the item has no command id of
  // its own.
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"More");
  HMENU off = CreatePopupMenu();
  // This item is itself enabled; only the greyed entry that leads to its submenu puts it out of
  // reach.
  AppendMenuW(off, MF_STRING, kInGreyedSubmenu, u"Unreachable");
  AppendMenuW(menu, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(off), u"Off");
  return menu;
}

// Gives each test a visible owner window and a way to play input into an open menu. Tracking
// blocks inside TrackPopupMenuEx, so the input has to come from the chooser, which is called while
// the menu is open.
class MenuTest : public PlatformLeakCheck {
 protected:
  void SetUp() override {
    WNDCLASSW info{};
    info.lpfnWndProc = OwnerProc;
    info.lpszClassName = u"MenuTestOwner";
    RegisterClassW(&info);
    owner_ = CreateWindowExW(0, u"MenuTestOwner", u"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    // Counts are compared with this baseline, not with zero, so menus that were alive before the
    // test do not matter.
    menusBefore_ = GetLiveMenuCount();
    // The list is static and would otherwise still hold the messages of the test before.
    g_ownerMessages.clear();
  }
  void TearDown() override {
    // The chooser goes first because its context may point to this fixture or to a local of the
    // finished test. The base class's TearDown runs last, after the window and its class are gone.
    SetMenuChooser(nullptr, nullptr);
    DestroyWindow(owner_);
    UnregisterClassW(u"MenuTestOwner", nullptr);
    PlatformLeakCheck::TearDown();
  }

  // Only the messages the tests ask about are recorded, so creation, painting and activation do
  // not disturb the counts.
  static LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER || message == WM_APP || message == WM_COMMAND) g_ownerMessages.push_back({message, wParam});
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Tracks the menu with each chooser call running the next step of a script (input a presenter
  // would inject); a script that runs out cancels, so no test can hang.
  UINT TrackScripted(HMENU menu, std::vector<std::function<void()>> steps, UINT flags = TPM_RETURNCMD,
                     POINT at = POINT{150, 150}) {
    // The script is kept in a member because the chooser runs it step by step. It stays there
    // afterwards, so a test can compare next_ with its size to see how far tracking got.
    script_ = std::move(steps);
    next_ = 0;
    SetMenuChooser(
        [](HMENU, HWND, void* context) -> UINT_PTR {
          // The chooser is a plain function with a context pointer and cannot capture, so the
          // fixture comes in through the context.
          auto* self = static_cast<MenuTest*>(context);
          // Returning 0 chooses nothing and closes the menu. That is the normal end for a script
          // whose input made no choice.
          if (self->next_ == self->script_.size()) return 0;
          self->script_[self->next_++]();
          // Tells the menu to go on, which gives it the chance to handle the input just injected
          // before the next step runs.
          return kMenuKeepTracking;
        },
        this);
    // Returns only when the menu has closed, so steps may capture locals of the test by reference.
    // With TPM_RETURNCMD the result is the chosen id, or 0.
    return static_cast<UINT>(TrackPopupMenuEx(menu, flags, at.x, at.y, owner_, nullptr));
  }

  // Depth 0 is the popup that was opened first and depth 1 its open submenu. The point is in that
  // popup's client area. If there is no such popup only this function returns; the script goes on
  // and still ends.
  static void Inject(int depth, UINT message, POINT at) {
    HWND popup = GetTrackedMenuWindow(depth);
    ASSERT_NE(popup, nullptr) << "no popup at depth " << depth;
    InjectMouseInput(popup, message, 0, at);
  }
  // Keys are sent to the first popup even while a submenu is open; the menu passes them on to the
  // innermost one, as the keyboard test shows by choosing Inner this way.
  static void Key(UINT key) { InjectKeyInput(GetTrackedMenuWindow(0), WM_KEYDOWN, key, 0); }

  struct OwnerMessage {
    UINT message;
    WPARAM wParam;
  };
  // Static because the window procedure has no pointer to the fixture.
  static inline std::vector<OwnerMessage> g_ownerMessages;
  HWND owner_ = nullptr;
  std::size_t menusBefore_ = 0;
  std::vector<std::function<void()>> script_;
  std::size_t next_ = 0;
};

TEST_F(MenuTest, TheTreeKeepsIdsStatesAndTexts) {
  HMENU menu = BuildSample();
  // Positions count every entry, the separator included: three commands, the separator and two
  // submenus make 0 to 5.
  EXPECT_EQ(GetMenuItemCount(menu), 6);
  EXPECT_EQ(GetMenuItemID(menu, 0), kOpen);
  EXPECT_EQ(GetMenuItemID(menu, 3), 0u);                    // separator
  EXPECT_EQ(GetMenuItemID(menu, 4), static_cast<UINT>(-1));  // submenu
  // A position past the end gives the same -1 as a submenu, so the id alone does not tell the two
  // apart.
  EXPECT_EQ(GetMenuItemID(menu, 9), static_cast<UINT>(-1));
  HMENU more = GetSubMenu(menu, 4);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(GetSubMenu(menu, 0), nullptr);

  // Greying an item also marks it as disabled, so both flags come back.
  EXPECT_EQ(GetMenuState(menu, kGreyed, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED);
  EXPECT_EQ(GetMenuState(menu, kChecked, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(menu, 5, MF_BYPOSITION), MF_POPUP | MF_GRAYED | MF_DISABLED);
  // By command the submenus are searched too.
  EXPECT_EQ(GetMenuState(menu, kInnerGreyed, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED);
  EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), static_cast<UINT>(-1));

  // Both setters return the previous state.
  EXPECT_EQ(EnableMenuItem(menu, kGreyed, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED | MF_DISABLED));
  // The item was enabled by the call above, so its previous state is 0. This greys it again; the
  // -1 below is kept for an id that does not exist.
  EXPECT_EQ(EnableMenuItem(menu, kGreyed, MF_BYCOMMAND | MF_GRAYED), 0);
  EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND), -1);
  EXPECT_EQ(CheckMenuItem(menu, kChecked, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  // The id is looked up from the top menu but the item sits in the submenu, where the next line
  // finds it checked at position 0.
  EXPECT_EQ(CheckMenuItem(menu, kInner, MF_BYCOMMAND | MF_CHECKED), 0u);
  EXPECT_EQ(GetMenuState(more, 0, MF_BYPOSITION), MF_CHECKED);

  WCHAR text[4];
  // Without a buffer the full length comes back, 7 for Checked. A buffer of four holds three
  // characters and the closing zero, so the copy is cut to Che and 3 is returned.
  EXPECT_EQ(GetMenuStringW(menu, kChecked, nullptr, 0, MF_BYCOMMAND), 7);
  EXPECT_EQ(GetMenuStringW(menu, kChecked, text, 4, MF_BYCOMMAND), 3);
  EXPECT_EQ(std::u16string(text), u"Che");

  // A submenu is attached once; DestroyMenu takes the whole tree with it.
  EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"Again"));
  // The sample is three menus: the top one and its two submenus. The refused second attachment
  // changes nothing.
  EXPECT_EQ(GetLiveMenuCount(), menusBefore_ + 3);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GetLiveMenuCount(), menusBefore_);
  // The submenu's handle died with its parent, so a kept copy must not be used after the tree is
  // destroyed.
  EXPECT_FALSE(IsMenu(more));
  SetLastError(0);
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, u"x"));
}

TEST_F(MenuTest, ItemInfoReadsAndSetsTheRightToLeftType) {
  HMENU menu = BuildSample();
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  WCHAR text[81];
  info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID;
  info.dwTypeData = text;
  // On input cch is the room in the buffer, one less than the array here; on return it is the
  // length of the text, 4 for Open.
  info.cch = 80;
  ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &info));
  EXPECT_EQ(info.wID, kOpen);
  EXPECT_EQ(info.cch, 4u);
  EXPECT_EQ(std::u16string(text), u"Open");
  info.fType |= MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
  // The mask is narrowed to the type before writing back, so the text and id still in the
  // structure are not applied.
  info.fMask = MIIM_FTYPE;
  ASSERT_TRUE(SetMenuItemInfoW(menu, 0, TRUE, &info));
  MENUITEMINFOW read{};
  read.cbSize = sizeof read;
  read.fMask = MIIM_FTYPE;
  // FALSE makes the second argument a command id, where TRUE above made it a position. Both reach
  // the same item.
  ASSERT_TRUE(GetMenuItemInfoW(menu, kOpen, FALSE, &read));
  EXPECT_EQ(read.fType, MFT_RIGHTORDER | MFT_RIGHTJUSTIFY);
  EXPECT_FALSE(GetMenuItemInfoW(menu, 40, TRUE, &read));
  DestroyMenu(menu);
}

TEST_F(MenuTest, AChooserDecidesAndOnlyEnabledCommandsCanBeChosen) {
  // A chooser may answer with any id, but tracking returns it only for an enabled command that can
  // be reached. Greyed items, items under a greyed submenu and unknown ids all end as 0, just like
  // choosing nothing.
  struct Case {
    UINT_PTR choice;
    UINT result;
  };
  const Case cases[] = {
      {kOpen, kOpen},    {kChecked, kChecked}, {kInner, kInner}, {kGreyed, 0},  {kInnerGreyed, 0},
      {kInGreyedSubmenu, 0}, {999, 0},         {0, 0},
  };
  HMENU menu = BuildSample();
  for (const Case& c : cases) {
    // A copy that can be changed, since the context pointer is not const. It lives for one round
    // of the loop, which is enough because tracking has ended by then.
    UINT_PTR choice = c.choice;
    SetMenuChooser([](HMENU, HWND window, void* context) -> UINT_PTR {
      EXPECT_NE(window, nullptr);
      EXPECT_TRUE(IsWindowVisible(window));
      return *static_cast<UINT_PTR*>(context);
    }, &choice);
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, owner_, nullptr)), c.result)
        << "choice " << c.choice;
    // The popup windows are gone as soon as tracking returns.
    EXPECT_EQ(GetTrackedMenuWindow(0), nullptr);
  }
  EXPECT_TRUE(g_ownerMessages.empty()) << "TPM_RETURNCMD posts nothing";

  // Without TPM_RETURNCMD the choice reaches the owner as WM_COMMAND.
  UINT_PTR choice = kInner;
  // This also replaces the chooser left by the loop, whose context points to a variable that no
  // longer exists.
  SetMenuChooser([](HMENU, HWND, void* context) { return *static_cast<UINT_PTR*>(context); }, &choice);
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 10, 10, 0, owner_, nullptr));
  // The command is posted and not sent, so the owner sees it only once messages are pumped.
  PumpAvailableMessages();
  ASSERT_EQ(g_ownerMessages.size(), 1u);
  EXPECT_EQ(g_ownerMessages[0].message, WM_COMMAND);
  EXPECT_EQ(LOWORD(g_ownerMessages[0].wParam), kInner);
  // The chooser reads this variable through its context, so changing it is enough to make the next
  // tracking choose nothing and return FALSE.
  choice = 0;
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 10, 10, 0, owner_, nullptr));
  DestroyMenu(menu);
}

TEST_F(MenuTest, TimersAndPostedMessagesFlowWhileTheMenuIsOpen) {
  HMENU menu = BuildSample();
  // Both are set up before tracking starts, and the test pumps no messages itself. Whatever the
  // owner records was delivered by the menu's own loop.
  SetTimer(owner_, 7, 10, nullptr);
  PostMessageW(owner_, WM_APP, 1, 0);
  SetMenuChooser([](HMENU, HWND, void*) -> UINT_PTR {
    // The chooser is asked again and again while the menu is open. It holds the menu open until
    // three timer messages have reached the owner, so a loop that starved timers would never
    // finish.
    int timers = 0;
    for (const auto& seen : g_ownerMessages) timers += seen.message == WM_TIMER ? 1 : 0;
    if (timers < 3) return kMenuKeepTracking;
    PostMessageW(nullptr, WM_APP, 2, 0);  // a thread message during tracking is dispatched too
    return kOpen;
  }, nullptr);
  EXPECT_EQ(static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, owner_, nullptr)), kOpen);
  KillTimer(owner_, 7);
  ASSERT_FALSE(g_ownerMessages.empty());
  // The message was already waiting when tracking began, so it arrives ahead of the first timer.
  EXPECT_EQ(g_ownerMessages.front().message, WM_APP);
  DestroyMenu(menu);
}

TEST_F(MenuTest, TrackingFailsForBadArgumentsAndASecondMenu) {
  HMENU menu = BuildSample();
  SetLastError(0);
  EXPECT_FALSE(TrackPopupMenuEx(nullptr, TPM_RETURNCMD, 0, 0, owner_, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_FALSE(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // The chooser cannot capture and gets no context here, so the menu and the owner reach it
  // through statics.
  static HMENU s_menu;
  static HWND s_owner;
  s_menu = menu;
  s_owner = owner_;
  SetMenuChooser([](HMENU, HWND, void*) -> UINT_PTR {
    // Called from inside the chooser, so the first menu is still open. The refusal must leave that
    // menu alone; it then ends normally with 0.
    EXPECT_FALSE(TrackPopupMenuEx(s_menu, TPM_RETURNCMD, 0, 0, s_owner, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_POPUP_ALREADY_ACTIVE);
    return 0;
  }, nullptr);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, owner_, nullptr), 0);
  DestroyMenu(menu);
}

TEST_F(MenuTest, MouseInputHighlightsOpensSubmenusAndChooses) {
  HMENU menu = BuildSample();
  // More lies below a separator: three items of 22 and the separator of 7 above it.
  const POINT moreCentre{40, kFrame + 3 * kItemHeight + 7 + kItemHeight / 2};
  bool highlighted = false;
  const UINT chosen = TrackScripted(menu, {
      [] { Inject(0, WM_MOUSEMOVE, ItemCentre(0)); },
      [&] {
        // The hot item is drawn in the highlight colour on the popup's surface.
        POINT origin{};
        // The surface is the bitmap the popup draws on, and origin is where its client area starts
        // in that bitmap, so it has to be added to client coordinates.
        HBITMAP surface = GetWindowSurface(GetTrackedMenuWindow(0), &origin);
        ASSERT_NE(surface, nullptr);
        HDC dc = CreateDCOnBitmap(surface);
        const POINT centre = ItemCentre(0);
        // Samples 4 pixels in from the left, at the middle of the first item: y = 2 + 22 / 2 = 13.
        highlighted = GetPixel(dc, origin.x + 4, origin.y + centre.y) == GetSysColor(COLOR_HIGHLIGHT);
        DeleteDC(dc);
        // More's centre is at y = 2 + 3 * 22 + 7 + 11 = 86. Hovering there opens its submenu,
        // which the next two steps address as depth 1.
        Inject(0, WM_MOUSEMOVE, moreCentre);
      },
      [] { Inject(1, WM_LBUTTONUP, ItemCentre(1)); },  // greyed: nothing happens
      [] { Inject(1, WM_LBUTTONUP, ItemCentre(0)); },
  });
  EXPECT_TRUE(highlighted);
  EXPECT_EQ(chosen, kInner);
  // Every step ran, so the release on the greyed item did not end tracking early.
  EXPECT_EQ(next_, script_.size());
  DestroyMenu(menu);
}

TEST_F(MenuTest, APressOutsideTheMenuOrEscapeCancels) {
  HMENU menu = BuildSample();
  // The point is relative to the popup's client area, so negative coordinates lie above and to the
  // left of it.
  EXPECT_EQ(TrackScripted(menu, {[] { Inject(0, WM_LBUTTONDOWN, POINT{-30, -30}); }}), 0u);
  EXPECT_EQ(next_, 1u);
  EXPECT_EQ(TrackScripted(menu, {[] { Key(VK_ESCAPE); }}), 0u);
  EXPECT_EQ(next_, 1u);
  // A right-button release chooses only with TPM_RIGHTBUTTON.
  EXPECT_EQ(TrackScripted(menu, {[] { Inject(0, WM_RBUTTONUP, ItemCentre(0)); }}), 0u);
  // The same release as above; only the flag differs.
  EXPECT_EQ(TrackScripted(menu, {[] { Inject(0, WM_RBUTTONUP, ItemCentre(0)); }}, TPM_RETURNCMD | TPM_RIGHTBUTTON),
            kOpen);
  DestroyMenu(menu);
}

TEST_F(MenuTest, KeysMoveOverSeparatorsAndIntoSubmenus) {
  HMENU menu = BuildSample();
  // Down lands on Open, Greyed, Checked, then past the separator on More; Right opens it with its
  // first item hot; Return chooses it.
  EXPECT_EQ(TrackScripted(menu, {[] { Key(VK_DOWN); }, [] { Key(VK_DOWN); }, [] { Key(VK_DOWN); },
                                 [] { Key(VK_DOWN); }, [] { Key(VK_RIGHT); },
                                 [] { EXPECT_NE(GetTrackedMenuWindow(1), nullptr); Key(VK_RETURN); }}),
            kInner);
  // Return on a greyed item chooses nothing; Up from nothing wraps to the last item (Off, greyed
  // submenu, which does not open); Escape in a submenu closes only the submenu.
  EXPECT_EQ(TrackScripted(menu, {[] { Key(VK_DOWN); }, [] { Key(VK_DOWN); }, [] { Key(VK_RETURN); },
                                 [] { Key(VK_ESCAPE); }}),
            0u);
  // Up lands on Off, where Right opens nothing. Up again reaches More, Right opens it, and Escape
  // closes that submenu with More still hot. The last Up skips the separator to Checked, which
  // Return chooses.
  EXPECT_EQ(TrackScripted(menu, {[] { Key(VK_UP); }, [] { Key(VK_RIGHT); },
                                 [] { EXPECT_EQ(GetTrackedMenuWindow(1), nullptr); Key(VK_UP); },
                                 [] { Key(VK_RIGHT); }, [] { Key(VK_ESCAPE); },
                                 [] { EXPECT_EQ(GetTrackedMenuWindow(1), nullptr); Key(VK_UP); },
                                 [] { Key(VK_RETURN); }}),
            kChecked);
  DestroyMenu(menu);
}

TEST_F(MenuTest, ARightToLeftPopupEndsAtThePointAndOpensItsSubmenusToTheLeft) {
  HMENU menu = BuildSample();
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  info.fType = MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
  // The type is set on the first item alone, yet the whole popup is laid out from right to left.
  SetMenuItemInfoW(menu, 0, TRUE, &info);
  RECT first{};
  RECT sub{};
  // Two Ups go from Off to More, and Left opens the submenu as Right does in an ordinary menu.
  // Escape closes only the submenu, then the script runs out and cancels. The rectangles are read
  // inside the steps because the windows exist only during tracking.
  TrackScripted(menu, {[&] {
                         GetWindowRect(GetTrackedMenuWindow(0), &first);
                         Key(VK_UP);
                       },
                       [] { Key(VK_UP); }, [] { Key(VK_LEFT); },
                       [&] {
                         ASSERT_NE(GetTrackedMenuWindow(1), nullptr);
                         GetWindowRect(GetTrackedMenuWindow(1), &sub);
                         Key(VK_ESCAPE);
                       }},
                TPM_RETURNCMD, POINT{600, 150});
  // The given point is the popup's top right corner here, not its top left.
  EXPECT_EQ(first.right, 600);
  EXPECT_EQ(first.top, 150);
  EXPECT_LT(sub.left, first.left);
  // The submenu lies to the left but stays attached: its right edge may fall short of the popup's
  // left edge by less than 5 pixels.
  EXPECT_GT(sub.right, first.left - 5);
  DestroyMenu(menu);
}

TEST_F(MenuTest, PopupsStayOnTheScreenAndSubmenusOpenOnTheSideThatFits) {
  // A small screen with known edges. The point (790, 590) leaves only 10 pixels to the right and
  // below, so the popup cannot open there without being moved.
  platform::SetScreenMetrics(800, 600, 1);
  HMENU menu = BuildSample();
  RECT first{};
  RECT sub{};
  // Opened at the bottom right corner: the popup moves inside; More opens to its left.
  TrackScripted(menu,
                {[&] {
                   GetWindowRect(GetTrackedMenuWindow(0), &first);
                   Key(VK_UP);
                 },
                 [] { Key(VK_UP); }, [] { Key(VK_RIGHT); },
                 [&] {
                   ASSERT_NE(GetTrackedMenuWindow(1), nullptr);
                   GetWindowRect(GetTrackedMenuWindow(1), &sub);
                   Key(VK_ESCAPE);
                 }},
                TPM_RETURNCMD, POINT{790, 590});
  // The screen size is not part of the fixture, so it is put back by hand before the results are
  // checked.
  platform::SetScreenMetrics(1024, 768, 1);
  EXPECT_LE(first.right, 800);
  EXPECT_LE(first.bottom, 600);
  EXPECT_GE(first.left, 0);
  // The submenu may overlap the popup by the width of its frame, 2 pixels, but no further.
  EXPECT_LE(sub.right, first.left + kFrame);
  EXPECT_LE(sub.bottom, 600);
  DestroyMenu(menu);
}

}  // namespace
