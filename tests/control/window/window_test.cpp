// The control window as a host sees it: created inside a host window, painted through its
// off-screen surface into the host's window surface, fed with injected mouse, wheel and keys.
#include <gtest/gtest.h>

#include <limits>

#include "control/drovikan.h"
#include "support/controlfixture.h"
#include "support/hostwindow.h"
#include "control/fullscreen.h"
#include "mappane/mapcontextmenu.h"
#include "platform/win/metrics.h"
#include "platform/win/monitor.h"
#include "core/global.h"
#include "core/texttable.h"
#include "mapobjects/sessionbinding.h"
#include "platform/win/cursor.h"
#include "platform/win/window.h"
#include "platform/win/module.h"
#include "session/connection.h"
#include "session/sessiontest.h"
#include "session/vehicletables.h"
#include "support/quietlist.h"
#include "support/recordingsink.h"
#include "platform/com/connectionpoint.h"
#include "platform/win/dragdrop.h"
#include "vehicles/vehiclesonmap.h"
#include "ui/listview.h"
#include "ui/scrollbarowners.h"
#include "ui/tabmanager.h"

namespace {

[[maybe_unused]] ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment();

const RECT kPlace{0, 0, 300, 200};
std::vector<UINT> g_hostMessages;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) g_hostMessages.push_back(message);
  return DefWindowProcW(window, message, wParam, lParam);
}

COLORREF SurfacePixel(HWND window, int x, int y) {
  int width = 0, height = 0, stride = 0;
  const std::uint32_t* px = GetBitmapPixels(GetWindowSurface(window, nullptr), &width, &height, &stride);
  if (px == nullptr || x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  const std::uint32_t p = px[y * stride + x];
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

class ControlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_hostMessages.clear();
    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    host_ = hostWindow_.Create(RECT{100, 100, 740, 580});
  }
  void TearDown() override {
    Impl()->DestroyControlWindow();
    object_ = nullptr;
    hostWindow_.Destroy();
    SetFullScreenWindow(nullptr);
  }
  CDrovikan* Impl() { return static_cast<CDrovikan*>(object_.Get()); }
  TabManager& Tabs() { return *Impl()->GetTabContainer(); }
  HWND Activate(RECT position = {20, 10, 620, 460}) {
    HWND window = Impl()->CreateControlWindow(host_, position);
    PumpAvailableMessages();
    return window;
  }
  void AddTab(const WCHAR* caption) {
    TabScreen* screen = Tabs().AddTab(Impl()->EventSource(), Impl(), caption);
    screen->SetViewMode(kViewModeMap);
  }
  void Click(UINT down, UINT up, POINT inControl) {
    const POINT at{inControl.x + 20, inControl.y + 10};  // the control lies at (20, 10) in the host
    InjectMouseInput(host_, down, MK_LBUTTON, at);
    InjectMouseInput(host_, up, 0, at);
    PumpAvailableMessages();
  }

  ComPtr<IDrovikan> object_;
  TestHostWindow hostWindow_{u"ControlWindowTestHost", HostProc};
  HWND host_ = nullptr;
};

