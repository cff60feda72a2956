/*
 * Tests the table of map sources that the host and the server both fill. Sources arrive through
 * AddMap or as server lines, and each takes a slot and a cache folder under Maps named after its
 * version. The fixture empties the shared manager and points it at a temporary folder, because
 * adding and expiring sources work on files there. Server lines go through Line, which picks the
 * parser by their code.
 */
#include "map/mapmanager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/pathmanager.h"
#include "platform/file/tempfolder.h"
#include "platform/win/clock.h"

namespace {

class MapManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetMapManager().ClearAll();
    GetMapManager().Initial() = InitialScreen{35.5, 38.98, 2330000};
    std::filesystem::create_directories(temp_.Utf8("Maps"));
    GetPathManager().SetMapsFolder(temp_.Wide("Maps").c_str());
  }
  void TearDown() override {
    GetMapManager().ClearAll();
    GetPathManager().SetMapsFolder(nullptr);
    // One test sets the tick count by hand; without the reset, later tests would run on that time.
    ResetTickCountForTesting();
  }
  MapSource* Add(const WCHAR* id, const WCHAR* version, const WCHAR* name, bool byHost = true, int lifetime = 0,
                 const char* referer = nullptr) {
    return GetMapManager().AddMap(id, version, name, u"png", u"http://tiles.test/<<z>>/<<x>>/<<y>>.png", nullptr,
                                  nullptr, nullptr, false, 0, 19, referer, lifetime, byHost, false, false);
  }
  // The parsers take a writable buffer, so the literal is copied first. live is false for a
  // replayed line.
  void Line(const char* text, bool live = true) {
    std::string copy(text);
    if (copy.rfind("C455", 0) == 0) GetMapManager().ParseMapListStart(copy.data(), live);
    if (copy.rfind("C721", 0) == 0) GetMapManager().ParseMapLine(copy.data(), live);
    if (copy.rfind("C722", 0) == 0) GetMapManager().ParseSelectedMaps(copy.data(), live);
    if (copy.rfind("C617", 0) == 0) GetMapManager().ParseInitialScreen(copy.data(), live);
  }
  TempFolder temp_;
};

TEST_F(MapManagerTest, AddingAnExistingIdOverwritesItsSlot) {
  MapSource* first = Add(u"osm", u"v1", u"Streets");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetMapManager().Count(), 1);
  // The id identifies a source: the same id with a new version and name refills the old slot, so a
  // pointer to it stays usable but sees the new contents.
  MapSource* again = Add(u"osm", u"v2", u"Streets 2");
  EXPECT_EQ(again, first);
  EXPECT_EQ(GetMapManager().Count(), 1);
  EXPECT_EQ(std::u16string(again->MapVersion), u"v2");
  EXPECT_TRUE(std::filesystem::is_directory(temp_.Utf8("Maps/v2")));
  // The address is taken apart when it is added: path starts behind the host and keeps its
  // placeholders.
  EXPECT_EQ(std::string(again->Urls[0].path), "/<<z>>/<<x>>/<<y>>.png");
}

TEST_F(MapManagerTest, VersionsThatAreNotAPlainFolderNameAreRefused) {
  // The version becomes a folder name under Maps, so separators, a colon, control characters, an
  // empty text and names made of dots are refused, and so are two dots in a row inside a name. A
  // single dot inside or in front of a name is accepted below.
  const WCHAR* refused[] = {u"a/b", u"a\\b", u"c:", u"..", u"x..y", u"...", u".", u"tab\there", u""};
  for (const WCHAR* version : refused) {
    EXPECT_EQ(Add(u"id", version, u"Name"), nullptr) << std::filesystem::path(std::u16string(version)).string();
  }
  EXPECT_EQ(GetMapManager().Count(), 0);
  EXPECT_NE(Add(u"id", u"v2.1", u"Name"), nullptr);
  EXPECT_NE(Add(u"id2", u".hidden", u"Name2"), nullptr);
}

TEST_F(MapManagerTest, ZoomRangeIsClampedAndAControlByteDropsTheReferer) {
  // The range -3 to 40 is cut to 0 to 23. The referer is emptied as a whole, not cut at the line
  // break, and the source is still added.
  MapSource* s = GetMapManager().AddMap(u"id", u"v", u"N", u"png", nullptr, nullptr, nullptr, nullptr, false, -3, 40,
                                        "http://ok\r\nX-Evil: 1", 0, true, false, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->MinZoom, 0);
  EXPECT_EQ(s->MaxZoom, 23);
  EXPECT_EQ(s->Referer[0], 0);
  s = Add(u"id2", u"v", u"N2", true, 0, "http://example.test/");
  EXPECT_STREQ(s->Referer, "http://example.test/");
}

TEST_F(MapManagerTest, ServerLineWithElevenFieldsHasTheDefaultZoomRange) {
  // Counting C721 itself, the layer flag is field 11 and the last one a line must have. Fields 12
  // to 15 are the zoom range, the referer and the lifetime.
  Line("C721,sat,v7,Satellite,jpg,x,http://a.test/<<quad>>.jpg,,,,1");
  MapSource* s = GetMapManager().FindMap(u"Satellite");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->MinZoom, 0);
  EXPECT_EQ(s->MaxZoom, 19);
  EXPECT_TRUE(s->IsLayer);
  EXPECT_FALSE(s->AddedByHost);
  // \v in the name stands for a comma, since a plain one would end the field.
  Line("C721,st,v8,Str\\veets,png,x,http://b.test/<<z>>,,,,0,3,17,http://ref.test/,60");
  s = GetMapManager().FindMap(u"Str,eets");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->MinZoom, 3);
  EXPECT_EQ(s->MaxZoom, 17);
  EXPECT_STREQ(s->Referer, "http://ref.test/");
  EXPECT_EQ(s->CacheLifetime, 60);
  Line("C721,short,v9,Short,png,x,u1,u2,u3,u4");  // ten fields: ignored
  EXPECT_EQ(GetMapManager().Count(), 2);
  Line("C721,late,v9,Late,png,x,u1,,,,0", false);  // replayed, not live
  EXPECT_EQ(GetMapManager().Count(), 2);
}

