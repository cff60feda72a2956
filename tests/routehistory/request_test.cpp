// The "PLD4" request line, the period's validation and the reply parsed into rows.
#include <cstring>

#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "routehistoryfixture.h"
#include "tests/support/commanumbers.h"

using namespace RouteHistory;

namespace {

// Fills only the fields given and leaves seconds, milliseconds and day of week at zero. It checks
// nothing, so the validity table can build impossible dates such as 31 April or hour 24 with it.
SYSTEMTIME Day(int year, int month, int day, int hour = 0, int minute = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  return t;
}

}  // namespace

TEST_F(RouteHistoryTest, RequestSendsTheExactLine) {
  // The start gets seconds 00 and the end gets 59, so the last minute counts whole: 17:30 becomes
  // 20260304173059. The first argument, 42, comes back as Id2, and Id1 is the 7 the fixture's pane
  // was built with.
  ASSERT_TRUE(History().Request(42, u"V7", 2026, 3, 4, 8, 0, 2026, 3, 4, 17, 30, &bench_.link));
  ASSERT_EQ(g_sentRequests.size(), 1u);
  EXPECT_EQ(g_sentRequests[0].Line, "PLD4,V7,202603040800" "00,202603041730" "59,,1");
  EXPECT_EQ(g_sentRequests[0].Kind, 6);
  EXPECT_EQ(g_sentRequests[0].Id1, 7);
  EXPECT_EQ(g_sentRequests[0].Id2, 42);
  EXPECT_EQ(History().GetQueryVehicle(), u"V7");

  // Repeat builds the line again with the filter in force at that moment, so the last field turns
  // from 1 to 0 while node and period stay the same. It does not keep the 42 of the first call;
  // Id2 is 0.
  SetRouteHistoryFilter(RHF_NO_FILTER, false);
  ASSERT_TRUE(History().Repeat());
  EXPECT_EQ(g_sentRequests.back().Line, "PLD4,V7,20260304080000,20260304173059,,0");
  EXPECT_EQ(g_sentRequests.back().Id2, 0);
}

TEST_F(RouteHistoryTest, RequestRefusesNodesThatWouldAddFieldsOrLines) {
  // A comma would shift the fields after the node, and a carriage return or line feed would end
  // the request early and start another line. Request returns false for each instead of escaping
  // or cutting the text.
  for (const char16_t* node : {u"A,B", u"A\rB", u"A\nPLD4"}) {
    EXPECT_FALSE(History().Request(0, node, 2026, 3, 4, 8, 0, 2026, 3, 4, 9, 0, &bench_.link));
  }
  EXPECT_FALSE(History().Request(0, u"", 2026, 3, 4, 8, 0, 2026, 3, 4, 9, 0, &bench_.link));
  // One check covers all four calls, the three broken nodes and the empty one: a refused request
  // must not reach the sender at all.
  EXPECT_TRUE(g_sentRequests.empty());
}

TEST_F(RouteHistoryTest, RequestNodeIsCutAtAWholeCharacter) {
  // 63 two-byte characters and one more: the 127-byte cut falls before the 64th.
  std::u16string node(64, u'\u00e7');
  char line[kRequestLineCapacity];
  ASSERT_TRUE(FormatRouteHistoryRequest(line, kRequestLineCapacity, node.c_str(), Day(2026, 1, 1), Day(2026, 1, 1), 1));
  // Skips the five characters of "PLD4,", so the distance to the next comma is the node's length
  // in bytes. 63 characters of two bytes give 126; a cut at 127 would leave half a character
  // before the comma.
  const char* start = line + 5;
  const char* comma = std::strchr(start, ',');
  EXPECT_EQ(comma - start, 126);
}