TEST_F(ControlWindowTest, TheWindowIsAVisibleChildOfTheHostWithTheTabsLaidOutOverIt) {
  HWND window = Activate();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), host_);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), 0x56000000u);
  EXPECT_EQ(Impl()->EventSource()->GetControlWindow(), window);
  TabScreen* screen = Tabs().CurrentScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->ScreenRect.right, 600);
  EXPECT_EQ(screen->ScreenRect.bottom, 450);
  EXPECT_EQ(SendMessageW(window, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(ControlWindowTest, WithTwoTabsTheTopTwentyTwoPixelsAreTheTabBarAndAClickSelectsATab) {
  Activate();
  EXPECT_EQ(Tabs().Count(), 1);
  EXPECT_EQ(Tabs().CurrentScreen()->ScreenRect.top, 0);  // one tab: no bar, the screen starts at the top
  AddTab(u"Second");
  PumpAvailableMessages();
  EXPECT_EQ(Tabs().CurrentTab(), 1);
  EXPECT_EQ(Tabs().CurrentScreen()->ScreenRect.top, 22);
  const RECT first = Tabs().Caption(0).TabRect;
  ASSERT_GT(first.right, first.left) << "the bar was painted";
  // The bar is painted on the host's surface: the face at its right end, white on the current tab.
  EXPECT_EQ(SurfacePixel(host_, 20 + 590, 10 + 11), GetSysColor(COLOR_BTNFACE));
  const RECT second = Tabs().Caption(1).TabRect;
  EXPECT_EQ(SurfacePixel(host_, 20 + second.left + 4, 10 + 5), RGB(255, 255, 255));

  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, POINT{(first.left + first.right) / 2, 11});
  EXPECT_EQ(Tabs().CurrentTab(), 0);
  EXPECT_EQ(SurfacePixel(host_, 20 + first.left + 4, 10 + 5), RGB(255, 255, 255));
  EXPECT_EQ(GetFocus(), Impl()->GetControlWindow());  // a click takes the keyboard focus

  // The close box of tab 1 closes it on the button's release; the bar goes with one tab left.
  const RECT close = Tabs().Caption(1).CloseRect;
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, POINT{(close.left + close.right) / 2, (close.top + close.bottom) / 2});
  EXPECT_EQ(Tabs().Count(), 1);
  EXPECT_EQ(Tabs().CurrentScreen()->ScreenRect.top, 0);
}

TEST_F(ControlWindowTest, WheelDeltasAddUpToWholeStepsAndKeepTheirRemainder) {
  HWND window = Activate();
  const POINT centre{20 + 320, 10 + 230};
  POINT screenPoint = centre;
  ClientToScreen(host_, &screenPoint);
  const LPARAM at = MAKELPARAM(screenPoint.x, screenPoint.y);
  MapScreen& map = Tabs().CurrentScreen()->GetMapScreen();
  const int zoom = map.Zoom;
  SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 40), at);
  SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 40), at);
  EXPECT_EQ(Impl()->WheelRemainder(), 80);
  EXPECT_EQ(map.Zoom, zoom);  // no whole step yet
  SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 40), at);
  EXPECT_EQ(Impl()->WheelRemainder(), 0);
  EXPECT_EQ(map.Zoom, zoom + 1);
  SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, -250), at);
  EXPECT_EQ(Impl()->WheelRemainder(), -10);
  EXPECT_EQ(map.Zoom, zoom - 1);
}

// The host's MouseWheel member acts as a wheel message at that screen point, sharing its remainder.
TEST_F(ControlWindowTest, TheMouseWheelMemberStepsOnceTwoHalfTurnsAddUp) {
  Activate();
  POINT screenPoint{20 + 320, 10 + 230};
  ClientToScreen(host_, &screenPoint);
  MapScreen& map = Tabs().CurrentScreen()->GetMapScreen();
  const int zoom = map.Zoom;
  ASSERT_EQ(Impl()->MouseWheel(screenPoint.x, screenPoint.y, 60), S_OK);
  EXPECT_EQ(map.Zoom, zoom);
  ASSERT_EQ(Impl()->MouseWheel(screenPoint.x, screenPoint.y, 60), S_OK);
  EXPECT_EQ(map.Zoom, zoom + 1);
  EXPECT_EQ(Impl()->WheelRemainder(), 0);
  ASSERT_EQ(Impl()->MouseWheel(screenPoint.x, screenPoint.y, -120), S_OK);
  EXPECT_EQ(map.Zoom, zoom);
}

// The list alone takes the keys: switching to it gives the control window the keyboard focus.
TEST_F(ControlWindowTest, TheListViewModeTakesTheKeyboardFocus) {
  HWND window = Activate();
  SetFocus(host_);
  ASSERT_EQ(Impl()->put_ViewMode(TypeLib::VM_HYBRID), S_OK);
  EXPECT_EQ(GetFocus(), host_);
  ASSERT_EQ(Impl()->put_ViewMode(TypeLib::VM_LIST), S_OK);
  EXPECT_EQ(GetFocus(), window);
}

