/*
 * Drives a recorder through its IDrovikanEventSource interface and reads the results back from the
 * concrete object. Events and host queries alike are logged as a name with textual arguments, and
 * Texts, Count and Last look into that log. What a host query answers comes from plain fields that
 * a test sets beforehand, with zero, false or null as the checked defaults.
 */
#include "support/recordingeventsource.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingEventSource, RecordsCallsInOrderWithTheirArguments) {
  RecordingEventSource source;
  IDrovikanEventSource& events = source;
  const RECT rect{1, 2, 30, 40};
  bool maps[RecordingEventSource::kSelectedMapCount] = {};
  maps[0] = true;
  // Setting the first and last flags gives 1, 62 zeros, 1 in the expected text, so all 64 flags
  // must be printed, without separators.
  maps[63] = true;

  events.FireReceivePLOG(3, 65);
  events.InvalidateRect(&rect);
  events.InvalidateRect(nullptr);
  events.FireMapClick(29.5, -0.1);
  events.FireReceiveRawPacket(nullptr);
  // UTF-16 input is logged as UTF-8: U+00F6 becomes two bytes, and the surrogate pair for U+1F600
  // becomes one four-byte sequence.
  events.FireServerAddrChanged(u"h\u00f6st\U0001F600", 443);
  // The first value needs more than 32 bits, and an empty string must stay distinguishable from a
  // null one.
  events.FireSMSReceived(1LL << 40, u"", u"m", nullptr, u"d");
  events.FireRefreshRouteHistory(-1);
  events.ShowNodeInNewScreen(1, 7, 0, 0, 12, 32.0, 39.5, maps);
  events.FireReceivePLOG(4, 1);

  EXPECT_EQ(source.Texts(), (std::vector<std::string>{
                                "FireReceivePLOG(3, 65)",
                                "InvalidateRect({1,2,30,40})",
                                "InvalidateRect(null)",
                                "FireMapClick(29.5, -0.1)",
                                "FireReceiveRawPacket(null)",
                                "FireServerAddrChanged(\"h\xC3\xB6st\xF0\x9F\x98\x80\", 443)",
                                "FireSMSReceived(1099511627776, \"\", \"m\", null, \"d\")",
                                "FireRefreshRouteHistory(-1)",
                                "ShowNodeInNewScreen(1, 7, 0, 0, 12, 32, 39.5, 1" + std::string(62, '0') + "1)",
                                "FireReceivePLOG(4, 1)",
                            }));
  EXPECT_EQ(source.Count("FireReceivePLOG"), 2);
  ASSERT_NE(source.Last("FireReceivePLOG"), nullptr);
  EXPECT_EQ(source.Last("FireReceivePLOG")->Args, (std::vector<std::string>{"4", "1"}));
  EXPECT_EQ(source.Last("FireConnected"), nullptr);
  source.Clear();
  EXPECT_TRUE(source.Calls.empty());
}

TEST(RecordingEventSource, AnswersHostServicesWithTheSetValues) {
  RecordingEventSource source;
  IDrovikanEventSource& events = source;
  EXPECT_EQ(events.GetCurrentScreenId(), 0);
  EXPECT_FALSE(events.HasOnlineScreen());
  EXPECT_EQ(events.GetCurrentScreen(), nullptr);

  source.CurrentScreenId = 17;
  source.OnlineScreen = true;
  source.CurrentTabScreenCount = 2;
  source.FullScreen = true;
  // Only the address matters here: it is compared and printed, never read through as a screen.
  source.CurrentScreen = reinterpret_cast<TabScreen*>(&source);
  EXPECT_EQ(events.GetCurrentScreenId(), 17);
  EXPECT_TRUE(events.HasOnlineScreen());
  EXPECT_EQ(events.GetCurrentTabScreenCount(), 2);
  EXPECT_TRUE(events.IsFullScreen());
  EXPECT_FALSE(events.IsProgressBarEnabled());
  EXPECT_EQ(events.GetCurrentScreen(), source.CurrentScreen);
  events.CloseScreen(source.CurrentScreen);
  EXPECT_EQ(source.Last("CloseScreen")->Text(), "CloseScreen(" + RecordingEventSource::Ptr(&source) + ")");
  EXPECT_EQ(source.Count("GetCurrentScreenId"), 2);
}

TEST(RecordingEventSource, AddressFindResultsAreTakenOnlyWhenAccepted) {
  RecordingEventSource source;
  IDrovikanEventSource& events = source;
  AddrPoint* records = reinterpret_cast<AddrPoint*>(&source);
  EXPECT_FALSE(events.SetAddressFindResults(records, 3));
  EXPECT_EQ(source.TakenAddressFindResults, nullptr);

  source.AcceptAddressFindResults = true;
  EXPECT_TRUE(events.SetAddressFindResults(records, 3));
  EXPECT_EQ(source.TakenAddressFindResults, records);
  EXPECT_EQ(source.TakenAddressFindCount, 3);
  // The refused offer is logged as well as the accepted one.
  EXPECT_EQ(source.Count("SetAddressFindResults"), 2);
}

}  // namespace
