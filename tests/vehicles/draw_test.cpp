/*
 * Draws vehicles into a 640 by 480 memory bitmap and checks markers, clusters, trails, labels and
 * link lines. A typical test makes vehicles, places them, selects some through ShowVehicles and
 * calls Draw, then looks at the result in one of two ways. The call log shows which texts and
 * pictures were drawn, where and in what order; the pixels show the finished picture. Fonts,
 * images and settings are shared state, so the fixture sets them up and resets them for each test.
 * Tests that compare whole bitmaps detach the log first and attach it again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bmpimg.h"
#include "core/globalimageset.h"
#include "core/inisettings.h"
#include "core/uifonts.h"
#include "platform/gdi/calllog.h"
#include "core/texttable.h"
#include "vehicles/vehicledrawsettings.h"
#include "vehicles/vehicleimg.h"
#include "vehicles/vehicleimgslots.h"
#include "vehicles/vehiclelabel.h"
#include "vehicles/vehiclemarker.h"
#include "vehiclesfixture.h"

namespace {

struct Call {
  std::string name;
  RECT bounds;
  std::u16string text;
};

// Keeps the GDI calls in the order they were made. As later drawing covers earlier drawing, a
// higher index also means lying on top.
class CallLog : public IGdiCallLog {
 public:
  void OnGdiCall(const char* name, const RECT& bounds, const std::u16string& text) override {
    calls.push_back({name, bounds, text});
  }
  // Returns copies, so a result stays usable after the log has been cleared.
  std::vector<Call> Named(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls) {
      if (c.name == name) out.push_back(c);
    }
    return out;
  }
  // The index of the first call with this text, or -1.
  int IndexOfText(const std::u16string& text) const {
    // The whole text has to match, so looking for "11" does not find "Car 11".
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].text == text) return static_cast<int>(i);
    }
    return -1;
  }
  std::vector<Call> calls;
};

// Owns the bitmap, its DC and the log. The log is a member that the DC refers to, so it has to be
// detached before the fixture ends.
class DrawTest : public VehiclesFixture {
 protected:
  void SetUp() override {
    VehiclesFixture::SetUp();
    InitGdiLock();
    CreateVehicleImgSlots();
    CG::CreateGlobalImageSet();
    CG::LoadGlobalImages();
    CG::CreateUiFonts();
    // The settings outlive a test, so columns switched on by an earlier one are cleared before the
    // vehicle name is switched on alone.
    GetIniSettings().MapLabelColumns = {};
    GetIniSettings().MapLabelColumns[COL_VEHICLE] = 1;
    GetIniSettings().MapShowTrace = 0;
    GetIniSettings().MapAlarmIcons = 1;
    GetVehicleDrawSettings() = VehicleDrawSettings{};
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the first row in memory the top one, so row y of the pixel data is
    // line y on the screen. With 32 bits, one pixel is one integer.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 640, -480, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    // A new bitmap is not white, but the pixel checks count what differs from white, so it is
    // filled before the first draw.
    Clear();
    SetGdiCallLog(dc_, &log_);
  }
  void TearDown() override {
    // Undoes the setup roughly from its end: first the log, then the bitmap, which has to be out
    // of the DC before it can be deleted, and last the images and the lock.
    SetGdiCallLog(dc_, nullptr);
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    CG::DeleteUiFonts();
    CG::FreeGlobalImages();
    CG::DestroyGlobalImageSet();
    DestroyVehicleImgSlots();
    DeleteGdiLock();
    VehiclesFixture::TearDown();
  }
  void Clear() {
    RECT all{0, 0, 640, 480};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc_, &all, white);
    DeleteObject(white);
    // Emptied after the fill, so that the fill itself does not stay among the calls of the next
    // draw.
    log_.calls.clear();
  }
  int Draw() {
    // The bounds are worked out anew for each draw, so a pan between two draws is taken into
    // account. The result counts the selected vehicles, including those outside the view.
    GeoRect bounds{};
    screen_.GetViewBounds(&bounds);
    return selection_.Draw(dc_, screen_.Rect, bounds);
  }
  // Puts vehicles first..first+n-1 at the point.
  void Place(int first, int n, double lon, double lat) {
    for (int i = first; i < first + n; ++i) {
      Node(i).State.LatestReport.Longitude = lon;
      Node(i).State.LatestReport.Latitude = lat;
    }
  }
  int CountNonWhite(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      // The comparison adds 1 for a pixel that differs. The right and bottom limits are not part
      // of the area.
      for (int x = x0; x < x1; ++x) n += GetPixel(dc_, x, y) != 0xFFFFFF;
    }
    return n;
  }

  // The whole bitmap, read at once (outside a clip it holds what the passes before left there).
  std::vector<std::uint32_t> AllPixels() const {
    int width = 0, height = 0, stride = 0;
    const std::uint32_t* bits = GetBitmapPixels(bitmap_, &width, &height, &stride);
    std::vector<std::uint32_t> out;
    // The stride counts pixels, not bytes, because it is added to an integer pointer. A bitmap
    // without readable pixels gives an empty vector.
    for (int y = 0; bits != nullptr && y < height; ++y) out.insert(out.end(), bits + y * stride, bits + y * stride + width);
    return out;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  CallLog log_;
};

TEST_F(DrawTest, MarkerColourCodesFollowAgeSpeedAndIdling) {
  struct Case {
    const char* what;
    VehicleMarkerInput in;
    COLORREF code;
    int heading;
  };
  auto input = [](bool a, bool b, double speed, double course, bool ignition, int idling, bool overLimit) {
    VehicleMarkerInput in;
    in.HeadingAllowed = true;
    in.ShortAge = a;
    in.LongAge = b;
    in.Speed = speed;
    in.Course = course;
    in.IgnitionOn = ignition;
    in.IdlingSeconds = idling;
    in.IdlingOverLimit = overLimit;
    return in;
  };
  // The rows show which condition wins. Long age gives gray even with short age and an idling
  // overrun set, short age gives black even at speed 50, and an idling overrun beats the ignition.
  // Idling for 30 seconds counts like a running ignition although that flag is off.
  const Case cases[] = {
      {"stopped, ignition off", input(false, false, 0, 0, false, 0, false), kMarkerStopped, -1},
      {"stopped, ignition on", input(false, false, 0, 0, true, 0, false), kMarkerIgnitionOn, -1},
      {"idling", input(false, false, 0, 0, false, 30, false), kMarkerIgnitionOn, -1},
      {"idling over the limit", input(false, false, 0, 0, true, 900, true), kMarkerIdlingOverLimit, -1},
      {"moving", input(false, false, 50, 89.5, false, 0, false), kMarkerMoving, 90},
      {"moving north", input(false, false, 50, 0, false, 0, false), kMarkerMoving, -1},
      {"moving, course above 360", input(false, false, 50, 370.2, false, 0, false), kMarkerMoving, 10},
      {"short age, moving", input(true, false, 50, 90, false, 0, false), kMarkerBlack, 90},
      {"long age", input(true, true, 50, 90, false, 0, true), kMarkerGray, 90},
  };
  for (const Case& c : cases) {
    const MarkerColour colour = MarkerColourOf(c.in);
    EXPECT_EQ(colour.Code, c.code) << c.what;
    // The course is rounded and brought below 360: 89.5 gives 90 and 370.2 gives 10. A course of
    // exactly 0 gives -1, no heading, even for a moving vehicle.
    EXPECT_EQ(MarkerHeading(colour.HeadingAllowed, c.in.Course, c.in.Speed), c.heading) << c.what;
  }
}

TEST_F(DrawTest, MarkerPartsAreLaidOutAroundTheAnchor) {
  VehicleMarkerInput in;
  in.IconName = u"dot.png";
  VehicleMarker stopped;
  ASSERT_TRUE(stopped.Build(in));
  // The anchor is the dot's middle pixel: 5 pixels lie on either side of it, and the right edge is
  // exclusive, so 11 pixels run from -5 to 6.
  EXPECT_EQ(stopped.Icon.left, -5);  // 11 x 11 small dot
  EXPECT_EQ(stopped.Icon.top, -5);
  EXPECT_EQ(stopped.Icon.right, 6);
  EXPECT_EQ(stopped.Icon.bottom, 6);
  EXPECT_EQ(stopped.ArrowImage, nullptr);
  int w = 0, h = 0;
  stopped.GetSize(&w, &h);
  EXPECT_EQ(w, 11 + 5 - 5 + 2);
  EXPECT_EQ(h, 13);
  // Because a built marker keeps its parts, the variations below each use a new one.
  EXPECT_TRUE(stopped.Build(in));  // a second build is a no-op

  // Moving east, large, with an alarm status icon and low battery: the arrow centred on the
  // icon, the status icon past the arrow and shifted over the battery overlay.
  CPLOG alarm;
  alarm.PacketType = 40;  // entered a region
  // Five seconds old is recent enough for the status icon; the same report at 400 seconds no
  // longer gives it.
  alarm.ReceiveTime = CG::NowSeconds - 5;
  in.Speed = 40;
  in.Course = 90;
  in.HeadingAllowed = true;
  in.Large = true;
  in.StatusIcons = true;
  in.NewestStored = &alarm;
  in.BatteryCharge = 5;
  in.Emergency = true;
  VehicleMarker moving;
  ASSERT_TRUE(moving.Build(in));
  EXPECT_EQ(moving.ColourCode, kMarkerMoving);
  ASSERT_NE(moving.ArrowImage, nullptr);
  EXPECT_EQ(moving.Icon.left, -6);  // 13 x 13 large dot
  // The arrow shares the middle of the icon: the icon's edges add up to 1, less the arrow's 33 is
  // -32, and half of that puts the left edge at -16.
  EXPECT_EQ(moving.Arrow.left, (-6 + 7 - 33) / 2);
  EXPECT_EQ(moving.Arrow.top, (-6 + 7 - 33) / 2);
  ASSERT_NE(moving.StatusImage, nullptr);
  EXPECT_TRUE(moving.BatteryShown);
  EXPECT_TRUE(moving.EmergencyShown);
  const int batteryWidth = moving.BatteryBox.right - moving.BatteryBox.left;
  EXPECT_EQ(moving.BatteryBox.left, 8);
  EXPECT_EQ(moving.BatteryBox.top, -10);
  // One pixel is left after the arrow, then the battery's width, then two more pixels. Without the
  // battery overlay the status icon starts right after the first pixel.
  EXPECT_EQ(moving.Status.left, moving.Arrow.right + 1 + batteryWidth + 2);
  EXPECT_EQ(moving.Status.bottom, 1);
  // The bottom is fixed at 1 and the icon grows upwards, so taller pictures keep the same foot
  // line.
  EXPECT_EQ(moving.Status.top, 1 - moving.StatusImage->GetHeight());

  // The status icon ages out; an SMS report then shows the SMS picture.
  alarm.ReceiveTime = CG::NowSeconds - 400;
  in.Channel = 2;
  in.BatteryCharge = 50;
  VehicleMarker aged;
  ASSERT_TRUE(aged.Build(in));
  EXPECT_EQ(aged.StatusImage, CG::GetGlobalImageSet()->Find(1071));
  EXPECT_FALSE(aged.BatteryShown);
  EXPECT_EQ(aged.Status.left, aged.Arrow.right + 1);
}

TEST_F(DrawTest, ClustersTakeThePictureOfTheirSizeClassAndSingleVehiclesComeLast) {
  MakeVehicles(67);
  // The sizes sit on both sides of the class limits: 22 takes the 72 pixel picture, 21 and 12 take
  // 60, and 11 takes 48. Vehicle 66 stands alone.
  Place(0, 22, 28.94, 41.0);
  Place(22, 21, 28.97, 41.03);
  Place(43, 12, 29.03, 41.0);
  Place(55, 11, 29.06, 40.97);
  Place(66, 1, 29.0, 40.95);
  GetVehicleDrawSettings().Clustering = true;
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  // The count is of vehicles, not of the pictures drawn for them.
  EXPECT_EQ(Draw(), 67);
  std::vector<int> sizes;
  for (const Call& c : log_.Named("AlphaBlend")) {
    const int w = c.bounds.right - c.bounds.left;
    // Leaves out the smaller marker pictures, which are blended as well.
    if (w >= 48) sizes.push_back(w);
  }
  EXPECT_EQ(sizes, (std::vector<int>{72, 60, 60, 48}));  // passes 0, 1, 1, 2
  for (const char16_t* count : {u"22", u"21", u"12", u"11"}) EXPECT_GE(log_.IndexOfText(count), 0);
  const int single = log_.IndexOfText(u"Car 66");
  EXPECT_GT(single, log_.IndexOfText(u"11"));  // drawn in the last pass, over the clusters
  // A vehicle inside a cluster gets no label of its own.
  EXPECT_EQ(log_.IndexOfText(u"Car 0"), -1);

  // One zoom level past the start zoom: vehicles one by one.
  GetVehicleDrawSettings().ClusterStartZoom = 11;
  log_.calls.clear();
  Draw();
  EXPECT_GE(log_.IndexOfText(u"Car 0"), 0);
  EXPECT_EQ(log_.IndexOfText(u"22"), -1);
}

TEST_F(DrawTest, TheClusterGridStaysOnTheMapWhilePanning) {
  VehiclesOnMap::ClusterGrid before, after;
  const RECT& view = screen_.Rect;
  ASSERT_TRUE(VehiclesOnMap::BuildClusterGrid(screen_.XToLongitude(view.left), screen_.YToLatitude(view.top),
                                              screen_.Zoom, view, &before));
  // 640 / 90 is 7 and 480 / 90 is 5, so the grid has 11 by 9 cells.
  EXPECT_EQ(before.Columns, 640 / 90 + 4);
  EXPECT_EQ(before.Rows, 480 / 90 + 4);
  EXPECT_EQ(before.Cells.size(), static_cast<std::size_t>(before.Columns * before.Rows));
  EXPECT_LE(before.Left, view.left - 90);
  // The grid starts at least one cell and less than two before the view. From the furthest start,
  // -179, its 11 columns of 90 still reach 811, more than a cell past the right edge at 640.
  EXPECT_GT(before.Left, view.left - 180);
  // The pans add up, since the screen is not put back between them. They cover steps below one
  // cell, around one cell, backwards and far beyond the view.
  for (auto [dx, dy] : {std::pair{0, 0}, {7, 0}, {45, 13}, {89, 91}, {-130, -5}, {3, 1000}}) {
    screen_.PanByPixels(dx, dy);
    ASSERT_TRUE(VehiclesOnMap::BuildClusterGrid(screen_.XToLongitude(view.left), screen_.YToLatitude(view.top),
                                                screen_.Zoom, view, &after));
    // The world pixel of the grid's first edge (screen x = world x - centre + half the view).
    const int worldLeft = after.Left - view.left - (view.right - view.left) / 2 + screen_.CenterWorldX;
    const int worldTop = after.Top - view.top - (view.bottom - view.top) / 2 + screen_.CenterWorldY;
    // Cell edges fall on multiples of 90 in world pixels, whatever the view shows. If they moved
    // with the view, vehicles would change cells while panning and the clusters would regroup.
    EXPECT_EQ(worldLeft % 90, 0) << dx;
    EXPECT_EQ(worldTop % 90, 0) << dy;
    EXPECT_EQ(after.Cells[1].Left, after.Left + 90);
    // Cells are stored row by row, so the one a full column count further on lies directly below.
    EXPECT_EQ(after.Cells[static_cast<std::size_t>(after.Columns)].Top, after.Top + 90);
  }
}

TEST_F(DrawTest, TrailsDropPointsWithinSixteenPixels) {
  MakeVehicles(1);
  CNode& node = Node(0);
  // At zoom 12 the world is 256 * 4096 = 1048576 pixels wide, which lets the positions below be
  // given as pixel distances from 29.0.
  const double px = 360.0 / (256 << 12);  // degrees per pixel at zoom 12 (longitude)
  const double lons[] = {29.0, 29.0 + 10 * px, 29.0 + 17 * px, 0, 29.0 + 30 * px, 29.0 + 60 * px};
  for (int i = 0; i < 6; ++i) {
    node.Ring[i].Longitude = lons[i];
    node.Ring[i].Latitude = lons[i] == 0 ? 0 : 41.0;
  }
  // The walk starts at this entry and goes back in time, so its position is kept as the first
  // point.
  node.NewestRingIndex = 5;
  POINT points[kPositionRingSize];
  const int kept = CollectTrailPoints(node, screen_, points);
  // Newest first: 60 px, 30 px (skipping the empty entry), then 10 px (17 is within 16 of 30... no:
  // 13 away from 30 is dropped), 10 is 20 from 30: kept, 0 is 10 from 10: dropped.
  ASSERT_EQ(kept, 3);
  // The distance is taken to the last point kept, and the direction matters: from the oldest entry
  // on, the kept ones would be 0, 17 and 60, also three, so the count alone would not tell the two
  // apart.
  EXPECT_EQ(points[0].x, screen_.LongitudeToX(lons[5]));
  EXPECT_EQ(points[1].x, screen_.LongitudeToX(lons[4]));
  EXPECT_EQ(points[2].x, screen_.LongitudeToX(lons[1]));
}

TEST_F(DrawTest, LabelLinesComeInTheirOrderAndStopWhenFull) {
  MakeVehicles(1);
  CNode& node = Node(0);
  node.LicensePlate = u"34 AB 12";
  node.VehiclePhone = u"555";
  IniSettings::Columns columns{};
  // The columns are switched on in another order than the label shows them; the order of the lines
  // is fixed by the builder.
  columns[COL_VEHICLE_PHONE_NO] = 1;
  columns[COL_LICENSE_PLATE] = 1;
  columns[COL_VEHICLE] = 1;
  VehicleLabel label;
  BuildVehicleLabel(node, columns, &label);
  EXPECT_EQ(std::u16string(label.Text), u"Car 0\r\n34 AB 12\r\n555");
  // The length of "Car 0" without its line break, which marks the part drawn as title.
  EXPECT_EQ(label.TitleLength, 5);

  columns[COL_VEHICLE] = 0;
  columns[COL_LICENSE_PLATE] = 0;
  BuildVehicleLabel(node, columns, &label);
  EXPECT_EQ(std::u16string(label.Text), u"555");
  EXPECT_EQ(label.TitleLength, -1);  // a non-title first line: no title

  // 555, the long brand and their line break take 395 units. Another break leaves room for two
  // letters of the model, so the text ends at 399 in the middle of a line.
  node.Brand = std::u16string(390, u'b');
  node.Model = u"model";
  columns[COL_VEHICLE_BRAND] = 1;
  columns[COL_VEHICLE_MODEL] = 1;
  BuildVehicleLabel(node, columns, &label);
  const std::u16string text(label.Text);
  EXPECT_EQ(text.size(), 399u);
  EXPECT_EQ(text.find(u"model"), std::u16string::npos);

  // With the columns cleared, the load state is the one line left.
  node.State.LoadedState = 2;
  columns = {};
  BuildVehicleLabel(node, columns, &label);
  EXPECT_EQ(std::u16string(label.Text), GetText(60));  // the load state is always there
}

TEST_F(DrawTest, ALabelLeavesTheTextsOfColumnsThatAreOffUnmade) {
  MakeVehicles(1);
  CNode& node = Node(0);
  CPLOG& r = node.State.LatestReport;
  r.SetDateTime("20261229120000");
  r.SetLongitude(29.5);
  r.SetLatitude(41.5);
  r.SetPacketValue(12.5);
  node.State.UpdateLastCommunication(r);
  // The setters store values without making their texts. This has to hold first, or the checks
  // after the label would say nothing about the label.
  ASSERT_FALSE(r.DisplayTimeText.IsMade());
  IniSettings::Columns columns{};
  columns[COL_VEHICLE] = 1;
  VehicleLabel label;
  BuildVehicleLabel(node, columns, &label);
  EXPECT_EQ(std::u16string(label.Text), u"Car 0");
  EXPECT_FALSE(r.DisplayTimeText.IsMade());
  EXPECT_FALSE(r.LongitudeText.IsMade());
  EXPECT_FALSE(r.LatitudeText.IsMade());
  EXPECT_FALSE(r.PacketValueText.IsMade());
  EXPECT_FALSE(node.State.LastCommunicationText.IsMade());

  // Switching on one column makes that text and leaves its neighbour, the longitude, unmade.
  columns[COL_LATITUDE] = 1;
  BuildVehicleLabel(node, columns, &label);
  EXPECT_EQ(std::u16string(label.Text), u"Car 0\r\n" + std::u16string(r.LatitudeText.Text()));
  EXPECT_TRUE(r.LatitudeText.IsMade());
  EXPECT_FALSE(r.LongitudeText.IsMade());
}

TEST_F(DrawTest, TheLabelTitleIsBoldAndTheRestBelowIt) {
  MakeVehicles(2);
  Node(0).VehiclePhone = u"PLATE";
  GetIniSettings().MapLabelColumns[COL_VEHICLE_PHONE_NO] = 1;
  selection_.ShowVehicles(IA_ONE_VEHICLE, 0, 0, 0, false);
  EXPECT_EQ(Draw(), 1);
  const int x = screen_.LongitudeToX(29.0);
  const int y = screen_.LatitudeToY(41.0);
  // Title and remaining lines go through different GDI calls, which is how the log tells them
  // apart.
  const auto titles = log_.Named("ExtTextOutW");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].text, u"Car 0");
  EXPECT_EQ(titles[0].bounds.left, x);
  EXPECT_EQ(titles[0].bounds.top, y + 27);
  const auto rest = log_.Named("DrawTextW");
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].text, u"PLATE");
  EXPECT_EQ(rest[0].bounds.left, x);
  // The lines below start 12 pixels under the title.
  EXPECT_EQ(rest[0].bounds.top, y + 39);
  EXPECT_EQ(rest[0].bounds.right, x + 200);

  GetIniSettings().MapLabelColumns[COL_VEHICLE] = 0;
  log_.calls.clear();
  Draw();
  EXPECT_TRUE(log_.Named("ExtTextOutW").empty());
  ASSERT_EQ(log_.Named("DrawTextW").size(), 1u);
  // With no title the other lines move up into its place at 27 instead of leaving a gap.
  EXPECT_EQ(log_.Named("DrawTextW")[0].bounds.top, y + 27);
}

TEST_F(DrawTest, SelectedVehiclesOutsideTheViewCountButAreNotVisible) {
  MakeVehicles(3);
  // The view covers about 0.22 degrees at this zoom, so 4 degrees to the east is far outside it.
  Place(2, 1, 33.0, 41.0);
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  EXPECT_EQ(Draw(), 3);
  EXPECT_TRUE(selection_.IsVisible(0));
  EXPECT_FALSE(selection_.IsVisible(2));
  EXPECT_EQ(selection_.GetLastPostedCount(), 3);
  bool repaint = false;
  // None of these vehicles is moving, so the selection becomes empty. The visible flags go at
  // once, without waiting for a draw, while the posted count follows with the next one.
  selection_.ShowVehicles(IA_MOVING, 0, 0, 0, false);  // clears the flags
  EXPECT_FALSE(selection_.IsVisible(0));
  Draw();
  EXPECT_EQ(selection_.GetLastPostedCount(), 0);
  EXPECT_FALSE(selection_.TrackNode(0, &repaint));
  EXPECT_FALSE(repaint);
}

TEST_F(DrawTest, LinkLinesJoinTheMembersAndDrawThemEvenWhenNotSelected) {
  MakeVehicles(3);
  Place(1, 1, 29.01, 41.01);
  Place(2, 1, 29.02, 41.0);
  std::vector<VehicleLinkGroup> groups(1);
  groups[0].Colour = 0x00FF00;
  groups[0].Nodes[0] = 0;
  groups[0].Nodes[1] = 1;
  groups[0].Nodes[2] = 2;
  SetVehicleLinkGroups(&groups);
  selection_.ShowVehicles(IA_ONE_VEHICLE, 0, 0, 0, false);
  Draw();
  // The groups are registered by pointer to a local vector, so the pointer is taken back before
  // the vector goes.
  SetVehicleLinkGroups(nullptr);
  // Three members give two lines, 0 to 1 and 1 to 2; the chain is not closed.
  EXPECT_EQ(log_.Named("LineTo").size(), 2u);
  EXPECT_GE(log_.IndexOfText(u"Car 2"), 0);
  EXPECT_TRUE(selection_.IsVisible(2));
  EXPECT_EQ(GetPixel(dc_, (screen_.LongitudeToX(29.01) + screen_.LongitudeToX(29.02)) / 2,
                     (screen_.LatitudeToY(41.01) + screen_.LatitudeToY(41.0)) / 2) &
                0x00FF00,
            0x00FF00u);
}

TEST_F(DrawTest, LabelsFromTheTextCacheHaveThePixelsOfLabelsDrawnDirectly) {
  // Titles and lines below them, accented and cut, at the pane's edges, with and without a clip.
  const struct {
    int x, y;
    const char16_t* name;
    const char16_t* plate;
  } kVehicles[] = {
      {320, 200, u"34 TR 1000", u"06 ÇĞŞ 99"},
      {3, 240, u"Şoför Ünal", u"İzmir"},
      {636, 100, u"Ambulans 112", nullptr},
      {300, 470, u"Kamyon Ölçek", u"35 ÖÜ 7"},
      {200, -20, u"Yukarıda", u"north"},
      {420, 300, nullptr, u"only the plate line"},
  };
  MakeVehicles(static_cast<int>(std::size(kVehicles)) + 1);
  for (int i = 0; i < static_cast<int>(std::size(kVehicles)); ++i) {
    const auto& v = kVehicles[i];
    // The places are chosen as screen pixels and turned back into degrees, which puts the labels
    // right at the edges of the pane.
    Place(i, 1, screen_.XToLongitude(v.x), screen_.YToLatitude(v.y));
    Node(i).DisplayName = v.name != nullptr ? v.name : u"";
    Node(i).LicensePlate = v.plate != nullptr ? v.plate : u"";
  }
  const int cut = static_cast<int>(std::size(kVehicles));
  Place(cut, 1, screen_.XToLongitude(500), screen_.YToLatitude(380));
  Node(cut).LicensePlate = std::u16string(380, u'ğ');
  Node(cut).Model = u"not shown";
  GetIniSettings().MapLabelColumns[COL_LICENSE_PLATE] = 1;
  GetIniSettings().MapLabelColumns[COL_VEHICLE_MODEL] = 1;
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  SetGdiCallLog(dc_, nullptr);

  for (const bool clipped : {false, true}) {
    SCOPED_TRACE(clipped ? "clipped" : "whole pane");
    HRGN clip = clipped ? CreateRectRgn(150, 120, 470, 420) : nullptr;
    SelectClipRgn(dc_, clip);
    // A limit of 0 turns the cache off for the reference picture, and the old limit comes back as
    // the result to be set again below.
    const std::size_t limit = SetTextCacheLimit(0);
    // Under the clip this fill reaches just the inside, so the area outside keeps its earlier
    // pixels and has to stay the same in the passes that follow.
    Clear();
    Draw();
    const std::vector<std::uint32_t> direct = AllPixels();
    // Two empty vectors would compare as equal, so the reference is first checked to be a full
    // picture.
    ASSERT_EQ(direct.size(), 640u * 480u);
    SetTextCacheLimit(limit);
    // The first pass draws with the texts entering the cache, the second one finds them there;
    // both have to match the picture drawn without it.
    for (const char* pass : {"made", "found"}) {
      SCOPED_TRACE(pass);
      Clear();
      Draw();
      EXPECT_TRUE(AllPixels() == direct);
    }
    SelectClipRgn(dc_, nullptr);
    if (clip != nullptr) DeleteObject(clip);
  }
  SetGdiCallLog(dc_, &log_);
}

TEST_F(DrawTest, AMovedVehicleMovesItsMarkerOnThePixels) {
  MakeVehicles(1);
  // Without labels, the pixels around the point belong to the marker alone.
  GetIniSettings().MapLabelColumns = {};
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  Draw();
  const int x0 = screen_.LongitudeToX(29.0), y0 = screen_.LatitudeToY(41.0);
  EXPECT_GT(CountNonWhite(x0 - 6, y0 - 6, x0 + 6, y0 + 6), 40);
  // 0.05 degrees are about 146 pixels here, well clear of the first 12 pixel square and still
  // inside the view.
  Place(0, 1, 29.05, 41.0);
  // Wipes the first marker, so that the old place shows just what the second draw puts there.
  Clear();
  Draw();
  const int x1 = screen_.LongitudeToX(29.05);
  EXPECT_EQ(CountNonWhite(x0 - 6, y0 - 6, x0 + 6, y0 + 6), 0);
  EXPECT_GT(CountNonWhite(x1 - 6, y0 - 6, x1 + 6, y0 + 6), 40);
}

}  // namespace

namespace {

// Compares two ways to the same picture: one Draw of the selection, and a DrawVehicle call for
// each vehicle in ascending index. Any work Draw shares between vehicles must therefore leave the
// stacking and the pixels unchanged.
TEST_F(DrawTest, TheFrameHasThePixelsOfItsVehiclesDrawnOneByOneInTableOrder) {
  // Markers overlapping the labels of the vehicles before them, so any change of order shows.
  const struct {
    int x, y;
    double speed, course;
    bool old, plate, name, highlight, trail, noGps;
  } kVehicles[] = {
      {300, 200, 50, 90, false, true, true, true, true, false},
      {304, 222, 0, 0, true, false, true, false, false, false},
      {296, 228, 30, 200, false, false, false, false, true, true},
      {310, 206, 0, 0, false, true, false, true, false, false},
      {-400, 100, 40, 10, false, true, true, false, false, false},  // outside the view
      {0, 0, 0, 0, false, true, true, false, false, false},         // no position: not selected
  };
  const int n = static_cast<int>(std::size(kVehicles));
  MakeVehicles(n);
  const double px = 360.0 / (256 << 12);
  for (int i = 0; i < n; ++i) {
    const auto& v = kVehicles[i];
    CNode& node = Node(i);
    Place(i, 1, screen_.XToLongitude(v.x), screen_.YToLatitude(v.y));
    CPLOG& r = node.State.LatestReport;
    if (i == n - 1) r.Longitude = r.Latitude = kNoValueReal;
    r.Speed = v.speed;
    r.Course = v.course;
    if (v.old) r.ReceiveTime = kNow - 2000;
    node.LicensePlate = v.plate ? u"34 AB " + Wide(i) : u"";
    if (!v.name) node.DisplayName.clear();
    node.BackgroundColour = v.highlight ? 0x2040E0 : 0;
    if (v.trail) {
      for (int k = 0; k < 4; ++k) {
        // The four points lie 60, 40, 20 and 0 pixels behind the vehicle, far enough apart for the
        // trail to keep them.
        node.Ring[k].Longitude = r.Longitude - (3 - k) * 20 * px;
        node.Ring[k].Latitude = r.Latitude;
      }
      node.NewestRingIndex = 3;
    }
    if (v.noGps) {
      // A changed copy is stored, so the report without a position goes in next to the latest one
      // instead of being edited into it.
      CPLOG report = r;
      report.PacketType = PKT_LOCATION_NULL;
      ASSERT_TRUE(node.State.StorePLOG(report));
    }
  }
  GetIniSettings().MapLabelColumns[COL_LICENSE_PLATE] = 1;
  GetIniSettings().MapShowTrace = 1;
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  SetGdiCallLog(dc_, nullptr);
  const std::vector<COLORREF> empty = AllPixels();

  // The vehicle outside the view is counted, the one without a position is not.
  EXPECT_EQ(Draw(), n - 1);
  const std::vector<COLORREF> frame = AllPixels();

  Clear();
  const int saved = SaveDC(dc_);
  // The font, alignment, background mode and colours are set to values a label does not use.
  // DrawVehicle has to choose its own, or the pixels would differ from the frame.
  SelectObject(dc_, CG::FontBold);
  SetTextAlign(dc_, TA_CENTER | TA_BASELINE);
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, 0xFFFFFF);
  SetTextColor(dc_, 0x0000FF);
  for (int i = 0; i < n; ++i) {
    bool a = false, b = false;
    // Skips the vehicle left of the view by its x and the one without a position by the
    // selection's own answer, which also fills the two flags DrawVehicle needs.
    if (kVehicles[i].x < 0 || !selection_.IsNodeShown(-1, i, &a, &b)) continue;
    selection_.DrawVehicle(dc_, i, a, b, 0);
  }
  RestoreDC(dc_, saved);
  // Without this, two blank pictures would pass as equal.
  EXPECT_FALSE(frame == empty);
  EXPECT_TRUE(frame == AllPixels());
  SetGdiCallLog(dc_, &log_);
}

}  // namespace
