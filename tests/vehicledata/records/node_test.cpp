#include "vehicledata/node.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/boundedtext.h"
#include "recordfixture.h"

namespace {

class NodeTest : public RecordTest {};

CPLOG Report(int type, const char* date) {
  CPLOG r;
  r.SetPacketTypeByCode(CodeOf(type).c_str());
  r.SetDateTime(date);
  return r;
}

// ---- Display name and driver ---------------------------------------------------------------
TEST_F(NodeTest, DisplayNameByViewingPreference) {
  struct Case {
    WCHAR preference;
    const char16_t* driver;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u'P', u"Ali", u"34ABC12"}, {u'S', u"Ali", u"Ali"}, {u'S', u"", u"V1"},
      {u'E', u"Ali", u"Crew"},    {u'O', u"Ali", u"S-7"}, {u'N', u"Ali", u"V1"},
  };
  for (const Case& c : cases) {
    CNode n;
    n.VehicleId = u"V1";
    n.LicensePlate = u"34ABC12";
    n.Driver = c.driver;
    n.AlternateNameE = u"Crew";
    n.AlternateNameO = u"S-7";
    CG::ViewingPreference = c.preference;
    EXPECT_EQ(n.UpdateDisplayName(), c.expected) << static_cast<char>(c.preference);
  }
  CNode unnamed;
  EXPECT_EQ(unnamed.UpdateDisplayName(), u"");
}

TEST_F(NodeTest, DriverPhoneFromTheFirstMatchingDriverRecord) {
  TextRecordList drivers;
  ASSERT_TRUE(drivers.Reset(3));
  drivers.Records[0].Texts[0] = u"Veli";
  drivers.Records[0].Texts[1] = u"111";
  drivers.Records[1].Texts[0] = u"Ali";
  drivers.Records[1].Texts[3] = u"555";
  drivers.Records[2].Texts[0] = u"Ali";
  drivers.Records[2].Texts[1] = u"999";
  CNode n;
  n.Driver = u"Ali";
  n.ResolveDriverDetail(drivers);
  EXPECT_EQ(n.DriverPhone, u"555");
  n.Driver = u"ali";  // ordinal comparison
  n.ResolveDriverDetail(drivers);
  EXPECT_EQ(n.DriverPhone, u"");
}

// ---- Stored reports ------------------------------------------------------------------------
TEST_F(NodeTest, StorePlogKeepsOneReportPerTypeAndTheNewest) {
  NodeState s;
  EXPECT_FALSE(s.StorePLOG(Report(PKT_LOCATION_MARK, "20210831120000")));
  EXPECT_EQ(s.GetStored(PKT_LOCATION_MARK), nullptr);
  EXPECT_FALSE(s.StorePLOG(Report(PKT_IGNITION_TURNED_ON, "")));  // no date

  EXPECT_TRUE(s.StorePLOG(Report(PKT_IGNITION_TURNED_ON, "20210831120000")));
  const CPLOG* on = s.GetStored(PKT_IGNITION_TURNED_ON);
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(s.NewestStored, on);
  // An older report of another type is stored but does not become the newest.
  EXPECT_TRUE(s.StorePLOG(Report(PKT_IGNITION_TURNED_OFF, "20210831110000")));
  EXPECT_EQ(s.NewestStored, on);
  // Equal dates keep the current newest.
  EXPECT_TRUE(s.StorePLOG(Report(PKT_EMERGENCY, "20210831120000")));
  EXPECT_EQ(s.NewestStored, on);
  // An older report of a stored type is refused.
  EXPECT_FALSE(s.StorePLOG(Report(PKT_IGNITION_TURNED_ON, "20210831100000")));
  EXPECT_TRUE(s.StorePLOG(Report(PKT_IGNITION_TURNED_OFF, "20210831130000")));
  EXPECT_EQ(s.NewestStored, s.GetStored(PKT_IGNITION_TURNED_OFF));

  CPLOG unknown;
  unknown.SetDateTime("20210831120000");
  EXPECT_FALSE(s.StorePLOG(unknown));  // packet type -1
}

TEST_F(NodeTest, MeasurementAndNoSignalReportsNeverBecomeTheNewest) {
  for (int type : {PKT_HUMIDITY, PKT_DEW_POINT, PKT_TEMPERATURE_SENSOR_1, PKT_TEMPERATURE_SENSOR_4,
                   PKT_LOCATION_NULL}) {
    NodeState s;
    EXPECT_TRUE(s.StorePLOG(Report(type, "20210831120000"))) << type;
    EXPECT_NE(s.GetStored(type), nullptr);
    EXPECT_EQ(s.NewestStored, nullptr) << type;
  }
}

