// The map-object and route members, called by name as a script host calls them, on a control
// made as the host makes it (with its first tab and screen).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/drovikan.h"
#include "support/controlfixture.h"
#include "core/global.h"
#include "map/mapmanager.h"
#include "mapobjects/roadroute.h"
#include "mapobjects/sessionbinding.h"
#include "mappane/mapobjectpopup.h"
#include "mappane/mapview.h"
#include "platform/win/widgets.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/win/module.h"
#include "session/connection.h"
#include "session/sessiontest.h"
#include "support/recordingsink.h"
#include "ui/tabscreen.h"

namespace {

using MapObjects::GetSessionTables;

// The host events' DISPIDs.
constexpr DISPID kDeletingMapObjectEvent = 23;
// Raised once beside the deleting event each time an object is removed in the tests below.
constexpr DISPID kDeletedMapObjectEvent = 24;
// Its first argument is the number of objects now shown.
constexpr DISPID kNumberOfMapObjectsOnMapChanged = 57;

// Nothing here reads the variable; it exists for the call that registers the environment.
[[maybe_unused]] ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment();

// A polyline value as the host encodes it (1e-6 degrees).
std::u16string Encode(std::initializer_list<std::pair<double, double>> lonLat) {
  std::u16string out;
  // Each value is stored as the difference from the previous point, starting from 0.
  long long lastLat = 0, lastLon = 0;
  auto value = [&](long long v) {
    // Moves the sign into the lowest bit: 1 becomes 2 and -1 becomes 1. The shift is done on the
    // unsigned type, so a negative value is not shifted as signed.
    unsigned long long z = v < 0 ? ~(static_cast<unsigned long long>(v) << 1) : static_cast<unsigned long long>(v) << 1;
    while (z >= 0x20) {
      // Writes five bits at a time, lowest first; 0x20 says that more follow, and 63 moves the
      // result into printable characters. A value of 20 is doubled to 40, giving 8 with the flag
      // as g, then 1 as @.
      out += static_cast<char16_t>((0x20 | (z & 0x1F)) + 63);
      z >>= 5;
    }
    out += static_cast<char16_t>(z + 63);
  };
  for (const auto& [lon, lat] : lonLat) {
    // Rounds before taking the difference, so rounding errors do not add up along the line. The
    // pairs are given longitude first but written latitude first.
    const long long y = std::llround(lat * 1e6), x = std::llround(lon * 1e6);
    value(y - lastLat);
    value(x - lastLon);
    lastLat = y;
    lastLon = x;
  }
  return out;
}

// Each test has its own control, but the object, route and tree tables belong to the session and
// are shared, so TearDown empties them.
class MapObjectMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    events_.Connect(*object_.Get(), TypeLib::DIID__IDrovikanEvents, sink_);
    // Custom objects get descending negative ids. Starting again at -2 lets the tests name them.
    GetSessionTables().NextCustomMapObjectId = -2;
  }
  void TearDown() override {
    events_.Disconnect();
    object_.Reset();
    // Done after the control is released, so its screens are gone before the records they show.
    GetSessionTables().Store.FreeAll();
    GetSessionTables().Routes.Clear();
    GetSessionTables().MapObjectTrees.clear();
  }
  CDrovikan* Impl() { return static_cast<CDrovikan*>(object_.Get()); }
  TabScreen& Screen() { return *Impl()->EventSource()->GetCurrentScreen(); }

  // A failed call is reported but the test goes on, with the result as the call left it.
  Variant Call(const char16_t* name, std::vector<Variant> declared, WORD flags = DISPATCH_METHOD) {
    Variant result;
    EXPECT_EQ(ControlFixture::CallByName(*object_.Get(), name, flags, std::move(declared), &result), S_OK);
    return result;
  }
  Variant Get(const char16_t* name) { return Call(name, {}, DISPATCH_PROPERTYGET); }
  // Keeps a null string apart from an empty one, because the members answer null for an unused
  // record and an empty text for a used one without a value.
  static std::u16string Text(const Variant& v) {
    return v.vt == VT_BSTR && v.bstrVal != nullptr ? std::u16string(v.bstrVal) : u"<null>";
  }
  // Counts since the sink was connected or last cleared.
  int Events(DISPID id) const {
    int n = 0;
    for (const auto& call : sink_.calls) n += call.dispid == id ? 1 : 0;
    return n;
  }
  // With x and y left at 0 the centre is worked out from the points.
  LONGLONG AddCustom(const std::u16string& points, double x = 0, double y = 0) {
    Variant id = Call(u"AddCustomMapObject", {Variant::Text(u"Mine"), Variant::R8(x), Variant::R8(y),
                                               Variant::Text(points), Variant::Text(u""), Variant::I4(3),
                                               Variant::Text(u"pin.png")});
    // A refused object may come back without an id of the expected type; that is reported as 0,
    // which is not a valid custom id.
    return id.vt == VT_I8 ? id.llVal : 0;
  }

  ComPtr<IDrovikan> object_;
  RecordingSink sink_{TypeLib::DIID__IDrovikanEvents};
  ControlFixture::EventConnection events_;
};

