// What a person sees of the map-object editor under Xvfb: its window shown by the presenter, a
// name typed and a mode chosen through the X server, the warning box that Save without a
// location brings up, answered with a click, and the icon chooser's scroll bar.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/pathmanager.h"
#include "core/texttable.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/mapobjectpopup.h"
#include "mappane/mapview.h"
#include "platform/dialog/windowedmessagebox.h"
#include "platform/image/cximage.h"
#include "platform/win/codepage.h"
#include "platform/win/widgets.h"
#include "session/connection.h"
#include "tests/support/inerttransport.h"
#include "tests/support/mapobjecticons.h"
#include "tests/support/xvfbpresenter.h"

namespace {

class EditorXvfbTest : public XvfbPresenterTest {
 protected:
  void SetUp() override {
    XvfbPresenterTest::SetUp();
    if (NotStarted()) return;
    previousBox_ = platform::SetMessageBoxService(&box_);
    previousLanguage_ = GetUserLanguage();
    SetUserLanguage(ENGLISH);
  }
  void TearDown() override {
    if (!presenter_) return;
    pane_.Editor.Close(false);
    platform::SetMessageBoxService(previousBox_);
    SetUserLanguage(previousLanguage_);
    XvfbPresenterTest::TearDown();
  }

  platform::WindowedMessageBox box_;
  platform::IMessageBoxService* previousBox_ = nullptr;
  int previousLanguage_ = 0;
  ScreenLink link_;  // outlives the pane, which forgets itself in it when destroyed
  CMapView pane_;
};

TEST_F(EditorXvfbTest, ANameTypedAModeChosenAndTheWarningOfSaveWithoutALocation) {
  ASSERT_TRUE(pane_.Editor.Open());
  const Window shown = server_.WaitForWindow("Add Building / Region", 20000);
  ASSERT_NE(shown, 0u);
  ASSERT_TRUE(PumpUntil([&] { return server_.ReadWindow(shown).Width == kMapObjectPopupWidth; }));

  // The name: clicked, then typed on the server's keyboard.
  ASSERT_TRUE(ClickAt(shown, 200, 38));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == pane_.Editor.NameEdit(); }));
  ASSERT_TRUE(server_.Xdotool({"type", "--delay", "20", "Depot 7"}));
  ASSERT_TRUE(PumpUntil([&] {
    WCHAR text[32] = {};
    GetWindowTextW(pane_.Editor.NameEdit(), text, 32);
    return std::u16string(text) == u"Depot 7";
  }));

  // The polygon radio: checked, and its dot seen in the X window.
  ASSERT_TRUE(ClickAt(shown, 22, 181));
  ASSERT_TRUE(PumpUntil([&] { return pane_.Editor.GetMode() == MapObjectPopup::kModePolygon; }));
  EXPECT_TRUE(PumpUntil([&] { return (server_.ReadWindow(shown).At(23, 181) & 0xFFFFFF) == 0; }))
      << "the dot of the checked radio";
  EXPECT_TRUE(PumpUntil([&] { return (server_.ReadWindow(shown).At(23, 153) & 0xFFFFFF) == 0xFFFFFF; }))
      << "the circle radio unchecked";

  // Save without a location: the warning box comes up as its own window; its OK button closes it.
  bool boxSeen = false;
  box_.OnShown = [&](HWND box) {
    const Window boxShown = static_cast<Window>(presenter_->XWindowOf(box));
    boxSeen = boxShown != 0 && PumpUntil([&] { return server_.MappedTopWindows().size() == 2; });
    RECT boxRect{}, okRect{};
    GetWindowRect(box, &boxRect);
    GetWindowRect(GetDlgItem(box, IDOK), &okRect);
    ClickAt(boxShown, okRect.left - boxRect.left + 10, okRect.top - boxRect.top + 10);
  };
  ASSERT_TRUE(ClickAt(shown, 380, 38));
  ASSERT_TRUE(PumpUntil([&] { return boxSeen; }));
  EXPECT_TRUE(PumpUntil([&] { return server_.MappedTopWindows().size() == 1; })) << "the box is gone";
  EXPECT_TRUE(pane_.Editor.IsOpen());
}

