// The widget set driven as a person drives it: injected mouse, keys and characters into a
// top-level window, the notifications its parent receives, and the pixels on the window's surface.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/clock.h"
#include "platform/win/metrics.h"
#include "platform/win/widgets.h"
#include "support/platformleaks.h"

namespace {

const WCHAR* const kParentClass = u"WidgetTestParent";

struct Note {
  HWND from;
  int code;      // WM_COMMAND: the notification code; WM_NOTIFY: NMHDR::code
  int a = 0;     // NMUPDOWN iPos / NMLISTVIEW iItem
  int b = 0;     // NMUPDOWN iDelta / NMLISTVIEW uNewState
  int c = 0;     // NMLISTVIEW uOldState
};

std::vector<Note> g_notes;
// The scroll requests a parent received: the code, the high word and the bar's track position.
struct ScrollNote {
  UINT message;
  int code;
  int word;
  int track;
};
std::vector<ScrollNote> g_scrolls;
bool g_refuseSteps = false;
HBRUSH g_staticBrush = nullptr;

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: g_notes.push_back({reinterpret_cast<HWND>(lParam), HIWORD(wParam)}); return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == UDN_DELTAPOS) {
        const auto* step = reinterpret_cast<const NMUPDOWN*>(lParam);
        g_notes.push_back({header->hwndFrom, header->code, step->iPos, step->iDelta});
        return g_refuseSteps ? 1 : 0;
      }
      const auto* list = reinterpret_cast<const NMLISTVIEW*>(lParam);
      g_notes.push_back({header->hwndFrom, header->code, list->iItem, static_cast<int>(list->uNewState),
                         static_cast<int>(list->uOldState)});
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(reinterpret_cast<HWND>(lParam), SB_CTL, &info);
      g_scrolls.push_back({message, LOWORD(wParam), HIWORD(wParam), info.nTrackPos});
      return 0;
    }
    case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(g_staticBrush);
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(RGB(240, 240, 240));
      if (dc != nullptr) FillRect(dc, &paint.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

class WidgetTest : public PlatformLeakCheck {
 protected:
  void SetUp() override {
    previousMeasurer_ = SetTextMeasurer(&measurer_);
    ASSERT_TRUE(RegisterWidgetClasses());
    WNDCLASSW parentClass{};
    parentClass.lpfnWndProc = ParentProc;
    parentClass.lpszClassName = kParentClass;
    ASSERT_NE(RegisterClassW(&parentClass), 0);
    top_ = CreateWindowExW(0, kParentClass, u"", WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top_, nullptr);
    font_ = CreateFontW(-15, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    g_notes.clear();
    g_scrolls.clear();
    g_refuseSteps = false;
    g_staticBrush = nullptr;
  }
  void TearDown() override {
    ReleaseCapture();
    SetFocus(nullptr);
    DestroyWindow(top_);
    PumpAvailableMessages();
    DeleteObject(font_);
    EXPECT_TRUE(UnregisterClassW(kParentClass, nullptr));
    SetTextMeasurer(previousMeasurer_);
    PlatformLeakCheck::TearDown();
  }

  HWND Make(const WCHAR* className, const WCHAR* text, DWORD style, int x, int y, int width, int height, int id = 0,
            DWORD exStyle = 0) {
    HWND window = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, top_,
                                  reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
    return window;
  }

  // Presses and releases the left button at a point of a window (its client coordinates).
  void Click(HWND window, int x, int y, bool twice = false) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    HWND topLevel = top_;
    if (GetParent(window) == nullptr) topLevel = window;
    RECT rect{};
    GetWindowRect(topLevel, &rect);
    const POINT inTop{point.x - rect.left, point.y - rect.top};
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      InjectMouseInput(topLevel, WM_LBUTTONDOWN, MK_LBUTTON, inTop);
      PumpAvailableMessages();  // the press may take the capture that the release then goes to
      InjectMouseInput(topLevel, WM_LBUTTONUP, 0, inTop);
      PumpAvailableMessages();
    }
    PumpAvailableMessages();
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) InjectCharInput(top_, c);
    PumpAvailableMessages();
  }
  void Key(UINT key) {
    InjectKeyInput(top_, WM_KEYDOWN, key, 0);
    InjectKeyInput(top_, WM_KEYUP, key, 0);
    PumpAvailableMessages();
  }
  static std::u16string Text(HWND window) {
    WCHAR buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return buffer;
  }
  int Notes(HWND from, int code) const {
    int n = 0;
    for (const Note& note : g_notes) n += note.from == from && note.code == code;
    return n;
  }
  // A pixel of the window's surface, at a point of the window's client area.
  static COLORREF Pixel(HWND window, int x, int y) {
    POINT origin{};
    HBITMAP surface = GetWindowSurface(window, &origin);
    int width = 0, height = 0, stride = 0;
    const std::uint32_t* px = GetBitmapPixels(surface, &width, &height, &stride);
    x += origin.x;
    y += origin.y;
    if (px == nullptr || x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    const std::uint32_t p = px[y * stride + x];
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  }
  // How many pixels of a rectangle of the window's client area have that colour.
  static int CountColor(HWND window, RECT area, COLORREF color) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) n += Pixel(window, x, y) == color;
    }
    return n;
  }

  FixedTextMeasurer measurer_;
  ITextMeasurer* previousMeasurer_ = nullptr;
  HWND top_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(WidgetTest, EditTakesTypedTextAndKeysAndTellsEveryChange) {
  HWND edit = Make(kEditClass, u"", ES_AUTOHSCROLL, 10, 10, 140, 22, 5, WS_EX_CLIENTEDGE);
  Click(edit, 5, 5);
  EXPECT_EQ(GetFocus(), edit);
  Type(u"abc");
  Key(VK_LEFT);
  Type(u"X");           // at the caret: abXc
  Key(VK_HOME);
  Key(VK_DELETE);       // bXc
  Key(VK_END);
  Type(u"\b");          // bX
  Type(u"\xFF21\x4E2D");  // a full-width letter and a CJK character are kept as typed
  Type(u"\x01");        // a control character is not text
  EXPECT_EQ(Text(edit), u"bX\xFF21\x4E2D");
  EXPECT_EQ(Notes(edit, EN_CHANGE), 8);

  // Text set by the program announces itself too, so a parent can tell its own writes apart.
  g_notes.clear();
  SetWindowTextW(edit, u"41");
  EXPECT_EQ(Notes(edit, EN_CHANGE), 1);
  EXPECT_EQ(GetWindowTextLengthW(edit), 2);
  WCHAR small[2] = {};
  EXPECT_EQ(GetWindowTextW(edit, small, 2), 1);  // cut to the buffer, terminated
  EXPECT_EQ(std::u16string(small), u"4");

  // What the person sees: dark text and a caret on white inside the frame.
  PumpAvailableMessages();
  EXPECT_EQ(Pixel(edit, 1, 1), RGB(255, 255, 255));
  EXPECT_GT(CountColor(edit, RECT{2, 2, 60, 20}, RGB(0, 0, 0)), 5);
}

