// The full-screen window as a person sees it on a display with two monitors: the control in a
// host window on one monitor, the map's full-screen command, and an X window that covers exactly
// that monitor, not the whole screen; a real Escape closes it and the host window shows the tabs
// again.
#include <gtest/gtest.h>

#include <string>

#include "control/drovikan.h"
#include "control/fullscreen.h"
#include "core/drawingstartup.h"
#include "core/hiddenwindow.h"
#include "mapobjects/sessionbinding.h"
#include "mappane/mapcontextmenu.h"
#include "platform/win/metrics.h"
#include "platform/win/module.h"
#include "platform/win/monitor.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/sessiontest.h"
#include "ui/tabmanager.h"
#include "ui/tabscreen.h"

// X last: its macros (Bool, Success) would clash with the names above.
#include "platform/x11/monitors.h"
#include "tests/support/hostwindow.h"
#include "tests/support/xvfbmonitors.h"
#include "tests/support/xvfbpresenter.h"

namespace {

constexpr WCHAR kHostClass[] = u"FullScreenXHost";
// A 2048 x 768 screen. The server's own monitor covers all of it and cannot be taken away; a
// second monitor, the primary, is added on its right half, so the right half belongs to both and
// goes to the primary.
constexpr int kScreenWidth = 2048;
constexpr int kScreenHeight = 768;
const RECT kRight{1024, 0, 2048, 768};

class FullScreenOnXTest : public XvfbPresenterTest {
 protected:
  FullScreenOnXTest() : XvfbPresenterTest(kScreenWidth, kScreenHeight) {}
  static void SetUpTestSuite() {
    previous_ = SetSessionTransport(&transport_);
    CG::StartupHooks& hooks = CG::GetStartupHooks();
    InstallDrawingStartupHooks(hooks);
    InstallSessionStartupHooks(hooks);
    MapObjects::InstallPacketHandlers();
    hooks.dispose.saveSettings = [] {};
    InitProcessGlobals(GetOwnModuleHandle());
  }
  static void TearDownTestSuite() {
    FreeProcessGlobals();
    SetSessionTransport(previous_);
  }
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
    SetXMonitor(server_.Connection(), "RIGHT", kRight, true);
    ASSERT_NO_FATAL_FAILURE(OpenPresenter());
  }
  void TearDown() override {
    if (object_.Get() != nullptr) Control()->DestroyControlWindow();
    object_ = nullptr;
    hostWindow_.Destroy();
    XvfbPresenterTest::TearDown();
    platform::SetMonitors({});
  }

  CDrovikan* Control() { return static_cast<CDrovikan*>(object_.Get()); }
  // The X window's place on the screen.
  RECT PlaceOf(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(server_.Connection(), window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(server_.Connection(), window, DefaultRootWindow(server_.Connection()), 0, 0, &x, &y,
                          &child);
    return RECT{x, y, x + attributes.width, y + attributes.height};
  }

  static inline SessionTest::RecordingTransport transport_;
  static inline ISessionTransport* previous_ = nullptr;
  ComPtr<IDrovikan> object_;
  TestHostWindow hostWindow_{kHostClass};
  HWND host_ = nullptr;
};

TEST_F(FullScreenOnXTest, TheDisplaysMonitorsReachTheWindowLayerPrimaryFirst) {
  const std::vector<RECT> read = x11::ReadMonitors(server_.Connection());
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].left, kRight.left);
  EXPECT_EQ(read[1].right, kScreenWidth);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenWidth);
  struct {
    RECT rect;
    LONG left, right;
  } const cases[] = {{{1500, 100, 1600, 200}, kRight.left, kRight.right}, {{100, 100, 200, 200}, 0, kScreenWidth}};
  for (const auto& c : cases) {
    MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&c.rect, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(info.rcMonitor.left, c.left) << c.rect.left;
    EXPECT_EQ(info.rcMonitor.right, c.right) << c.rect.left;
  }
}

TEST_F(FullScreenOnXTest, TheWindowCoversTheControlsMonitorAndARealEscapeClosesIt) {
  ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
  host_ = hostWindow_.Create(RECT{1300, 100, 1700, 400}, u"Drovikan on the right", WS_OVERLAPPED | WS_VISIBLE);
  ASSERT_NE(host_, nullptr);
  ASSERT_NE(Control()->CreateControlWindow(host_, RECT{0, 0, 400, 300}), nullptr);
  const Window shown = server_.WaitForWindow("Drovikan on the right", 20000);
  ASSERT_NE(shown, 0u);
  std::uint32_t mapColour = 0;
  ASSERT_TRUE(PumpUntil([&] { return (mapColour = server_.ReadWindow(shown).At(200, 150)) != 0; }));
  TabManager* tabs = Control()->GetTabContainer();
  tabs->CurrentScreen()->MapPane().OnCommand(MapCommand::kShowFullScreen, 0, 0, -1, nullptr, -1, nullptr, 0);
  const HWND full = FullScreen::GetWindow();
  ASSERT_NE(full, nullptr);
  Window fullX = 0;
  ASSERT_TRUE(PumpUntil([&] { return (fullX = static_cast<Window>(presenter_->XWindowOf(full))) != 0; }));
  // What the person sees: the right monitor covered, and the map painted over all of it.
  XvfbPixels picture;
  ASSERT_TRUE(PumpUntil([&] {
    picture = server_.ReadWindow(fullX);
    return picture.Width == kRight.right - kRight.left;
  }));
  const RECT place = PlaceOf(fullX);
  EXPECT_EQ(place.left, kRight.left);
  EXPECT_EQ(place.top, kRight.top);
  EXPECT_EQ(place.right, kRight.right);
  EXPECT_EQ(place.bottom, kRight.bottom);
  EXPECT_EQ(picture.Height, kRight.bottom - kRight.top);
  // The map of the same tabs (its empty-tile checks in the host window's colour), painted in every
  // quarter of the monitor.
  for (const POINT quarter : {POINT{0, 0}, POINT{512, 0}, POINT{0, 384}, POINT{512, 384}}) {
    int same = 0;
    for (int y = quarter.y; y < quarter.y + 384; ++y) {
      for (int x = quarter.x; x < quarter.x + 512; ++x) same += picture.At(x, y) == mapColour ? 1 : 0;
    }
    EXPECT_GT(same, 512 * 384 / 4) << quarter.x << "," << quarter.y;
  }
  EXPECT_EQ(tabs->CurrentScreen()->ScreenRect.right, kRight.right - kRight.left);
  EXPECT_FALSE(Control()->HasOwnContainer());

  ASSERT_TRUE(server_.Xdotool({"windowfocus", "--sync", std::to_string(fullX)}));
  ASSERT_TRUE(server_.Xdotool({"key", "--window", std::to_string(fullX), "Escape"}));
  ASSERT_TRUE(PumpUntil([&] { return FullScreen::GetWindow() == nullptr; }));
  EXPECT_TRUE(Control()->HasOwnContainer());
  EXPECT_EQ(tabs->CurrentScreen()->ScreenRect.right, 400);
}

}  // namespace
