/*
 * Checks how a map pane reacts to new rectangles, paints its layers, keeps a marked point and
 * reports its zoom text. The paint tests set state on the fixture's pane, call Paint on a
 * recording DC, then search the logged GDI calls by name, bounds or text, or read the pixels back.
 * Repaint requests go from the pane to the fixture's event source, where they are counted as text.
 * Options, the session and vehicle tables and the hidden window are shared by the whole process,
 * so what a test changes there has to be put back by the test or the fixture.
 */
#include <gtest/gtest.h>

#include "core/hiddenwindow.h"
#include "platform/com/bstr.h"
#include "platform/win/window.h"
#include "mappane_fixture.h"
#include "session/vehicletables.h"
#include "vehicledata/node.h"
#include "vehicles/vehiclesonmap.h"

namespace {

using MapViewTest = MapPaneTest;

// Ids rise by one in the order of construction, so a and b must be made back to back for the + 1
// to hold.
TEST_F(MapViewTest, NewPanesAreHiddenDragToolOnlineWithTheirOwnIds) {
  CMapView a;
  CMapView b;
  EXPECT_FALSE(a.Visible);
  EXPECT_EQ(a.Tool.Tool, MapTools::MT_DRAG);
  EXPECT_TRUE(a.OnlineMode);
  EXPECT_EQ(b.ViewId, a.ViewId + 1);
  EXPECT_NE(a.ViewId, pane_.ViewId);
}

TEST_F(MapViewTest, InitMakesThePaneTheLinksPaneAndScreen) {
  EXPECT_EQ(link_.MapPane, &pane_);
  EXPECT_EQ(link_.Screen, &pane_.Screen);
  EXPECT_EQ(pane_.Tool.Owner, &events_);
  EXPECT_NE(pane_.MarkFont, nullptr);
  EXPECT_NE(pane_.MarkFontBold, nullptr);
}

TEST_F(MapViewTest, SetRectRepaintsOnChangeAndNotifiesOnlyForANewWidth) {
  // The pending flag is the probe: a request for repaint clears it, so after setting the same
  // rectangle again it must still be set.
  pane_.SetRedrawPending();
  pane_.SetRect(RECT{0, 0, 800, 600});
  EXPECT_EQ(events_.Count("InvalidateRect"), 0);
  EXPECT_TRUE(pane_.IsRedrawPending());

  std::u16string before(pane_.Screen.LastZoomText);
  pane_.SetRect(RECT{0, 0, 800, 300});  // height only: no new zoom text
  EXPECT_EQ(events_.Texts("InvalidateRect"), std::vector<std::string>{"InvalidateRect({0,0,800,300})"});
  EXPECT_FALSE(pane_.IsRedrawPending());
  EXPECT_EQ(std::u16string(pane_.Screen.LastZoomText), before);

  pane_.SetRect(RECT{0, 0, 400, 300});  // width: the view is half as wide in metres
  EXPECT_NE(std::u16string(pane_.Screen.LastZoomText), before);
  // PreviousRect holds the rectangle before the latest change, so its right edge is 800 and not
  // the new 400.
  EXPECT_EQ(pane_.PreviousRect.right, 800);
  EXPECT_EQ(pane_.NavPanel.Bar.left, 40);
}

TEST_F(MapViewTest, InvalidateAllAsksForTheWholeControl) {
  pane_.SetRedrawPending();
  pane_.InvalidateAll();
  EXPECT_EQ(events_.Texts("InvalidateRect"), std::vector<std::string>{"InvalidateRect(null)"});
  EXPECT_FALSE(pane_.IsRedrawPending());
  CMapView alone;  // no link, no event source: nothing to ask
  alone.Invalidate();
  alone.InvalidateAll();
}

// Every layer this pane draws, in the order of the paint, seen through the recording DC.
TEST_F(MapViewTest, PaintDrawsTheLayersInTheirOrderInsideThePaneClip) {
  // Larger than the 800 x 600 pane, so that a clip to the pane can be told from the edge of the
  // surface.
  RecordingDc dc(1000, 700);
  GetIniSettings().NavigationBar = 1;
  GetMapPaneOptions().ShowZoomLevelOnMap = true;
  pane_.MarkCoordinates(29.0, 41.0, u"Depot");
  pane_.SetMarkedAddress(29.0, 41.0, u"Harbour road");
  auto& search = MapObjects::GetSessionTables().WordSearch;
  // Search results belong to one pane, named by its ViewId; the pin is expected here because the
  // id is this pane's.
  search.OwnerView = static_cast<std::uint32_t>(pane_.ViewId);
  search.Results.reset(new AddrPoint[1]{AddrPoint{u"pin", 29.01, 41.0}});
  // Results takes ownership of the array but does not know its length, so the count must match the
  // one element allocated above.
  search.ResultCount = 1;
  // A drag in progress with the zoom-in tool is what gives the paint a selection box, found below
  // as the Rectangle call.
  pane_.Tool.Tool = MapTools::MT_ZOOM_IN;
  pane_.Dragging = true;
  pane_.DragLastX = 100;
  pane_.DragLastY = 100;

  pane_.Paint(dc.dc());

  const int x = pane_.Screen.LongitudeToX(29.0);
  const int y = pane_.Screen.LatitudeToY(41.0);
  const int pinX = pane_.Screen.LongitudeToX(29.01);
  ASSERT_FALSE(dc.Calls.empty());
  const GdiCallRecord& first = dc.Calls.front();
  EXPECT_EQ(first.Name, "SelectClipRgn");
  EXPECT_EQ(first.Bounds.right, 800);
  EXPECT_EQ(first.Bounds.bottom, 600);
  // Tiles have no fixed position to look up, so they are recognised by their 256 x 256 size.
  const int tiles = dc.Find([](const GdiCallRecord& c) {
    return c.Bounds.right - c.Bounds.left == 256 && c.Bounds.bottom - c.Bounds.top == 256;
  });
  // Images are looked up by their top left corner: the cross starts 8 pixels left of and 7 above
  // the marked point, the pin 6 left of and 28 above its own.
  const int cross = dc.FindAt("AlphaBlend", x - 8, y - 7);
  const int label = dc.Find([](const GdiCallRecord& c) { return c.Name == "TextOutW" && c.Text == u"Depot"; });
  const int address = dc.Find([](const GdiCallRecord& c) { return c.Text == u"Harbour road"; });
  const int box = dc.Find([](const GdiCallRecord& c) { return c.Name == "Rectangle"; });
  const int pin = dc.FindAt("AlphaBlend", pinX - 6, y - 28);
  const int panelFirst = dc.FindAt("BitBlt", 16, 30);
  const int panelZoomOut = dc.FindAt("BitBlt", 36, 223);
  const int bar = dc.FindAt("BitBlt", 40, 96);
  const int icons = dc.FindAt("BitBlt", pane_.ViewModeIconRect.left, pane_.ViewModeIconRect.top);
  const int close = dc.FindAt("BitBlt", pane_.CloseIconRect.left, pane_.CloseIconRect.top);
  const int level = dc.Find([](const GdiCallRecord& c) { return c.Name == "DrawTextW" && c.Text == u"10"; });
  // The expected paint order, bottom layer first. Comparing neighbours is enough, since the order
  // of the pairs gives the order of the whole list.
  const std::vector<int> order = {tiles, cross, label, address, box, pin, panelFirst, panelZoomOut, bar, icons, close, level};
  for (size_t i = 0; i < order.size(); ++i) {
    // Must stop the test before the comparison: a layer that was not found has index -1, which is
    // less than any real index and would pass as being in order.
    ASSERT_GE(order[i], 0) << "layer " << i << " not drawn";
    if (i > 0) {
      EXPECT_LT(order[i - 1], order[i]) << "layer " << i << " out of order";
    }
  }
  EXPECT_EQ(dc.Calls.back().Name, "SelectClipRgn");
  EXPECT_EQ(dc.Calls.back().Bounds.right, 0);  // the dc had no clip before: removed again
  RECT clip{};
  // The log shows the call that was made; this asks the DC itself, whose clip is again the full
  // 1000 pixels wide.
  EXPECT_EQ(GetClipBox(dc.dc(), &clip), SIMPLEREGION);
  EXPECT_EQ(clip.right, 1000);
  // The zoom level sits in the left part, just below the vertical middle.
  const GdiCallRecord& text = dc.Calls[static_cast<size_t>(level)];
  EXPECT_EQ(text.Bounds.left, 25);
  EXPECT_EQ(text.Bounds.right, 62);
  EXPECT_EQ(text.Bounds.top, 300);
  EXPECT_EQ(text.Bounds.bottom, 350);
}

TEST_F(MapViewTest, AZoomPastTheMapsLevelsPaintsTheWholePaneWhiteWithNoVehicleOnIt) {
  GetVehicleTables().Reset();
  VehiclesOnMap selection;
  selection.SetLink(&link_);
  link_.Vehicles = &selection;
  NodeTable& nodes = GetVehicleTables().Nodes;
  ASSERT_TRUE(nodes.Reset(1));
  CNode& node = *nodes.Get(0);
  node.VehicleId = node.DisplayName = u"V0";
  // Placed at the centre of the view, which is about (400, 300) in this pane and so inside the
  // square sampled below.
  node.State.LatestReport.Longitude = pane_.Screen.CenterLon;
  node.State.LatestReport.Latitude = pane_.Screen.CenterLat;
  selection.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);

