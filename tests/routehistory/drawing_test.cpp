// Drawing on a recording DC: symbols by speed, course and zoom, the thinned track line, the
// track text, and picking a report with a click.
#include "core/globalimageset.h"
#include "routehistoryfixture.h"
#include "support/gdicalllog.h"

using namespace RouteHistory;

namespace {

// Fills a history with a few reports, draws it on a 640 by 480 recording DC and reads single
// pixels back. Pixel positions come from the bench screen's own conversions of longitude and
// latitude, so the checks follow the current view instead of fixed coordinates. Picking is checked
// through the selected row and the recorded events, and the track text by direct comparison.
struct Report {
  double lon;
  double lat;
  double speed;
  double course;
};

// Replaces the rows with one per report, which lets a test call it repeatedly and read row 0 each
// time. The reports lie one minute apart from minute 0, so a list must stay within 60 entries to
// keep the times valid.
void Fill(RouteHistoryBench& bench, const std::vector<Report>& reports, const char16_t* node = u"V1") {
  bench.history.BeginUpdate(static_cast<int>(reports.size()));
  int minute = 0;
  for (const Report& r : reports) {
    HostRowValues v;
    v.RowNumber = minute + 1;
    v.Node = node;
    v.PacketCode = u"SPD2";
    v.UtcTime.wYear = 2026;
    v.UtcTime.wMonth = 12;
    v.UtcTime.wDay = 1;
    // Incremented only here, after RowNumber was taken from it: the first report gets row number 1
    // and minute 0.
    v.UtcTime.wMinute = static_cast<WORD>(minute++);
    v.LocalTime = v.UtcTime;
    v.Longitude = r.lon;
    v.Latitude = r.lat;
    v.Speed = r.speed;
    v.Course = r.course;
    bench.history.AddRow(v);
  }
  bench.history.EndUpdate();
}

// A white sheet to draw on.
void Whiten(RecordingDc& dc) {
  RECT all{0, 0, 640, 480};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc.dc(), &all, white);
  DeleteObject(white);
}

GeoRect ViewOf(MapScreen& screen) {
  GeoRect bounds{};
  screen.GetViewBounds(&bounds);
  return bounds;
}

}  // namespace

TEST_F(RouteHistoryTest, HeadingArrowByCourseRounding) {
  // The heading picture drawn for a course, found by the pixels of a lone arrow.
  struct Case {
    double course;
    int arrow;  // index in the heading set
  };
  const GlobalImageSet* images = CG::GetGlobalImageSet();
  ASSERT_NE(images, nullptr);
  // Courses round to the nearest ten degrees, and north is 36 rather than 0: 94 gives 9, 95 gives
  // 10, 355 gives 36, and 4 rounds down to 0 and so also becomes 36.
  for (const Case& c : {Case{4, 36}, Case{5, 1}, Case{355, 36}, Case{94, 9}, Case{95, 10}}) {
    Fill(bench_, {{29.0, 41.0, 30, c.course}, {29.02, 41.0, 0, 0}});
    RecordingDc drawn(640, 480);
    RecordingDc expected(640, 480);
    bench_.drawing.DotLineMode = DLM_DOT;
    bench_.drawing.DrawPoint(drawn.dc(), History().GetRow(0), false, true, false, false, false, false);
    const int x = bench_.screen.LongitudeToX(29.0);
    const int y = bench_.screen.LatitudeToY(41.0);
    // The picture's corner lies 17 pixels up and left of the report's point. The loops below
    // compare the 34 by 34 square that starts at that corner.
    images->RouteHistoryHeading[static_cast<size_t>(c.arrow)].DrawTransparent(expected.dc(), x - 17, y - 17);
    int differences = 0;
    for (int dy = -17; dy < 17; ++dy) {
      for (int dx = -17; dx < 17; ++dx) differences += drawn.At(x + dx, y + dy) != expected.At(x + dx, y + dy);
    }
    EXPECT_EQ(differences, 0) << c.course;
  }
}

TEST_F(RouteHistoryTest, DotModeDrawsNoLineAndLineModeOnlyStops) {
  // One moving report, one stop, one without a speed and one more moving, all on one latitude so
  // that a single y serves for them.
  Fill(bench_, {{29.0, 41.0, 30, 90}, {29.01, 41.0, 0, 0}, {29.02, 41.0, kNoValue, 0}, {29.03, 41.0, 30, 90}});
  const int stopX = bench_.screen.LongitudeToX(29.01);
  const int y = bench_.screen.LatitudeToY(41.0);
  const int missingX = bench_.screen.LongitudeToX(29.02);
  const int movingX = bench_.screen.LongitudeToX(29.0);

  RecordingDc dots(640, 480);
  Whiten(dots);
  bench_.drawing.DotLineMode = DLM_DOT;
  bench_.drawing.Draw(dots.dc(), ViewOf(bench_.screen), RECT{0, 0, 640, 480});
  const COLORREF white = RGB(255, 255, 255);
  EXPECT_NE(dots.At(stopX, y), white);     // stop dot
  EXPECT_NE(dots.At(missingX, y), white);  // a missing speed is a stop
  EXPECT_NE(dots.At(movingX, y), white);   // moving arrow
  // Between the reports no line.
  EXPECT_EQ(dots.At((movingX + stopX) / 2, y + 3), white);

  RecordingDc lines(640, 480);
  Whiten(lines);
  bench_.drawing.DotLineMode = DLM_LINE;
  bench_.drawing.Draw(lines.dc(), ViewOf(bench_.screen), RECT{0, 0, 640, 480});
  const COLORREF between = lines.At((movingX + stopX) / 2, y);
  // White has equal blue and red, so this fails on an untouched sheet as well as on a line of
  // another colour.
  EXPECT_GT(GetBValue(between), GetRValue(between));  // the blue line
  EXPECT_NE(lines.At(stopX, y), white);
}