TEST_F(WidgetTest, EditRefusesWhatItsStyleAndLimitDoNotTake) {
  struct Case {
    DWORD style;
    std::size_t limit;
    std::u16string typed;
    std::u16string kept;
  };
  const Case cases[] = {
      {ES_NUMBER, 0, u"12a-3.4", u"1234"},
      {0, 3, u"abcdef", u"abc"},
      {ES_NUMBER, 2, u"x9y87", u"98"},
  };
  for (const Case& c : cases) {
    HWND edit = Make(kEditClass, u"", c.style, 10, 10, 100, 22);
    SendMessageW(edit, EM_SETLIMITTEXT, c.limit, 0);
    SetFocus(edit);
    Type(c.typed);
    EXPECT_EQ(Text(edit), c.kept);
    DestroyWindow(edit);
  }
  // A disabled edit takes nothing and cannot keep the focus.
  HWND edit = Make(kEditClass, u"preset", 0, 10, 10, 100, 22);
  SetFocus(edit);
  EXPECT_FALSE(EnableWindow(edit, FALSE));
  EXPECT_EQ(GetFocus(), nullptr);
  Click(edit, 5, 5);
  Type(u"x");
  EXPECT_EQ(Text(edit), u"preset");
  EXPECT_FALSE(IsWindowEnabled(edit));
  EXPECT_TRUE(EnableWindow(edit, TRUE));
}

