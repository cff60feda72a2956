// The map view and navigation members of the control, called by name as a script host calls
// them, on a control made as a host makes it (its first tab with one online map screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/drovikan.h"
#include "support/controlfixture.h"
#include "core/global.h"
#include "map/mapmanager.h"
#include "mapobjects/sessionbinding.h"
#include "mappane/mappaneoptions.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/win/module.h"
#include "session/connection.h"
#include "session/sessiontest.h"
#include "support/recordingsink.h"

namespace {

// Its transport collects the requests of all tests here; a test that looks at them has to remember
// where its own begin.
ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment();

// Short names that keep the argument lists below readable.
Variant Long(LONG v) { return Variant::I4(v); }
Variant Bool(bool v) { return Variant::Bool(v); }
Variant Real(double v) { return Variant::R8(v); }
Variant Text(const char16_t* v) { return Variant::Text(v); }

constexpr DISPID kMapToolChanged = 17;

// Each test gets its own control, with its events recorded and a current pane of 800 by 600. The
// map sources do not belong to the control, so they are cleared before and after.
class DrovikanMapMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sources left from elsewhere would change the highest zoom and the counts that the tests
    // expect.
    GetMapManager().ClearAll();
    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    events_.Connect(*object_.Get(), TypeLib::DIID__IDrovikanEvents, sink_);
    Pane().SetRect(RECT{0, 0, 800, 600});
  }
  void TearDown() override {
    // Disconnected while the control still exists, before the reference is dropped.
    events_.Disconnect();
    object_.Reset();
    GetMapManager().ClearAll();
  }

  CDrovikan* Impl() { return static_cast<CDrovikan*>(object_.Get()); }
  IDrovikanEventSource* Source() { return Impl()->EventSource(); }
  // Looks up the current screen on each call, so after a new screen becomes current it returns a
  // different pane.
  CMapView& Pane() { return Source()->GetCurrentScreen()->MapPane(); }

  // Takes the arguments in declared order, first parameter first.
  HRESULT Call(const char16_t* name, WORD flags, std::vector<Variant> declared, VARIANT* result = nullptr) {
    return ControlFixture::CallByName(*object_.Get(), name, flags, std::move(declared), result);
  }
  // Reads lVal without checking the type, so it suits only members that answer with a LONG.
  LONG GetLong(const char16_t* name) {
    Variant v;
    EXPECT_EQ(Call(name, DISPATCH_PROPERTYGET, {}, &v), S_OK);
    return v.lVal;
  }
  void AddMap(const char16_t* id, const char16_t* name, LONG maxZoom, bool selected) {
    // The id is passed for the first two parameters; maxZoom is the eleventh of thirteen and the
    // selected flag the last.
    ASSERT_EQ(Call(u"AddMap", DISPATCH_METHOD,
                   {Text(id), Text(id), Text(name), Text(u"png"), Text(u""), Text(u""), Text(u""), Text(u""),
                    Bool(false), Long(0), Long(maxZoom), Bool(false), Bool(selected)}),
              S_OK);
  }

  ComPtr<IDrovikan> object_;
  RecordingSink sink_{TypeLib::DIID__IDrovikanEvents};
  ControlFixture::EventConnection events_;
};

TEST_F(DrovikanMapMembersTest, HostMapSourcesReachTheScreenAndTheirHighestZoom) {
  // With no sources the highest zoom is 0.
  EXPECT_EQ(GetLong(u"MapListMaxZoom"), 0);
  AddMap(u"id1", u"Street", 18, true);
  ASSERT_NE(GetMapManager().FindMap(u"Street"), nullptr);
  EXPECT_TRUE(GetMapManager().FindMap(u"Street")->AddedByHost);
  EXPECT_TRUE(Pane().Screen.IsMapSelected(u"Street"));
  EXPECT_EQ(GetLong(u"MapListMaxZoom"), 18);
  Variant name;
  ASSERT_EQ(Call(u"SelectedMap", DISPATCH_PROPERTYGET, {}, &name), S_OK);
  EXPECT_EQ(std::u16string(name.bstrVal), u"Street");
  // Removal goes by id, whereas lookup and selection go by name; taking the source away also ends
  // its selection on the screen.
  ASSERT_EQ(Call(u"RemoveMap", DISPATCH_METHOD, {Text(u"id1"), Bool(false)}), S_OK);
  EXPECT_EQ(GetMapManager().Count(), 0);
  EXPECT_FALSE(Pane().Screen.IsMapSelected(u"Street"));
}