// The list page as a person sees it: the server's objects listed by name, and the row of an
// object the server removes gone from the window while the page stays open.
TEST_F(EditorXvfbTest, TheListPageLosesTheRowOfAnObjectTheServerRemoves) {
  TestSupport::InertTransport transport;
  SetSessionTransport(&transport);
  CreateConnection();
  GetConnection()->Init();
  pane_.Init(&link_);
  GetConnection()->AddScreen(&link_);
  MapObjects::MapObjectStore& store = MapObjects::GetSessionTables().Store;
  store.FreeAll();
  for (const auto& [id, name] : {std::pair{11LL, u"Depot"}, std::pair{12LL, u"Airport"}}) {
    MapObjects::MapObjectData data;
    data.Id = id;
    data.Name = name;
    data.CentreLongitude = 29.1;
    data.CentreLatitude = 41.1;
    store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  }

  ASSERT_TRUE(pane_.Editor.Open());
  const Window shown = server_.WaitForWindow("Add Building / Region", 20000);
  ASSERT_NE(shown, 0u);
  ASSERT_TRUE(PumpUntil([&] { return server_.ReadWindow(shown).Width == kMapObjectPopupWidth; }));
  const RECT tab = pane_.Editor.TabRect(1);  // laid out by the first paint
  ASSERT_GT(tab.right, tab.left);
  RECT popupRect{}, listRect{};
  GetWindowRect(pane_.Editor.Window(), &popupRect);
  POINT tabPoint{tab.left + 5, tab.top + 5};
  ClientToScreen(pane_.Editor.Window(), &tabPoint);
  ASSERT_TRUE(ClickAt(shown, tabPoint.x - popupRect.left, tabPoint.y - popupRect.top));
  HWND list = pane_.Editor.List();
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(list); }));

  // The dark text pixels of the second row's name cell (sorted by name: Airport, then Depot).
  GetWindowRect(list, &listRect);
  const int left = listRect.left - popupRect.left;
  const int rowHeight = GetListViewRowHeight(list);
  const int top = listRect.top - popupRect.top + GetListViewHeaderHeight(list) + rowHeight;
  const auto darkInSecondRow = [&] {
    const auto window = server_.ReadWindow(shown);
    int dark = 0;
    for (int y = top + 1; y < top + rowHeight - 1; ++y) {
      for (int x = left + 2; x < left + 60; ++x) {
        const std::uint32_t p = window.At(x, y);
        dark += ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128;
      }
    }
    return dark;
  };
  EXPECT_TRUE(PumpUntil([&] { return darkInSecondRow() > 0; })) << "Depot is listed";

  store.Remove(11, true);
  EXPECT_TRUE(PumpUntil([&] { return darkInSecondRow() == 0; })) << "Depot's row is gone from the window";
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);

  pane_.Editor.Close(false);
  GetConnection()->RemoveScreen(&link_);
  DestroyConnection();
  SetSessionTransport(nullptr);
  store.FreeAll();
  pane_.Dispose();
}

// Tab and Shift+Tab on the X keyboard move through the editor's fields in their order, past its
// labels, its unchecked radio and the arrows of the radius, to Save last and round again.
TEST_F(EditorXvfbTest, TabAndShiftTabMoveThroughTheFieldsInTheirOrder) {
  ASSERT_TRUE(pane_.Editor.Open());
  const Window shown = server_.WaitForWindow("Add Building / Region", 20000);
  ASSERT_NE(shown, 0u);
  ASSERT_TRUE(PumpUntil([&] { return server_.ReadWindow(shown).Width == kMapObjectPopupWidth; }));
  ASSERT_TRUE(ClickAt(shown, 200, 38));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == pane_.Editor.NameEdit(); }));
  const MapObjectPopup& editor = pane_.Editor;
  std::vector<HWND> forward = {editor.CodeEdit()};
  for (int row = 0; row < 2; ++row) {
    for (int part = 0; part < 3; ++part) {
      if (editor.CoordinateEdit(row, part) != nullptr) forward.push_back(editor.CoordinateEdit(row, part));
    }
  }
  for (HWND next : {editor.CircleRadio(), editor.RadiusEdit(), editor.GroupBox(), editor.SaveButton(), editor.NameEdit()}) {
    forward.push_back(next);
  }
  for (HWND next : forward) {
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(server_.Xdotool({"key", "Tab"}));
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == next; })) << "focus on " << GetDlgCtrlID(GetFocus());
  }
  for (HWND back : {editor.SaveButton(), editor.GroupBox()}) {
    ASSERT_TRUE(server_.Xdotool({"key", "shift+Tab"}));
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == back; }));
  }
}