TEST_F(NodeTest, LatestDoorReportClosedOnEqualTimes) {
  NodeState s;
  EXPECT_EQ(s.GetLatestDoorPLOG(1), nullptr);
  s.StorePLOG(Report(19 + 2 * 2, "20210831120000"));  // sensor 2 opened
  EXPECT_EQ(s.GetLatestDoorPLOG(2), s.GetStored(23));
  s.StorePLOG(Report(20 + 2 * 2, "20210831120000"));  // closed at the same time
  EXPECT_EQ(s.GetLatestDoorPLOG(2), s.GetStored(24));
  s.StorePLOG(Report(19 + 2 * 2, "20210831120001"));
  EXPECT_EQ(s.GetLatestDoorPLOG(2), s.GetStored(23));
  EXPECT_EQ(s.GetLatestDoorPLOG(0), nullptr);
  EXPECT_EQ(s.GetLatestDoorPLOG(7), nullptr);
}

TEST_F(NodeTest, NoSignalReportAndTemperatureDates) {
  NodeState s;
  EXPECT_FALSE(s.HasLocationNullReport());
  s.StorePLOG(Report(PKT_LOCATION_NULL, "20210831120000"));
  EXPECT_TRUE(s.HasLocationNullReport());
  s.PerType[PKT_LOCATION_NULL]->PacketType = -1;  // a later valid position invalidates it
  EXPECT_FALSE(s.HasLocationNullReport());

  EXPECT_EQ(s.GetTemperatureSensorDate(3).wYear, 0);
  s.StorePLOG(Report(PKT_TEMPERATURE_SENSOR_1 + 2, "20210830100000"));
  EXPECT_EQ(s.GetTemperatureSensorDate(3).wDay, 30);
  EXPECT_EQ(s.GetTemperatureSensorDate(5).wYear, 0);
}

TEST_F(NodeTest, DisposeFreesTheStoredReports) {
  NodeState s;
  s.LatestReport.DriverText = u"D";
  s.StorePLOG(Report(PKT_IGNITION_TURNED_ON, "20210831120000"));
  s.Emergency = 1;
  s.Dispose();
  EXPECT_EQ(s.GetStored(PKT_IGNITION_TURNED_ON), nullptr);
  EXPECT_EQ(s.NewestStored, nullptr);
  EXPECT_EQ(s.Emergency, 0);
  EXPECT_EQ(s.LatestReport.DriverText, u"");
}

TEST_F(NodeTest, LastCommunicationOnlyMovesForward) {
  NodeState s;
  s.UpdateLastCommunication(MakeTime(2021, 8, 31, 12, 0, 0));
  EXPECT_EQ(std::u16string(s.LastCommunicationText), u"12:00:00 PM");
  s.UpdateLastCommunication(MakeTime(2021, 8, 30, 12, 0, 0));
  EXPECT_EQ(s.LastCommunication.wDay, 31);
  s.UpdateLastCommunication(MakeTime(2021, 9, 1, 8, 0, 0));
  EXPECT_EQ(std::u16string(s.LastCommunicationText), u"9/1/2021\r\n8:00:00 AM");
}

// ---- Temperature sensors -------------------------------------------------------------------
TEST_F(NodeTest, TemperatureSensorLateAfterThreeAndAHalfIntervals) {
  struct Case {
    int interval;
    double age;  // < 0: no report
    bool late;
  };
  const Case cases[] = {
      {600, 2100, true}, {600, 2099, false}, {600, -1, true}, {0, -1, false}, {0, 99999, false},
  };
  for (const Case& c : cases) {
    CNode n;
    n.TemperatureIntervals[0] = c.interval;
    if (c.age >= 0) {
      CPLOG r = Report(PKT_TEMPERATURE_SENSOR_1, "20210831120000");
      r.SetAge(c.age);
      n.State.StorePLOG(r);
    }
    int interval = -1;
    const CPLOG* report = nullptr;
    EXPECT_EQ(n.IsTemperatureSensorLate(1, &interval, &report), c.late) << c.interval << " " << c.age;
    EXPECT_EQ(interval, c.interval);
    EXPECT_EQ(report != nullptr, c.age >= 0);
    EXPECT_EQ(n.AnyTemperatureSensorLate(), c.late);
  }
  CNode n;
  EXPECT_FALSE(n.IsTemperatureSensorLate(5, nullptr, nullptr));
}