  // Past the levels of the selected maps no tile can be painted: the pane is filled white and
  // the overlays get empty bounds, so the vehicle at the centre is not drawn over it either.
  pane_.Screen.Zoom = pane_.Screen.GetZoomLevelCount();
  RecordingDc dc(800, 600);
  pane_.Paint(dc.dc());
  int marked = 0;
  // Every second pixel of a 200 x 200 square is read, 100 x 100 = 10000 points, and one that is
  // not white fails the test.
  for (int y = 200; y < 400; y += 2) {  // the middle, away from the panel and the title icons
    for (int x = 300; x < 500; x += 2) marked += dc.At(x, y) != RGB(255, 255, 255) ? 1 : 0;
  }
  EXPECT_EQ(marked, 0);
  EXPECT_NE(dc.Find([](const GdiCallRecord& c) { return c.Name == "FillRect" && c.Bounds.right == 800; }), -1);
  // The selection is a local, while the fixture disposes of the pane after this body ends; the
  // link must not keep pointing to it.
  link_.Vehicles = nullptr;
  GetVehicleTables().Reset();
}

TEST_F(MapViewTest, PaintKeepsAClipTheDcAlreadyHad) {
  RecordingDc dc(1000, 700);
  HRGN clip = CreateRectRgn(10, 10, 500, 500);
  SelectClipRgn(dc.dc(), clip);
  // SelectClipRgn works on a copy of the region, so the handle can be deleted while the clip stays
  // in force.
  DeleteObject(clip);
  dc.Clear();
  pane_.Paint(dc.dc());
  EXPECT_EQ(dc.Calls.back().Name, "SelectClipRgn");
  // Right edge 500 means the earlier clip was put back; a DC that had none ends with 0 here
  // instead.
  EXPECT_EQ(dc.Calls.back().Bounds.right, 500);
  RECT box{};
  GetClipBox(dc.dc(), &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 500);
}

