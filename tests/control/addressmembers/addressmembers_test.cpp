// The address search members, called by name as a script host calls them, on a control made as
// the host makes it (with its first tab and screen): the request lines with the screen's id and
// the host's context, the word search in flight and the one waiting behind it, the local address
// find over the map objects, and the members that read the results back.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "control/drovikan.h"
#include "support/controlfixture.h"
#include "core/global.h"
#include "map/mapscreen.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/win/module.h"
#include "session/connection.h"
#include "session/sessiontest.h"
#include "support/recordingsink.h"
#include "ui/tabscreen.h"

namespace {

using MapObjects::GetSessionTables;

// The DISPID of AddressFindReply. The local find must fire it itself, because no server answers
// that search.
constexpr DISPID kAddressFindReplyEvent = 64;

// Set during static initialisation. The tests read the requests that its transport recorded.
ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment();

// Each test gets its own control and sink, but the recorded requests and the session tables are
// shared by the process. What one test leaves there would show in the next, hence the clearing on
// both sides.
class AddressMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    events_.Connect(*object_.Get(), TypeLib::DIID__IDrovikanEvents, sink_);
    // Cleared after the control is made, so that nothing its start-up may have sent enters a
    // test's comparison.
    g_environment->transport.Requests.clear();
    GetSessionTables().WordSearch.Clear();
    GetSessionTables().ListQuery.Clear();
  }
  void TearDown() override {
    // The sink is disconnected while the control it listens to still exists.
    events_.Disconnect();
    object_.Reset();
    GetSessionTables().Store.FreeAll();
    GetSessionTables().WordSearch.Clear();
  }
  // The downcast holds because SetUp created the object as a CDrovikan.
  CDrovikan* Impl() { return static_cast<CDrovikan*>(object_.Get()); }
  TabScreen& Screen() { return *Impl()->EventSource()->GetCurrentScreen(); }
  int ViewId() { return Impl()->EventSource()->GetCurrentScreenId(); }

  // Takes the arguments in declared order and expects S_OK from every call. A member with nothing
  // to send, or asked for an item out of range, must still succeed; the tests see the difference
  // in the requests or in the result.
  Variant Call(const char16_t* name, std::vector<Variant> declared) {
    Variant result;
    EXPECT_EQ(ControlFixture::CallByName(*object_.Get(), name, DISPATCH_METHOD, std::move(declared), &result), S_OK);
    return result;
  }
  // A null BSTR and a result that is no string both give "<null>", which keeps them apart from an
  // empty text.
  static std::u16string Text(const Variant& v) {
    return v.vt == VT_BSTR && v.bstrVal != nullptr ? std::u16string(v.bstrVal) : u"<null>";
  }
  // One recorded request: the line, then id1 with the screen's id and id2 with the host's context
  // where the member sends it that way. GoogleTest finds PrintTo through the argument's type and
  // uses it when a comparison fails.
  struct Sent {
    std::string line;
    std::int32_t id1;
    std::int32_t id2;
    bool operator==(const Sent&) const = default;
    friend void PrintTo(const Sent& s, std::ostream* os) { *os << s.line << " [" << s.id1 << "," << s.id2 << "]"; }
  };
  std::vector<Sent> Requests() const {
    std::vector<Sent> out;
    for (const auto& r : g_environment->transport.Requests) {
      std::string line = r.Packet();
      // Only the line end itself is taken off. A line break that a text brought into the middle of
      // the line stays visible to the comparison.
      if (line.ends_with("\r\n")) line.resize(line.size() - 2);
      out.push_back({line, r.Request.Id1, r.Request.Id2});
    }
    return out;
  }
  static Variant T(const char16_t* text) { return Variant::Text(text); }

  ComPtr<IDrovikan> object_;
  RecordingSink sink_;
  ControlFixture::EventConnection events_;
};

