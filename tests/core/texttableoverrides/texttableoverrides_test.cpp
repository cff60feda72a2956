// Overrides and the device-number label change process-wide state that cannot be reset, so these
// tests have their own binary.
#include <gtest/gtest.h>

#include <string>

#include "core/texttable.h"

namespace {

// Checks that replaced texts reach readers, going through the text table by name when a text is
// set and by language and numeric key when it is read. An accepted override stays for the rest of
// the process, so a later test can meet the texts and the generation count an earlier one left
// behind. Lookup copies the result into a string, so comparisons made through it are by content
// and hold no pointer into the table.
std::u16string Lookup(int language, int key) { return TextLookup(language, key); }

TEST(TextOverride, AppliesToEveryLanguageAndMatchesTheNameExactly) {
  // The refused call has to come first: once ARAC is overridden, the built-in "Vehicle" can no
  // longer be observed in this process.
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
  // The raw pointer is kept on purpose. Lookup would copy the text at once and could not show
  // whether the first one survives its replacement.
  const WCHAR* first = TextLookup(ENGLISH, 816);
  ASSERT_TRUE(SetTextOverride(u"TUM_ARACLAR", u"The whole fleet"));
  EXPECT_EQ(Lookup(ENGLISH, 816), u"The whole fleet");
  EXPECT_EQ(std::u16string(first), u"Every vehicle");  // still readable
}

TEST(TextOverride, TheOverrideIsACopy) {
  std::u16string text = u"Speed now";
  ASSERT_TRUE(SetTextOverride(u"HIZ", text.c_str()));
  // If the table had kept the caller's pointer, the lookup below would read "Xpeed now".
  text[0] = u'X';
  EXPECT_EQ(Lookup(ENGLISH, 358), u"Speed now");
}

TEST(TextOverride, ALookupAsOfAGenerationReadsTheTableAsItStoodThen) {
  constexpr int kCableError = 401, kSeconds = 623;
  // Taken as a starting point, not assumed to be zero, because overrides accepted by earlier tests
  // have already advanced it.
  const int builtIn = TextOverrideGeneration();
  ASSERT_TRUE(SetTextOverride(u"KABLO_BAGLANTI_HATASI", u"Wire fault"));
  const int first = TextOverrideGeneration();
  EXPECT_EQ(first, builtIn + 1);
  ASSERT_TRUE(SetTextOverride(u"KABLO_BAGLANTI_HATASI", u"Loom fault"));
  ASSERT_TRUE(SetTextOverride(u"saniye_sn", u"s"));
  EXPECT_FALSE(SetTextOverride(u"NO_SUCH_KEY", u"x"));
  EXPECT_EQ(TextOverrideGeneration(), first + 2) << "a refused override makes no generation";

  // Each row is the table after one more accepted override: first + 1 has the second cable text
  // but still "sec", and first + 2 adds "s".
  struct Case {
    int generation;
    const char16_t* cableError;
    const char16_t* seconds;
  } cases[] = {
      {builtIn, u"Cable Connection Error", u"sec"},
      {first, u"Wire fault", u"sec"},
      {first + 1, u"Loom fault", u"sec"},
      {first + 2, u"Loom fault", u"s"},
  };
  for (const Case& c : cases) {
    // Must be a named object: the chosen generation holds until it is destroyed at the end of the
    // loop body.
    const TextsAsOf asOf(c.generation);
    EXPECT_EQ(Lookup(ENGLISH, kCableError), c.cableError) << c.generation;
    EXPECT_EQ(Lookup(ENGLISH, kSeconds), c.seconds) << c.generation;
    // Turkish has its own built-in "sn", yet the one override at first + 2 replaces it as well as
    // the English "sec".
    EXPECT_EQ(Lookup(TURKISH, kSeconds), c.generation < first + 2 ? u"sn" : u"s") << c.generation;
  }
  {
    const TextsAsOf outer(builtIn);
    {
      const TextsAsOf inner(first);
      EXPECT_EQ(Lookup(ENGLISH, kCableError), u"Wire fault");
    }
    EXPECT_EQ(Lookup(ENGLISH, kCableError), u"Cable Connection Error") << "the outer scope holds again";
  }
  EXPECT_EQ(Lookup(ENGLISH, kCableError), u"Loom fault") << "outside a scope the current table";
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
  // Sets a label again, since the empty one above already cleared it and the null call would
  // otherwise have nothing to undo.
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
  // Both sides are plain pointers, so this compares addresses: the accessor must return the very
  // text GetText returns, not an equal copy. It also holds for PLAKA and other keys whatever their
  // current text.
  for (const auto& [accessor, key] : accessors) EXPECT_EQ(accessor(), GetText(key)) << key;
}

}  // namespace
