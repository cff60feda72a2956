#include "core/texttable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::u16string Lookup(int language, int key) { return TextLookup(language, key); }

bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

// Restores the current language after a test that changes it.
class UserLanguageGuard {
 public:
  UserLanguageGuard() : saved_(GetUserLanguage()) {}
  ~UserLanguageGuard() { SetUserLanguage(saved_); }

 private:
  int saved_;
};

TEST(TextTable, KeyNamesAreUniqueAndFoundExactly) {
  std::set<std::u16string> names;
  for (int key = 0; key < kTextKeyCount; ++key) {
    ASSERT_FALSE(IsEmpty(kTextRows[key].Name)) << key;
    names.insert(kTextRows[key].Name);
    EXPECT_EQ(FindTextKey(kTextRows[key].Name), key);
  }
  EXPECT_EQ(names.size(), 903u);
  EXPECT_EQ(FindTextKey(u"arac"), -1);
  EXPECT_EQ(FindTextKey(u"ARAC "), -1);
  EXPECT_EQ(FindTextKey(u""), -1);
  EXPECT_EQ(FindTextKey(nullptr), -1);
}

TEST(TextTable, SpotKeyNames) {
  const std::pair<int, const char16_t*> spots[] = {
      {0, u"ABS_SISTEMI_ARIZA_UYARI_LAMBASI"}, {10, u"ADRES__Adres"}, {54, u"ARAC"},
      {200, u"dak_dakika"},  {320, u"GUN__gun"},  {321, u"GUN_Gun"}, {392, u"IntakeAirTemperature"},
      {550, u"OLASI_KAZA_DURUMU_SONLANDIRILDI"}, {577, u"PLAKA"}, {782, u"TANIMSIZ_PAKET_TIPI"},
      {902, u"ZAMAN_PLANLI_BOLGE_TAKIP_RAPORU"},
  };
  for (const auto& [key, name] : spots) EXPECT_EQ(std::u16string(kTextRows[key].Name), name) << key;
  EXPECT_EQ(static_cast<int>(TextKey::PLAKA), 577);
  EXPECT_EQ(static_cast<int>(TextKey::ZAMAN_PLANLI_BOLGE_TAKIP_RAPORU), 902);
}

TEST(TextTable, ColumnCoverage) {
  const std::set<int> onlyTurkishAndBosnian = {8, 58, 59, 86, 100, 137, 271, 275, 357, 462, 478, 687, 827, 828};
  const std::set<int> onlyTurkishGermanGeorgianAlbanianBosnian = {209, 496, 497, 726, 727, 728, 729};
  int english = 0;
  for (int key = 0; key < kTextKeyCount; ++key) {
    const TextRow& row = kTextRows[key];
    EXPECT_FALSE(IsEmpty(row.Texts[LanguageColumn(TURKISH)])) << key;  // the base language
    if (onlyTurkishAndBosnian.count(key) || onlyTurkishGermanGeorgianAlbanianBosnian.count(key)) {
      EXPECT_TRUE(IsEmpty(row.Texts[LanguageColumn(ENGLISH)])) << key;
    }
    english += IsEmpty(row.Texts[LanguageColumn(ENGLISH)]) ? 0 : 1;
  }
  EXPECT_FALSE(IsEmpty(kTextRows[791].Texts[LanguageColumn(ENGLISH)]));
  EXPECT_EQ(english, 271);
}

