// What a person sees of the map's distance overlays: a map pane painted in a window of the window
// layer that the X presenter shows on a private Xvfb, with a host's arc region and a measured
// line, read back from the X window's pixels.
#include <gtest/gtest.h>

#include "core/geodesy.h"
#include "core/globalimageset.h"
#include "core/inisettings.h"
#include "map/mapmanager.h"
#include "map/tilerequests.h"
#include "mappane/mappaneoptions.h"
#include "mappane/mapview.h"
#include "platform/win/window.h"
#include "platform/x11/presenter.h"
#include "support/recordingeventsource.h"
#include "tests/support/xvfb.h"

namespace {

CMapView* g_pane = nullptr;

// The window shows the pane over its whole client area.
LRESULT PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (g_pane != nullptr) g_pane->Paint(dc);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

TEST(DistanceOverlaysOnScreen, TheArcRegionAndTheMeasuredLineShowInTheWindow) {
  XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << server.Problem();
  std::unique_ptr<X11Presenter> presenter = X11Presenter::Open(server.Name().c_str());
  ASSERT_NE(presenter, nullptr);
  CG::CreateGlobalImageSet();
  CG::LoadGlobalImages();
  GetMapManager().ClearAll();
  InitTileRequestQueue(nullptr);
  GetIniSettings().NavigationBar = 0;

  RecordingEventSource events;
  events.CurrentTabScreenCount = 1;
  ScreenLink link;
  link.EventSource = &events;
  {
    CMapView pane;
    pane.Init(&link);
    const BYTE none[kMapSourceCount] = {};
    pane.Screen.SetSelectedMaps(none);
    pane.SetRect(RECT{0, 0, 400, 300});
    pane.Screen.SetView(10, 29.0, 41.0);
    pane.ViewModeIconsVisible = false;
    pane.DrawArcRegion(29.0, 41.0, 2000, 8000, 0, 90, 200, 0, 0);
    pane.SetMapTool(MapTools::MT_MEASURE_DISTANCE);
    for (const POINT p : {POINT{60, 250}, POINT{160, 250}}) {
      pane.OnLButtonDown(p.x, p.y);
      pane.OnLButtonUp(p.x, p.y);
    }
    g_pane = &pane;

    WNDCLASSW info{};
    info.lpfnWndProc = PaneProc;
    info.lpszClassName = u"OverlayTestWindow";
    RegisterClassW(&info);
    HWND window = CreateWindowExW(0, u"OverlayTestWindow", u"overlays", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
    const Window shown = server.WaitForWindow("overlays", 20000);
    ASSERT_NE(shown, 0u);
    double lon = 0, lat = 0;
    DestinationPoint(29.0, 41.0, 5000, 45, &lon, &lat);
    const int arcX = pane.Screen.LongitudeToX(lon);
    const int arcY = pane.Screen.LatitudeToY(lat);
    // The window layer paints and the presenter copies while its messages are pumped.
    XvfbPixels picture;
    bool seen = false;
    for (int i = 0; i < 250 && !seen; ++i) {
      PumpMessagesFor(20);
      presenter->Sync();
      picture = server.ReadWindow(shown);
      const std::uint32_t arc = picture.At(arcX, arcY);
      seen = picture.At(110, 250) == Rgb(RGB(0, 0, 180)) && ((arc >> 16) & 0xFF) > 150 && ((arc >> 8) & 0xFF) < 150;
    }
    EXPECT_TRUE(seen) << "arc pixel " << std::hex << picture.At(arcX, arcY) << ", line pixel " << picture.At(110, 250);
    // Outside the sector's bearings the map shows through.
    const int outsideX = pane.Screen.LongitudeToX(29.0) - (arcX - pane.Screen.LongitudeToX(29.0));
    EXPECT_EQ((picture.At(outsideX, arcY) >> 16) & 0xFF, (picture.At(outsideX, arcY) >> 8) & 0xFF);

    g_pane = nullptr;
    DestroyWindow(window);
    UnregisterClassW(u"OverlayTestWindow", nullptr);
    pane.Dispose();
  }
  presenter.reset();
  FreeTileRequestQueue();
  GetMapManager().ClearAll();
  CG::FreeGlobalImages();
  CG::DestroyGlobalImageSet();
}

}  // namespace