TEST_F(WidgetTest, ButtonsClickOnAReleaseInsideAndRadiosCheckOnlyWithinTheirGroup) {
  HWND save = Make(kButtonClass, u"Save", BS_FLAT, 10, 10, 80, 22, 1);
  Click(save, 40, 10);
  EXPECT_EQ(Notes(save, BN_CLICKED), 1);
  // Pressed inside, released outside: no click.
  RECT rect{};
  GetWindowRect(save, &rect);
  InjectMouseInput(top_, WM_LBUTTONDOWN, MK_LBUTTON, POINT{20, 20});
  PumpAvailableMessages();
  InjectMouseInput(top_, WM_LBUTTONUP, 0, POINT{200, 200});
  PumpAvailableMessages();
  EXPECT_EQ(Notes(save, BN_CLICKED), 1);

  HWND circle = Make(kButtonClass, u"Circle", BS_AUTORADIOBUTTON | WS_GROUP, 10, 40, 160, 26, 2);
  HWND polygon = Make(kButtonClass, u"Polygon", BS_AUTORADIOBUTTON, 10, 70, 160, 26, 3);
  HWND other = Make(kButtonClass, u"Other group", BS_AUTORADIOBUTTON | WS_GROUP, 10, 100, 160, 26, 4);
  SendMessageW(circle, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);
  Click(polygon, 5, 13);
  EXPECT_EQ(SendMessageW(polygon, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(SendMessageW(circle, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(Notes(polygon, BN_CLICKED), 1);
  EXPECT_EQ(GetDlgItem(top_, 3), polygon);

  // The checked radio shows its dot, the unchecked one a white circle.
  PumpAvailableMessages();
  EXPECT_EQ(Pixel(polygon, 7, 13), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(circle, 7, 13), RGB(255, 255, 255));

  // A disabled button does not click.
  EnableWindow(save, FALSE);
  Click(save, 40, 10);
  EXPECT_EQ(Notes(save, BN_CLICKED), 1);
}

TEST_F(WidgetTest, StaticFillsWithTheParentsBrushAndDrawsItsText) {
  g_staticBrush = CreateSolidBrush(RGB(10, 200, 10));
  HWND label = Make(kStaticClass, u"Latitude", 0, 10, 10, 160, 26);
  PumpAvailableMessages();
  EXPECT_EQ(Pixel(label, 150, 20), RGB(10, 200, 10));
  EXPECT_GT(CountColor(label, RECT{0, 0, 80, 20}, RGB(0, 0, 0)), 5);
  DestroyWindow(label);
  DeleteObject(g_staticBrush);
  g_staticBrush = nullptr;
}

TEST_F(WidgetTest, ComboBoxSortsItsEntriesAndTellsOnlyTheUsersChoice) {
  HWND combo = Make(kComboBoxClass, u"", CBS_DROPDOWNLIST | CBS_SORT, 10, 10, 140, 120, 7);
  for (const WCHAR* name : {u"", u"Schools", u"Banks", u"Parks"}) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 4);
  WCHAR text[32] = {};
  SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"Banks");
  RECT field{};
  GetClientRect(combo, &field);
  EXPECT_LT(field.bottom, 40) << "the field is one row; the created height is the list's";

  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Notes(combo, CBN_SELCHANGE), 0);

  // Open, then click the third entry of the dropped list.
  Click(combo, 20, 5);
  HWND list = GetComboDropList(combo);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Notes(combo, CBN_DROPDOWN), 1);
  const int row = 17;  // the fixed measurer's 15 px line and 2 px of spacing
  Click(list, 20, 1 + 2 * row + row / 2);
  EXPECT_EQ(GetComboDropList(combo), nullptr);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Notes(combo, CBN_SELCHANGE), 1);

  // A click outside closes the list unchanged; the keys step through the entries.
  Click(combo, 20, 5);
  ASSERT_NE(GetComboDropList(combo), nullptr);
  InjectMouseInput(top_, WM_LBUTTONDOWN, MK_LBUTTON, POINT{350, 250});
  PumpAvailableMessages();
  EXPECT_EQ(GetComboDropList(combo), nullptr);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
  Key(VK_DOWN);  // already the last
  EXPECT_EQ(Notes(combo, CBN_SELCHANGE), 2);

  // Destroying an open combo box takes its list with it.
  Click(combo, 20, 5);
  ASSERT_NE(GetComboDropList(combo), nullptr);
  DestroyWindow(combo);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WidgetTest, UpDownStepsItsBuddyAnnouncesEachStepAndAccelerates) {
  HWND edit = Make(kEditClass, u"50", ES_NUMBER, 180, 140, 60, 22, 1, WS_EX_CLIENTEDGE);
  HWND arrows = Make(kUpDownClass, u"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_NOTHOUSANDS, 180, 140, 60, 22, 2);
  SendMessageW(arrows, UDM_SETRANGE32, 10, 3000000);
  SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  const UDACCEL accel[] = {{0, 1}, {2, 20}, {4, 50}};
  SendMessageW(arrows, UDM_SETACCEL, 3, reinterpret_cast<LPARAM>(accel));
  EXPECT_EQ(Text(edit), u"50");
  EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 50) << "the buddy's number is the position";

  RECT editRect{}, arrowRect{};
  GetWindowRect(edit, &editRect);
  GetWindowRect(arrows, &arrowRect);
  EXPECT_EQ(editRect.right, arrowRect.left);
  EXPECT_EQ(arrowRect.right - editRect.left, 60);

  g_notes.clear();
  Click(arrows, 8, 3);  // upper half
  EXPECT_EQ(Text(edit), u"51");
  ASSERT_EQ(Notes(arrows, UDN_DELTAPOS), 1);
  EXPECT_EQ(g_notes.front().a, 50);
  EXPECT_EQ(g_notes.front().b, 1);
  Click(arrows, 8, 19);  // lower half
  EXPECT_EQ(Text(edit), u"50");

  g_refuseSteps = true;
  Click(arrows, 8, 3);
  EXPECT_EQ(Text(edit), u"50") << "a refused step changes nothing";
  g_refuseSteps = false;

  // Held for more than two seconds, each repeat steps by 20; the range bounds every step.
  RECT client{};
  GetWindowRect(top_, &client);
  const POINT upper{arrowRect.left - client.left + 8, arrowRect.top - client.top + 3};
  InjectMouseInput(top_, WM_LBUTTONDOWN, MK_LBUTTON, upper);
  PumpAvailableMessages();
  EXPECT_EQ(Text(edit), u"51");
  AdvanceTickCountForTesting(2500);
  SendMessageW(arrows, WM_TIMER, 1, 0);
  EXPECT_EQ(Text(edit), u"71");
  AdvanceTickCountForTesting(2000);
  SendMessageW(arrows, WM_TIMER, 1, 0);
  EXPECT_EQ(Text(edit), u"121");
  InjectMouseInput(top_, WM_LBUTTONUP, 0, upper);
  PumpAvailableMessages();
  ResetTickCountForTesting();

  SetWindowTextW(edit, u"3000000");
  g_notes.clear();
  Click(arrows, 8, 3);
  EXPECT_EQ(Text(edit), u"3000000");
  EXPECT_EQ(Notes(arrows, UDN_DELTAPOS), 0) << "no step past the top";
  EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 3000000);
}