TEST_F(RouteHistoryTest, DateValidityTable) {
  struct Case {
    SYSTEMTIME start;
    SYSTEMTIME end;
    bool sent;
  };
  // The leap-year rows cover each branch of the rule: 2024 divides by 4, 2023 does not, 2100
  // divides by 100 but not by 400, 2000 divides by 400. The 1999 row is a real date and is refused
  // for its year alone. Equal start and end are accepted, but a start one hour after the end is
  // not.
  const Case cases[] = {
      {Day(2024, 2, 29), Day(2024, 3, 1), true},  {Day(2023, 2, 29), Day(2023, 3, 1), false},
      {Day(2100, 2, 29), Day(2100, 3, 1), false}, {Day(2000, 2, 29), Day(2000, 3, 1), true},
      {Day(1999, 12, 31), Day(2000, 1, 1), false}, {Day(2026, 5, 5, 8), Day(2026, 5, 5, 8), true},
      {Day(2026, 5, 5, 9), Day(2026, 5, 5, 8), false}, {Day(2026, 4, 31), Day(2026, 5, 1), false},
      {Day(2026, 5, 5, 24), Day(2026, 5, 6), false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the size checked below is this case's own count, 0 or 1.
    g_sentRequests.clear();
    const int before = bench_.pane.invalidations;
    const bool sent = History().Request(0, u"V", c.start.wYear, c.start.wMonth, c.start.wDay, c.start.wHour,
                                        c.start.wMinute, c.end.wYear, c.end.wMonth, c.end.wDay, c.end.wHour,
                                        c.end.wMinute, &bench_.link);
    EXPECT_EQ(sent, c.sent) << c.start.wYear << "-" << c.start.wMonth << "-" << c.start.wDay;
    EXPECT_EQ(g_sentRequests.size(), c.sent ? 1u : 0u);
    // The pane is invalidated for refused periods as well as sent ones. The counter runs on
    // through the loop, so it is compared with its value before the call.
    EXPECT_GT(bench_.pane.invalidations, before);
  }
}

TEST_F(RouteHistoryTest, ReplyWithHeaderOnlyLeavesAnEmptyHistory) {
  const std::string reply = "PLDA,V1,Car 1\r\n";
  History().ParseReply(reply.data(), static_cast<int>(reply.size()));
  EXPECT_EQ(Stat().RowCount, 0);
  EXPECT_EQ(History().GetTitleVehicle(), u"Car 1");
  // Rows parsed from a server reply do not count as host rows; that flag is for rows given through
  // BeginUpdate and EndUpdate.
  EXPECT_FALSE(History().IsFromHost());
}

TEST_F(RouteHistoryTest, ReplyRowsTheirFieldsAndDistances) {
  // Fields count from 0 at the code: 1 node, 2 UTC time, 3 local time, 4 event type, 5 longitude,
  // 6 latitude, 7 speed, 8 course, 9 odometer. "C5" is the refused line, and the unfinished text
  // at the end adds no row.
  const std::string reply =
      "PLDA,V1,\r\n"
      "SPD2,V1,20261201080000,20261201100000,1,29.01,41.01,50.5,90,100.0\r\n"
      "SPD2,V1,20261201080100,20261201100100,,29.02,41.02,0,0,100.5\r\n"
      "C5\r\n"
      "SPD2,V1,20261201080200,20261201100200,2,0,41.03,10,10,100.4\r\n"
      "SPD2,V1,20261201080300,20261201100300,0,nan,41.04,inf,10,101.0\r\n"
      "PLDA,V2,Other\r\n"
      "trailing text without line end";
  History().ParseReply(reply.data(), static_cast<int>(reply.size()));
  ASSERT_EQ(Stat().RowCount, 4);
  EXPECT_EQ(History().GetTitleVehicle(), u"V1");  // field 2 empty: field 1; the second header ignored
  RouteHistoryRow* r0 = History().GetRow(0);
  RouteHistoryRow* r1 = History().GetRow(1);
  RouteHistoryRow* r2 = History().GetRow(2);
  RouteHistoryRow* r3 = History().GetRow(3);
  EXPECT_EQ(r0->RowNumber, 1);
  EXPECT_EQ(r2->RowNumber, 4);  // the refused line used up row number 3
  EXPECT_EQ(r0->Node, u"V1");
  EXPECT_EQ(r0->Vehicle, u"V1");
  EXPECT_EQ(r0->UtcTime.wHour, 8);
  EXPECT_EQ(r0->LocalTime.wHour, 10);
  EXPECT_EQ(r0->EventText, GetText(TextKey::ANLIK_DEGER));
  // An empty event type field gives the PROGRAM text, where a 1 gives ANLIK_DEGER.
  EXPECT_EQ(r1->EventText, GetText(TextKey::PROGRAM));
  EXPECT_DOUBLE_EQ(r0->Longitude, 29.01);
  EXPECT_DOUBLE_EQ(r0->Speed, 50.5);
  EXPECT_EQ(r0->Course, 90);
  EXPECT_FALSE(r2->HasValidPosition());
  // "nan" and "inf" are spellings a number parser may accept, but they must end as kNoValue so
  // that they never enter later arithmetic.
  EXPECT_EQ(r3->Longitude, kNoValue);
  EXPECT_EQ(r3->Speed, kNoValue);
  EXPECT_DOUBLE_EQ(r0->Distance, 0);
  EXPECT_FALSE(r0->DistanceText.empty());
  EXPECT_DOUBLE_EQ(r1->Distance, 0.5);
  EXPECT_DOUBLE_EQ(r2->Distance, 0.5);
  // Each step is taken from the odometer of the row before, and a falling one adds nothing: 100.0
  // to 100.5 adds 0.5, 100.5 to 100.4 adds 0, 100.4 to 101.0 adds 0.6, together 1.1. Measured from
  // the highest reading it would be 1.0.
  EXPECT_NEAR(r3->Distance, 1.1, 1e-9);
  EXPECT_EQ(r0->SecondsToNext, 60);
  EXPECT_EQ(r0->MinutesText, u"1");
  EXPECT_EQ(r1->SecondsToNext, 60);
}

TEST_F(RouteHistoryTest, ReplyNumbersIgnoreTheLocaleAndTheServerDistanceIsKept) {
  // The course is field 8, so 27 commas after it put 7.25 in field 35, the server's own distance.
  const std::string reply = "PLDA,V1,Car\r\n"
                            "SPD2,V1,20261201080000,20261201080000,0,29.5,41.25,12.5,10" + std::string(27, ',') + "7.25\r\n"
                            "SPD2,V1,20261201080100,20261201080100,0,29.5,41.25,12.5,10" + std::string(27, ',') + "\r\n";
  {
    // The comma locale is held only for this block. A parser that follows the locale would stop at
    // the point and read 41.25 as 41.
    const CommaNumbers comma;
    if (!comma.Active()) GTEST_SKIP() << "no German locale could be made with localedef";
    History().ParseReply(reply.data(), static_cast<int>(reply.size()));
  }
  ASSERT_EQ(Stat().RowCount, 2);
  EXPECT_DOUBLE_EQ(History().GetRow(0)->Latitude, 41.25);
  EXPECT_DOUBLE_EQ(History().GetRow(0)->Distance, 7.25);
  // With no odometer and no server distance of its own, the row carries on the distance of the row
  // before.
  EXPECT_DOUBLE_EQ(History().GetRow(1)->Distance, 7.25);  // field 35 present but empty
}

TEST_F(RouteHistoryTest, ReplyAddressParts) {
  std::string line = "SPD2,V1,20261201080000,20261201080000,0,29.5,41.25,0,0,0";
  std::vector<std::string> f(53);
  f[10] = "Quarter";
  f[16] = "Town";
  f[17] = "Street";
  f[43] = "12";
  f[52] = "";
  // The base line holds fields 0 to 9, so starting at 10 makes the index in f the field number in
  // the line. The house number from field 43 joins the street with a space, while the other parts
  // are joined with commas.
  for (int i = 10; i < 53; ++i) line += "," + f[static_cast<size_t>(i)];
  const std::string reply = "PLDA,V1,Car\r\n" + line + "\r\n";
  History().ParseReply(reply.data(), static_cast<int>(reply.size()));
  ASSERT_EQ(Stat().RowCount, 1);
  EXPECT_EQ(History().GetRow(0)->Address, u"Quarter, Town, Street 12");
}

TEST_F(RouteHistoryTest, ReplyTypesOfRunsAndRowsOutOfTimeOrder) {
  const std::string reply =
      "PLDA,V1,T\r\n"
      "SPD2,V1,20261201080500,20261201100500,0,29.01,41.01\r\n"
      "SPD2,V1,20261201080100,20261201100100,0,29.01,41.01\r\n"
      "IDLE,V1,20261201080300,20261201100300,0,29.01,41.01\r\n"
      "SPD2,V2,20261201080300,20261201100300,0,29.01,41.01\r\n"
      "ZZZZ,V1,20261201080300,20261201100300,0,29.01,41.01\r\n";
  History().ParseReply(reply.data(), static_cast<int>(reply.size()));
  ASSERT_EQ(Stat().RowCount, 5);
  const char16_t* codes[] = {u"SPD2", u"SPD2", u"IDLE", u"SPD2", u"ZZZZ"};
  for (int i = 0; i < 5; ++i) {
    // A fresh row given the same code is the yardstick, so a type carried over from the row
    // before, in a run of equal codes or after one, would show up here.
    RouteHistoryRow alone;
    alone.SetPacketType(codes[i]);
    EXPECT_EQ(History().GetRow(i)->PacketType, alone.PacketType) << i;
    EXPECT_EQ(History().GetRow(i)->PacketTypeName, alone.PacketTypeName) << i;
  }
  // By time, then node, then row number.
  EXPECT_EQ(Stat().Order, (std::vector<int>{1, 2, 4, 3, 0}));
}