// The icon chooser with twelve 20 x 16 icons, each in a group of its own: more rows than the
// chooser shows, so its bar has a range to scroll.
class ChooserXvfbTest : public EditorXvfbTest {
 protected:
  void SetUp() override {
    EditorXvfbTest::SetUp();
    if (NotStarted()) return;
    std::vector<std::pair<std::string, std::string>> icons;
    for (int i = 0; i < 12; ++i) icons.emplace_back("Group " + std::to_string(i), "icon" + std::to_string(i) + ".png");
    ASSERT_TRUE(icons_.Make(icons));
  }
  void TearDown() override {
    if (presenter_) pane_.Editor.Close(false);
    EditorXvfbTest::TearDown();
  }
  SCROLLINFO Bar() const {
    SCROLLINFO bar{sizeof bar, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(pane_.Editor.Chooser(), SB_VERT, &bar);
    return bar;
  }

  MapObjectIcons icons_;
};

// The chooser's bar as a person meets it: drawn beside the icons, a click on its down arrow and a
// drag of its thumb through the X server scroll the icons, and the thumb is seen where they are.
TEST_F(ChooserXvfbTest, TheChoosersBarScrollsTheIconsByItsArrowAndItsDraggedThumb) {
  ASSERT_TRUE(pane_.Editor.Open());
  const Window shown = server_.WaitForWindow("Add Building / Region", 20000);
  ASSERT_NE(shown, 0u);
  ASSERT_TRUE(PumpUntil([&] { return server_.ReadWindow(shown).Width == kMapObjectPopupWidth; }));
  HWND chooser = pane_.Editor.Chooser();
  ASSERT_TRUE(PumpUntil([&] { return Bar().nMax > 0; })) << "the chooser gave its bar no range";
  RECT popup{}, box{}, client{};
  GetWindowRect(pane_.Editor.Window(), &popup);
  GetWindowRect(chooser, &box);
  GetClientRect(chooser, &client);
  const int left = box.left - popup.left;
  const int top = box.top - popup.top;
  const int bottom = top + client.bottom;
  const int x = left + client.right + 8;  // the middle of the bar
  const SCROLLINFO set = Bar();
  const int last = set.nMax - static_cast<int>(set.nPage) + 1;
  ASSERT_GT(last, 16);
  constexpr std::uint32_t kThumb = 0xCDCDCD;
  constexpr std::uint32_t kTrack = 0xF0F0F0;
  const auto pixel = [&](int px, int py) { return server_.ReadWindow(shown).At(px, py) & 0xFFFFFF; };
  EXPECT_TRUE(PumpUntil([&] { return pixel(x, top + 16 + 2) == kThumb && pixel(x, bottom - 16 - 2) == kTrack; }))
      << "the thumb is not seen at the top of the track";
  const XvfbPixels before = server_.ReadWindow(shown);

  // The down arrow: the icons move by a line (a press held under load may repeat it).
  ASSERT_TRUE(ClickAt(shown, x, bottom - 6));
  ASSERT_TRUE(PumpUntil([&] { return pane_.Editor.ChooserScroll() >= 16 && GetCapture() == nullptr; }))
      << "the arrow did not scroll: " << pane_.Editor.ChooserScroll();
  EXPECT_EQ(pane_.Editor.ChooserScroll() % 16, 0);
  EXPECT_EQ(Bar().nPos, pane_.Editor.ChooserScroll());
  EXPECT_TRUE(PumpUntil([&] {
    return server_.ReadWindow(shown).CountDifferent(before, left, top, left + client.right, bottom) > 50;
  })) << "the icons did not move on screen";

  // The thumb taken and dragged past the track's end: the last position, and the thumb seen there.
  const SCROLLINFO now = Bar();
  const int track = client.bottom - 2 * 16;
  const int thumbLength = std::clamp(static_cast<int>(track * static_cast<long>(now.nPage) / (now.nMax + 1)), 8, track);
  const int thumbMiddle = top + 16 + (track - thumbLength) * now.nPos / last + thumbLength / 2;
  const std::string window = std::to_string(shown);
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(thumbMiddle), "mousedown", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() != nullptr && GetParent(GetCapture()) == chooser; }))
      << "the press on the thumb did not take the mouse";
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(bottom + 40)}));
  ASSERT_TRUE(PumpUntil([&] { return pane_.Editor.ChooserScroll() == last; }))
      << "the drag did not reach the end: " << pane_.Editor.ChooserScroll();
  ASSERT_TRUE(server_.Xdotool({"mouseup", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; })) << "the release did not end the drag";
  EXPECT_EQ(pane_.Editor.ChooserScroll(), last);
  EXPECT_EQ(Bar().nPos, last);
  EXPECT_TRUE(PumpUntil([&] { return pixel(x, bottom - 16 - 2) == kThumb && pixel(x, top + 16 + 2) == kTrack; }))
      << "the thumb is not seen at the end of the track";
}

}  // namespace