TEST(TextTable, SpotTexts) {
  const std::pair<int, const char16_t*> english[] = {
      {1, u"Emergency"},        {4, u"Vehicles In Emergency"}, {54, u"Vehicle"},   {188, u"Device No"},
      {200, u"min"},            {320, u"day(s)"},            {349, u"Faulty card (Error 2)"},
      {436, u"Catagory"},       {544, u"Card reader is not working"},            {577, u"License Plate"},
      {677, u"Temperature (Sensor 1)"}, {432, u"Door Date (Sensor 4)"},          {782, u"Undefined Packet Type"},
      {791, u"Radio Status"},   {801, u"Total %1 vehicles"}, {830, u"Voltage"},
  };
  for (const auto& [key, text] : english) EXPECT_EQ(Lookup(ENGLISH, key), text) << key;

  const std::pair<int, const char16_t*> turkish[] = {
      {290, u"Geri Al"}, {10, u"Adres"}, {320, u"gun"}, {54, u"Arac"}, {200, u"dak dakika"},
      {392, u"IntakeAirTemperature"}, {715, u"Son 1 Saat"},
  };
  for (const auto& [key, text] : turkish) EXPECT_EQ(Lookup(TURKISH, key), text) << key;
}

TEST(TextTable, LookupFallsBackToEnglishThenTurkish) {
  const std::u16string turkish54 = kTextRows[54].Texts[0];
  const std::u16string turkish8 = kTextRows[8].Texts[0];
  struct Case {
    int language;
    int key;
    std::u16string expected;
  };
  const Case cases[] = {
      {ENGLISH, 8, turkish8},         // English empty
      {BOSNIAN, 8, turkish8},         // Bosnian column empty here, English empty
      {UKRAINIAN, 54, u"Vehicle"},    // no column
      {MACEDONIAN, 54, u"Vehicle"},   // no column
      {INDONESIAN, 54, u"Vehicle"},   // no column
      {TURKISH, 54, turkish54},       // Turkish even when English exists
      {GERMAN, 54, u"Vehicle"},       // empty column
      {BOSNIAN, 54, u"Vehicle"},      // empty column
      {99, 54, u"Vehicle"},           // not a language
      {-1, 54, u"Vehicle"},
      {ENGLISH, 903, u""},
      {ENGLISH, -1, u""},
      {TURKISH, 903, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Lookup(c.language, c.key), c.expected) << c.language << "/" << c.key;
  EXPECT_EQ(TextLookup(ENGLISH, TextKey::ARAC), TextLookup(ENGLISH, 54));
}

TEST(TextTable, GetTextUsesTheCurrentLanguage) {
  UserLanguageGuard guard;
  EXPECT_EQ(GetUserLanguage(), TURKISH);
  EXPECT_EQ(std::u16string(GetText(54)), kTextRows[54].Texts[0]);
  SetUserLanguage(ENGLISH);
  EXPECT_EQ(std::u16string(GetText(54)), u"Vehicle");
  EXPECT_EQ(std::u16string(GetText(TextKey::PLAKA)), u"License Plate");
  EXPECT_EQ(std::u16string(GetText_PLAKA()), u"License Plate");
  EXPECT_EQ(std::u16string(GetText_TUM_ARACLAR()), u"All Vehicles");
}

TEST(TextTable, TranslateCardReaderError) {
  UserLanguageGuard guard;
  SetUserLanguage(ENGLISH);
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"Error FFFFFFFF", u"Card reader is not working"},
      {u"Error 00000001", u"Faulty card"},
      {u"Error 00000002", u"Faulty card (Error 2)"},
      {u"error FFFFFFFF", u"error FFFFFFFF"},
      {u"Error FFFFFFFF ", u"Error FFFFFFFF "},
      {u"Error 00000003", u"Error 00000003"},
      {u"1234567", u"1234567"},
      {u"", u""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(std::u16string(TranslateCardReaderError(input)), expected);
  EXPECT_EQ(std::u16string(TranslateCardReaderError(nullptr)), u"");

  const WCHAR* card = u"Error 00000003";
  EXPECT_EQ(TranslateCardReaderError(card), card);  // returned as it is, not copied

  SetUserLanguage(TURKISH);
  EXPECT_EQ(std::u16string(TranslateCardReaderError(u"Error FFFFFFFF")), kTextRows[544].Texts[0]);
}

}  // namespace
