// The tick, the HTTP callbacks, the download progress and the routing of replies by kind.
#include "platform/com/bstr.h"
#include "session/tileservices.h"
#include "sessiontest.h"

namespace SessionTest {
namespace {

// Feeds ticks, HTTP callbacks and replies into a CConnection and records where they come out.
// Three fakes stand at the ends: FakeTiles replaces the global tile services, while FakeDrawing
// and FakeRouteHistory hang on screen 5, whose control is a RecordingEventSource. Replies given
// through Reply are routed at once; whatever is posted to the hidden window arrives when the test
// calls Pump, so such tests pump before they check. The fakes note calls as short texts such as
// "1,2" for a tile, and the tests compare whole lists, so an extra or reordered call fails too.
class FakeTiles : public ITileServices {
 public:
  // Knows just three names, one for each shape the tests need. Other names return false and leave
  // the key untouched.
  bool ParseTileKey(const WCHAR* name, TileKey* key) override {
    const std::string text = Narrow(name);
    if (text != "road/3/1/2" && text != "road/3/6/6/bundle" && text != "road/3/6/6/wide") return false;
    // Five units: the four letters and the terminating zero.
    std::memcpy(key->MapName, u"road", 5 * sizeof(WCHAR));
    key->Zoom = 3;
    // In "road/3/1/2" the column digit is at index 7 and the row digit at index 9. The other two
    // names have 6 in both places.
    key->X = text[7] == '1' ? 1 : 6;
    key->Y = text[9] == '2' ? 2 : 6;
    // The plain name is exactly 10 characters long, so a longer one carries a suffix and is a
    // bundle.
    key->Bundle = text.size() > 10;
    // Tiles per side: 4 for "wide", 2 for "bundle", 1 for a single tile.
    const int side = text.ends_with("wide") ? 4 : key->Bundle ? 2 : 1;
    key->Columns = side;
    key->Rows = side;
    return true;
  }
  bool IsTileCached(const WCHAR*, int, int x, int y) override {
    std::lock_guard<std::mutex> guard(lock);
    // Each probe is noted in order, whatever the answer, so a test can see which tiles of a bundle
    // were asked for.
    probed.push_back(std::to_string(x) + "," + std::to_string(y));
    return everythingCached;
  }
  void CancelTileRequest(const TileKey& key) override {
    std::lock_guard<std::mutex> guard(lock);
    cancelled.push_back(std::to_string(key.X) + "," + std::to_string(key.Y));
  }
  void TileDownloadFailed(const TileKey& key) override {
    std::lock_guard<std::mutex> guard(lock);
    failed.push_back(std::to_string(key.X) + "," + std::to_string(key.Y));
  }
  void TileRequestDropped(const WCHAR* name) override { dropped.push_back(Narrow(name)); }
  void StoreReceivedTile(const WCHAR* name, int mapViewId, const char*, int length) override {
    stored.push_back(Narrow(name) + " " + std::to_string(mapViewId) + " " + std::to_string(length));
  }
  void AgeTileCaches(CConnection&) override { ++agings; }
  void ProcessRoadRouteReply(const char*, int length, int mapViewId) override {
    roadRoutes.push_back(std::to_string(mapViewId) + " " + std::to_string(length));
  }