TEST_F(AddressMembersTest, RequestLinesCarryTheScreenAndTheContext) {
  const int view = ViewId();
  // The context travels in two ways. SearchAddress writes its 7 into the line and leaves id2 at 0,
  // while AddrSearch and the members after it, down to the list queries, send theirs as id2: the 8
  // of the next call is not in its line.
  Call(u"SearchAddress", {Variant::R8(32.5), Variant::R8(39.25), Variant::I4(7), T(u"home, sweet"), Variant::I4(1)});
  Call(u"AddrSearch", {Variant::R8(32.5), Variant::R8(39.25), Variant::I4(8), T(u"x,y")});
  Call(u"AddrSearchIL", {T(u"TR"), T(u"Ank"), Variant::I4(9)});
  // Texts leave as UTF-8, so the one character of the second argument becomes the two bytes C3 87.
  Call(u"AddrSearchILCE", {T(u"TR"), T(u"Ç"), T(u"Ankara"), Variant::I4(9)});
  Call(u"AddrSearchMAHALLE", {T(u"TR"), T(u"w"), T(u"a"), T(u"b"), Variant::I4(9)});
  Call(u"AddrSearchYOL", {T(u"TR"), T(u"w"), T(u"a"), T(u"b"), T(u"c"), Variant::I4(9)});
  Call(u"AddrGetListIL", {T(u"TR"), Variant::I4(10)});
  Call(u"AddrGetListILCE", {T(u"TR"), T(u"a,b"), Variant::I4(10)});
  Call(u"AddrGetListMAHALLE", {T(u"TR"), T(u"a"), T(u"b"), Variant::I4(10)});
  Call(u"AddrGetListYOL", {T(u"TR"), T(u"a"), T(u"b"), T(u"c"), Variant::I4(10)});
  // A comma separates fields, so one inside a text is written as a backslash and v: "p,1" goes out
  // as p\v1. The CR LF pair becomes a single \r in the same way, and the empty text keeps its
  // place as an empty field.
  Call(u"FindAddress", {Variant::I4(2), T(u"p,1"), T(u""), T(u"p\r\n3"), Variant::Bool(true)});
  const std::vector<Sent> expected = {
      {"U445,2,32.500000,39.250000,,7,home\\v sweet", view, 0},
      {"U591,32.500000,39.250000,x\\vy,0,,,,,1", view, 8},
      {"U560,TR,Ank", view, 9},
      {"U561,TR,\xC3\x87,Ankara", view, 9},
      {"U562,TR,w,a,b", view, 9},
      {"U563,TR,w,a,b,c", view, 9},
      {"U564,TR", view, 10},
      {"U565,TR,a\\vb", view, 10},
      {"U566,TR,a,b", view, 10},
      {"U567,TR,a,b,c", view, 10},
      {"U472,2,p\\v1,,p\\r3,1", view, 0},
  };
  EXPECT_EQ(Requests(), expected);
  // The list queries keep their texts for the reply events.
  EXPECT_EQ(GetSessionTables().ListQuery.Root, u"TR");
  // The text c comes from AddrGetListYOL, the one list call here that gives a text at this depth.
  // FindAddress ran after it, so that call must leave the kept texts alone.
  EXPECT_EQ(GetSessionTables().ListQuery.Mahalle, u"c");
}

// Reals in a request line: six decimals, and exactly zero as "0".
TEST_F(AddressMembersTest, ASearchAtLongitudeZeroWritesItAsZero) {
  // -41.0000004 rounds to a whole number and still keeps six decimals, so the short form depends
  // on the value being zero. The empty text does not stop this search; the line then ends with its
  // comma.
  Call(u"SearchAddress", {Variant::R8(0.0), Variant::R8(-41.0000004), Variant::I4(3), T(u""), Variant::I4(0)});
  const std::vector<Sent> expected = {{"U445,2,0,-41.000000,,3,", ViewId(), 0}};
  EXPECT_EQ(Requests(), expected);
}

TEST_F(AddressMembersTest, MissingTextsSendNothing) {
  // AddrSearchIL is tried with either text empty while the other is set, so a check of just one of
  // them would show as a request.
  Call(u"AddrSearchIL", {T(u""), T(u"w"), Variant::I4(1)});
  Call(u"AddrSearchIL", {T(u"TR"), T(u""), Variant::I4(1)});
  Call(u"AddrGetListIL", {T(u""), Variant::I4(1)});
  Call(u"AddrWordSearch", {T(u""), Variant::I4(5), Variant::R8(0), Variant::R8(0), Variant::R8(0),
                           Variant::Bool(false), Variant::I4(1)});
  EXPECT_TRUE(Requests().empty());
}