TEST_F(NodeTest, TemperatureDataNeedsAReportAfter2001) {
  CNode n;
  EXPECT_FALSE(n.HasTemperatureData());
  n.State.StorePLOG(Report(PKT_TEMPERATURE_SENSOR_2, "20010601120000"));
  EXPECT_FALSE(n.HasTemperatureData());
  n.State.StorePLOG(Report(PKT_TEMPERATURE_SENSOR_2, "20020601120000"));
  EXPECT_TRUE(n.HasTemperatureData());
}

// ---- Idling and daily distance -------------------------------------------------------------
TEST_F(NodeTest, IdlingRules) {
  CNode n;
  CPLOG& r = n.State.LatestReport;
  r.SetSpeed(0);
  r.IdlingSeconds = 900;
  r.SetPacketTypeByCode(CodeOf(PKT_IGNITION_TURNED_ON).c_str());
  EXPECT_TRUE(n.IsIdling());
  EXPECT_TRUE(n.IsIdlingOverLimit());
  r.IdlingSeconds = 599;
  EXPECT_TRUE(n.IsIdling());
  EXPECT_FALSE(n.IsIdlingOverLimit());
  r.IdlingSeconds = 100000;
  r.SetPacketTypeByCode(CodeOf(PKT_IGNITION_TURNED_OFF).c_str());
  EXPECT_FALSE(n.IsIdling());
  EXPECT_FALSE(n.IsIdlingOverLimit());
  r.SetPacketTypeByCode(CodeOf(PKT_IGNITION_TURNED_ON).c_str());
  CG::IdlingStartDurationInMinutes = INT_MAX;  // more seconds than an int holds
  EXPECT_FALSE(n.IsIdlingOverLimit());
  CG::IdlingStartDurationInMinutes = 0;
  EXPECT_FALSE(n.IsIdlingOverLimit());
  r.SetSpeed(5);
  EXPECT_FALSE(n.IsIdling());
}

TEST_F(NodeTest, DailyDistance) {
  struct Case {
    double first, current, offset, expected;
    const char16_t* text;
  };
  const Case cases[] = {
      {1000, 1012.5, 3, 15.5, u"15.50"}, {1000, 990, 3, -1, u""}, {0, 1012.5, 3, -1, u""},
      {1000, 0, 3, -1, u""},             {1000, 1001, -5, -1, u""},
  };
  for (const Case& c : cases) {
    CNode n;
    n.SetCurrentOdometer(c.current);
    n.FirstOdometer = c.first;
    n.OdometerOffset = c.offset;
    EXPECT_DOUBLE_EQ(n.GetDailyDistance(), c.expected) << c.first << " " << c.current;
    n.FormatDailyDistance(DISTANCE_UNIT_KILOMETER);
    EXPECT_EQ(std::u16string(n.DailyDistanceText), c.text);
  }
  CNode n;
  n.SetCurrentOdometer(1012.5);
  n.SetDailyOdometerStart(3, 0);  // ignored
  EXPECT_EQ(n.FirstOdometer, 0);
  n.SetDailyOdometerStart(3, 1000);
  EXPECT_EQ(std::u16string(n.DailyDistanceText), u"15.50");
  n.SetCurrentOdometer(-1);  // ignored
  EXPECT_EQ(n.CurrentOdometer, 1012.5);
}

// ---- The table -----------------------------------------------------------------------------
TEST_F(NodeTest, GetNodeIndexIsExactAndTakesTheFirstOfEqualIds) {
  NodeTable t;
  ASSERT_TRUE(t.Reset(5));
  const char16_t* ids[] = {u"V2", u"V1", u"v1", u"V1", u"\u00c7"};
  for (int i = 0; i < 5; ++i) t.Get(i)->VehicleId = ids[i];
  EXPECT_EQ(t.GetNodeIndex(u"V1"), -1);  // no index yet
  t.BuildNameIndex();
  EXPECT_EQ(t.GetNodeIndex(u"V1"), 1);
  EXPECT_EQ(t.GetNodeIndex(u"v1"), 2);
  EXPECT_EQ(t.GetNodeIndex(u"V2"), 0);
  EXPECT_EQ(t.GetNodeIndex(u"V3"), -1);
  EXPECT_EQ(t.GetNodeIndex(u""), -1);
  EXPECT_EQ(t.GetNodeIndex(nullptr), -1);
  EXPECT_EQ(t.GetNodeIndexA("\xc3\x87"), 4);
  EXPECT_EQ(t.GetNodeIndexA(nullptr), -1);
  // Index order: V1 V1 V2 v1 Ç (units compared as unsigned numbers).
  EXPECT_EQ(t.CompareNodeId(u"V2", 2), 0);
  EXPECT_EQ(t.CompareNodeId(u"V2", 0), 1);
  EXPECT_EQ(t.CompareNodeId(u"V2", 4), -1);
}