  // Held by the methods that write probed, cancelled and failed. The other records are written
  // without it, so their methods must not run on several threads at once.
  std::mutex lock;
  bool everythingCached = false;
  std::vector<std::string> probed, cancelled, failed, dropped, stored, roadRoutes;
  int agings = 0;
};

class FakeDrawing : public IRouteHistoryDrawing {
 public:
  int GetMode() const override { return mode; }
  void Clear() override { calls.push_back("Clear"); }
  bool OnTimer(UINT_PTR id) override {
    // Noted before the answer, so timers the drawing declines show up as well.
    calls.push_back("OnTimer " + std::to_string(id));
    return id == takes;
  }
  void StartAnimation() override { calls.push_back("StartAnimation"); }
  void ZoomToFit() override { calls.push_back("ZoomToFit"); }
  int mode = 0;
  UINT_PTR takes = 0;
  std::vector<std::string> calls;
};

class FakeRouteHistory : public IRouteHistoryData {
 public:
  // Copies by length, so the body may lack a terminating zero.
  void ParseReply(const char* body, int length) override { parsed.emplace_back(body, length); }
  void Clear() override {}
  std::vector<std::string> parsed;
};

class RoutingTest : public SessionFixture {
 protected:
  void SetUp() override {
    // The base goes first because it makes the connection that the screen is added to.
    SessionFixture::SetUp();
    previousTiles_ = SetTileServices(&tiles_);
    screen_.Link.RouteHistory = &history_;
    screen_.Pane.Drawing = &drawing_;
    // The connection is given the address of a member. That holds because the base TearDown
    // destroys the connection before the members of this class go.
    C().AddScreen(&screen_.Link);
  }
  void TearDown() override {
    // Put back while tiles_ still exists, so the global never points at a destroyed fake.
    SetTileServices(previousTiles_);
    SessionFixture::TearDown();
  }