TEST_F(WidgetTest, ListViewKeepsItsRowsSortedAndReportsSelectionAndActivation) {
  HWND list = Make(kListViewClass, u"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING, 0, 0,
                   300, 120, 9);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (const auto& [title, width] : {std::pair{u"Name", 150}, std::pair{u"Code", 80}}) {
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, width, const_cast<WCHAR*>(title), 0, 0};
    SendMessageW(list, LVM_INSERTCOLUMNW, 9, reinterpret_cast<LPARAM>(&column));
  }
  const std::pair<const WCHAR*, LPARAM> rows[] = {{u"Depot", 4}, {u"Airport", 7}, {u"Harbour", 2}};
  for (const auto& [name, index] : rows) {
    LVITEMW item{LVIF_TEXT | LVIF_PARAM, 0, 0, 0, 0, const_cast<WCHAR*>(name), 0, 0, index};
    const auto at = SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    LVITEMW code{};
    code.iSubItem = 1;
    code.pszText = const_cast<WCHAR*>(u"C");
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&code));
  }
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
  WCHAR text[32] = {};
  LVITEMW read{LVIF_TEXT | LVIF_PARAM, 0, 0, 0, 0, text, 32, 0, 0};
  SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(std::u16string(text), u"Airport");
  EXPECT_EQ(read.lParam, 7);
  LVFINDINFOW find{LVFI_PARAM, nullptr, 2};
  EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2);

  // A click on the second row focuses and selects it.
  const int header = GetListViewHeaderHeight(list);
  const int rowHeight = GetListViewRowHeight(list);
  Click(list, 40, header + rowHeight + rowHeight / 2);
  ASSERT_EQ(Notes(list, LVN_ITEMCHANGED), 1);
  EXPECT_EQ(g_notes.back().a, 1);
  EXPECT_EQ(g_notes.back().b, static_cast<int>(LVIS_FOCUSED | LVIS_SELECTED));
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1);
  PumpAvailableMessages();
  EXPECT_GT(CountColor(list, RECT{240, header + rowHeight, 300, header + 2 * rowHeight}, GetSysColor(COLOR_HIGHLIGHT)) +
                CountColor(list, RECT{240, header + rowHeight, 300, header + 2 * rowHeight}, GetSysColor(COLOR_BTNFACE)),
            0)
      << "the full row is highlighted";

  // Down moves the focus: the old row loses it, the new one gets it.
  g_notes.clear();
  Key(VK_DOWN);
  ASSERT_EQ(Notes(list, LVN_ITEMCHANGED), 2);
  EXPECT_EQ(g_notes[0].a, 1);
  EXPECT_EQ(g_notes[0].b, 0);
  EXPECT_EQ(g_notes[1].a, 2);

  // A double click and Enter activate; a click on the same row changes nothing.
  g_notes.clear();
  Click(list, 40, header + 2 * rowHeight + 2, true);
  EXPECT_EQ(Notes(list, LVN_ITEMCHANGED), 0);
  EXPECT_EQ(Notes(list, LVN_ITEMACTIVATE), 1);
  Key(VK_RETURN);
  EXPECT_EQ(Notes(list, LVN_ITEMACTIVATE), 2);

  // Deleting a row; a click below the rows selects nothing.
  SendMessageW(list, LVM_DELETEITEM, 0, 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
  g_notes.clear();
  Click(list, 40, 110);
  EXPECT_EQ(Notes(list, LVN_ITEMCHANGED), 0);
}