// A packet's narrow id finds what its UTF-16 form finds, cut at 50 characters as the conversion
// cuts it: prefixes, equal ids, the cut, and ids with characters beyond ASCII before or after it.
TEST_F(NodeTest, NarrowIdsFindWhatTheirWideFormFinds) {
  const std::string fifty(50, 'L');
  const std::vector<std::string> ids = {"V1", "V10", "V1", "V", "v1", "\x7f", fifty, fifty + "X", "\xc3\x87", "A\xc3\x87",
                                        fifty.substr(0, 49) + "\xc3\x87"};
  NodeTable t;
  ASSERT_TRUE(t.Reset(static_cast<int>(ids.size())));
  for (std::size_t i = 0; i < ids.size(); ++i) {
    WCHAR wide[80];
    Utf8ToWide(wide, 80, ids[i].c_str());
    t.Get(static_cast<int>(i))->VehicleId = wide;
  }
  t.BuildNameIndex();
  const std::vector<std::string> queries = {"V1", "V10", "V", "V2", "v1", "", "\x7f", fifty, fifty + "X", fifty + "YZ",
                                            fifty + "\xc3\x87", "\xc3\x87", "A\xc3\x87", "A", "V1 ", "\xff",
                                            fifty.substr(0, 49) + "\xc3\x87", fifty.substr(0, 49)};
  for (const std::string& query : queries) {
    WCHAR wide[kVehicleIdCapacity];
    Utf8ToWide(wide, kVehicleIdCapacity, query.c_str());
    EXPECT_EQ(t.GetNodeIndexA(query.c_str()), t.GetNodeIndex(wide)) << query;
  }
  EXPECT_EQ(t.GetNodeIndexA((fifty + "X").c_str()), 6) << "a longer id is read as its first 50 characters";
}

// A large table with equal ids, ids that differ in one unit and ids beyond ASCII: every lookup
// finds the first record with exactly that id, as a scan in record order does, also after the
// ids changed and the index was built again.
TEST_F(NodeTest, LookupsInALargeTableFindTheFirstRecordOfTheId) {
  std::vector<std::u16string> ids;
  for (int i = 0; i < 1500; ++i) ids.push_back(u"V" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                                               std::u16string(static_cast<size_t>(i / 10 % 7), u'x'));
  ids.push_back(u"\u00c7ay");
  ids.push_back(u"");
  NodeTable t;
  ASSERT_TRUE(t.Reset(static_cast<int>(ids.size())));
  auto scan = [&](const std::u16string& id) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (!id.empty() && ids[i] == id) return static_cast<int>(i);
    }
    return -1;
  };
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < ids.size(); ++i) t.Get(static_cast<int>(i))->VehicleId = ids[i];
    t.BuildNameIndex();
    std::vector<std::u16string> queries = ids;
    for (const char16_t* other : {u"V", u"V0xxxxxxx", u"W0", u"\u00c7a", u"v0"}) queries.push_back(other);
    for (const std::u16string& query : queries) {
      ASSERT_EQ(t.GetNodeIndex(query.c_str()), scan(query)) << round;
      std::string narrow;
      for (char16_t unit : query) narrow += unit < 0x80 ? std::string(1, static_cast<char>(unit)) : "\xc3\x87";
      ASSERT_EQ(t.GetNodeIndexA(narrow.c_str()), scan(query)) << round;
    }
    for (std::u16string& id : ids) id += u"z";  // every id changes for the second round
  }
}

