// Playback on the hidden window's timers: rates, pause and resume, ticks, two views.
#include "core/hiddenwindow.h"
#include "routehistoryfixture.h"

using namespace RouteHistory;

namespace {

// Steps playback by calling OnTimer directly instead of waiting for real timers. A test fills a
// track, selects the animation mode and starts it; ticks carrying the view's own timer id then
// move the position held in the history's statistics. Animating and TimerId together tell the
// state: both set while playing, only Animating set while paused, neither once ended.
void FillTrack(RouteHistoryBench& bench, int rows, double step = 0.001) {
  bench.history.BeginUpdate(rows);
  for (int i = 0; i < rows; ++i) {
    HostRowValues v;
    v.RowNumber = i + 1;
    v.Node = u"V1";
    v.PacketCode = u"SPD2";
    v.LocalTime.wYear = v.UtcTime.wYear = 2026;
    v.LocalTime.wMonth = v.UtcTime.wMonth = 12;
    v.LocalTime.wDay = v.UtcTime.wDay = 1;
    v.UtcTime.wMinute = static_cast<WORD>(i);
    v.LocalTime = v.UtcTime;
    // The default step keeps neighbouring rows close together; a test that needs the next row
    // outside the view passes a larger one.
    v.Longitude = 29.0 + i * step;
    v.Latitude = 41.0;
    v.Speed = 40;
    v.Course = 90;
    bench.history.AddRow(v);
  }
  bench.history.EndUpdate();
}

}  // namespace

TEST_F(RouteHistoryTest, RateTable) {
  struct Case {
    int rate;
    int stored;
    int period;
  };
  // Rates are clamped to 1 through 10, and the period does not simply divide by the rate: 3000 / 5
  // would be 600, but rate 5 gives 300 and rate 4 gives 600.
  for (const Case& c : {Case{0, 1, 3000}, Case{-5, 1, 3000}, Case{1, 1, 3000}, Case{5, 5, 300}, Case{10, 10, 10},
                        Case{11, 10, 10}, Case{4, 4, 600}}) {
    bench_.drawing.SetAnimationRate(c.rate);
    EXPECT_EQ(bench_.drawing.Rate, c.stored) << c.rate;
    EXPECT_EQ(bench_.drawing.Period, c.period) << c.rate;
  }
}

TEST_F(RouteHistoryTest, PauseKeepsTheFlagAndARateChangeResumes) {
  FillTrack(bench_, 5);
  bench_.drawing.Mode = RH_ANIMATE_ON_MAP;
  bench_.drawing.StartAnimation();
  EXPECT_TRUE(bench_.drawing.Animating);
  EXPECT_NE(bench_.drawing.TimerId, 0u);
  EXPECT_EQ(Stat().AnimationPosition, 0);
  bench_.drawing.StopTimer();  // pause
  EXPECT_TRUE(bench_.drawing.Animating);
  EXPECT_EQ(bench_.drawing.TimerId, 0u);
  // Animating survived the pause, so setting a rate starts a timer again with the new period.
  // Leaving the animation mode below clears the flag too, and nothing is left to resume.
  bench_.drawing.SetAnimationRate(8);
  EXPECT_NE(bench_.drawing.TimerId, 0u);
  EXPECT_EQ(bench_.drawing.Period, 50);
  bench_.drawing.SetMode(RH_SHOW_ON_MAP);
  EXPECT_FALSE(bench_.drawing.Animating);
  EXPECT_EQ(bench_.drawing.TimerId, 0u);
  bench_.drawing.ResumeAnimation();  // show mode: no timer
  EXPECT_EQ(bench_.drawing.TimerId, 0u);
}

TEST_F(RouteHistoryTest, TimerIdsComeFromTheProcessCounterFromTwo) {
  // The counter is shared by all views, so it is reset to make the ids predictable. They are
  // handed out in the order of the StartAnimation calls: 2, then 3.
  CG::LastTimerId = 0;
  RouteHistoryBench second;
  second.Init();
  FillTrack(bench_, 3);
  FillTrack(second, 3);
  bench_.drawing.Mode = second.drawing.Mode = RH_ANIMATE_ON_MAP;
  bench_.drawing.StartAnimation();
  second.drawing.StartAnimation();
  EXPECT_EQ(bench_.drawing.TimerId, 2u);
  EXPECT_EQ(second.drawing.TimerId, 3u);
  // A tick with the other view's id is refused and moves nothing, which is how two views share one
  // window's timers.
  EXPECT_FALSE(bench_.drawing.OnTimer(second.drawing.TimerId));
  EXPECT_EQ(Stat().AnimationPosition, 0);
  EXPECT_TRUE(second.drawing.OnTimer(second.drawing.TimerId));
  EXPECT_EQ(second.history.GetStat().AnimationPosition, 1);
  EXPECT_FALSE(bench_.drawing.OnTimer(1));
  // The second view is local to this test, so its timer is ended before the view goes out of
  // scope.
  second.drawing.StopTimer();
}