// Choosing a map by its id also gives the control the keys; an empty id changes nothing.
TEST_F(ControlWindowTest, SelectingAMapByItsIdTakesTheKeyboardFocus) {
  HWND window = Activate();
  SetFocus(host_);
  BSTR empty = SysAllocString(u"");
  ASSERT_EQ(Impl()->SelectMap(empty, VARIANT_TRUE), S_OK);
  SysFreeString(empty);
  EXPECT_EQ(GetFocus(), host_);
  BSTR id = SysAllocString(u"no-such-map");
  ASSERT_EQ(Impl()->SelectMap(id, VARIANT_TRUE), S_OK);
  SysFreeString(id);
  EXPECT_EQ(GetFocus(), window);
}

TEST_F(ControlWindowTest, TheSurfaceIsKeptWithinItsFiftyPixelBandAndRemadeOutsideIt) {
  HDC target = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 600, 500);
  HGDIOBJ old = SelectObject(target, bitmap);
  const MemoryDC& surface = Impl()->Surface();
  struct Step {
    int width;
    int expectedSurfaceWidth;
  } steps[] = {{400, 450}, {430, 450}, {460, 510}, {400, 450}, {349, 399}};
  for (const Step& step : steps) {
    Impl()->OnDraw(target, RECT{0, 0, step.width, 300});
    EXPECT_EQ(surface.Width, step.expectedSurfaceWidth) << step.width;
    EXPECT_EQ(surface.DrawnWidth, step.width);
    EXPECT_EQ(surface.Height, 350);
  }
  Impl()->ReleaseSurface();
  EXPECT_FALSE(surface.Exists());
  SelectObject(target, old);
  DeleteObject(bitmap);
  DeleteDC(target);
}

TEST_F(ControlWindowTest, DrawingIntoAHostDcAtAnOffsetMovesOnlyTheCopy) {
  auto paint = [&](RECT bounds, HDC* dc, HBITMAP* bitmap) {
    *dc = CreateCompatibleDC(nullptr);
    *bitmap = CreateCompatibleBitmap(nullptr, 500, 400);
    SelectObject(*dc, *bitmap);
    HBRUSH marker = CreateSolidBrush(RGB(1, 2, 3));
    RECT all{0, 0, 500, 400};
    FillRect(*dc, &all, marker);
    DeleteObject(marker);
    Impl()->OnDraw(*dc, bounds);
  };
  Impl()->SetObjectRects(&kPlace, &kPlace);
  AddTab(u"Second");  // a tab bar, so the top rows have a picture of their own
  HDC atOrigin = nullptr, shifted = nullptr;
  HBITMAP a = nullptr, b = nullptr;
  paint(RECT{0, 0, 300, 200}, &atOrigin, &a);
  paint(RECT{40, 30, 340, 230}, &shifted, &b);
  EXPECT_EQ(GetPixel(shifted, 39, 29), RGB(1, 2, 3));    // outside the bounds: untouched
  EXPECT_EQ(GetPixel(shifted, 340, 230), RGB(1, 2, 3));
  int differences = 0;
  for (int y = 0; y < 200; y += 7) {
    for (int x = 0; x < 300; x += 7) differences += GetPixel(atOrigin, x, y) != GetPixel(shifted, x + 40, y + 30);
  }
  EXPECT_EQ(differences, 0);
  // A left edge below -1000000 paints the control's own position rectangle.
  Impl()->OnDraw(shifted, RECT{-2000000, 0, 0, 0});
  EXPECT_EQ(Impl()->Surface().DrawnWidth, kPlace.right - kPlace.left);
  DeleteDC(atOrigin);
  DeleteDC(shifted);
  DeleteObject(a);
  DeleteObject(b);
}

TEST_F(ControlWindowTest, SetObjectRectsMovesTheWindowAndIgnoresEmptyAndUnchangedPositions) {
  HWND window = Activate();
  const RECT place{50, 40, 450, 340};
  EXPECT_EQ(Impl()->SetObjectRects(&place, nullptr), E_POINTER);
  EXPECT_EQ(Impl()->SetObjectRects(&place, &place), S_OK);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 100 + 50);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(Tabs().CurrentScreen()->ScreenRect.right, 400);

  Tabs().CurrentScreen()->ScreenRect = RECT{};  // a layout would put it back
  EXPECT_EQ(Impl()->SetObjectRects(&place, &place), S_OK);
  EXPECT_EQ(Tabs().CurrentScreen()->ScreenRect.right, 0);  // the same rectangle: no layout
  const RECT empty{10, 10, 10, 50};
  EXPECT_EQ(Impl()->SetObjectRects(&empty, nullptr), S_OK);
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, 400);

  // Clipped by the host: only the visible part receives the mouse.
  const RECT moved{0, 0, 400, 300};
  const RECT clip{0, 0, 200, 300};
  Impl()->SetObjectRects(&moved, &clip);
  POINT inside{100, 100};
  EXPECT_EQ(ChildWindowFromPointDeep(host_, &inside), window);
  POINT clipped{300, 100};
  EXPECT_EQ(ChildWindowFromPointDeep(host_, &clipped), host_);
}