TEST_F(NodeTest, AccessorsOutsideTheTable) {
  NodeTable t;
  ASSERT_TRUE(t.Reset(1));
  CNode& n = *t.Get(0);
  n.LicensePlate = u"34ABC12";
  n.State.LatestReport.SetSpeed(45);
  n.State.LatestReport.SetDateTime("20210830120000");
  EXPECT_EQ(std::u16string(t.GetLicensePlate(0)), u"34ABC12");
  EXPECT_EQ(t.GetSpeed(0), 45);
  WCHAR out[64];
  EXPECT_EQ(t.GetLocalDateTimeString(0, out, 64), 21);
  EXPECT_EQ(std::u16string(out), u"8/30/2021 12:00:00 PM");
  for (int bad : {-1, 1}) {
    EXPECT_EQ(t.GetLicensePlate(bad), nullptr);
    EXPECT_EQ(t.GetVehicle(bad), nullptr);
    EXPECT_EQ(t.GetSpeed(bad), kNoValueReal);
    EXPECT_EQ(t.GetLatitudeY(bad), kNoValueReal);
    EXPECT_EQ(t.GetLocalDateTimeString(bad, out, 64), 0);
    EXPECT_EQ(std::u16string(out), u"");
  }
  ASSERT_TRUE(t.Reset(0));
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.GetNodeIndex(u"V1"), -1);
}

// ---- Attribute rows ------------------------------------------------------------------------
TEST_F(NodeTest, AttributeRowsAreKeyedBySectionAndLabel) {
  NodeSubRecordList list;
  bool isNew = false;
  NodeSubRecord* row = list.AddOrUpdate(u"S", u"L", 1, nullptr, u"v1", nullptr, nullptr, nullptr, 0, true, &isNew);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(isNew);
  EXPECT_EQ(list.Count(), NodeSubRecordList::kGrowStep);
  row->LabelShown = 1;
  row = list.AddOrUpdate(u"S", u"L", 1, nullptr, u"v2", nullptr, nullptr, nullptr, 0, true, &isNew);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(row->Value, u"v2");
  EXPECT_EQ(row->LabelShown, 0);
  EXPECT_EQ(&list[0], row);

  // Emptying both keys frees the row; the next new row takes it again.
  row->Section.clear();
  row->Label.clear();
  NodeSubRecord* reused = list.AddOrUpdate(u"T", u"M", 2, nullptr, u"x", nullptr, nullptr, nullptr, 0, false, &isNew);
  EXPECT_TRUE(isNew);
  EXPECT_EQ(reused, &list[0]);
  EXPECT_EQ(list.Count(), NodeSubRecordList::kGrowStep);

  for (int i = 0; i < NodeSubRecordList::kGrowStep; ++i) {
    const std::u16string label = u"L" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    list.AddOrUpdate(u"S", label.c_str(), 1, nullptr, u"", nullptr, nullptr, nullptr, 0, false, nullptr);
  }
  EXPECT_EQ(list.Count(), 2 * NodeSubRecordList::kGrowStep);
}

TEST_F(NodeTest, AttributeSortByOrderThenSectionThenLabelIgnoringCase) {
  NodeSubRecordList list;
  list.AddOrUpdate(u"b", u"x", 1, nullptr, u"", nullptr, nullptr, nullptr, 2, false, nullptr);
  list.AddOrUpdate(u"B", u"a", 1, nullptr, u"", nullptr, nullptr, nullptr, 1, false, nullptr);
  list.AddOrUpdate(u"a", u"z", 1, nullptr, u"", nullptr, nullptr, nullptr, 1, false, nullptr);
  list.AddOrUpdate(u"", u"y", 1, nullptr, u"", nullptr, nullptr, nullptr, 1, false, nullptr);
  NodeSubRecord* row = list.AddOrUpdate(u"a", u"Y", 1, nullptr, u"", nullptr, nullptr, nullptr, 1, true, nullptr);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Label, u"Y");  // the pointer follows the row through the sort
  // The free rows of the last growth (order 0) come first; an empty section sorts after the others.
  std::vector<std::u16string> used;
  for (int i = 0; i < list.Count(); ++i) {
    if (!list[i].IsFree()) used.push_back(list[i].Section + u"/" + list[i].Label);
  }
  EXPECT_EQ(used, (std::vector<std::u16string>{u"a/Y", u"a/z", u"B/a", u"/y", u"b/x"}));
  EXPECT_TRUE(list[0].IsFree());
}

TEST_F(NodeTest, IdListReset) {
  IdList ids;
  EXPECT_TRUE(ids.Reset(3));
  EXPECT_EQ(ids.Ids, (std::vector<LONGLONG>{0, 0, 0}));
  EXPECT_TRUE(ids.Reset(0));
  EXPECT_TRUE(ids.Ids.empty());
}

}  // namespace
