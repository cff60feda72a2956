// The route-history members on a control made as the host makes it (with its first tab and
// screen): the host's rows and their date texts, reading the rows back, playback steering, the
// dot/line mode and the stopping filter.
#include <gtest/gtest.h>

#include <string>

#include "control/drovikan.h"
#include "support/controlfixture.h"
#include "core/global.h"
#include "core/inisettings.h"
#include "platform/com/bstr.h"
#include "platform/win/module.h"
#include "routehistory/routehistorydc.h"
#include "routehistory/routehistorydownload.h"
#include "session/connection.h"
#include "session/sessiontest.h"
#include "ui/tabscreen.h"

namespace {

[[maybe_unused]] ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment();

// An owned BSTR argument.
struct Text {
  explicit Text(const char16_t* text) : value(text != nullptr ? SysAllocString(text) : nullptr) {}
  ~Text() { SysFreeString(value); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  BSTR value;
};

class RouteHistoryMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    savedFilter_ = GetIniSettings().RHFilter;
  }
  void TearDown() override {
    object_.Reset();
    GetIniSettings().RHFilter = savedFilter_;
    GetIniSettings().RouteHistoryFilterSet = 0;
  }
  IDrovikan& D() { return *object_.Get(); }
  TabScreen& Screen() { return *static_cast<CDrovikan*>(object_.Get())->EventSource()->GetCurrentScreen(); }

  // One host row with the two date texts and a speed; everything else left out.
  void AddRow(LONG number, const char16_t* local, const char16_t* utc, double speed = 36,
              const char16_t* code = u"SPD2") {
    Text node(u"V1"), vehicle(u"Truck"), type(code), l(local), u(utc), none(u"");
    D().RH_AddRow(number, node.value, vehicle.value, type.value, l.value, u.value, 0, 41.0, 29.0, speed, 90, 100,
                  12.5, -10000, -10000, -10000, none.value, none.value, none.value, none.value, none.value, -10000,
                  -10000, none.value, none.value, 0, 1.5);
  }
  SYSTEMTIME LocalTimeOf(int index) { return Screen().RouteHistoryData().GetRow(index)->LocalTime; }
  std::u16string PktDateTime(LONG index) {
    BSTR text = nullptr;
    D().RHPktDateTime(index, &text);
    std::u16string out = text != nullptr ? std::u16string(text) : u"<null>";
    SysFreeString(text);
    return out;
  }

  ComPtr<IDrovikan> object_;
  int savedFilter_ = 1;
};

}  // namespace

TEST_F(RouteHistoryMembersTest, HostDateTextsInBothLayouts) {
  struct Case {
    const char16_t* text;
    int year, month, day, hour, minute, second, milliseconds;
  } cases[] = {
      {u"20261201083015", 2026, 12, 1, 8, 30, 15, 0},
      {u"12012026083015", 2026, 12, 1, 8, 30, 15, 0},     // month first
      {u"20261201083015250", 2026, 12, 1, 8, 30, 15, 250},
      {u"19991231235959", 1, 1, 1, 0, 0, 0, 0},           // before 2000: year 1
      {u"20261301083015", 1, 1, 1, 0, 0, 0, 0},           // month 13
      {u"202612010830150", 0, 0, 0, 0, 0, 0, 0},          // 15 characters: all zero
      {u"", 0, 0, 0, 0, 0, 0, 0},
      {nullptr, 0, 0, 0, 0, 0, 0, 0},
  };
  D().RH_BeginUpdate(static_cast<LONG>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) AddRow(static_cast<LONG>(i + 1), cases[i].text, cases[i].text);
  D().RH_EndUpdate();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const SYSTEMTIME t = LocalTimeOf(static_cast<int>(i));
    const Case& c = cases[i];
    EXPECT_EQ(t.wYear, c.year) << i;
    EXPECT_EQ(t.wMonth, c.month) << i;
    EXPECT_EQ(t.wDay, c.day) << i;
    EXPECT_EQ(t.wHour, c.hour) << i;
    EXPECT_EQ(t.wMinute, c.minute) << i;
    EXPECT_EQ(t.wSecond, c.second) << i;
    EXPECT_EQ(t.wMilliseconds, c.milliseconds) << i;
    EXPECT_EQ(t.wDayOfWeek, 0) << i;
  }
  EXPECT_EQ(PktDateTime(1), u"20261201083015");
}

