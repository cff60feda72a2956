// A route-history test bench: a 640 x 480 map screen at zoom 12 over (29, 41) bound to a screen
// link with a recording pane and event source, the screen's RouteHistoryDownload and the pane's
// RouteHistoryDC; the built-in pictures loaded; request lines caught instead of sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globalimageset.h"
#include "core/hiddenwindow.h"
#include "core/inisettings.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "platform/win/module.h"
#include "routehistory/routehistorydc.h"
#include "routehistory/routehistorydownload.h"
#include "session/screenlink.h"
#include "support/maprecorders.h"
#include "support/recordingeventsource.h"
#include "support/stubmappane.h"

// One call of the packet sender. Line is a copy, so it stays valid after the sender's buffer is
// gone. The sender lambda fills the members by position, so their order must match its arguments.
struct SentRequest {
  std::string Line;
  int Kind;
  int Id1;
  int Id2;
};
// Global because the sender lambda captures nothing, and inline so that the test files including
// this header share one list. SetUp empties it before each test.
inline std::vector<SentRequest> g_sentRequests;

// Answers the calls the route history makes on its pane: it counts column rebuilds instead of
// doing them, and hands out the drawing, which is null until the bench's Init sets it.
class RouteHistoryPane : public StubMapPane {
 public:
  RouteHistoryPane() : StubMapPane(7, 0) {}
  void InitRouteHistoryColumns() override { ++columnRebuilds; }
  IRouteHistoryDrawing* GetRouteHistoryDrawing() override { return drawing; }
  IRouteHistoryDrawing* drawing = nullptr;
  int columnRebuilds = 0;
};

// One bench: a screen with its history and drawing.
struct RouteHistoryBench {
  // Members are destroyed in reverse order, so history and drawing go first, while the link, pane
  // and screen they were given still exist. Keep them last.
  RecordingMapOwner owner;
  MapScreen screen;
  RouteHistoryPane pane;
  RecordingEventSource events;
  ScreenLink link;
  RouteHistory::RouteHistoryDownload history;
  RouteHistory::RouteHistoryDC drawing;

  // The link is filled before drawing and history receive its address, so they find the pane,
  // screen and event source already in place.
  void Init() {
    screen.Init();
    screen.SetOwner(&owner);
    screen.SetClientRect(RECT{0, 0, 640, 480});
    screen.SetView(12, 29.0, 41.0);
    link.MapPane = &pane;
    link.Screen = &screen;
    link.EventSource = &events;
    link.RouteHistory = &history;
    pane.drawing = &drawing;
    drawing.Init(&link);
    history.SetOwner(&link);
    // Just a non-null handle value; no window is created for it.
    events.ControlWindow = reinterpret_cast<HWND>(1);
  }
  // The timer stops before the screen is disposed of, so no tick can draw on it.
  ~RouteHistoryBench() {
    drawing.StopTimer();
    screen.Dispose();
  }
};

class RouteHistoryTest : public ::testing::Test {
 protected:
  // The pictures are loaded once for the suite and shared by its tests, then freed in the opposite
  // order.
  static void SetUpTestSuite() {
    CG::CreateGlobalImageSet();
    CG::LoadGlobalImages();
  }
  static void TearDownTestSuite() {
    CG::FreeGlobalImages();
    CG::DestroyGlobalImageSet();
  }
  // Map manager, settings, switches and sender are global, so each is put back to a known state
  // here, whatever the test before left. The bench is initialised last, on top of them. If the
  // hidden window fails, the test body is skipped but TearDown still runs.
  void SetUp() override {
    GetMapManager().ClearAll();
    ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
    g_sentRequests.clear();
    RouteHistory::SetPacketSender([](const char* line, std::int32_t kind, std::int32_t id1, std::int32_t id2) {
      g_sentRequests.push_back({line, kind, id1, id2});
    });
    RouteHistory::GetSettings() = RouteHistory::Settings{};
    RouteHistory::GetDrawingSwitches() = RouteHistory::DrawingSwitches{};
    GetIniSettings().RHFilter = RouteHistory::RHF_FILTER_STOPPING;
    GetIniSettings().RouteHistoryFilterSet = 0;
    GetIniSettings().RHAlarmIcons = 0;
    bench_.Init();
  }
  void TearDown() override {
    bench_.drawing.StopTimer();
    RouteHistory::SetPacketSender(nullptr);
    CG::DestroyHiddenWindow();
    GetMapManager().ClearAll();
  }

  static SYSTEMTIME Utc(int hour, int minute, int second = 0) {
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 12;
    t.wDay = 1;
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return t;
  }

  // A host row of that node at the time and position.
  void AddHostRow(const char16_t* node, int minute, double lon, double lat, double speed = 30, double course = 90) {
    RouteHistory::HostRowValues v;
    // Numbers start at 1 and run on through later updates of the same test, so they keep rising in
    // the order of the calls.
    v.RowNumber = ++rowNumber_;
    v.Node = node;
    v.PacketCode = u"SPD2";
    v.LocalTime = v.UtcTime = Utc(8, minute);
    v.Longitude = lon;
    v.Latitude = lat;
    v.Speed = speed;
    v.Course = course;
    bench_.history.AddRow(v);
  }

  RouteHistory::RouteHistoryDownload& History() { return bench_.history; }
  RouteHistory::T_STAT& Stat() { return bench_.history.GetStat(); }

  // GoogleTest makes a new fixture object for each test, so the bench and the row counter start
  // fresh.
  RouteHistoryBench bench_;
  int rowNumber_ = 0;
};