TEST_F(AddressMembersTest, OneWordSearchInFlightTheLastOneWaits) {
  MapScreen& map = Screen().GetMapScreen();
  map.SetView(12, 32.75, 39.5);
  // The three reals are zero here. The request then carries the map's centre in place of the first
  // two and 10.000000 in place of the third.
  Call(u"AddrWordSearch", {T(u"kızılay"), Variant::I4(5), Variant::R8(0), Variant::R8(0), Variant::R8(0),
                           Variant::Bool(true), Variant::I4(3)});
  // No reply is delivered in this test, so the first search stays in flight. This call has to
  // wait, and the next one takes its place.
  Call(u"AddrWordSearch", {T(u"ulus"), Variant::I4(5), Variant::R8(1), Variant::R8(2), Variant::R8(4),
                           Variant::Bool(false), Variant::I4(3)});
  Call(u"AddrWordSearch", {T(u"sıhhiye"), Variant::I4(5), Variant::R8(1), Variant::R8(2), Variant::R8(4),
                           Variant::Bool(false), Variant::I4(4)});
  char centre[64];
  // Read back from the map instead of repeating 32.75 and 39.5, so the expected line follows the
  // centre the map really took.
  std::snprintf(centre, sizeof centre, "%.6f,%.6f", map.CenterLon, map.CenterLat);
  const std::vector<Sent> expected = {
      {"U559,k\xC4\xB1z\xC4\xB1lay,5," + std::string(centre) + ",10.000000,1", ViewId(), 3}};
  EXPECT_EQ(Requests(), expected);
  const auto& search = GetSessionTables().WordSearch;
  EXPECT_EQ(search.PendingWords, u"sıhhiye") << "only the last of the calls waits";
  // The context already belongs to the waiting search. The one in flight carries its own 3 in its
  // request.
  EXPECT_EQ(search.Context, 4u);
  EXPECT_TRUE(search.InFlight);
}

TEST_F(AddressMembersTest, LocalFindOverTheMapObjectsAndItsResults) {
  MapObjects::MapObjectStore& store = GetSessionTables().Store;
  // The store is given room before objects are added; the three below fit into the four.
  ASSERT_TRUE(store.Allocate(4));
  LONGLONG id = 0;
  for (const char16_t* name : {u"Depot north", u"Office", u"depot south"}) {
    MapObjects::MapObjectData data;
    data.Name = name;
    data.Id = ++id;
    data.CentreLongitude = 31.5;
    data.CentreLatitude = 41.5;
    MapObjects::PointListArray lists;
    ASSERT_TRUE(lists.Allocate(1));
    lists.Lists[0].SetCentre(31.5, 41.5);
    // A negative result would mean that the object was not stored, and the counts below would be
    // wrong.
    ASSERT_GE(store.AddOrUpdate(-1, data, std::move(lists), false), 0);
  }
  // DEPOT finds "Depot north" and "depot south", so case is ignored. The second text and the null
  // third one do not narrow the result.
  Call(u"FindAddress", {Variant::I4(5), T(u"DEPOT"), T(u"b"), Variant::NullText(), Variant::Bool(false)});
  EXPECT_TRUE(Requests().empty()) << "type 5 searches locally";
  ASSERT_EQ(Screen().GetAddressFindCount(), 2);
  // The index counts hits, not stored objects: "depot south" is the third object of the store but
  // the second hit. Index 2 is therefore past the end and reads as null.
  EXPECT_EQ(Text(Call(u"AFName", {Variant::I4(1)})), u"depot south");
  EXPECT_DOUBLE_EQ(Call(u"AFCenterX", {Variant::I4(0)}).dblVal, 31.5);
  EXPECT_DOUBLE_EQ(Call(u"AFCenterY", {Variant::I4(0)}).dblVal, 41.5);
  EXPECT_EQ(Text(Call(u"AFName", {Variant::I4(2)})), u"<null>");
  int replies = 0;
  for (const auto& call : sink_.calls) replies += call.dispid == kAddressFindReplyEvent ? 1 : 0;
  // One reply for the search, not one for each of the two objects found.
  EXPECT_EQ(replies, 1);
  // An empty name finds every object, in the store's order.
  Call(u"FindAddress", {Variant::I4(5), T(u""), T(u""), T(u""), Variant::Bool(false)});
  ASSERT_EQ(Screen().GetAddressFindCount(), 3);
  EXPECT_EQ(Text(Call(u"AFName", {Variant::I4(0)})), u"Depot north");
  // No match is an answer too: the earlier results go and the reply says 0, so that a host does
  // not read the last search's objects as this one's.
  Call(u"FindAddress", {Variant::I4(5), T(u"zzz"), T(u""), T(u""), Variant::Bool(false)});
  EXPECT_EQ(Screen().GetAddressFindCount(), 0);
  EXPECT_EQ(Text(Call(u"AFName", {Variant::I4(0)})), u"<null>");
  ASSERT_FALSE(sink_.calls.empty());
  EXPECT_EQ(sink_.calls.back().dispid, kAddressFindReplyEvent);
  ASSERT_EQ(sink_.calls.back().args.size(), 5u);
  EXPECT_EQ(sink_.calls.back().args[4].lVal, 0) << "the count";
}