TEST_F(ControlWindowTest, EscapeClosesTheFullScreenViewOnlyInTheFullScreenControl) {
  Activate();
  SetFullScreenWindow(host_);
  SendMessageW(Impl()->GetControlWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
  PumpAvailableMessages();
  EXPECT_TRUE(g_hostMessages.empty());  // a normal control: nothing special

  Impl()->SetFullScreen(true, nullptr);
  SendMessageW(Impl()->GetControlWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
  PumpAvailableMessages();
  ASSERT_EQ(g_hostMessages.size(), 1u);
  EXPECT_EQ(g_hostMessages[0], WM_USER + 1);
  Impl()->SetFullScreen(false, nullptr);
}

}  // namespace

TEST_F(ControlWindowTest, SetPositionPlacesTheControlLikeItsContainerWould) {
  HWND window = Activate();
  EXPECT_EQ(Impl()->SetPosition(30, 20, 300, 200), S_OK);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 100 + 30);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(Tabs().CurrentScreen()->ScreenRect.right, 300);
  EXPECT_EQ(Impl()->SetPosition(0, 0, 0, 50), S_OK);  // empty: nothing changes
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, 300);
}

// A corner past the coordinate range, or a size that does not fit one, is refused whole.
TEST_F(ControlWindowTest, PositionsPastTheCoordinateRangeAreIgnored) {
  HWND window = Activate();
  ASSERT_EQ(Impl()->SetPosition(30, 20, 300, 200), S_OK);
  constexpr LONG kMin = std::numeric_limits<LONG>::min();
  constexpr LONG kMax = std::numeric_limits<LONG>::max();
  const LONG calls[][4] = {{kMin, 0, -8, 10}, {kMax - 10, 0, 300, 200}, {0, kMax, 10, 10}};
  for (const auto& c : calls) EXPECT_EQ(Impl()->SetPosition(c[0], c[1], c[2], c[3]), S_OK);
  const RECT wide{kMin, 0, kMax, 100};
  EXPECT_EQ(Impl()->SetObjectRects(&wide, &wide), S_OK);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 100 + 30);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
}