TEST_F(WidgetTest, ListViewWheelScrollsWithinItsRows) {
  HWND list = Make(kListViewClass, u"", LVS_REPORT, 0, 0, 200, 100);
  LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 150, const_cast<WCHAR*>(u"Name"), 0, 0};
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  for (int i = 0; i < 10; ++i) {
    LVITEMW item{LVIF_TEXT, i, 0, 0, 0, const_cast<WCHAR*>(u"row"), 0, 0, 0};
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  const int visible = (100 - GetListViewHeaderHeight(list)) / GetListViewRowHeight(list);
  InjectMouseWheel(top_, -WHEEL_DELTA, 0, POINT{50, 50});
  PumpAvailableMessages();
  EXPECT_EQ(GetListViewTopIndex(list), 3);
  for (int i = 0; i < 5; ++i) InjectMouseWheel(top_, -WHEEL_DELTA, 0, POINT{50, 50});
  PumpAvailableMessages();
  EXPECT_EQ(GetListViewTopIndex(list), 10 - visible);
  InjectMouseWheel(top_, 10 * WHEEL_DELTA, 0, POINT{50, 50});
  PumpAvailableMessages();
  EXPECT_EQ(GetListViewTopIndex(list), 0);
}

namespace {

SCROLLINFO ScrollState(HWND bar, int kind = SB_CTL) {
  SCROLLINFO info{sizeof info, SIF_ALL, -1, -1, 0, -1, -1};
  EXPECT_TRUE(GetScrollInfo(bar, kind, &info));
  return info;
}

int SetScroll(HWND bar, UINT mask, int min, int max, UINT page, int pos, int kind = SB_CTL) {
  SCROLLINFO info{sizeof info, mask, min, max, page, pos, 0};
  return SetScrollInfo(bar, kind, &info, TRUE);
}

}  // namespace

TEST_F(WidgetTest, ScrollBarKeepsItsPageInTheRangeAndItsPositionBeforeTheLastPage) {
  HWND bar = Make(kScrollBarClass, nullptr, SBS_VERT, 380, 0, 16, 200);
  struct Case {
    int min, max;
    UINT page;
    int pos;
    UINT keptPage;
    int keptPos;
  };
  const Case cases[] = {
      {0, 99, 10, 50, 10, 50},  {0, 99, 10, 95, 10, 90}, {0, 99, 10, -5, 10, 0}, {0, 99, 0, 99, 0, 99},
      {0, 99, 500, 7, 100, 0},  {10, 5, 1, 3, 1, 10},    {0, 200000, 300, 150000, 300, 150000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetScroll(bar, SIF_ALL, c.min, c.max, c.page, c.pos), c.keptPos) << c.max << " " << c.pos;
    const SCROLLINFO state = ScrollState(bar);
    EXPECT_EQ(state.nPage, c.keptPage);
    EXPECT_EQ(state.nPos, c.keptPos);
    EXPECT_EQ(state.nTrackPos, c.keptPos);
  }
  // Only the masked members change; the other bars of a window have no state here.
  SetScroll(bar, SIF_ALL, 0, 99, 10, 20);
  SetScroll(bar, SIF_POS, 0, 0, 0, 40);
  EXPECT_EQ(ScrollState(bar).nMax, 99);
  EXPECT_EQ(ScrollState(bar).nPos, 40);
  SCROLLINFO other{sizeof other, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(top_, SB_VERT, &other));
  EXPECT_EQ(SetScrollInfo(top_, SB_CTL, &other, TRUE), 0);
}