  FakeTiles tiles_;
  ITileServices* previousTiles_ = nullptr;
  FakeDrawing drawing_;
  FakeRouteHistory history_;
  RecordingEventSource control_;
  Screen screen_{5, &control_};
};

TEST_F(RoutingTest, WithoutAnOnlineControlATickOnlyPollsClientsAndAgesTileCaches) {
  // Ten ticks poll the client ten times but age the tile caches once.
  for (int i = 0; i < 10; ++i) C().ProcessEvents();
  Pump();
  EXPECT_EQ(Client0()->IdlePolls, 10);
  EXPECT_EQ(tiles_.agings, 1);
  EXPECT_EQ(control_.Count("RefreshCurrentScreenLists"), 0);
  EXPECT_EQ(control_.Count("FireNotConnected"), 0);
  EXPECT_EQ(screen_.Pane.Invalidated, 0);
}

TEST_F(RoutingTest, TheStateIsRepostedOnTheFirstThreeTicksAndListsRefreshEveryTick) {
  // Delivers whatever set-up left in the queue and forgets it, so the counts below start from
  // zero.
  Pump();
  control_.Clear();
  CG::NowSeconds = 10.0;  // within the no-data limit: the watchdog stays quiet
  control_.OnlineScreen = true;
  for (int i = 0; i < 15; ++i) C().ProcessEvents();
  Pump();
  EXPECT_EQ(control_.Count("FireNotConnected"), 3);
  EXPECT_EQ(control_.Count("RefreshCurrentScreenLists"), 15);
  EXPECT_EQ(control_.Count("ResetAndRefreshCurrentScreenLists"), 1);
  EXPECT_EQ(screen_.Pane.Invalidated, 1);
  // The control is not cleared, so the count goes on from 3: after the reset one more tick brings
  // the fourth message.
  C().ResetStateMessageTicks();  // a new control
  C().ProcessEvents();
  Pump();
  EXPECT_EQ(control_.Count("FireNotConnected"), 4);
}

TEST_F(RoutingTest, ProgressNeverMovesBackExceptToZeroAndStartsAtTwenty) {
  RecordingHttpClient* client = Client0();
  // With 100 requests the done count is itself the percentage.
  client->RequestCount = 100;
  struct Step {
    double done;
    int shown;  // -1: nothing shown
  };
  // 5 is lifted to the starting 20; 15 and 20 bring nothing new; 57.9 is cut to 57; 40 would go
  // back and is held. 0 is let through once and not repeated. 250 is above 100 and reads as 0,
  // which is already shown.
  const Step steps[] = {{5, 20}, {15, -1}, {20, -1}, {57.9, 57}, {40, -1}, {0, 0}, {0, -1}, {250, -1}};
  for (const Step& step : steps) {
    client->DoneCount = step.done;
    screen_.Pane.Progress.clear();
    control_.Clear();
    C().OnDownloadProgress();
    if (step.shown < 0) {
      EXPECT_TRUE(screen_.Pane.Progress.empty()) << step.done;
    } else {
      EXPECT_EQ(screen_.Pane.Progress, std::vector<int>{step.shown}) << step.done;
      EXPECT_EQ(control_.Texts("FireFileDownloadProgress"),
                std::vector<std::string>{"FireFileDownloadProgress(" + std::to_string(step.shown) + ")"});
    }
  }
  // No requests at all gives 0 instead of a division by zero. In the next check 5 done of 4 would
  // be 125 percent.
  EXPECT_EQ(NextProgressPercent(0, 0, 20), 0);
  EXPECT_EQ(NextProgressPercent(4, 5, 20), 0);  // above 100 reads as 0
}

TEST_F(RoutingTest, ProgressGoesToThePaneOfTheCurrentScreenOnly) {
  RecordingEventSource other;
  other.CurrentScreen = reinterpret_cast<TabScreen*>(&other);  // some other screen is current
  Screen background(6, &other);
  C().AddScreen(&background.Link);
  Client0()->RequestCount = 2;
  Client0()->DoneCount = 1;
  C().OnDownloadProgress();
  EXPECT_EQ(screen_.Pane.Progress, std::vector<int>{50});  // its control has no current screen
  // A pane whose screen is not current is set to 0 rather than left alone, while its control still
  // gets one progress event.
  EXPECT_EQ(background.Pane.Progress, std::vector<int>{0});
  EXPECT_EQ(other.Count("FireFileDownloadProgress"), 1);
}

TEST_F(RoutingTest, LinesOfAReplyAreDispatchedUpToTheLastCrLf) {
  // ZZZ3 has no line end, so it counts as incomplete and is not dispatched.
  Reply(0, "ZZZ1\r\nZZZ2\r\nZZZ3");
  EXPECT_EQ(control_.Texts("FireReceiveRawPacket"),
            (std::vector<std::string>{"FireReceiveRawPacket(\"ZZZ1\")", "FireReceiveRawPacket(\"ZZZ2\")"}));
}

TEST_F(RoutingTest, RepliesByKind) {
  CG::NowSeconds = 2000.0;
  // An empty reply of kind 2 still counts as data and moves the last data time to the current
  // clock.
  Reply(2, "");
  EXPECT_EQ(C().GetLastDataTime(), 2000.0);
  C().SetListBatchSent(false);
  // Kind 11 does two things: it sets the list flag and has its lines dispatched like those of kind
  // 0, as the first raw packet below shows.
  Reply(11, "ZZZZ\r\n", 5);
  EXPECT_TRUE(C().IsListBatchSent());
  Reply(1, "tile bytes", 5);
  Reply(10, "route", 5);
  // View id 5 and a body of 5 bytes.
  EXPECT_EQ(tiles_.roadRoutes, std::vector<std::string>{"5 5"});
  // Kind 7 reaches the control as one text with its line breaks, where kind 0 would be split at
  // each CR LF.
  Reply(7, "RAW,\xC3\xA7\r\nSECOND\r\n", 5);
  Reply(7, "RAW", 6);  // no such screen
  Reply(7, "", 5);
  EXPECT_EQ(control_.Texts("FireReceiveRawPacket"),
            (std::vector<std::string>{"FireReceiveRawPacket(\"ZZZZ\")",
                                      "FireReceiveRawPacket(\"RAW,\xC3\xA7\r\nSECOND\r\n\")"}));
}

TEST_F(RoutingTest, ARouteHistoryReplyFillsItsScreen) {
  // The second id, 77, returns in the completion event; the two replies after it leave no trace in
  // any record.
  Reply(6, "row1\r\nrow2\r\n", 5, 77);
  Reply(6, "row", 9, 78);  // the screen is gone
  Reply(6, "", 5, 79);     // no body
  EXPECT_EQ(history_.parsed, std::vector<std::string>{"row1\r\nrow2\r\n"});
  EXPECT_EQ(drawing_.calls, (std::vector<std::string>{"Clear", "ZoomToFit"}));
  EXPECT_EQ(screen_.Pane.ColumnInits, 1);
  EXPECT_EQ(control_.Texts("FirePastLocationDownloadComplete"),
            std::vector<std::string>{"FirePastLocationDownloadComplete(77)"});
  // The drawing's mode picks the last step: mode 0 zoomed to fit above, mode 1 starts the
  // animation.
  drawing_.mode = 1;
  Reply(6, "row3\r\n", 5, 80);
  EXPECT_EQ(drawing_.calls.back(), "StartAnimation");
}

TEST_F(RoutingTest, APostedReplyIsRoutedAndFreedByTheHiddenWindow) {
  // A raw pointer because OnResponse hands the object on; the transport's FreeResponse deletes it
  // after routing.
  auto* response = new TestResponse;
  response->View.Kind = 0;
  response->Body = "ZZZZ\r\n";
  ASSERT_TRUE(C().OnResponse(reinterpret_cast<Http::CHttpResponse*>(response)));
  Pump();
  EXPECT_EQ(control_.Count("FireReceiveRawPacket"), 1);
  EXPECT_EQ(transport_.FreedResponses, 1);
}

TEST_F(RoutingTest, FailedRequestsByKind) {
  Configure();
  C().StartSession();
  ASSERT_TRUE(C().IsSessionStarting());
  // A failed request of kind 2 ends the starting state, so a new start is not blocked.
  C().OnRequestFailed(2, 0, 0, nullptr);
  EXPECT_FALSE(C().IsSessionStarting());
  C().OnRequestFailed(1, 5, 0, u"road/3/1/2");
  EXPECT_EQ(tiles_.failed, std::vector<std::string>{"1,2"});  // held back, not only dropped
  EXPECT_TRUE(tiles_.cancelled.empty());
  LoginRecorder login;
  C().SetLoginObject(&login);
  C().OnRequestFailed(3, 1, 0, nullptr);
  Pump();
  EXPECT_EQ(login.Calls, std::vector<std::string>{"LoginResult(2, null)"});
  // The recorder is local to the test, so the connection must let go of it before it is destroyed.
  C().SetLoginObject(nullptr);
}

TEST_F(RoutingTest, TheTileFilterDropsRequestsNobodyNeeds) {
  // The filter concerns kind 1 alone, so another kind passes. The next line passes because id 0
  // names no screen.
  EXPECT_TRUE(C().OnBeforeRequest(0, 5, 0, u"x"));
  EXPECT_TRUE(C().OnBeforeRequest(1, 0, 0, u"road/3/1/2"));
  EXPECT_FALSE(C().OnBeforeRequest(1, 9, 0, u"road/3/1/2"));  // no such screen
  EXPECT_TRUE(C().OnBeforeRequest(1, 5, 0, u"not a key"));
  EXPECT_TRUE(C().OnBeforeRequest(1, 5, 0, u"road/3/1/2"));
  EXPECT_TRUE(tiles_.cancelled.empty());
  tiles_.everythingCached = true;
  tiles_.probed.clear();
  // All four tiles of the 2 by 2 bundle are cached, so it is dropped. They are probed row by row,
  // and the cancel is reported once, for the bundle's own key.
  EXPECT_FALSE(C().OnBeforeRequest(1, 5, 0, u"road/3/6/6/bundle"));
  EXPECT_EQ(tiles_.probed, (std::vector<std::string>{"6,6", "7,6", "6,7", "7,7"}));
  EXPECT_EQ(tiles_.cancelled, std::vector<std::string>{"6,6"});
  // A bundle cut at 2^3 counts its tiles before the cut, so it is still sent.
  tiles_.probed.clear();
  // At zoom 3 columns and rows run from 0 to 7, so of the 4 by 4 tiles from 6,6 just four exist
  // and are probed. Four cached tiles do not match the 16 counted, and the request goes out.
  EXPECT_TRUE(C().OnBeforeRequest(1, 5, 0, u"road/3/6/6/wide"));
  EXPECT_EQ(tiles_.probed.size(), 4u);
  tiles_.everythingCached = false;
  // Nothing is cached now, so being out of view is reason enough to drop the request.
  screen_.Pane.TilesVisible = false;
  EXPECT_FALSE(C().OnBeforeRequest(1, 5, 0, u"road/3/1/2"));
}

TEST_F(RoutingTest, TimersGoToTheFirstDrawingThatTakesThem) {
  drawing_.takes = 4;
  C().ProcessDrovikanTimer(7);
  C().ProcessDrovikanTimer(4);
  EXPECT_EQ(drawing_.calls, (std::vector<std::string>{"OnTimer 7", "OnTimer 4"}));
}

TEST_F(RoutingTest, PaintingMessagesReachOnlyRegisteredControls) {
  // Never added to a screen, yet alive, so a wrong delivery would show up in its Calls instead of
  // crashing.
  RecordingEventSource gone;
  ASSERT_TRUE(CG::PostToHiddenWindow(HWM_ZOOM_CHANGED, reinterpret_cast<WPARAM>(&control_),
                                     reinterpret_cast<LPARAM>(SysAllocString(u"Zoom 12"))));
  ASSERT_TRUE(CG::PostToHiddenWindow(HWM_ZOOM_CHANGED, reinterpret_cast<WPARAM>(&gone),
                                     reinterpret_cast<LPARAM>(SysAllocString(u"Zoom 13"))));
  ASSERT_TRUE(CG::PostToHiddenWindow(HWM_VEHICLES_ON_MAP, reinterpret_cast<WPARAM>(&control_), 7));
  Pump();
  EXPECT_EQ(control_.Texts("FireZoomChange"), std::vector<std::string>{"FireZoomChange(\"Zoom 12\")"});
  EXPECT_EQ(control_.Texts("FireNumberOfVehiclesOnMapChanged"),
            std::vector<std::string>{"FireNumberOfVehiclesOnMapChanged(7)"});
  EXPECT_TRUE(gone.Calls.empty());
}

TEST_F(RoutingTest, StatusReportsAndImageCompletionReachTheScreens) {
  LoginRecorder login;
  C().SetLoginObject(&login);
  // Posted by an HTTP worker; the third 407 is held back by the proxy settings' limit.
  for (int i = 0; i < 3; ++i) {
    auto report = std::make_unique<HttpStatusReport>();
    report->Status = 407;
    report->Header = CopyWideText(u"Basic realm=x");
    // Ownership of the report moves into the post, so each round builds its own. The call returns
    // true for the held-back third report as well.
    ASSERT_TRUE(CG::PostHttpStatusReport(std::move(report), 407));
  }
  ASSERT_TRUE(C().OnEvent(12));
  Pump();
  // Both the control and the login object get each of the two reports that pass the limit.
  EXPECT_EQ(control_.Texts("FireUnhandledHttpStatus"),
            std::vector<std::string>(2, "FireUnhandledHttpStatus(407, \"Basic realm=x\", null)"));
  EXPECT_EQ(login.Calls, std::vector<std::string>(2, "UnhandledHttpStatus(407, Basic realm=x)"));
  EXPECT_EQ(control_.Texts("OnImageRequestComplete"), std::vector<std::string>{"OnImageRequestComplete(12)"});
  C().SetLoginObject(nullptr);
}

}  // namespace
}  // namespace SessionTest