TEST_F(MapManagerTest, ListStartKeepsHostSourcesAndTheirCaches) {
  Add(u"host", u"vh", u"Host map");
  std::ofstream(temp_.Utf8("Maps/vh/03_0_0.c01")) << "x";
  Line("C721,srv,vs,Server map,png,x,http://s.test/<<z>>,,,,0");
  ASSERT_EQ(GetMapManager().Count(), 2);
  // The start of a new list removes the source the server had added and leaves the host's source
  // and its cache files alone.
  Line("C455");
  EXPECT_EQ(GetMapManager().Count(), 1);
  EXPECT_EQ(GetMapManager().FindMap(u"Server map"), GetMapManager().FindMap(u"Host map"));  // unknown: slot 0
  EXPECT_TRUE(std::filesystem::exists(temp_.Utf8("Maps/vh/03_0_0.c01")));
}

TEST_F(MapManagerTest, FindMapFallsBackToSlotZeroOnlyWhenItIsInUse) {
  EXPECT_EQ(GetMapManager().FindMap(u"x"), nullptr);
  MapSource* a = Add(u"a", u"va", u"A");
  MapSource* b = Add(u"b", u"vb", u"B");
  EXPECT_EQ(GetMapManager().FindMap(u"B"), b);
  EXPECT_EQ(GetMapManager().FindMap(u"unknown"), a);
  EXPECT_EQ(GetMapManager().FindMap(u""), a);
  // This frees slot 0 without moving b down from slot 1, so the fallback has nothing to give.
  // FindMap may thus return another map than the one asked for; HasMapNamed has no fallback and
  // suits an exact test.
  GetMapManager().RemoveMap(u"a", false);
  EXPECT_EQ(GetMapManager().FindMap(u"unknown"), nullptr);
  EXPECT_FALSE(GetMapManager().HasMapNamed(u"unknown"));
  EXPECT_TRUE(GetMapManager().HasMapNamed(u"B"));
}

TEST_F(MapManagerTest, SelectionAndInitialScreenFromTheServer) {
  Add(u"a", u"va", u"A", false);
  Add(u"b", u"vb", u"B", false);
  // The line lists ids; the empty and the unknown one are passed over.
  Line("C722,b,,zz");
  EXPECT_FALSE(GetMapManager().FindMap(u"A")->IsSelected);
  EXPECT_TRUE(GetMapManager().FindMap(u"B")->IsSelected);
  // A coordinate of 0 or a negative width leaves the stored value: the longitude stays at 35.5
  // from SetUp, and the next line keeps latitude 41.5 and width 5000 from this one.
  Line("C617,x,0,41.5,5000");
  EXPECT_DOUBLE_EQ(GetMapManager().Initial().Lon, 35.5);
  EXPECT_DOUBLE_EQ(GetMapManager().Initial().Lat, 41.5);
  EXPECT_EQ(GetMapManager().Initial().WidthMeters, 5000);
  Line("C617,x,29.1,0,-4");
  EXPECT_DOUBLE_EQ(GetMapManager().Initial().Lon, 29.1);
  EXPECT_DOUBLE_EQ(GetMapManager().Initial().Lat, 41.5);
  EXPECT_EQ(GetMapManager().Initial().WidthMeters, 5000);
  // Four fields lack the width, so the line is refused.
  std::string shortLine = "C617,x,1,2";
  EXPECT_FALSE(GetMapManager().ParseInitialScreen(shortLine.data(), true));
}

TEST_F(MapManagerTest, CacheLifetimeEmptiesTheFolderOnAddAndWhenItExpires) {
  std::filesystem::create_directories(temp_.Utf8("Maps/vt"));
  std::ofstream(temp_.Utf8("Maps/vt/05_0_0.c01")) << "x";
  SetTickCountForTesting(1000000);
  // With a lifetime set, adding the source empties its folder at once; the file written above is
  // gone although the source is new.
  MapSource* s = Add(u"t", u"vt", u"Timed", true, 60);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(std::filesystem::exists(temp_.Utf8("Maps/vt/05_0_0.c01")));
  // Read back from the source, since the limits below count from this moment and not from the tick
  // count set above.
  const DWORD clearedAt = s->LastCacheClear;
  EXPECT_GE(clearedAt, 1000000u);

  bool cleared[kMapSourceCount];
  std::ofstream(temp_.Utf8("Maps/vt/05_0_0.c01")) << "x";
  // The lifetime of 60 s is 60000 ms, and the limit itself still counts as fresh: nothing goes at
  // +60000, the folder is emptied at +60001. cleared is indexed by slot.
  EXPECT_EQ(GetMapManager().ExpireCaches(clearedAt + 60000, cleared), 0);
  EXPECT_TRUE(std::filesystem::exists(temp_.Utf8("Maps/vt/05_0_0.c01")));
  EXPECT_EQ(GetMapManager().ExpireCaches(clearedAt + 60001, cleared), 1);
  EXPECT_TRUE(cleared[0]);
  EXPECT_FALSE(std::filesystem::exists(temp_.Utf8("Maps/vt/05_0_0.c01")));
  // The tick count wrapped below the last clear: cleared again.
  std::ofstream(temp_.Utf8("Maps/vt/05_0_0.c01")) << "x";
  EXPECT_EQ(GetMapManager().ExpireCaches(5, cleared), 1);
}

}  // namespace