TEST_F(WidgetTest, ScrollBarAsksItsParentForLinesPagesAndTheDraggedThumbsPosition) {
  HWND bar = Make(kScrollBarClass, nullptr, SBS_VERT, 380, 0, 16, 216);  // a 184-pixel track
  SetScroll(bar, SIF_ALL, 0, 199999, 20000, 0);  // a thumb of 18 pixels at the top of the track
  Click(bar, 8, 4);
  Click(bar, 8, 210);
  Click(bar, 8, 150);  // the track below the thumb
  std::vector<int> codes;
  for (const ScrollNote& note : g_scrolls) codes.push_back(note.code);
  EXPECT_EQ(codes, (std::vector<int>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(g_scrolls[0].message, WM_VSCROLL);
  EXPECT_EQ(ScrollState(bar).nPos, 0) << "the bar moves only when its parent says so";

  // The thumb taken and dragged to the track's end: positions past 16 bits come whole through
  // the track position, and the release tells the last one.
  g_scrolls.clear();
  RECT rect{};
  GetWindowRect(top_, &rect);
  POINT thumb{8, 24};
  ClientToScreen(bar, &thumb);
  const POINT inTop{thumb.x - rect.left, thumb.y - rect.top};
  InjectMouseInput(top_, WM_LBUTTONDOWN, MK_LBUTTON, inTop);
  PumpAvailableMessages();
  EXPECT_EQ(GetCapture(), bar);
  InjectMouseInput(top_, WM_MOUSEMOVE, MK_LBUTTON, POINT{inTop.x, inTop.y + 83});
  PumpAvailableMessages();
  ASSERT_FALSE(g_scrolls.empty());
  EXPECT_EQ(g_scrolls.back().code, SB_THUMBTRACK);
  EXPECT_NEAR(g_scrolls.back().track, 90000, 1200) << "half the track down is half the range";
  EXPECT_EQ(g_scrolls.back().word, g_scrolls.back().track & 0xFFFF);
  InjectMouseInput(top_, WM_MOUSEMOVE, MK_LBUTTON, POINT{inTop.x, inTop.y + 400});  // past the bar's end
  PumpAvailableMessages();
  InjectMouseInput(top_, WM_LBUTTONUP, 0, POINT{inTop.x, inTop.y + 400});
  PumpAvailableMessages();
  ASSERT_GE(g_scrolls.size(), 3u);
  const ScrollNote& position = g_scrolls[g_scrolls.size() - 2];
  EXPECT_EQ(position.code, SB_THUMBPOSITION);
  EXPECT_EQ(position.track, 180000);
  EXPECT_EQ(g_scrolls.back().code, SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), nullptr);

  // Nothing to scroll with SIF_DISABLENOSCROLL: no thumb, and presses ask for nothing.
  g_scrolls.clear();
  SetScroll(bar, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0);
  Click(bar, 8, 4);
  Click(bar, 8, 100);
  EXPECT_TRUE(g_scrolls.empty());
}

// A thumb dragged over the whole int range: the positions are worked out without overflowing
// on the way (the range's span does not fit an int).
TEST_F(WidgetTest, ScrollBarDraggedOverTheWholeIntRangeReachesBothEnds) {
  HWND bar = Make(kScrollBarClass, nullptr, SBS_VERT, 380, 0, 16, 216);
  SetScroll(bar, SIF_ALL, INT_MIN, INT_MAX, 1, INT_MIN);
  RECT rect{};
  GetWindowRect(top_, &rect);
  POINT thumb{8, 20};
  ClientToScreen(bar, &thumb);
  const POINT inTop{thumb.x - rect.left, thumb.y - rect.top};
  g_scrolls.clear();
  InjectMouseInput(top_, WM_LBUTTONDOWN, MK_LBUTTON, inTop);
  PumpAvailableMessages();
  ASSERT_EQ(GetCapture(), bar);
  InjectMouseInput(top_, WM_MOUSEMOVE, MK_LBUTTON, POINT{inTop.x, inTop.y + 400});  // past the end
  PumpAvailableMessages();
  ASSERT_FALSE(g_scrolls.empty());
  EXPECT_EQ(g_scrolls.back().track, INT_MAX);
  InjectMouseInput(top_, WM_MOUSEMOVE, MK_LBUTTON, POINT{inTop.x, inTop.y - 400});  // past the start
  PumpAvailableMessages();
  EXPECT_EQ(g_scrolls.back().track, INT_MIN);
  InjectMouseInput(top_, WM_LBUTTONUP, 0, POINT{inTop.x, inTop.y - 400});
  PumpAvailableMessages();
  EXPECT_EQ(GetCapture(), nullptr);
}

// ---- A window's own scroll bars (WS_VSCROLL, WS_HSCROLL) ----

const WCHAR* const kScrolledClass = u"WidgetTestScrolled";
constexpr COLORREF kScrolledFill = RGB(255, 0, 0);

// What a window with bars of its own was told: its requests (lParam kept), its sizes and the
// client size WM_CREATE saw.
struct ScrolledNote {
  UINT message;
  int code;
  int word;
  LPARAM from;
};
std::vector<ScrolledNote> g_scrolled;
std::vector<SIZE> g_sizes;
SIZE g_createdClient{};

LRESULT ScrolledProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      RECT client{};
      GetClientRect(window, &client);
      g_createdClient = SIZE{client.right, client.bottom};
      return 0;
    }
    case WM_SIZE: g_sizes.push_back(SIZE{LOWORD(lParam), HIWORD(lParam)}); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: g_scrolled.push_back({message, LOWORD(wParam), HIWORD(wParam), lParam}); return 0;
    case WM_PAINT: {
      // Far past the client area: what shows of it is the clip's doing.
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      const RECT all{-1000, -1000, 1000, 1000};
      HBRUSH brush = CreateSolidBrush(kScrolledFill);
      if (dc != nullptr) FillRect(dc, &all, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

class OwnScrollBarTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    WNDCLASSW scrolledClass{};
    scrolledClass.lpfnWndProc = ScrolledProc;
    scrolledClass.lpszClassName = kScrolledClass;
    ASSERT_NE(RegisterClassW(&scrolledClass), 0);
    g_scrolled.clear();
    g_sizes.clear();
    g_createdClient = SIZE{};
  }
  void TearDown() override {
    if (scrolled_ != nullptr) DestroyWindow(scrolled_);
    EXPECT_TRUE(UnregisterClassW(kScrolledClass, nullptr));
    WidgetTest::TearDown();
  }
  HWND MakeScrolled(DWORD bars, int width, int height) {
    scrolled_ = CreateWindowExW(0, kScrolledClass, u"", WS_CHILD | WS_VISIBLE | bars, 20, 20, width, height, top_,
                                nullptr, nullptr, nullptr);
    EXPECT_NE(scrolled_, nullptr);
    PumpAvailableMessages();
    return scrolled_;
  }
  static SIZE Client(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
  }
  // The deepest window at a point of the window (its own coordinates).
  HWND WindowAt(HWND window, int x, int y) const {
    POINT point{x, y};
    ClientToScreen(window, &point);
    RECT rect{};
    GetWindowRect(top_, &rect);
    point = POINT{point.x - rect.left, point.y - rect.top};
    return ChildWindowFromPointDeep(top_, &point);
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const ScrolledNote& note : g_scrolled) codes.push_back(note.code);
    return codes;
  }

  HWND scrolled_ = nullptr;
};

