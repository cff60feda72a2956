/*
 * Feeds comma-separated message lines and road-service replies to SessionTables, then checks the
 * route table and the recorded screens. A line goes through Run, which gives the handler a
 * writable copy; the handler fills or frees a slot in tables.Routes, and pane calls, redraw events
 * and outgoing requests are read back from port. Slot numbers matter, because a pane call such as
 * "ShowRoute 1" names a route by its slot. Geometry also travels through cache files in the data
 * folder, so the steps of those tests depend on their order.
 */
#include <gtest/gtest.h>

#include <string>

#include "tablesfixture.h"

namespace MapObjects {
namespace {

using RoutePacketsTest = TablesTest;

// Field 1 is the index of the first row and field 2 the row width: 9 header fields and two rows of
// 4 make 17 fields. The second row starts at longitude 0, which counts as no position, so only the
// first row becomes a segment.
const std::string kNorth = "C499,9,4,North,255,0,0,0,3,32.1,39.9,32.2,39.9,0,39.9,32.3,40.0";

TEST_F(RoutePacketsTest, SavedRouteTakesItsPenAndCompleteSegments) {
  Run(kNorth, [&](char* l) { tables.ProcessRoute(l, false, false, 0); });
  RouteRecord* north = tables.Routes.GetRoute(u"North");
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->PenRed, 255);
  EXPECT_EQ(north->PenGreen, 0);
  EXPECT_EQ(north->PenWidth, 3);
  // The line carries percentage 0, which is stored as 100.
  EXPECT_EQ(north->Percentage, 100);
  EXPECT_EQ(north->Temporary, 0);
  ASSERT_EQ(north->Count, 1);
  EXPECT_EQ(north->Segments[0].Longitude2, 32.2);
  EXPECT_EQ(north->MinLongitude, 32.1);
  // The dropped row reaches 32.3 and must not widen the bounds either.
  EXPECT_EQ(north->MaxLongitude, 32.2);
  EXPECT_EQ(north->MinLatitude, 39.9);