// The last argument of ZoomTo has two meanings: up to 23 it is a zoom level, from 24 on a width in
// metres. The source is added with level 23 so that this level can be reached.
TEST_F(DrovikanMapMembersTest, ZoomToTakesLevelsUpTo23AndWidthsAbove) {
  AddMap(u"deep", u"Deep", 23, true);
  ASSERT_EQ(Call(u"ZoomTo", DISPATCH_METHOD, {Real(29.5), Real(41.5), Long(23)}), S_OK);
  EXPECT_EQ(Pane().Screen.Zoom, 23);
  Variant x;
  ASSERT_EQ(Call(u"CenterX", DISPATCH_PROPERTYGET, {}, &x), S_OK);
  EXPECT_DOUBLE_EQ(x.dblVal, 29.5);
  ASSERT_EQ(Call(u"ZoomTo", DISPATCH_METHOD, {Real(29.5), Real(41.5), Long(24)}), S_OK);  // 24 metres wide
  // 24 is read as a width, so the expected level is the closest one for that width, which is below
  // 23.
  EXPECT_EQ(Pane().Screen.Zoom, Pane().Screen.GetClosestZoom(24, true));
  EXPECT_LT(Pane().Screen.Zoom, 23);

  // The Zoom property works with widths. Asking for 5000 gives a level that shows more than that
  // but less than double, and reading it back gives the width of that level.
  ASSERT_EQ(Call(u"Zoom", DISPATCH_PROPERTYPUT, {Long(5000)}), S_OK);
  const LONG width = GetLong(u"Zoom");
  EXPECT_NE(width, 5000);  // a level's width, not the number given
  EXPECT_GT(width, 5000);
  EXPECT_LT(width, 10000);
}

TEST_F(DrovikanMapMembersTest, ZoomIfOutOfMapViewRecentresNearTheEdgesOnly) {
  ASSERT_EQ(Call(u"ZoomTo", DISPATCH_METHOD, {Real(29.0), Real(41.0), Long(10)}), S_OK);
  GeoRect b{};
  ASSERT_TRUE(Pane().Screen.GetViewBounds(&b));
  // A strip of one twentieth of the view's width counts as the edge. In a view from 28.5 to 29.5
  // the strip is 0.05 wide: 28.6 lies inside and changes nothing, 28.525 lies in the strip and
  // becomes the new centre.
  const double margin = (b.east - b.west) / 20;
  ASSERT_EQ(Call(u"ZoomIfOutOfMapView", DISPATCH_METHOD, {Real(29.0), Real(41.0)}), S_OK);
  EXPECT_DOUBLE_EQ(Pane().Screen.CenterLon, 29.0);
  ASSERT_EQ(Call(u"ZoomIfOutOfMapView", DISPATCH_METHOD, {Real(b.west + margin * 2), Real(41.0)}), S_OK);
  EXPECT_DOUBLE_EQ(Pane().Screen.CenterLon, 29.0);
  ASSERT_EQ(Call(u"ZoomIfOutOfMapView", DISPATCH_METHOD, {Real(b.west + margin / 2), Real(41.0)}), S_OK);
  EXPECT_DOUBLE_EQ(Pane().Screen.CenterLon, b.west + margin / 2);
  // Recentring moves the map without touching the zoom.
  EXPECT_EQ(Pane().Screen.Zoom, 10);
}

TEST_F(DrovikanMapMembersTest, MapToolGoesToEveryScreenOfTheCurrentTab) {
  // Kept before the second screen is made, because Pane() will then return the new one.
  CMapView& first = Pane();
  Source()->ShowNodeInCurrentTab(TypeLib::IA_ALL_VEHICLES, 0, 0, 0, 8, 30, 40, nullptr);
  ASSERT_EQ(Source()->GetCurrentTabScreenCount(), 2);
  CMapView& second = Pane();
  ASSERT_NE(&first, &second);
  // Making the second screen can raise events of its own, so counting starts after it.
  sink_.calls.clear();
  ASSERT_EQ(Call(u"MapTool", DISPATCH_PROPERTYPUT, {Long(TypeLib::MT_ZOOM_IN)}), S_OK);
  EXPECT_EQ(first.Tool.Tool, TypeLib::MT_ZOOM_IN);
  EXPECT_EQ(second.Tool.Tool, TypeLib::MT_ZOOM_IN);
  EXPECT_EQ(GetLong(u"MapTool"), TypeLib::MT_ZOOM_IN);
  // Counts by event id, so other events raised by the same call do not disturb the result.
  const auto changed = std::count_if(sink_.calls.begin(), sink_.calls.end(),
                                     [](const auto& call) { return call.dispid == kMapToolChanged; });
  EXPECT_EQ(changed, 2);  // once per screen
}