// A drop of text on the map: with drops switched on, the vehicles within 20 pixels of the point
// reach the host as DragDropOnNode; a drop on the tab bar or away from every vehicle raises
// nothing, and with drops off the window takes no drop at all.
TEST_F(ControlWindowTest, TextDroppedOnTheMapNamesTheVehiclesUnderIt) {
  constexpr DISPID kDragDropOnNode = 42;
  RecordingSink sink{TypeLib::DIID__IDrovikanEvents};
  ControlFixture::EventConnection events;
  ASSERT_NO_FATAL_FAILURE(events.Connect(*object_.Get(), TypeLib::DIID__IDrovikanEvents, sink));
  NodeTable& nodes = GetVehicleTables().Nodes;
  ASSERT_TRUE(nodes.Reset(3));
  const double lons[3] = {29.0, 29.0001, 29.5};
  for (int i = 0; i < 3; ++i) {
    CNode& node = *nodes.Get(i);
    node.VehicleId = std::u16string(u"V") + static_cast<char16_t>(u'1' + i);
    node.State.LatestReport.Longitude = lons[i];
    node.State.LatestReport.Latitude = 41.0;
  }
  Activate();
  HWND top = host_;
  TabScreen& screen = *Tabs().CurrentScreen();
  screen.SetViewMode(kViewModeMap);
  screen.Vehicles().ShowVehicles(TypeLib::IA_ALL_VEHICLES, 0, 0, 0, false);
  CMapView& map = screen.MapPane();
  map.Screen.SetView(12, 29.0, 41.0);
  const POINT near{20 + map.Screen.LongitudeToX(29.0) + 3, 10 + map.Screen.LatitudeToY(41.0)};
  POINT onScreen = near;
  ClientToScreen(host_, &onScreen);
  ComPtr<IDataObject> text = platform::DropData::Make(u"V1", {});

  EXPECT_EQ(platform::DropOnWindow(top, text.Get(), onScreen, 0, DROPEFFECT_COPY), DROPEFFECT_NONE);  // drops off
  ASSERT_EQ(object_->SetBooleanValue(static_cast<TypeLib::BOOLEAN_VALUE>(TypeLib::BV_DRAG_DROP), VARIANT_TRUE), S_OK);
  EXPECT_EQ(platform::DragEnterWindow(top, text.Get(), onScreen, 0, DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
  EXPECT_EQ(platform::DropOnWindow(top, text.Get(), onScreen, 0, DROPEFFECT_COPY), DROPEFFECT_COPY);
  const auto dropped = [&] {
    std::vector<std::pair<std::u16string, LONG>> seen;
    for (const RecordingSink::Call& call : sink.calls) {
      if (call.dispid == kDragDropOnNode) seen.emplace_back(call.args[0].bstrVal, call.args[1].lVal);
    }
    return seen;
  };
  EXPECT_EQ(dropped(), (std::vector<std::pair<std::u16string, LONG>>{{u"V1,V2", 2}}));

  // Away from the vehicles, and on the tab bar of two tabs: nothing.
  sink.calls.clear();
  POINT away{20 + 5, 10 + 300};
  ClientToScreen(host_, &away);
  platform::DropOnWindow(top, text.Get(), away, 0, DROPEFFECT_COPY);
  AddTab(u"Second");
  PumpAvailableMessages();
  POINT bar{20 + 300, 10 + 5};
  ClientToScreen(host_, &bar);
  platform::DropOnWindow(top, text.Get(), bar, 0, DROPEFFECT_COPY);
  EXPECT_TRUE(dropped().empty());

  object_->SetBooleanValue(static_cast<TypeLib::BOOLEAN_VALUE>(TypeLib::BV_DRAG_DROP), VARIANT_FALSE);
  EXPECT_EQ(platform::DropOnWindow(top, text.Get(), onScreen, 0, DROPEFFECT_COPY), DROPEFFECT_NONE);
  nodes.Reset(0);
}

// The full-screen round trip: the window takes the owner's tabs in a second control, a second
// request is refused, Escape gives the tabs back and offers the full-screen items again; a close
// for another window or with none open is ignored.
TEST_F(ControlWindowTest, TheFullScreenWindowTakesTheTabsAndEscapeGivesThemBack) {
  Activate();
  TabManager* tabs = Impl()->GetTabContainer();
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(FullScreen::CreateFullScreenWnd(Impl()->GetControlWindow(), Impl()));
  const HWND window = FullScreen::GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(FullScreen::CreateFullScreenWnd(Impl()->GetControlWindow(), Impl()));
  EXPECT_EQ(GetFullScreenWindow(), window);
  EXPECT_EQ(FullScreen::GetOwnerControl(), Impl());
  RECT area{};
  GetWindowRect(window, &area);
  EXPECT_EQ(area.right - area.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(area.bottom - area.top, GetSystemMetrics(SM_CYSCREEN));
  // The same tabs, now held by the full-screen control and laid out over the whole window.
  EXPECT_FALSE(Impl()->HasOwnContainer());
  EXPECT_EQ(tabs->CurrentScreen()->ScreenRect.right, area.right - area.left);
  EXPECT_FALSE(tabs->CurrentScreen()->MapPane().ShowFullScreenItem);
  EXPECT_TRUE(tabs->CurrentScreen()->Link().EventSource->IsFullScreen());

  PostMessageW(host_, FullScreen::kCloseMessage, 0, 0);  // another window's: ignored
  PumpAvailableMessages();
  EXPECT_EQ(FullScreen::GetWindow(), window);
  PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(window, FullScreen::kCloseMessage, 0, 0);  // a second close queued behind
  PumpAvailableMessages();
  EXPECT_EQ(FullScreen::GetWindow(), nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetFullScreenWindow(), nullptr);
  EXPECT_TRUE(Impl()->HasOwnContainer());
  EXPECT_EQ(Impl()->GetTabContainer(), tabs);
  EXPECT_TRUE(tabs->CurrentScreen()->MapPane().ShowFullScreenItem);
  EXPECT_EQ(tabs->CurrentScreen()->ScreenRect.right, 600);

  // The map menu's commands open and close it through the pane.
  CMapView& map = tabs->CurrentScreen()->MapPane();
  map.OnCommand(MapCommand::kShowFullScreen, 0, 0, -1, nullptr, -1, nullptr, 0);
  ASSERT_NE(FullScreen::GetWindow(), nullptr);
  Impl()->GetTabContainer()->CurrentScreen()->MapPane().OnCommand(MapCommand::kCloseFullScreen, 0, 0, -1, nullptr, -1,
                                                                  nullptr, 0);
  PumpAvailableMessages();
  EXPECT_EQ(FullScreen::GetWindow(), nullptr);
  EXPECT_TRUE(Impl()->HasOwnContainer());
}

// With two monitors the window covers the whole monitor nearest to the control, also when that
// is not the primary one.
TEST_F(ControlWindowTest, WithTwoMonitorsTheFullScreenWindowCoversTheControlsMonitor) {
  const RECT monitors[] = {{0, 0, 1024, 768}, {1024, 0, 2944, 1080}};
  platform::SetMonitors(monitors);
  for (const int left : {1500, 100}) {
    SetWindowPos(host_, nullptr, left, 100, 640, 480, SWP_NOZORDER);
    Activate();
    ASSERT_TRUE(FullScreen::CreateFullScreenWnd(Impl()->GetControlWindow(), Impl()));
    RECT area{};
    GetWindowRect(FullScreen::GetWindow(), &area);
    const RECT& expected = monitors[left > 1024 ? 1 : 0];
    EXPECT_EQ(area.left, expected.left) << left;
    EXPECT_EQ(area.top, expected.top) << left;
    EXPECT_EQ(area.right, expected.right) << left;
    EXPECT_EQ(area.bottom, expected.bottom) << left;
    EXPECT_EQ(Impl()->GetTabContainer()->CurrentScreen()->ScreenRect.right, expected.right - expected.left);
    FullScreen::CloseFullScreen();
    PumpAvailableMessages();
    ASSERT_EQ(FullScreen::GetWindow(), nullptr);
    Impl()->DestroyControlWindow();
  }
  platform::SetMonitors({});
}

namespace {

// A list of rows 18 px high whose bars live inside the control window.
class PlainList final : public QuietList {
 public:
  bool DrawCell(HDC, int, RECT* rect, bool measure) override {
    if (measure) {
      rect->right = rect->left + 30;
      rect->bottom = rect->top + 16;
    }
    return true;
  }
};

TEST_F(ControlWindowTest, ScrollMessagesOfAListsBarReachThatList) {
  HWND window = Activate();
  PlainList list;
  const RECT place{0, 0, 300, 200};
  list.CreateListPane(window, place);
  list.SetRect(place);
  list.Show(true);
  ASSERT_TRUE(list.Table.Create(40, 1));
  for (int r = 0; r < 40; ++r) list.Table.GetCell(r, 0)->OwnerDrawn = true;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 300, 200);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  list.Paint(dc);
  const HWND bar = list.VerticalBar().Window;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetListScrollBarRegistry().Find(bar), &list);

  SendMessageW(window, WM_VSCROLL, ListInput::kLineDown, reinterpret_cast<LPARAM>(bar));
  const int scrolled = list.VerticalBar().Pos;
  EXPECT_GT(scrolled, 0) << "the list under the bar scrolled one line";
  // Another window's scroll message, or one without a bar, scrolls nothing.
  SendMessageW(window, WM_VSCROLL, ListInput::kLineDown, reinterpret_cast<LPARAM>(host_));
  SendMessageW(window, WM_VSCROLL, ListInput::kLineDown, 0);
  EXPECT_EQ(list.VerticalBar().Pos, scrolled);

  list.Release();
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