  // The same name in other letters replaces the record.
  Run("C499,9,4,NORTH,0,255,0,50,0", [&](char* l) { tables.ProcessRoute(l, false, false, 0); });
  EXPECT_EQ(tables.Routes.GetRouteIndex(u"north"), 0);
  EXPECT_EQ(tables.Routes.GetRoute(u"north")->PenGreen, 255);
  // Width 0 in the line becomes the default width 4.
  EXPECT_EQ(tables.Routes.GetRoute(u"north")->PenWidth, 4);
  EXPECT_EQ(tables.Routes.GetRoute(u"north")->Count, 0);
  // Count() gives the slots, free ones included: ten, although one route is stored.
  EXPECT_EQ(tables.Routes.Count(), 10);
}

TEST_F(RoutePacketsTest, OptionalHeaderFields) {
  // With the first row at index 12, fields 9 to 11 are read as length, description and date; in a
  // line with 9 there, coordinates start at that place.
  Run("C499,12,4,South,1,2,3,4,5,1500,fast,20261228101500,32.1,39.9,32.2,39.9",
      [&](char* l) { tables.ProcessRoute(l, false, false, 0); });
  const RouteRecord* south = tables.Routes.GetRoute(u"South");
  ASSERT_NE(south, nullptr);
  EXPECT_EQ(south->Length, 1500);
  EXPECT_EQ(std::u16string(south->Description), u"fast");
  EXPECT_NE(south->DateText[0], 0);
  EXPECT_EQ(south->Count, 1);
}

TEST_F(RoutePacketsTest, MalformedRoutesAreIgnored) {
  // The tables are shared by the whole loop, so a line that stored North would also fail the
  // lookups after it. In the seventh line four numbers divide evenly by the row width 2, but a
  // segment needs four numbers within one row. The header count of the last line does not fit a
  // 64-bit integer.
  const char* cases[] = {
      "C499,9,4,North,255,0,0,0",                      // 8 fields
      "C499,x9,4,North,255,0,0,0,3",                   // header count not digits
      "C499,9,0,North,255,0,0,0,3",                    // zero row fields
      "C499,9,4,,255,0,0,0,3",                         // no name
      "C499,9,4,North,255,0,0,0,3,32.1,39.9,32.2",     // rows do not fit
      "C499,99,4,North,255,0,0,0,3,1,2,3,4",           // header past the end
      "C499,9,2,North,255,0,0,0,3,32.1,39.9,32.2,39.9",  // rows too short for a segment
      "C499,99999999999999999999,4,North,255,0,0,0,3",
  };
  for (const char* line : cases) {
    Run(line, [&](char* l) { tables.ProcessRoute(l, false, false, 0); });
    EXPECT_EQ(tables.Routes.GetRouteIndex(u"North"), -1) << line;
  }
}

TEST_F(RoutePacketsTest, TemporaryRoutesLiveBesideTheSavedOneAndReplaceEachOther) {
  port.AddScreen(0, 7);
  Run(kNorth, [&](char* l) { tables.ProcessRoute(l, false, false, 0); });
  // The second argument makes the route temporary, the third sends it to a screen, and 7 picks the
  // pane that AddScreen(0, 7) registered.
  Run("C541,9,4,North,0,0,255,0,0,30.1,39.9,30.2,39.9", [&](char* l) { tables.ProcessRoute(l, true, true, 7); });
  EXPECT_EQ(tables.Routes.GetAt(0)->PenRed, 255);  // the saved one untouched
  EXPECT_EQ(tables.Routes.GetAt(1)->Temporary, 1);
  EXPECT_EQ(std::u16string(tables.Routes.GetAt(1)->Name), u"North");
  Run("C541,9,4,North,0,0,255,0,0,31.1,39.9,31.2,39.9", [&](char* l) { tables.ProcessRoute(l, true, true, 7); });
  // The second temporary route lands in slot 2: slot 1 is still taken when the new record is added
  // and is given up only when the pane changes over.
  EXPECT_EQ(port.Screens[0].Pane->Calls, (std::vector<std::string>{"ShowRoute 1", "ShowRoute 2"}));
  EXPECT_TRUE(tables.Routes.GetAt(1)->IsFree());  // released by showing the second
  EXPECT_EQ(tables.Routes.GetAt(2)->Temporary, 1);
  // A saved route pushed without a request id goes to no screen.
  Run(kNorth, [&](char* l) { tables.ProcessRoute(l, false, true, 0); });
  EXPECT_EQ(port.Screens[0].Pane->Calls.size(), 2u);
}

TEST_F(RoutePacketsTest, RemovalFreesTheRecordAndTakesItOffEveryPane) {
  port.AddScreen(0, 7);
  port.AddScreen(1, 8, false);
  Run(kNorth, [&](char* l) { tables.ProcessRoute(l, false, false, 0); });
  // Names match without regard to case, so north finds North.
  Run("C543,north", [&](char* l) { tables.RemoveRoute(l); });
  EXPECT_EQ(tables.Routes.GetRouteIndex(u"North"), -1);
  // Panes know a route by its slot, so both must let go of slot 0, or they would show whatever
  // route takes that slot next. One RedrawAll serves both screens.
  EXPECT_EQ(port.Screens[0].Pane->Calls, (std::vector<std::string>{"DropRoute 0"}));
  EXPECT_EQ(port.Screens[1].Pane->Calls, (std::vector<std::string>{"DropRoute 0"}));
  EXPECT_EQ(port.Events, (std::vector<std::string>{"RedrawAll"}));
}

TEST_F(RoutePacketsTest, LiveGeometryWritesItsCacheFileAndZooms) {
  port.AddScreen(0, 7, false);
  Run(kNorth, [&](char* l) { tables.ProcessRoute(l, false, false, 0); });
  const std::string line = "C559,12,North,3,1,32.1,39.9,32.2,39.9,32.2,39.9,32.3,40.0";
  bool stored = false;
  Run(line, [&](char* l) { stored = tables.ProcessRouteGeometry(l, true, 7); });
  EXPECT_TRUE(stored);
  // The name joins the id in field 1 with the stamp in field 3: 12 and 3 give rt12_3.dat. The file
  // holds the received line plus CR LF.
  EXPECT_EQ(ReadAll(Folder(PathFolder::Data) + "/rt12_3.dat"), line + "\r\n");
  // Eight numbers make two segments, which replace the single one from C499.
  EXPECT_EQ(tables.Routes.GetRoute(u"North")->Count, 2);
  // The first four values are the bounds of the new geometry: longitude 32.1 to 32.3, latitude
  // 39.9 to 40.
  EXPECT_EQ(port.Screens[0].Pane->Calls, (std::vector<std::string>{"Zoom 32.1 32.3 39.9 40 5000 0 12"}));

  // Seven numbers: no geometry, but the file is written all the same.
  const std::string seven = "C559,13,North,4,1,32.1,39.9,32.2,39.9,32.2,39.9,32.3";
  Run(seven, [&](char* l) { stored = tables.ProcessRouteGeometry(l, true, 7); });
  // stored is still true from the first line, so false can only be the result of this call.
  EXPECT_FALSE(stored);
  EXPECT_EQ(ReadAll(Folder(PathFolder::Data) + "/rt13_4.dat"), seven + "\r\n");
  // The refused numbers leave the two earlier segments in place.
  EXPECT_EQ(tables.Routes.GetRoute(u"North")->Count, 2);
}

TEST_F(RoutePacketsTest, CacheFilesAreNamedOnlyFromDigits) {
  Run(kNorth, [&](char* l) { tables.ProcessRoute(l, false, false, 0); });
  // Both parts of the file name come from the message, so path characters, a space or an empty id
  // must not reach the file system. The last id is all digits but 32 of them long, and is refused
  // as well.
  for (const char* line : {"C559,../1,North,3,1", "C559,12,North,3/..,1", "C559,1 2,North,3,1", "C559,,North,3,1",
                           "C559,12345678901234567890123456789012,North,3,1"}) {
    Run(line, [&](char* l) { tables.ProcessRouteGeometry(l, true, 7); });
  }
  EXPECT_TRUE(std::filesystem::is_empty(Folder(PathFolder::Data)));
}

TEST_F(RoutePacketsTest, RecordLoadsItsCacheFileElseAsksOnce) {
  // Field 2 is the id and field 11 the stamp, which together name the cache file. The record
  // brings no segments; they have to come from that file or from the server.
  Run("C558,x,12,North,255,0,0,100,3,1000,desc,3", [&](char* l) { tables.ProcessRouteRecord(l); });
  RouteRecord* north = tables.Routes.GetRoute(u"North");
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(SessionTables::RouteCacheName(*north), u"rt12_3");
  // No file exists yet: the first call sends the request and the other four find it pending.
  for (int i = 0; i < 5; ++i) tables.LoadRouteGeometry(north, 7);
  ASSERT_EQ(port.Requests.size(), 1u);
  EXPECT_EQ(port.Requests[0].Text, "U489,North");
  EXPECT_EQ(port.Requests[0].Name, u"rt12_3");
  EXPECT_EQ(port.Requests[0].Id1, 7);

  // Also when the request queue itself does not keep the name.
  port.QueueKeepsRequests = false;
  tables.LoadRouteGeometry(north, 7);
  EXPECT_EQ(port.Requests.size(), 1u);
  // The answer ends the wait: a route still without geometry is asked for again.
  Run("C559,12,North,3,0", [&](char* l) { tables.ProcessRouteGeometry(l, true, 7); });
  // The empty answer was cached too; left in place, that file would be read instead of a new
  // request being sent.
  std::filesystem::remove(Folder(PathFolder::Data) + "/rt12_3.dat");
  tables.LoadRouteGeometry(north, 7);
  EXPECT_EQ(port.Requests.size(), 2u);

  // The stream is a temporary, so it is flushed and closed at the semicolon, before the load reads
  // the file. The second request is still unanswered, yet the file is used.
  std::ofstream(Folder(PathFolder::Data) + "/rt12_3.dat") << "C559,12,North,3,1,32.1,39.9,32.2,39.9\r\n";
  tables.LoadRouteGeometry(north, 7);
  EXPECT_EQ(north->Count, 1);
  EXPECT_EQ(port.Requests.size(), 2u);
}

TEST_F(RoutePacketsTest, RouteRecordClampsItsValues) {
  // A colour value outside 0 to 255 becomes 0, so 300 is not cut to 255. Width 99, in contrast, is
  // cut to 20, and percentage 0 again becomes 100.
  Run("C558,x,5,East,300,-1,20,0,99,250,a\\vb,20261228101500", [&](char* l) { tables.ProcessRouteRecord(l); });
  const RouteRecord* east = tables.Routes.GetRoute(u"East");
  ASSERT_NE(east, nullptr);
  EXPECT_EQ(east->RouteId, 5);
  EXPECT_EQ(east->PenRed, 0);
  EXPECT_EQ(east->PenGreen, 0);
  EXPECT_EQ(east->PenBlue, 20);
  EXPECT_EQ(east->Percentage, 100);
  EXPECT_EQ(east->PenWidth, 20);
  EXPECT_EQ(east->Length, 250);
  EXPECT_EQ(std::u16string(east->Description), u"a\\vb");  // not unescaped
  EXPECT_EQ(std::u16string(east->Stamp), u"20261228101500");
  EXPECT_NE(east->DateText[0], 0);
  // A stamp that is not all digits names no cache file, and nothing is read for it.
  Run("C558,x,5,West,1,1,1,1,1,1,d,../x", [&](char* l) { tables.ProcessRouteRecord(l); });
  EXPECT_TRUE(SessionTables::RouteCacheName(*tables.Routes.GetRoute(u"West")).empty());
  Run("C558,x,5,West,1,1,1,1,1,1,d", [&](char* l) { tables.ProcessRouteRecord(l); });  // 11 fields
  EXPECT_EQ(tables.Routes.GetRoute(u"West")->PenRed, 1);
}

TEST_F(RoutePacketsTest, RoadRouteBecomesATemporaryBlueRoute) {
  port.AddScreen(2, 7);
  // Five points of the standard example's kind; the third repeats the second.
  const std::string reply =
      "HTTP junk {\"route_geometry\":\"_p~iF~ps|U_ulLnnqC??_mqNvxq`@_mqNvxq`@\","
      "\"route_summary\":{\"total_distance\":1234}}";
  // Text in front of the JSON is skipped. The record's name ends in the pane id, here 7, which
  // ties the road route to its pane.
  tables.ProcessRoadRouteReply(reply.data(), static_cast<int>(reply.size()), 7);
  RouteRecord* road = tables.Routes.GetRoute(u"VELTO_PATH7");
  ASSERT_NE(road, nullptr);
  // Five points give four segments: the repeated point still yields one, of zero length.
  EXPECT_EQ(road->Count, 4);
  EXPECT_EQ(road->PenBlue, 255);
  EXPECT_EQ(road->Length, 1234);
  EXPECT_EQ(road->Temporary, 1);
  EXPECT_NEAR(road->Segments[0].Longitude1, -120.2, 1e-9);
  EXPECT_EQ(port.Screens[2].Pane->Calls, (std::vector<std::string>{"ShowRoute 0"}));
  // The next reply for the same pane refills the same record.
  tables.ProcessRoadRouteReply(reply.data(), static_cast<int>(reply.size()), 7);
  EXPECT_EQ(tables.Routes.GetRouteIndex(u"VELTO_PATH7"), 0);
  // Old and new route share slot 0 here, so releasing the temporary route shown before must not
  // hit the record just refilled.
  EXPECT_FALSE(tables.Routes.GetAt(0)->IsFree());
}

TEST_F(RoutePacketsTest, RoadRepliesWithoutJsonOrPointsChangeNothing) {
  for (const std::string& reply : {std::string("no json"), std::string("{broken"), std::string("{\"route_geometry\":5}"),
                                   std::string("{\"route_geometry\":\"_p~iF\"}"), std::string("{}")}) {
    tables.ProcessRoadRouteReply(reply.data(), static_cast<int>(reply.size()), 7);
  }
  // Not even free slots were added; a first stored route would have brought the count to ten.
  EXPECT_EQ(tables.Routes.Count(), 0);
}

TEST_F(RoutePacketsTest, BadRoadRepliesAreDroppedAndTheShownRouteStays) {
  port.AddScreen(2, 7);
  const std::string good = "{\"route_geometry\":\"_p~iF~ps|U_ulLnnqC\",\"route_summary\":{\"total_distance\":900}}";
  tables.ProcessRoadRouteReply(good.data(), static_cast<int>(good.size()), 7);
  RouteRecord* road = tables.Routes.GetRoute(u"VELTO_PATH7");
  ASSERT_NE(road, nullptr);
  ASSERT_EQ(road->Count, 1);
  std::string tooMany = "{\"route_geometry\":\"";
  // Each pair of characters is one point, so this geometry has 200,001 points and is refused for
  // its size.
  for (int i = 0; i < 200001; ++i) tooMany += "??";
  tooMany += "\"}";
  for (const std::string& bad :
       {std::string("{\"route_geometry\":\"_p~iF~ps|U\",\"route_summary\":[1]}"),
        std::string("{\"route_geometry\":\"_p~iF~ps|U\",\"route_summary\":{\"total_distance\":\"5\"}}"),
        std::string("{\"route_geometry\":\"_p~iF ps|U\"}"), std::string("{\"route_geometry\":null}"),
        std::string("[\"route_geometry\"]"), tooMany}) {
    tables.ProcessRoadRouteReply(bad.data(), static_cast<int>(bad.size()), 7);
    // 1 and 900 come from the good reply: a refused one must leave the record neither emptied nor
    // half filled.
    EXPECT_EQ(road->Count, 1);
    EXPECT_EQ(road->Length, 900);
  }
  EXPECT_EQ(port.Screens[2].Pane->Count("ShowRoute"), 1);
  // A point at longitude 0 takes no segment; an absent summary gives the length 0.
  const std::string zero = "{\"route_geometry\":\"_p~iF~ps|U_ulL_qs|U_ulLnmvL\"}";
  tables.ProcessRoadRouteReply(zero.data(), static_cast<int>(zero.size()), 7);
  EXPECT_EQ(road->Count, 0);
  // This reply is accepted, unlike those before it, so it overwrites the 900 even though no
  // segment is left.
  EXPECT_EQ(road->Length, 0);
  EXPECT_EQ(tables.Routes.GetRouteIndex(u"VELTO_PATH7"), 0);
}

}  // namespace
}  // namespace MapObjects
