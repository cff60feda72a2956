/*
 * Checks a table of translated texts in which a row holds a key name and one text per language
 * column. Some tests read the rows directly to pin down numbering, coverage and wording; others go
 * through the lookup functions and compare with those rows. Lookup takes the text of the asked
 * language, then English, then Turkish. GetText and the card reader translation depend on a shared
 * current language, so tests that change it hold a guard that puts it back.
 */
#include "core/texttable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/win/codepage.h"

namespace {

// The copy makes comparisons go by content instead of by address. It needs a non-null pointer, so
// TextLookup has to return an empty text, not null, for a key out of range.
std::u16string Lookup(int language, int key) { return TextLookup(language, key); }

// A missing text may be stored as null or as an empty string; both count as missing.
bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

// Restores the current language after a test that changes it.
class UserLanguageGuard {
 public:
  // The language is read here, so the guard has to be created before the first SetUserLanguage of
  // a test.
  UserLanguageGuard() : saved_(GetUserLanguage()) {}
  // Runs also when a failed ASSERT leaves the test early, so the language does not leak into later
  // tests.
  ~UserLanguageGuard() { SetUserLanguage(saved_); }

 private:
  int saved_;
};

TEST(TextTable, KeyNamesAreUniqueAndFoundExactly) {
  std::set<std::u16string> names;
  for (int key = 0; key < kTextKeyCount; ++key) {
    ASSERT_FALSE(IsEmpty(kTextRows[key].Name)) << key;
    names.insert(kTextRows[key].Name);
    // With two rows of the same name the search could return just one of their numbers, so this
    // fails for the other.
    EXPECT_EQ(FindTextKey(kTextRows[key].Name), key);
  }
  EXPECT_EQ(names.size(), 903u);
  EXPECT_EQ(FindTextKey(u"arac"), -1);
  // The search is exact: lower case and a trailing space are both enough to miss.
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
  // Keys are row numbers, so a row inserted or removed in the middle would shift later ones. The
  // spots from 0 to 902 show that, and the TextKey values must agree with them.
  for (const auto& [key, name] : spots) EXPECT_EQ(std::u16string(kTextRows[key].Name), name) << key;
  EXPECT_EQ(static_cast<int>(TextKey::PLAKA), 577);
  EXPECT_EQ(static_cast<int>(TextKey::ZAMAN_PLANLI_BOLGE_TAKIP_RAPORU), 902);
}

// The keys that have no English text; every other key has one.
const std::set<int> kWithoutEnglish = {8,   58,  59,  86,  100, 137, 271, 275, 357, 462, 478,
                                       687, 827, 828, 209, 496, 497, 726, 727, 728, 729};

TEST(TextTable, ColumnCoverage) {
  for (int key = 0; key < kTextKeyCount; ++key) {
    const TextRow& row = kTextRows[key];
    EXPECT_FALSE(IsEmpty(row.Texts[LanguageColumn(TURKISH)])) << key;  // the base language
    // Comparing two booleans checks both directions: a key outside the list without English text
    // fails, and so does a listed key that has one. Adding a translation therefore means removing
    // its key from kWithoutEnglish.
    EXPECT_EQ(IsEmpty(row.Texts[LanguageColumn(ENGLISH)]), kWithoutEnglish.count(key) == 1) << key;
    // The other languages have no texts of their own: they fall back to English, then Turkish.
    for (int column = 2; column < kLanguageColumnCount; ++column) EXPECT_TRUE(IsEmpty(row.Texts[column])) << key;
  }
  EXPECT_FALSE(IsEmpty(kTextRows[791].Texts[LanguageColumn(ENGLISH)]));
}

// A user in English mode sees the English column for every key that has one, not the Turkish
// fallback.
TEST(TextTable, EveryKeyAUserCanSeeHasAnEnglishText) {
  for (int key = 0; key < kTextKeyCount; ++key) {
    if (kWithoutEnglish.count(key) != 0) continue;
    const WCHAR* english = kTextRows[key].Texts[LanguageColumn(ENGLISH)];
    ASSERT_FALSE(IsEmpty(english)) << key;
    // Both sides are pointers, so the lookup must return the table entry itself, not merely an
    // equal text.
    EXPECT_EQ(TextLookup(ENGLISH, key), english) << key;
    EXPECT_EQ(std::u16string(english).find(u'_'), std::u16string::npos) << key;  // not a key name
  }
}

// The known English texts stay exactly as they are listed in tests/fixtures/texttable.
TEST(TextTable, QuotedEnglishTextsAreKept) {
  std::ifstream file(std::string(DROVIKAN_FIXTURES_DIR) + "/texttable/quoted_english.tsv");
  ASSERT_TRUE(file.is_open());
  std::string line;
  int count = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab1 = line.find('\t');
    // One check of tab2 covers both tabs: if the first is missing, tab1 is npos, tab1 + 1 wraps to
    // 0 and the second search fails as well.
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    const int key = std::stoi(line.substr(0, tab1));
    // These two stop the test before the number is used as an index into the table.
    ASSERT_GE(key, 0);
    ASSERT_LT(key, kTextKeyCount);
    // The name is compared along with the number, so a line whose key has moved to another row is
    // noticed even if the texts happen to match.
    EXPECT_EQ(ToUtf8(kTextRows[key].Name), line.substr(tab1 + 1, tab2 - tab1 - 1)) << key;
    EXPECT_EQ(ToUtf8(Lookup(ENGLISH, key)), line.substr(tab2 + 1)) << key;
    ++count;
  }
  // Without the count an empty or shortened file would pass. It has to be changed together with
  // the number of entries in the file.
  EXPECT_EQ(count, 278);
}