TEST_F(RouteHistoryTest, PlaybackDrawsOnlyRowsUpToItsTime) {
  Fill(bench_, {{29.0, 41.0, 0, 0}, {29.02, 41.0, 0, 0}, {29.04, 41.0, 0, 0}});
  const int y = bench_.screen.LatitudeToY(41.0);
  // Playback stands on row 0, so the third report, two rows ahead, must leave the sheet white.
  Stat().AnimationPosition = 0;
  RecordingDc dc(640, 480);
  Whiten(dc);
  bench_.drawing.Draw(dc.dc(), ViewOf(bench_.screen), RECT{0, 0, 640, 480});
  EXPECT_EQ(dc.At(bench_.screen.LongitudeToX(0 + 29.04), y), RGB(255, 255, 255));
}

TEST_F(RouteHistoryTest, TrackLineThinning) {
  // Points 5 pixels apart at +0 .. +40: only those more than 13 pixels from the last kept one
  // stay (+0, +15, +30), so the line stops at +30 and does not reach the last point.
  const double perPixel = (bench_.screen.XToLongitude(100) - bench_.screen.XToLongitude(0)) / 100.0;
  std::vector<Report> reports;
  for (int i = 0; i < 9; ++i) reports.push_back({29.0 + i * 5 * perPixel, 41.0, 30, 90});
  Fill(bench_, reports);
  RecordingDc dc(640, 480);
  Whiten(dc);
  bench_.drawing.DrawTrackLines(dc.dc(), 180);
  const int x0 = bench_.screen.LongitudeToX(29.0);
  const int y = bench_.screen.LatitudeToY(41.0);
  // From +15 the points at +20 and +25 are too near, so +30 is the next one kept. From there +35
  // and +40 are only 5 and 10 away. Both samples lie one pixel short of an end: +29 is on the last
  // segment, +39 is past it.
  EXPECT_NE(dc.At(x0 + 29, y), RGB(255, 255, 255));
  EXPECT_EQ(dc.At(x0 + 39, y), RGB(255, 255, 255));
}

TEST_F(RouteHistoryTest, SelectPointAtPicksTheNearestWithinTwentyPixels) {
  Fill(bench_, {{29.0, 41.0, 0, 0}, {29.01, 41.0, 0, 0}});
  const int x1 = bench_.screen.LongitudeToX(29.01);
  const int y = bench_.screen.LatitudeToY(41.0);
  bench_.events.Clear();
  // About 4 pixels from the second report, well inside the limit, so row 1 is selected and
  // reported.
  bench_.drawing.SelectPointAt(x1 + 3, y + 3);
  EXPECT_EQ(Stat().Segments[0].SelectedRow, History().GetRow(1));
  EXPECT_NE(bench_.events.Last("FireOnGPSLogMapClick"), nullptr);
  // Emptied so that the first click's entry can't spoil the check below that no click was
  // reported.
  bench_.events.Clear();
  // Exactly 20 pixels from the nearest report is already too far: the limit itself is excluded,
  // and the miss is reported as a clear.
  bench_.drawing.SelectPointAt(x1 + 20, y);
  EXPECT_NE(bench_.events.Last("FireOnGPSLogMapClickClear"), nullptr);
  EXPECT_EQ(bench_.events.Last("FireOnGPSLogMapClick"), nullptr);
}

TEST_F(RouteHistoryTest, TrackTextPairsConsecutivePositions) {
  Fill(bench_, {{29.0, 41.0, 0, 0}, {29.1, 41.1, 0, 0}, {0, 0, 0, 0}, {29.2, 41.2, 0, 0}});
  std::string text;
  bench_.drawing.BuildTrackSegmentsText(text);
  // The 0,0 row is skipped and does not break the track, so the second pair joins 29.1 to 29.2.
  // Three positions make two pairs, with the middle one written twice: as the end of one and the
  // start of the next. A comma precedes every number, even the first.
  EXPECT_EQ(text, ",29.000000,41.000000,29.100000,41.100000,29.100000,41.100000,29.200000,41.200000");
}
