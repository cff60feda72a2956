// Overrides and the device-number label change process-wide state that cannot be reset, so these
// tests have their own binary.
#include <gtest/gtest.h>

#include <string>

#include "core/texttable.h"

namespace {

std::u16string Lookup(int language, int key) { return TextLookup(language, key); }

TEST(TextOverride, AppliesToEveryLanguageAndMatchesTheNameExactly) {
  EXPECT_FALSE(SetTextOverride(u"arac", u"lower-case name"));
  EXPECT_EQ(Lookup(ENGLISH, 54), u"Vehicle");

  ASSERT_TRUE(SetTextOverride(u"ARAC", u"Truck"));
  for (int language : {0, 1, 4, 12, 15, 99}) {
    EXPECT_EQ(Lookup(language, 54), u"Truck") << language;
  }
  EXPECT_EQ(std::u16string(GetText_ARAC()), u"Truck");
  EXPECT_EQ(Lookup(ENGLISH, 55), u"Vehicle is in emergency");  // neighbours untouched
}

TEST(TextOverride, NullEmptyOrUnknownChangeNothing) {
  const std::u16string before = Lookup(ENGLISH, 577);
  EXPECT_FALSE(SetTextOverride(u"PLAKA", u""));
  EXPECT_FALSE(SetTextOverride(u"PLAKA", nullptr));
  EXPECT_FALSE(SetTextOverride(u"", u"x"));
  EXPECT_FALSE(SetTextOverride(nullptr, u"x"));
  EXPECT_FALSE(SetTextOverride(u"NO_SUCH_KEY", u"x"));
  EXPECT_EQ(Lookup(ENGLISH, 577), before);
}

TEST(TextOverride, AReturnedTextOutlivesItsReplacement) {
  ASSERT_TRUE(SetTextOverride(u"TUM_ARACLAR", u"Every vehicle"));
  const WCHAR* first = TextLookup(ENGLISH, 816);
  ASSERT_TRUE(SetTextOverride(u"TUM_ARACLAR", u"The whole fleet"));
  EXPECT_EQ(Lookup(ENGLISH, 816), u"The whole fleet");
  EXPECT_EQ(std::u16string(first), u"Every vehicle");  // still readable
}

TEST(TextOverride, TheOverrideIsACopy) {
  std::u16string text = u"Speed now";
  ASSERT_TRUE(SetTextOverride(u"HIZ", text.c_str()));
  text[0] = u'X';
  EXPECT_EQ(Lookup(ENGLISH, 358), u"Speed now");
}

TEST(DeviceNumberLabel, ReplacesTheDeviceNumberText) {
  const std::u16string keyText = Lookup(GetUserLanguage(), 188);
  EXPECT_EQ(std::u16string(GetText_CIHAZ_NO()), keyText);
  SetDeviceNumberLabel(u"Terminal No");
  EXPECT_EQ(std::u16string(GetText_CIHAZ_NO()), u"Terminal No");
  EXPECT_EQ(Lookup(GetUserLanguage(), 188), keyText);  // only the accessor changes

  const std::u16string longLabel(60, u'L');
  SetDeviceNumberLabel(longLabel.c_str());
  EXPECT_EQ(std::u16string(GetText_CIHAZ_NO()), longLabel.substr(0, kDeviceNumberLabelLength));

  SetDeviceNumberLabel(u"");
  EXPECT_EQ(std::u16string(GetText_CIHAZ_NO()), keyText);
  SetDeviceNumberLabel(u"x");
  SetDeviceNumberLabel(nullptr);
  EXPECT_EQ(std::u16string(GetText_CIHAZ_NO()), keyText);
}

TEST(FixedKeyAccessors, EachGivesItsKey) {
  using Accessor = const WCHAR* (*)();
  const std::pair<Accessor, int> accessors[] = {
      {GetText_ACIL_DURUMDA_OLAN_ARACLAR, 4}, {GetText_ALARM_GONDEREN_ARACLAR, 17},
      {GetText_ARAC_ACIL_DURUMDA, 55},        {GetText_ARAC_TEL_NO, 78},
      {GetText_CEKILEN_ARACLAR, 158},         {GetText_DURAN_ARACLAR, 233},
      {GetText_GPS_SINYALI_ALAMAYAN_ARACLAR, 315}, {GetText_HAREKETLI_ARACLAR, 329},
      {GetText_HARITADAKI_ARACLAR, 339},      {GetText_KONUM_BILGISI_ALINAN_ARACLAR, 467},
      {GetText_PLAKA, 577},                   {GetText_ROLANTIDE_OLAN_ARACLAR, 594},
      {GetText_ROTA_IHLALI_YAPAN_ARACLAR, 604}, {GetText_STOKTAKI_ARACLAR, 724},
  };
  for (const auto& [accessor, key] : accessors) EXPECT_EQ(accessor(), GetText(key)) << key;
}

}  // namespace