TEST_F(MapViewTest, TitleIconRectanglesAndTheCloseIconRule) {
  RecordingDc dc(800, 600);
  GetMapPaneOptions().ShowCloseWindowIcon = false;
  pane_.SetLargeIcons(false);
  pane_.Paint(dc.dc());
  // Small icons are 14 x 14: close at right - 5 - 14, the view-mode icon 3 to its left.
  EXPECT_EQ(pane_.CloseIconRect.left, 781);
  EXPECT_EQ(pane_.CloseIconRect.top, 4);
  EXPECT_EQ(pane_.CloseIconRect.right, 795);
  EXPECT_EQ(pane_.CloseIconRect.bottom, 18);
  // 800 - 5 - 14 = 781 for the close icon, then 781 - 3 - 14 = 764. The place of the close icon is
  // kept even when it is not drawn.
  EXPECT_EQ(pane_.ViewModeIconRect.left, 764);
  EXPECT_EQ(pane_.ViewModeIconRect.right, 778);
  EXPECT_GE(dc.FindAt("BitBlt", 764, 4), 0);
  EXPECT_EQ(dc.FindAt("BitBlt", 781, 4), -1);  // one screen, option off: no close icon

  // The option is still off: a second screen in the tab is reason enough to show the close icon.
  events_.CurrentTabScreenCount = 2;
  dc.Clear();
  pane_.Paint(dc.dc());
  EXPECT_GE(dc.FindAt("BitBlt", 781, 4), 0);

  pane_.SetLargeIcons(true);  // 18 x 18
  pane_.Paint(dc.dc());
  // The same sums with 18 pixels: 800 - 5 - 18 = 777 and 777 - 3 - 18 = 756.
  EXPECT_EQ(pane_.CloseIconRect.left, 777);
  EXPECT_EQ(pane_.ViewModeIconRect.left, 756);

  pane_.ViewModeIconsVisible = false;
  dc.Clear();
  pane_.Paint(dc.dc());
  EXPECT_EQ(dc.FindAt("BitBlt", 756, 4), -1);
}

