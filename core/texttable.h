// The localized text table: every user-visible text, looked up by its key number (TextKey, the
// row 0..902) in the current language, with the host's run-time overrides (SetLangString).
//
// Fallback: an override applies to every language; Turkish (0) shows its own column; a language
// with a column (1 to 11 and 15) shows it when it is not empty; otherwise the English column when
// it is not empty, else the Turkish one. A key outside the table gives the empty text.
//
// Thread: overrides, the language and the device-number label are set on the UI thread. Lookups
// (TextLookup, GetText) may also run on other threads: overrides are published atomically.
// GetText_CIHAZ_NO reads the label and belongs to the UI thread.
// Lifetime of returned texts: they point into the constant table or to an override text; override
// texts are never freed (a replaced one is kept), so a returned text stays valid for the life of
// the process. Callers still copy a text they keep, since a later lookup may give another one.
#pragma once

#include <atomic>

#include "core/texttablekeys.h"
#include "platform/win/wintypes.h"

// The type library's LANGUAGE_LIST.
enum LANGUAGE_LIST : int {
  TURKISH = 0,
  ENGLISH = 1,
  ROMANIAN = 2,
  RUSSIAN = 3,
  GERMAN = 4,
  AZERBAIJANI = 5,
  ARABIC = 6,
  PERSIAN = 7,
  KAZAKH = 8,
  GEORGIAN = 9,
  ALBANIAN = 10,
  FRENCH = 11,
  MACEDONIAN = 12,  // no column: always the fallback
  UKRAINIAN = 13,   // no column
  INDONESIAN = 14,  // no column
  BOSNIAN = 15,
};

inline constexpr int kTextKeyCount = 903;
// Columns for LANGUAGE_LIST 0 to 11 and 15, in this order.
inline constexpr int kLanguageColumnCount = 13;
// The device-number label replaces key CIHAZ_NO; at most this many units are kept.
inline constexpr int kDeviceNumberLabelLength = 50;

// One row of the constant table. A null text is a missing translation.
struct TextRow {
  const WCHAR* Name;
  const WCHAR* Texts[kLanguageColumnCount];
};

// The constant table, in key order; constant-initialised, so usable from any static initialiser.
extern const TextRow kTextRows[kTextKeyCount];

// The column of a language, or -1 for a language without one.
constexpr int LanguageColumn(int language) {
  if (language >= TURKISH && language <= FRENCH) return language;
  if (language == BOSNIAN) return kLanguageColumnCount - 1;
  return -1;
}

// The text to show for the key in the language; never null.
const WCHAR* TextLookup(int language, int key);
inline const WCHAR* TextLookup(int language, TextKey key) { return TextLookup(language, static_cast<int>(key)); }

namespace TextTableState {
// Read inline: every display text a report stores takes the language and the generation below.
inline constinit std::atomic<int> UserLanguage{TURKISH};
inline constinit std::atomic<int> OverrideGeneration{0};
}  // namespace TextTableState

// The current language (a LANGUAGE_LIST value, TURKISH at start), set by the host.
inline int GetUserLanguage() { return TextTableState::UserLanguage.load(std::memory_order_relaxed); }
void SetUserLanguage(int language);

// TextLookup(GetUserLanguage(), key).
const WCHAR* GetText(int key);
inline const WCHAR* GetText(TextKey key) { return GetText(static_cast<int>(key)); }

// The host's SetLangString: replaces the override of the first row whose key name equals name
// exactly (UTF-16 units compared ordinally) with a copy of text. A null or empty name or text, or
// an unknown name, changes nothing (an override can be replaced, not removed). Returns whether an
// override was set; false also when the copy could not be allocated (logged).
bool SetTextOverride(const WCHAR* name, const WCHAR* text);

// The number of overrides set in the process so far; each SetTextOverride that succeeds adds one.
inline int TextOverrideGeneration() { return TextTableState::OverrideGeneration.load(std::memory_order_acquire); }

// While a TextsAsOf lives, TextLookup on its thread answers as the table stood at the generation
// it was given: an override set since then reads as the text it replaced. A text made late from
// what was stored earlier (a report's display texts) is so made with the words of that moment.
// Scopes nest; the innermost one holds. UI-thread use is the rule, but any thread may have one.
class TextsAsOf {
 public:
  explicit TextsAsOf(int generation);
  ~TextsAsOf();
  TextsAsOf(const TextsAsOf&) = delete;
  TextsAsOf& operator=(const TextsAsOf&) = delete;

 private:
  int previous_;
};

// The row of the key name (exact comparison), or -1.
int FindTextKey(const WCHAR* name);

// The card reader's error texts made readable: exactly "Error FFFFFFFF", "Error 00000001" and
// "Error 00000002" give the texts of OKUYUCU_CALISMIYOR, HATALI_KART and HATALI_KART_HATA_NO_2;
// any other text is returned as it is; null gives the empty text.
const WCHAR* TranslateCardReaderError(const WCHAR* driverCardText);

// The host's device-number label (null or empty clears it); cut to kDeviceNumberLabelLength units.
void SetDeviceNumberLabel(const WCHAR* label);

// Fixed-key accessors: GetText of one key each.
const WCHAR* GetText_ACIL_DURUMDA_OLAN_ARACLAR();
const WCHAR* GetText_ALARM_GONDEREN_ARACLAR();
const WCHAR* GetText_ARAC();
const WCHAR* GetText_ARAC_ACIL_DURUMDA();
const WCHAR* GetText_ARAC_TEL_NO();
const WCHAR* GetText_CEKILEN_ARACLAR();
// The device-number label when the host set a non-empty one, else the text of CIHAZ_NO.
const WCHAR* GetText_CIHAZ_NO();
const WCHAR* GetText_DURAN_ARACLAR();
const WCHAR* GetText_GPS_SINYALI_ALAMAYAN_ARACLAR();
const WCHAR* GetText_HAREKETLI_ARACLAR();
const WCHAR* GetText_HARITADAKI_ARACLAR();
const WCHAR* GetText_KONUM_BILGISI_ALINAN_ARACLAR();
const WCHAR* GetText_PLAKA();
const WCHAR* GetText_ROLANTIDE_OLAN_ARACLAR();
const WCHAR* GetText_ROTA_IHLALI_YAPAN_ARACLAR();
const WCHAR* GetText_STOKTAKI_ARACLAR();
const WCHAR* GetText_TUM_ARACLAR();