TEST_F(AddressMembersTest, ArrayItemsReadTheStoredResults) {
  auto& list = GetSessionTables().ListQuery;
  auto results = std::make_unique<MapObjects::AddrListResult[]>(1);
  results[0].Il = u"Ankara";
  results[0].Yol = u"Atatürk";
  results[0].Bottom = 39.9;
  // SetResults takes over the array, so results is empty from here on. With a count of 1, item 0
  // is the only valid one.
  list.SetResults(std::move(results), 1);
  // The first argument picks the field and the second the item: 2 reads Il, 5 reads Yol, and 8
  // reads Bottom as a double. An item past the count or a field of no matching type gives null
  // text or 0, not an error.
  EXPECT_EQ(Text(Call(u"GetArrayItemStringValue", {Variant::I4(2), Variant::I4(0)})), u"Ankara");
  EXPECT_EQ(Text(Call(u"GetArrayItemStringValue", {Variant::I4(5), Variant::I4(0)})), u"Atatürk");
  EXPECT_EQ(Text(Call(u"GetArrayItemStringValue", {Variant::I4(2), Variant::I4(1)})), u"<null>");
  EXPECT_EQ(Text(Call(u"GetArrayItemStringValue", {Variant::I4(9), Variant::I4(0)})), u"<null>");
  EXPECT_DOUBLE_EQ(Call(u"GetArrayItemDoubleValue", {Variant::I4(8), Variant::I4(0)}).dblVal, 39.9);
  EXPECT_DOUBLE_EQ(Call(u"GetArrayItemDoubleValue", {Variant::I4(8), Variant::I4(1)}).dblVal, 0);
  EXPECT_DOUBLE_EQ(Call(u"GetArrayItemDoubleValue", {Variant::I4(1), Variant::I4(0)}).dblVal, 0);
}

// The host's menu items go into the current screen's table of 21; texts are cut to 59 units.
TEST_F(AddressMembersTest, UserMenuItemsFillTheScreensTable) {
  const std::u16string seventy(70, u'm');
  Call(u"AddMenuItem", {Variant::I4(1), T(seventy.c_str())});
  Call(u"AddNodeMenuItem", {Variant::I4(2), T(u"")});  // no text: nothing
  Call(u"AddNodeMenuItem", {Variant::I4(3), T(u"Vehicle")});
  // Two items are in the table by now, so ids 100 to 118 fill places 2 to 20 and the call with 119
  // finds it full.
  for (int i = 0; i < 20; ++i) Call(u"AddMapObjectMenuItem", {Variant::I4(100 + i), T(u"Object")});
  const UserMenuItem* items = Screen().UserMenuItems();
  EXPECT_EQ(std::u16string(items[0].Text), seventy.substr(0, 59));
  EXPECT_EQ(items[0].MenuKind, 0);
  // The item without text left no gap: id 3 stands directly behind id 1. MenuKind tells which
  // member added the item: 0 for AddMenuItem, 1 for AddNodeMenuItem and 2 for
  // AddMapObjectMenuItem.
  EXPECT_EQ(items[1].CommandId, 3);
  EXPECT_EQ(items[1].MenuKind, 1);
  EXPECT_EQ(items[20].CommandId, 118) << "the 22nd item is ignored";
  EXPECT_EQ(items[20].MenuKind, 2);
}

}  // namespace