TEST(TextTable, TurkishTextsAreWrittenInTurkishLetters) {
  const std::pair<int, const char16_t*> turkish[] = {
      {54, u"Araç"},          {732, u"Sürücü"},       {358, u"Hız"},          {290, u"Geri Al"},
      {10, u"Adres"},         {320, u"gün"},          {200, u"dak"},          {715, u"Son 1 Saat"},
      {633, u"Şehir"},        {383, u"İkon"},         {162, u"Çiğ Noktası"},  {819, u"Ülke"},
      {801, u"Toplam %1 araç"}, {21, u"Alarm Türü"}, {548, u"Olası Kaza Alarmı (G Sensör)"},
      {677, u"Sıcaklık (Sensör 1)"}, {877, u"Yeni Sekme Aç"},
  };
  for (const auto& [key, text] : turkish) EXPECT_EQ(Lookup(TURKISH, key), text) << key;
  // No Turkish text is left as the ASCII placeholder of a key name with a Turkish letter in it.
  for (int key = 0; key < kTextKeyCount; ++key) {
    // Building the string requires a non-null Turkish text in every row; Turkish is the last step
    // of the fallback, so nothing could stand in for it.
    const std::u16string text = kTextRows[key].Texts[LanguageColumn(TURKISH)];
    EXPECT_EQ(text.find(u'_'), std::u16string::npos) << key;
  }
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
}

TEST(TextTable, LookupFallsBackToEnglishThenTurkish) {
  // The expected Turkish texts are taken from column 0 of the table, so this test is about the
  // choice of language and not about wording.
  const std::u16string turkish54 = kTextRows[54].Texts[0];
  const std::u16string turkish8 = kTextRows[8].Texts[0];
  struct Case {
    int language;
    int key;
    std::u16string expected;
  };
  // A language without a column, or a number that is no language, is treated like an empty column
  // and falls back to English. A bad key has no fallback: 903 is one past the last row and gives
  // an empty text in Turkish too.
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
  // Expects Turkish at the start, which holds as long as tests that change the language restore
  // it.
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
  // The whole text must match, including case and length: "error FFFFFFFF" and the version with a
  // trailing space come back unchanged, as do unknown codes.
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
  // Equal addresses mean that the result points into the caller's text, so it may be used no
  // longer than that text exists.
  EXPECT_EQ(TranslateCardReaderError(card), card);  // returned as it is, not copied

  // The language is looked up on each call, so the same input now gives the Turkish text of key
  // 544.
  SetUserLanguage(TURKISH);
  EXPECT_EQ(std::u16string(TranslateCardReaderError(u"Error FFFFFFFF")), kTextRows[544].Texts[0]);
}

}  // namespace