TEST_F(OwnScrollBarTest, TheBarsTakeTheirRoomFromTheClientAreaAlongTheRightAndBottomEdges) {
  const int thick = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_EQ(thick, 16);
  HWND window = MakeScrolled(WS_VSCROLL | WS_HSCROLL, 200, 150);
  EXPECT_EQ(g_createdClient.cx, 200 - thick) << "WM_CREATE already sees the client area without the bars";
  EXPECT_EQ(g_createdClient.cy, 150 - thick);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 200) << "the bars lie inside the window rectangle";

  // The window's own painting stays in its client area; the bars show beside it, and the mouse
  // over them reaches the bars.
  EXPECT_EQ(Pixel(window, 10, 10), kScrolledFill);
  EXPECT_EQ(Pixel(window, 200 - thick - 1, 150 - thick - 1), kScrolledFill);
  EXPECT_EQ(CountColor(window, RECT{200 - thick, 0, 200, 150 - thick}, kScrolledFill), 0);
  EXPECT_EQ(CountColor(window, RECT{0, 150 - thick, 200 - thick, 150}, kScrolledFill), 0);
  HWND vertical = WindowAt(window, 200 - thick / 2, 40);
  HWND horizontal = WindowAt(window, 40, 150 - thick / 2);
  EXPECT_EQ(WindowAt(window, 40, 40), window);
  ASSERT_NE(vertical, window);
  ASSERT_NE(horizontal, window);
  EXPECT_EQ(GetParent(vertical), window);
  EXPECT_EQ(GetParent(horizontal), window);
  EXPECT_EQ(GetDlgItem(window, 0), nullptr) << "the bars are the window's frame, not widgets inside it";

  // The bars follow the window's size; WM_SIZE tells the client size.
  SetWindowPos(window, nullptr, 0, 0, 240, 170, SWP_NOMOVE | SWP_NOZORDER);
  PumpAvailableMessages();
  ASSERT_FALSE(g_sizes.empty());
  EXPECT_EQ(g_sizes.back().cx, 240 - thick);
  EXPECT_EQ(g_sizes.back().cy, 170 - thick);
  EXPECT_EQ(Client(window).cx, 240 - thick);
  EXPECT_EQ(WindowAt(window, 240 - thick / 2, 150), vertical);
  EXPECT_EQ(WindowAt(window, 220, 170 - thick / 2), horizontal);
  EXPECT_EQ(Pixel(window, 239 - thick, 169 - thick), kScrolledFill);
  EXPECT_EQ(CountColor(window, RECT{240 - thick, 0, 240, 170 - thick}, kScrolledFill), 0);

  // A horizontal bar speaks for its window too.
  SetScroll(window, SIF_ALL, 0, 999, 100, 0, SB_HORZ);
  Click(window, 240 - thick - 4, 170 - thick / 2);  // its right arrow
  ASSERT_EQ(g_scrolled.size(), 2u);
  EXPECT_EQ(g_scrolled[0].message, WM_HSCROLL);
  EXPECT_EQ(g_scrolled[0].code, SB_LINERIGHT);
  EXPECT_EQ(g_scrolled[0].from, 0);
}