TEST_F(MapViewTest, TheDisplayStateChoosesRestoreOrMaximize) {
  // The two pictures differ, so the pixel at the icon's centre tells which one is drawn.
  RecordingDc a(800, 600);
  RecordingDc b(800, 600);
  pane_.Paint(a.dc());
  pane_.ViewState = PaneViewState::Alone;
  pane_.Paint(b.dc());
  bool differs = false;
  // Read after painting, since Paint sets the rectangle. Both surfaces have the same size, so it
  // fits both.
  const RECT& r = pane_.ViewModeIconRect;
  for (int yy = r.top; yy < r.bottom && !differs; ++yy) {
    for (int xx = r.left; xx < r.right && !differs; ++xx) differs = a.At(xx, yy) != b.At(xx, yy);
  }
  EXPECT_TRUE(differs);
}

TEST_F(MapViewTest, MarkedAddressNeedsTheMarkedPointAndALabel) {
  RecordingDc dc(800, 600);
  pane_.MarkCoordinates(29.0, 41.0, u"");
  pane_.SetMarkedAddress(29.0, 41.0, u"Street");
  pane_.Paint(dc.dc());
  EXPECT_EQ(dc.Count("TextOutW"), 0);  // no label, so no address line either

  pane_.MarkCoordinates(29.12345, 41.0, u"Here");
  pane_.SetMarkedAddress(29.12349, 41.0, u"Same to four decimals");
  EXPECT_EQ(std::u16string(pane_.MarkedAddress), u"Same to four decimals");
  // The address above was 0.00004 degrees from the mark and was taken; this one is 0.00014 away,
  // so it is ignored and the earlier text stays.
  pane_.SetMarkedAddress(29.12359, 41.0, u"Other point");
  EXPECT_EQ(std::u16string(pane_.MarkedAddress), u"Same to four decimals");

  pane_.OnlineMode = false;  // a route-history screen draws no mark
  dc.Clear();
  pane_.Paint(dc.dc());
  EXPECT_EQ(dc.Count("TextOutW"), 0);

  pane_.CancelMarkCoordinates();
  EXPECT_FALSE(pane_.Marked);
  EXPECT_EQ(pane_.MarkedText[0], 0);
}

// The zoom text travels to the hidden window as a BSTR with the pane's event source.
LRESULT ZoomTextWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == HWM_ZOOM_CHANGED) {
    // The test stores the address of its vector in the window's user data. Messages sent during
    // creation come before that, but they take the default branch and never read it.
    auto* seen = reinterpret_cast<std::vector<std::pair<WPARAM, std::u16string>>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    BSTR text = reinterpret_cast<BSTR>(lParam);
    seen->emplace_back(wParam, std::u16string(text, SysStringLen(text)));
    // The receiver owns the posted string and frees it, after copying the text by the length
    // stored in the BSTR.
    SysFreeString(text);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(MapViewTest, ZoomChangesArePostedAsBstrsWithTheEventSource) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ZoomTextWindow;
  windowClass.lpszClassName = u"MapPaneZoomTextTest";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, u"MapPaneZoomTextTest", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  std::vector<std::pair<WPARAM, std::u16string>> seen;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));
  // Published last, when the window can already find its vector.
  CG::HiddenWindow.store(window);

  pane_.Screen.ZoomToDistance(12000, false);
  pane_.Screen.ZoomToDistance(12000, false);  // the same text: posted once
  // Posted messages wait in the queue until they are pumped, so this must come before the window
  // is destroyed and the vector is checked.
  PumpAvailableMessages();
  CG::HiddenWindow.store(nullptr);
  EXPECT_FALSE(pane_.PostZoomChange(u"1 km"));  // no window: the copy is freed here
  DestroyWindow(window);
  // A window class can be unregistered only once its windows are gone, hence after DestroyWindow.
  UnregisterClassW(u"MapPaneZoomTextTest", nullptr);

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, reinterpret_cast<WPARAM>(&events_));
  EXPECT_EQ(seen[0].second, std::u16string(pane_.Screen.LastZoomText));
}

}  // namespace