TEST_F(MapObjectMembersTest, CustomObjectsFromEncodedPolylines) {
  // The number before the semicolon is the kind: 1 a point, 2 a polygon, 3 a line. This square's
  // corners have their centre at (0.5, 0.5).
  const std::u16string square = Encode({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_EQ(AddCustom(u"2;" + square), -2);
  const int index = GetSessionTables().Store.GetIndexById(-2);
  // The index is used in all the calls that follow, so a missing object ends the test here.
  ASSERT_GE(index, 0);
  EXPECT_NEAR(Call(u"MO_CenterX", {Variant::I4(index)}).dblVal, 0.5, 1e-9);
  EXPECT_NEAR(Call(u"MO_CenterY", {Variant::I4(index)}).dblVal, 0.5, 1e-9);
  EXPECT_EQ(Call(u"MO_IsPolygon", {Variant::I4(index)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Text(Call(u"MO_ImageName", {Variant::I4(index)})), u"pin.png");
  // A line's centre is its middle point; a given centre is kept.
  EXPECT_EQ(AddCustom(u"3;" + Encode({{30, 40}, {31, 40}, {32, 41}})), -3);
  const int line = GetSessionTables().Store.GetIndexById(-3);
  // The middle of the three points is (31, 40), so its longitude is expected.
  EXPECT_NEAR(Call(u"MO_CenterX", {Variant::I4(line)}).dblVal, 31, 1e-9);
  AddCustom(u"1;" + Encode({{30, 40}}), 33, 42);
  // The encoded point has latitude 40, but the given centre's 42 is the one kept.
  EXPECT_NEAR(Call(u"MO_CenterY", {Variant::I4(GetSessionTables().Store.GetIndexById(-4))}).dblVal, 42, 1e-9);
  // Three fields, or only kinds that are not 1 to 3: nothing is added (the id is used up).
  EXPECT_EQ(AddCustom(u"2;" + square + u";3"), 0);
  EXPECT_EQ(AddCustom(u"4;" + square), 0);
  // -2 to -4 are stored by now. Looking up a later id shows that the refused calls left no record.
  EXPECT_EQ(GetSessionTables().Store.GetIndexById(-6), -1);
  EXPECT_EQ(AddCustom(u""), 0);
  // The host deletes its own object: the deleting and deleted events, the slot freed.
  Call(u"DeleteCustomMapObject", {Variant::I8(-2)});
  // The old index is still accepted after the deletion; it now names a free slot, which answers
  // FALSE and a null name.
  EXPECT_EQ(Call(u"MOIsValid", {Variant::I4(index)}).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Text(Call(u"MO_Name", {Variant::I4(index)})), u"<null>");
  EXPECT_EQ(Events(kDeletingMapObjectEvent), 1);
  EXPECT_EQ(Events(kDeletedMapObjectEvent), 1);
}

TEST_F(MapObjectMembersTest, StoreRecordsAsTheHostReadsThem) {
  MapObjects::MapObjectData data;
  data.Id = 11;
  data.Name = u"Depot";
  data.CentreLongitude = 32.85;
  data.CentreLatitude = 39.92;
  data.Radius = 250;
  // An index of -1 lets the store pick the place, so the two records land at 0 and 1.
  GetSessionTables().Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  data.Id = 12;
  // The same structure is filled again for the second record, so the fields not changed here keep
  // the first one's values.
  data.Name = nullptr;
  data.Radius = 0;
  GetSessionTables().Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  // The size is the array's capacity, not the number of records: two are stored and 100 is
  // answered. A host has to ask MOIsValid for each index.
  EXPECT_EQ(Get(u"MOArraySize").lVal, 100);
  EXPECT_EQ(Call(u"MO_ID", {Variant::I4(0)}).llVal, 11);
  EXPECT_EQ(Call(u"MO_Radius", {Variant::I4(0)}).lVal, 250);
  EXPECT_EQ(Call(u"MO_IsPolygon", {Variant::I4(0)}).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Text(Call(u"MO_Name", {Variant::I4(0)})), u"Depot");
  EXPECT_EQ(Text(Call(u"MO_Name", {Variant::I4(1)})), u"");  // used, without a name
  // Index 7 is inside the array but unused, so the text is null.
  EXPECT_EQ(Text(Call(u"MO_Code", {Variant::I4(7)})), u"<null>");
  // An index outside the array is answered with 0 rather than an error.
  EXPECT_EQ(Call(u"MO_ID", {Variant::I4(-1)}).llVal, 0);
  // Zooming to an object centres the current map on it; an unknown id shows the initial screen.
  Call(u"ZoomToMapObject", {Variant::I8(11), Variant::I4(15), Variant::Bool(false)});
  EXPECT_EQ(Screen().GetMapScreen().Zoom, 15);
  EXPECT_NEAR(Screen().GetMapScreen().CenterLon, 32.85, 1e-6);
  // Deleted by the server: freed and every screen redrawn.
  Call(u"DeletedMapObject", {Variant::I8(11)});
  EXPECT_EQ(Call(u"MOIsValid", {Variant::I4(0)}).boolVal, VARIANT_FALSE);
  // The freed record's points are not used: its id is unknown now.
  const InitialScreen initial = GetMapManager().Initial();
  Call(u"ZoomToMapObject", {Variant::I8(11), Variant::I4(15), Variant::Bool(false)});
  EXPECT_NEAR(Screen().GetMapScreen().CenterLon, initial.Lon, 1e-6);
  EXPECT_NEAR(Screen().GetMapScreen().CenterLat, initial.Lat, 1e-6);
  // ShowMapObjects shows exactly the listed ids; an empty list shows all again.
  Call(u"ShowMapObjects", {Variant::Text(u"12,99")});
  // 99 is not in the store; the list becomes active all the same.
  EXPECT_TRUE(GetSessionTables().Store.IsShowListActive());
  // Object 12 was stored second, so it is at index 1.
  EXPECT_EQ(GetSessionTables().Store.GetAt(1)->Visible, 1);
  // A null text counts as an empty list.
  Call(u"ShowMapObjects", {Variant::NullText()});
  EXPECT_FALSE(GetSessionTables().Store.IsShowListActive());
}

TEST_F(MapObjectMembersTest, ShownObjectsByTreeRangesReachTheMapAndTheHost) {
  // The objects with ids 1 and 2 land at store indexes 0 and 1.
  for (LONGLONG id : {1, 2}) {
    MapObjects::MapObjectData data;
    data.Id = id;
    data.CentreLongitude = 32 + id * 0.01;
    data.CentreLatitude = 39;
    GetSessionTables().Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  }
  NodeTree tree;
  tree.RootId = 50;
  for (int id : {1, 2}) {
    VehicleTreeEntry entry;
    entry.SecondId = id;
    // Entry 1 covers 2 to 3 and entry 2 covers 4 to 5. The range 2 to 3 asked for below therefore
    // holds only the first object.
    entry.LeftBound = id * 2;
    entry.RightBound = id * 2 + 1;
    tree.Entries.push_back(entry);
  }
  // The tree is found by its root id, 50, which is the first argument of the call below.
  GetSessionTables().MapObjectTrees.push_back(tree);
  // Drops the events raised so far, so the last one recorded belongs to the call below.
  sink_.calls.clear();
  Call(u"AddToShowMapObjects", {Variant::I8(50), Variant::I4(2), Variant::I4(3), Variant::Bool(true)});
  // The shown list holds store indexes, not ids: object 1 is at index 0.
  EXPECT_EQ(Screen().ShownMapObjects().Shown(), std::vector<std::int32_t>{0});
  ASSERT_FALSE(sink_.calls.empty());
  EXPECT_EQ(sink_.calls.back().dispid, kNumberOfMapObjectsOnMapChanged);
  EXPECT_EQ(sink_.calls.back().args.at(0).lVal, 1);
  // A deleted object leaves the shown list.
  Call(u"DeleteCustomMapObject", {Variant::I8(1)});
  EXPECT_TRUE(Screen().ShownMapObjects().Shown().empty());
  // The arguments do not repeat the range that was added, 2 to 3 in tree 50, and still no range is
  // left.
  Call(u"RemoveFromShowMapObjects", {Variant::I8(0), Variant::I4(0), Variant::I4(0), Variant::Bool(false)});
  EXPECT_EQ(Screen().ShownMapObjects().RangeCount(), 0);
}

TEST_F(MapObjectMembersTest, RoutesAsTheHostReadsAndShowsThem) {
  // A writable array, because the record is handed over as a non-const buffer. After the id and
  // the name come red, green, blue, the tolerance 100, the width 3, the distance 1250 and the
  // creator.
  char line[] = "C558,1,77,North,255,128,0,100,3,1250,Planner,20261228101500";
  GetSessionTables().ProcessRouteRecord(line);
  // The capacity again, not the count: one route is stored.
  EXPECT_EQ(Get(u"RouteArraySize").lVal, 10);
  EXPECT_EQ(Call(u"GetRouteIndex", {Variant::Text(u"North")}).lVal, 0);
  // An unknown name gives -1, which is not a usable index.
  EXPECT_EQ(Call(u"GetRouteIndex", {Variant::Text(u"South")}).lVal, -1);
  EXPECT_EQ(Text(Call(u"Route_ID", {Variant::I4(0)})), u"77");
  EXPECT_EQ(Text(Call(u"Route_Name", {Variant::I4(0)})), u"North");
  // 255, 128 and 0 written as two hex digits each, in the order red, green, blue.
  EXPECT_EQ(Text(Call(u"Route_RGBColor", {Variant::I4(0)})), u"ff8000");
  EXPECT_EQ(Text(Call(u"Route_CreatedBy", {Variant::I4(0)})), u"Planner");
  EXPECT_EQ(Call(u"Route_Distance", {Variant::I4(0)}).lVal, 1250);
  EXPECT_EQ(Call(u"Route_PixelWidth", {Variant::I4(0)}).lVal, 3);
  EXPECT_EQ(Call(u"Route_Tolerance", {Variant::I4(0)}).lVal, 100);
  EXPECT_EQ(Text(Call(u"Route_Name", {Variant::I4(5)})), u"<null>");  // a free record
  // Components above 255 are reduced modulo 255.
  MapObjects::RouteRecord* north = GetSessionTables().Routes.GetAt(0);
  // 256 leaves 1, 510 leaves 0, and 15 stays and gets a leading zero, hence 01000f. 255 itself is
  // not reduced, as the ff above shows.
  north->PenRed = 256;
  north->PenGreen = 510;
  north->PenBlue = 15;
  EXPECT_EQ(Text(Call(u"Route_RGBColor", {Variant::I4(0)})), u"01000f");

  // Shown on the current map, one at a time, and hidden.
  CMapView& map = Screen().MapPane();
  // The second argument says whether to show or hide. The pane keeps the store index of the route
  // in its first slot, and -1 there means that the slot is free.
  Call(u"ShowRoute", {Variant::I4(0), Variant::Bool(true), Variant::Bool(false)});
  EXPECT_EQ(map.ShownRoutes[0].RouteIndex, 0);
  Call(u"HideRoutes", {});
  EXPECT_EQ(map.ShownRoutes[0].RouteIndex, -1);
  Call(u"ShowOneRoute", {Variant::I4(0)});
  EXPECT_EQ(map.ShownRoutes[0].RouteIndex, 0);
  // Hiding through ShowRoute frees the slot just as HideRoutes does.
  Call(u"ShowRoute", {Variant::I4(0), Variant::Bool(false), Variant::Bool(false)});
  EXPECT_EQ(map.ShownRoutes[0].RouteIndex, -1);
  // The routing-service addresses reach the road route.
  Call(u"SetStringValue", {Variant::I4(25), Variant::Text(u"http://127.0.0.1:5000/r?<<osrmloc>>")});  // shortest
  ASSERT_NE(MapObjects::GetRoutingServices().Get(false), nullptr);
  // The port is taken out of the address. The other service, asked for with true, stays unset
  // because the two are stored separately.
  EXPECT_EQ(MapObjects::GetRoutingServices().Get(false)->port, 5000);
  EXPECT_EQ(MapObjects::GetRoutingServices().Get(true), nullptr);
  Call(u"SetStringValue", {Variant::I4(25), Variant::Text(u"")});
  EXPECT_EQ(MapObjects::GetRoutingServices().Get(false), nullptr);
  // SaveAsRoute does nothing and leaves its out value.
  VARIANT_BOOL out = 7;
  BSTR name = SysAllocString(u"x");
  EXPECT_EQ(Impl()->SaveAsRoute(static_cast<TypeLib::ROUTE_FROM>(0), name, nullptr, 1, 1, &out), S_OK);
  SysFreeString(name);
  // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so any write by the member would show.
  EXPECT_EQ(out, 7);
}

TEST_F(MapObjectMembersTest, TheHostBuildsTheNewObjectWithoutTheEditorWindow) {
  // The host's calls and the direct calls below work on this one editor of the current pane,
  // without its window being opened.
  MapObjectPopup& editor = Screen().MapPane().Editor;
  // Reads the radius anew at each use, as the edited object changes between the checks.
  const auto radius = [&] { return editor.Edited().GetCircleRadius(); };
  // The coordinates are refused, yet the call already puts the editor into host mode.
  Call(u"SetNewMapObjectCoordinates", {Variant::R8(0), Variant::R8(0)});
  EXPECT_EQ(editor.Edited().Points.First(), nullptr) << "(0, 0) is no place";
  EXPECT_TRUE(editor.HostMode());
  Call(u"SetNewMapObjectCoordinates", {Variant::R8(32.5), Variant::R8(39.5)});
  EXPECT_NEAR(Get(u"NMOCenterX").dblVal, 32.5, 1e-9);
  // Setting the coordinates also moves the map to them.
  EXPECT_NEAR(Screen().GetMapScreen().CenterLat, 39.5, 1e-9);
  Call(u"SetNewMapObjectRadius", {Variant::I4(5)});
  EXPECT_EQ(radius(), 0) << "1 to 9 are refused";
  Call(u"SetNewMapObjectRadius", {Variant::I4(500)});
  // Putting the longitude keeps the radius of 500, while putting the latitude further down sets it
  // back to 0. A host that changes both has to give the radius afterwards.
  Call(u"NMOCenterX", {Variant::R8(32.6)}, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(radius(), 500);
  Call(u"NMOCenterY", {Variant::R8(39.6)}, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(radius(), 0);
  EXPECT_NEAR(Get(u"NMOCenterY").dblVal, 39.6, 1e-9);
  EXPECT_NEAR(Get(u"NMOCenterX").dblVal, 32.6, 1e-9);

  // A point clicked onto the host's circle turns it into a polygon; the name the host gave stays.
  Call(u"SetNewMapObjectName", {Variant::Text(u"Gate")});
  EXPECT_TRUE(editor.AddPolygonPoint(32.7, 39.7));
  EXPECT_EQ(editor.Edited().Points.First()->Kind, MapObjects::kKindPolygon);
  // The circle's centre is not taken over as a corner: the clicked point is the only one.
  EXPECT_EQ(editor.Edited().Points.First()->Count(), 1);
  EXPECT_EQ(editor.Edited().Name, u"Gate");

  // A polygon: its points as longitude;latitude pairs with six decimals.
  Call(u"SetNewMapObjectToPolygon", {Variant::Bool(true)});
  // Switching to a polygon drops the points collected so far, so the two added next are the whole
  // shape.
  EXPECT_EQ(editor.Edited().Points.First(), nullptr);
  editor.AddPolygonPoint(32.5, 39.5);
  editor.AddPolygonPoint(32.25, -39.125);
  // Each number has its own sign and exactly six decimals, and no separator follows the last one.
  EXPECT_EQ(Text(Call(u"GetNewMapObjectPolygonPoints", {})), u"32.500000;39.500000;32.250000;-39.125000");
  Call(u"SetNewMapObjectRadius", {Variant::I4(20)});
  EXPECT_EQ(editor.Edited().Points.First()->Kind, MapObjects::kKindPolygon) << "no radius for a polygon";
  Call(u"SetNewMapObjectName", {Variant::Text(u"Gate")});
  Call(u"SetNewMapObjectImage", {Variant::Text(u"gate.png")});
  EXPECT_EQ(editor.Edited().Name, u"Gate");
  EXPECT_EQ(editor.Edited().IconName, u"gate.png");
  Call(u"ResetNewMapObjectInfo", {});
  // A reset returns to circle mode, also after a polygon.
  EXPECT_EQ(editor.GetMode(), MapObjectPopup::kModeCircle);
  EXPECT_EQ(editor.Edited().Points.First(), nullptr);
  // Without points the answer is an empty text and not null, which Text would show differently.
  EXPECT_EQ(Text(Call(u"GetNewMapObjectPolygonPoints", {})), u"");
}

TEST_F(MapObjectMembersTest, EditingAStoredObjectAndEndingTheEditRemovesIt) {
  MapObjects::MapObjectData data;
  data.Id = 21;
  data.Name = u"Depot";
  data.CentreLongitude = 32.85;
  data.CentreLatitude = 39.92;
  data.Radius = 250;
  GetSessionTables().Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  MapObjectPopup& editor = Screen().MapPane().Editor;
  // An unknown id leaves the editor empty instead of starting a new object.
  Call(u"StartMapObjectEdit", {Variant::I8(99)});
  EXPECT_EQ(editor.Edited().Points.First(), nullptr) << "no such object";
  Call(u"StartMapObjectEdit", {Variant::I8(21)});
  EXPECT_EQ(editor.Edited().Name, u"Depot");
  EXPECT_EQ(editor.Edited().GetCircleRadius(), 250);
  EXPECT_NEAR(Get(u"NMOCenterY").dblVal, 39.92, 1e-9);
  // The store remembers which object is being edited; ending the edit relies on it, as that call
  // gets no id.
  EXPECT_EQ(GetSessionTables().Store.EditedId, 21);
  Call(u"EndMapObjectEdit", {});
  // Ending the edit removes the stored object, with the same two events as a deletion by the host,
  // and empties the editor.
  EXPECT_EQ(GetSessionTables().Store.GetIndexById(21), -1);
  EXPECT_EQ(Events(kDeletingMapObjectEvent), 1);
  EXPECT_EQ(Events(kDeletedMapObjectEvent), 1);
  EXPECT_EQ(GetSessionTables().Store.EditedId, MapObjects::kNoEditedId);
  EXPECT_EQ(editor.Edited().Points.First(), nullptr);
}

TEST_F(MapObjectMembersTest, PresetsShowInTheEditorWindowThatTheHostOpens) {
  // Given before the window exists, so the window has to pick the presets up when it opens.
  EXPECT_EQ(Impl()->SetNewMapObjectPresets(u"Preset name that is longer than fifty characters, so it is cut", u"P1"),
            S_OK);
  Call(u"PopupMapObjectWindow", {});
  MapObjectPopup& editor = Screen().MapPane().Editor;
  // The checks below need the window's controls, so the test stops if it is not open.
  ASSERT_TRUE(editor.IsOpen());
  // 64 characters are more than the 50 expected, so the cut seen below is not made by this buffer.
  WCHAR name[64] = {};
  GetWindowTextW(editor.NameEdit(), name, 64);
  // Exactly 50 characters, the space after the comma included.
  EXPECT_EQ(std::u16string(name), u"Preset name that is longer than fifty characters, ");
  // A field filled by a preset is shown but cannot be changed by the user.
  EXPECT_FALSE(IsWindowEnabled(editor.NameEdit()));
  EXPECT_FALSE(IsWindowEnabled(editor.CodeEdit()));
  EXPECT_EQ(editor.ReadControls().Code, u"P1");
  editor.Close(false);
  // Passing nulls takes both presets back once the window is closed.
  Impl()->SetNewMapObjectPresets(nullptr, nullptr);
}

}  // namespace