TEST_F(OwnScrollBarTest, TheWindowSetsItsBarAndReceivesArrowPageAndThumbRequestsWithoutAHandle) {
  HWND window = MakeScrolled(WS_VSCROLL, 200, 216);  // a 184-pixel track
  const int x = 200 - 8;
  EXPECT_EQ(SetScroll(window, SIF_ALL, 0, 999, 100, 0, SB_VERT), 0);
  const SCROLLINFO set = ScrollState(window, SB_VERT);
  EXPECT_EQ(set.nMax, 999);
  EXPECT_EQ(set.nPage, 100u);
  SCROLLINFO none{sizeof none, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(window, SB_HORZ, &none)) << "no WS_HSCROLL, no horizontal bar";
  PumpAvailableMessages();
  // The thumb (18 pixels) at the top of the track, the track below it.
  EXPECT_EQ(Pixel(window, x, 16 + 8), RGB(205, 205, 205));
  EXPECT_EQ(Pixel(window, x, 16 + 100), RGB(240, 240, 240));

  Click(window, x, 4);     // the up arrow
  Click(window, x, 210);   // the down arrow
  Click(window, x, 150);   // the track below the thumb
  EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
  for (const ScrolledNote& note : g_scrolled) {
    EXPECT_EQ(note.message, WM_VSCROLL);
    EXPECT_EQ(note.from, 0) << "the window's own bar is no window of the caller's";
  }

  // The thumb dragged half the track down asks for half the range; the release tells it again.
  g_scrolled.clear();
  RECT rect{};
  GetWindowRect(top_, &rect);
  POINT thumb{x, 16 + 8};
  ClientToScreen(window, &thumb);
  const POINT inTop{thumb.x - rect.left, thumb.y - rect.top};
  InjectMouseInput(top_, WM_LBUTTONDOWN, MK_LBUTTON, inTop);
  PumpAvailableMessages();
  InjectMouseInput(top_, WM_MOUSEMOVE, MK_LBUTTON, POINT{inTop.x, inTop.y + 83});
  PumpAvailableMessages();
  ASSERT_FALSE(g_scrolled.empty());
  EXPECT_EQ(g_scrolled.back().code, SB_THUMBTRACK);
  EXPECT_NEAR(g_scrolled.back().word, 450, 6);
  SCROLLINFO track{sizeof track, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &track));
  EXPECT_EQ(track.nTrackPos, g_scrolled.back().word);
  EXPECT_EQ(track.nPos, 0) << "the window moves its bar itself";
  InjectMouseInput(top_, WM_LBUTTONUP, 0, POINT{inTop.x, inTop.y + 83});
  PumpAvailableMessages();
  ASSERT_GE(g_scrolled.size(), 3u);
  EXPECT_EQ(g_scrolled[g_scrolled.size() - 2].code, SB_THUMBPOSITION);
  EXPECT_EQ(g_scrolled.back().code, SB_ENDSCROLL);

  // Moved by the window, the thumb is drawn at the end of the track.
  EXPECT_EQ(SetScroll(window, SIF_POS, 0, 0, 0, 5000, SB_VERT), 900);
  PumpAvailableMessages();
  EXPECT_EQ(Pixel(window, x, 216 - 16 - 8), RGB(205, 205, 205));
  EXPECT_EQ(Pixel(window, x, 16 + 8), RGB(240, 240, 240));
}

TEST_F(OwnScrollBarTest, ABarWithNothingToScrollGoesAwayUnlessKeptShownAndDisabled) {
  const int thick = GetSystemMetrics(SM_CXVSCROLL);
  HWND window = MakeScrolled(WS_VSCROLL, 200, 216);
  const int x = 200 - 8;

  // A page that covers the range: the bar goes and the client area takes its room.
  SetScroll(window, SIF_RANGE | SIF_PAGE, 0, 99, 200, 0, SB_VERT);
  PumpAvailableMessages();
  EXPECT_EQ(Client(window).cx, 200);
  ASSERT_FALSE(g_sizes.empty());
  EXPECT_EQ(g_sizes.back().cx, 200);
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_EQ(WindowAt(window, x, 40), window);
  EXPECT_EQ(Pixel(window, x, 40), kScrolledFill) << "the window paints where the bar was";
  EXPECT_EQ(ScrollState(window, SB_VERT).nPage, 100u) << "the hidden bar keeps its state";

  // Something to scroll again: the bar comes back.
  g_sizes.clear();
  SetScroll(window, SIF_RANGE | SIF_PAGE, 0, 999, 100, 0, SB_VERT);
  PumpAvailableMessages();
  EXPECT_EQ(Client(window).cx, 200 - thick);
  ASSERT_FALSE(g_sizes.empty());
  EXPECT_EQ(g_sizes.back().cx, 200 - thick);
  EXPECT_NE(GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_NE(Pixel(window, x, 40), kScrolledFill);

  // Kept with SIF_DISABLENOSCROLL: shown, greyed arrows and no thumb, and presses ask nothing.
  g_sizes.clear();
  SetScroll(window, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, SB_VERT);
  PumpAvailableMessages();
  EXPECT_EQ(Client(window).cx, 200 - thick);
  EXPECT_TRUE(g_sizes.empty());
  EXPECT_GT(CountColor(window, RECT{200 - thick, 0, 200, 16}, RGB(160, 160, 160)), 0) << "a greyed arrow";
  EXPECT_EQ(CountColor(window, RECT{200 - thick, 16, 200, 200}, RGB(205, 205, 205)), 0) << "no thumb";
  Click(window, x, 4);
  Click(window, x, 100);
  EXPECT_TRUE(g_scrolled.empty());
}

}  // namespace