TEST_F(DrovikanMapMembersTest, MarkedCoordinateAndTheServerListRequest) {
  ASSERT_EQ(Call(u"MarkCoordinates", DISPATCH_METHOD, {Real(29.1), Real(41.1), Text(u"Depot")}), S_OK);
  EXPECT_TRUE(Pane().Marked);
  EXPECT_EQ(std::u16string(Pane().MarkedText), u"Depot");
  ASSERT_EQ(Call(u"CancelMarkCoordinates", DISPATCH_METHOD, {}), S_OK);
  EXPECT_FALSE(Pane().Marked);

  // The fixture does not clear the requests, so only those from this index on belong to the call
  // below.
  const size_t before = g_environment->transport.Requests.size();
  ASSERT_EQ(Call(u"RefreshMapList", DISPATCH_METHOD, {}), S_OK);
  std::vector<std::string> packets;
  for (size_t i = before; i < g_environment->transport.Requests.size(); ++i) {
    packets.push_back(g_environment->transport.Requests[i].Packet());
  }
  // Searched for among the new packets, so other requests sent at the same time do no harm. Both
  // commands must be in one packet.
  EXPECT_NE(std::find(packets.begin(), packets.end(), "U595\r\nU596"), packets.end());
}

// Of the two radii passed, 500 comes first and becomes the outer one.
TEST_F(DrovikanMapMembersTest, ArcRegionAndMeasureMembersActOnTheCurrentPane) {
  ASSERT_EQ(Call(u"DrawArcRegion", DISPATCH_METHOD,
                 {Real(29.0), Real(41.0), Long(500), Long(200), Real(0), Real(90), Long(0), Long(0), Long(0)}),
            S_OK);
  EXPECT_EQ(Pane().Arc.InnerRadius, 200);
  EXPECT_EQ(Pane().Arc.OuterRadius, 500);
  ASSERT_EQ(Call(u"ZoomToArcRegion", DISPATCH_METHOD, {}), S_OK);
  // The map is centred on the middle of the box around the arc, not on the arc's own centre at
  // 29.0.
  EXPECT_DOUBLE_EQ(Pane().Screen.CenterLon, Pane().Arc.BoxCentreLon);
  ASSERT_EQ(Call(u"CancelArcRegion", DISPATCH_METHOD, {}), S_OK);
  // An outer radius of 0 stands for no arc.
  EXPECT_EQ(Pane().Arc.OuterRadius, 0);

  // The points are put straight into the pane, as the member under test only deletes them.
  Pane().Measure.AddPoint(29.0, 41.0);
  Pane().Measure.AddPoint(29.1, 41.0);
  ASSERT_EQ(Call(u"DeleteMeasureDistance", DISPATCH_METHOD, {}), S_OK);
  EXPECT_EQ(Pane().Measure.Count(), 0);
}

// The switchboard's map-pane switches are the ones the panes read.
TEST_F(DrovikanMapMembersTest, MapPaneSwitchesReachThePanes) {
  // A copy, not a reference, so it keeps the old values while the switches change.
  const MapPaneOptions before = GetMapPaneOptions();
  ASSERT_EQ(Call(u"SetBooleanValue", DISPATCH_METHOD, {Long(TypeLib::BV_SHOW_ZOOM_LEVEL_ON_MAP), Bool(true)}), S_OK);
  ASSERT_EQ(Call(u"SetBooleanValue", DISPATCH_METHOD, {Long(TypeLib::BV_SHOW_CLOSE_WINDOW_ICON), Bool(false)}), S_OK);
  EXPECT_TRUE(GetMapPaneOptions().ShowZoomLevelOnMap);
  EXPECT_FALSE(GetMapPaneOptions().ShowCloseWindowIcon);
  Variant shown;
  // Reads the switch back through the control, to show that getter and setter use the same option
  // the panes see.
  ASSERT_EQ(Call(u"GetBooleanValue", DISPATCH_METHOD, {Long(TypeLib::BV_SHOW_CLOSE_WINDOW_ICON)}, &shown), S_OK);
  EXPECT_EQ(shown.boolVal, VARIANT_FALSE);
  // The options are shared by all panes and outlive this control, so the saved values are put
  // back.
  GetMapPaneOptions() = before;
}

}  // namespace