TEST_F(RouteHistoryMembersTest, RowsBeyondTheReservedCountAreIgnoredAndReadBack) {
  D().RH_BeginUpdate(2);
  AddRow(1, u"20261201080000", u"20261201070000", 36);
  AddRow(2, u"20261201081000", u"20261201071000", 0, u"IDLE");
  AddRow(3, u"20261201082000", u"20261201072000");
  LONG count = -1;
  D().get_NumberOfPastLocationPackets(&count);
  EXPECT_EQ(count, 0);  // the rows count once the update ends
  D().RH_EndUpdate();
  D().get_NumberOfPastLocationPackets(&count);
  EXPECT_EQ(count, 2);

  DOUBLE lon = 0, lat = 0, speed = 0, odometer = 0, distance = 0;
  LONG course = 0, duration = 0;
  D().RHLongitudeX(0, &lon);
  D().RHLatitudeY(0, &lat);
  D().RHSpeed(0, &speed);
  D().RHCourse(0, &course);
  D().RHOdometer(0, &odometer);
  D().RHDistance(0, &distance);
  D().RHDurationInSeconds(0, &duration);
  EXPECT_EQ(lon, 29.0);
  EXPECT_EQ(lat, 41.0);
  EXPECT_EQ(speed, 36);
  EXPECT_EQ(course, 90);
  EXPECT_EQ(odometer, 12.5);
  EXPECT_EQ(distance, 1.5);
  EXPECT_EQ(duration, 0);  // host rows carry no duration; the server reply gives one

  // Outside the rows the out-values stay, and texts come back null.
  lon = 7;
  D().RHLongitudeX(2, &lon);
  EXPECT_EQ(lon, 7);
  BSTR text = SysAllocString(u"stale");
  D().RHDateTime(-1, &text);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(PktDateTime(5), u"<null>");

  // The end of the update rebuilt the screen's list: the idling row is red.
  RouteHistoryListView& list = Screen().RouteHistoryListPane();
  ASSERT_EQ(list.Table.RowCount, 2);
  EXPECT_EQ(list.Table.Rows[1].TextColor, kAlarmRowColor);
}

TEST_F(RouteHistoryMembersTest, PlaybackPauseKeepsAnimatingAndStopEndsIt) {
  LONG rate = 0;
  D().SetAnimationRate(0, &rate);
  EXPECT_EQ(rate, 1);
  D().SetAnimationRate(15, &rate);
  EXPECT_EQ(rate, 10);
  D().GetAnimationRate(&rate);
  EXPECT_EQ(rate, 10);

  D().put_RHMode(TypeLib::ROUTE_HISTORY_MODE(RouteHistory::RH_ANIMATE_ON_MAP));
  D().RH_BeginUpdate(2);
  AddRow(1, u"20261201080000", u"20261201070000");
  AddRow(2, u"20261201081000", u"20261201071000");
  D().RH_EndUpdate();
  VARIANT_BOOL animating = VARIANT_FALSE;
  D().get_RHIsAnimating(&animating);
  EXPECT_EQ(animating, VARIANT_TRUE);
  D().RHPauseAnimation();
  D().get_RHIsAnimating(&animating);
  EXPECT_EQ(animating, VARIANT_TRUE);
  EXPECT_EQ(Screen().MapPane().RouteHistoryDraw.TimerId, 0u);
  D().RHResumeAnimation();
  EXPECT_NE(Screen().MapPane().RouteHistoryDraw.TimerId, 0u);
  D().RHStopAnimation();
  D().get_RHIsAnimating(&animating);
  EXPECT_EQ(animating, VARIANT_FALSE);

  // A new mode stops the playback and starts none.
  D().RHResumeAnimation();
  D().put_RHMode(TypeLib::ROUTE_HISTORY_MODE(RouteHistory::RH_SHOW_ON_MAP));
  D().get_RHIsAnimating(&animating);
  EXPECT_EQ(animating, VARIANT_FALSE);
  EXPECT_EQ(Screen().MapPane().RouteHistoryDraw.TimerId, 0u);
}

TEST_F(RouteHistoryMembersTest, FilterTakesOnlyItsTwoValuesAndOutlivesTheSettingsFile) {
  D().put_RouteHistoryFilter(TypeLib::RHFILTER(RouteHistory::RHF_NO_FILTER));
  D().put_RouteHistoryFilter(TypeLib::RHFILTER(2));
  TypeLib::RHFILTER filter{};
  D().get_RouteHistoryFilter(&filter);
  EXPECT_EQ(static_cast<int>(filter), RouteHistory::RHF_NO_FILTER);
  // The host's choice stays when the settings file is read.
  const std::string file = "[RHListView]\nRHFilter=1\n";
  IniFile ini;
  ASSERT_TRUE(ini.LoadBytes(file.data(), file.size()));
  GetIniSettings().ApplyFile(ini);
  D().get_RouteHistoryFilter(&filter);
  EXPECT_EQ(static_cast<int>(filter), RouteHistory::RHF_NO_FILTER);
}

TEST_F(RouteHistoryMembersTest, DotLineModeIsTheScreensCopyAndTheProcessDefault) {
  D().put_RHDotLineMode(TypeLib::DOT_LINE_MODE(RouteHistory::DLM_LINE));
  TypeLib::DOT_LINE_MODE mode{};
  D().get_RHDotLineMode(&mode);
  EXPECT_EQ(static_cast<int>(mode), RouteHistory::DLM_LINE);
  EXPECT_EQ(RouteHistory::GetSettings().DotLineMode, RouteHistory::DLM_LINE);
  RouteHistory::RouteHistoryDC fresh;  // new map views copy it
  EXPECT_EQ(fresh.DotLineMode, RouteHistory::DLM_LINE);
  D().put_RHDotLineMode(TypeLib::DOT_LINE_MODE(RouteHistory::DLM_DOT));
}
