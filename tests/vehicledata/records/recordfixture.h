// Shared set-up of the record tests: English texts, the en-US locale, a fixed wall clock
// (2021-08-31 15:00:00 local), a fixed process clock and the start-up unit settings.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/boundedtext.h"
#include "core/global.h"
#include "core/hiddenwindow.h"
#include "core/numbertext.h"
#include "core/texttable.h"
#include "core/units.h"
#include "platform/locale/locale.h"
#include "platform/win/clock.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"

inline SYSTEMTIME MakeTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                           int millisecond = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  t.wMilliseconds = static_cast<WORD>(millisecond);
  return t;
}

// The four-character code of a packet type.
inline std::string CodeOf(int type) {
  char code[8];
  PacketTypeTable::GetCode(code, 8, type);
  return code;
}

class RecordTest : public ::testing::Test {
 protected:
  static constexpr double kNow = 100000.0;

  void SetUp() override {
    SetUserLanguage(ENGLISH);
    SetUserLocale(EnglishUsLocale());
    ReadLocaleNumberFormat();
    SetWallClock(MakeTime(2021, 8, 31, 15, 0, 0));
    CG::NowSeconds = kNow;
    CG::Units = UnitSettings{};
    CG::ViewingPreference = u'P';
    CG::IdlingStartDurationInMinutes = 10;
    CG::SetGpsErrorDurations(1200, 3600, 172800);
  }
  void TearDown() override { SetWallClockForTesting(nullptr, nullptr); }

  static void SetWallClock(const SYSTEMTIME& local) {
    SetWallClockForTesting(&local, &local);  // the tests run in local time only
  }
};