TEST_F(RouteHistoryTest, TicksWalkTheRowsReportThemAndStopAfterTheLast) {
  FillTrack(bench_, 3);
  bench_.drawing.Mode = RH_ANIMATE_ON_MAP;
  bench_.drawing.StartAnimation();
  // Kept in a local because TimerId falls to 0 when the playback ends.
  const UINT_PTR id = bench_.drawing.TimerId;
  bench_.events.Clear();
  ASSERT_TRUE(bench_.drawing.OnTimer(id));
  EXPECT_EQ(Stat().AnimationPosition, 1);
  EXPECT_EQ(Stat().Segments[0].CurrentRow, History().GetRow(1));
  const RecordedCall* click = bench_.events.Last("FireOnGPSLogMapClick");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->Args[0], "\"V1\"");
  ASSERT_TRUE(bench_.drawing.OnTimer(id));
  EXPECT_EQ(Stat().AnimationPosition, 2);
  EXPECT_TRUE(bench_.drawing.Animating);
  // Past the last row the playback ends by itself.
  ASSERT_TRUE(bench_.drawing.OnTimer(id));
  // With 3 rows the ticks go 0 to 1, 1 to 2, and then find no row 3. The third is still accepted
  // as the view's own, but the position stays on the last row.
  EXPECT_EQ(Stat().AnimationPosition, 2);
  EXPECT_FALSE(bench_.drawing.Animating);
  EXPECT_EQ(bench_.drawing.TimerId, 0u);
}

TEST_F(RouteHistoryTest, ATickWithoutWindowOrRowsStopsThePlayback) {
  bench_.drawing.Mode = RH_ANIMATE_ON_MAP;
  History().BeginUpdate(0);
  History().EndUpdate();
  bench_.drawing.StartAnimation();
  // Without rows the tick counts as handled and ends the playback. Without a control window,
  // below, it ends as well but returns false, even though the id is the view's own.
  EXPECT_TRUE(bench_.drawing.OnTimer(bench_.drawing.TimerId));
  EXPECT_FALSE(bench_.drawing.Animating);

  FillTrack(bench_, 3);
  bench_.drawing.StartAnimation();
  bench_.events.ControlWindow = nullptr;
  EXPECT_FALSE(bench_.drawing.OnTimer(bench_.drawing.TimerId));
  EXPECT_FALSE(bench_.drawing.Animating);
  EXPECT_EQ(bench_.drawing.TimerId, 0u);
}

TEST_F(RouteHistoryTest, OneVehicleOutsideTheInnerMarginRecentresFirst) {
  FillTrack(bench_, 3, 0.5);
  bench_.drawing.Mode = RH_ANIMATE_ON_MAP;
  bench_.drawing.StartAnimation();
  bench_.screen.SetView(14, 29.0, 41.0);  // row 1 (29.5) now lies far outside
  const int zoom = bench_.screen.Zoom;
  // The rows lie at 29.0, 29.5 and 30.0. This tick only moves the centre to 29.5 and keeps
  // position and zoom; the next one finds row 1 in view and advances to it.
  ASSERT_TRUE(bench_.drawing.OnTimer(bench_.drawing.TimerId));
  EXPECT_EQ(Stat().AnimationPosition, 0);
  EXPECT_EQ(bench_.screen.Zoom, zoom);
  EXPECT_NEAR(bench_.screen.CenterLon, 29.5, 1e-9);
  ASSERT_TRUE(bench_.drawing.OnTimer(bench_.drawing.TimerId));
  EXPECT_EQ(Stat().AnimationPosition, 1);
}

TEST_F(RouteHistoryTest, SelectRowOutsideTheRowsClears) {
  FillTrack(bench_, 2);
  // Emptied after the fill, so the count of exactly one call below covers SelectRow alone.
  bench_.events.Clear();
  bench_.drawing.SelectRow(-1, true, true);
  ASSERT_EQ(bench_.events.Calls.size(), 1u);
  EXPECT_EQ(bench_.events.Calls[0].Name, "FireOnGPSLogMapClickClear");
}
