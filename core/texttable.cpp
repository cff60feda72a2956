#include "core/texttable.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"

namespace {

constexpr const WCHAR* kEmpty = u"";

// Current override per row (null: none). Zero-initialised, so valid before any initialiser runs.
// Published with release/acquire so that a reader on another thread sees a complete text.
constinit std::atomic<const WCHAR*> g_overrides[kTextKeyCount] = {};

// Every override text ever set, kept until the process ends so that texts handed out never
// dangle. A singly linked list of heap blocks reached from a global: never freed on purpose.
struct KeptText {
  KeptText* next;
  std::unique_ptr<WCHAR[]> text;
};
constinit KeptText* g_keptTexts = nullptr;

// What each override replaced, in the order they were set: entry g is the override that made
// generation g + 1, with the row's override before it (null: the built-in texts). Read only by
// lookups inside a TextsAsOf scope, under the lock.
struct Replaced {
  int key;
  const WCHAR* previous;
};
std::mutex g_historyLock;
std::vector<Replaced> g_history;

// The generation the lookups of this thread answer for, or -1 for the current one.
constinit thread_local int t_asOf = -1;

// The row's override as the table stood at generation asOf.
const WCHAR* OverrideAsOf(int key, int asOf) {
  std::lock_guard lock(g_historyLock);
  for (size_t i = static_cast<size_t>(asOf); i < g_history.size(); ++i) {
    if (g_history[i].key == key) return g_history[i].previous;
  }
  return g_overrides[key].load(std::memory_order_acquire);
}

WCHAR g_deviceNumberLabel[kDeviceNumberLabelLength + 1] = {};

bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

bool SameUnits(const WCHAR* a, const WCHAR* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// A kept heap copy of text, or null when it cannot be allocated.
const WCHAR* KeepCopy(const WCHAR* text) {
  const int length = WcsLenSafe(text);
  std::unique_ptr<WCHAR[]> copy(new (std::nothrow) WCHAR[length + 1]);
  auto* node = new (std::nothrow) KeptText{g_keptTexts, nullptr};
  if (copy == nullptr || node == nullptr) {
    delete node;
    return nullptr;
  }
  for (int i = 0; i <= length; ++i) copy[i] = text[i];
  node->text = std::move(copy);
  g_keptTexts = node;
  return node->text.get();
}

}  // namespace

const WCHAR* TextLookup(int language, int key) {
  if (key < 0 || key >= kTextKeyCount) return kEmpty;
  const WCHAR* override =
      t_asOf >= 0 ? OverrideAsOf(key, t_asOf) : g_overrides[key].load(std::memory_order_acquire);
  if (override != nullptr) return override;
  const TextRow& row = kTextRows[key];
  const WCHAR* turkish = IsEmpty(row.Texts[0]) ? kEmpty : row.Texts[0];
  if (language == TURKISH) return turkish;
  const int column = LanguageColumn(language);
  if (column >= 0 && !IsEmpty(row.Texts[column])) return row.Texts[column];
  const WCHAR* english = row.Texts[LanguageColumn(ENGLISH)];
  return IsEmpty(english) ? turkish : english;
}

void SetUserLanguage(int language) { TextTableState::UserLanguage.store(language, std::memory_order_relaxed); }

const WCHAR* GetText(int key) { return TextLookup(GetUserLanguage(), key); }

int FindTextKey(const WCHAR* name) {
  if (IsEmpty(name)) return -1;
  for (int key = 0; key < kTextKeyCount; ++key) {
    if (SameUnits(kTextRows[key].Name, name)) return key;
  }
  return -1;
}

bool SetTextOverride(const WCHAR* name, const WCHAR* text) {
  if (IsEmpty(name) || IsEmpty(text)) return false;
  const int key = FindTextKey(name);
  if (key < 0) return false;
  const WCHAR* copy = KeepCopy(text);
  if (copy == nullptr) {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, u"texttable", u"SetTextOverride", __LINE__, u"NOT ENOUGH MEMORY");
    return false;
  }
  std::lock_guard lock(g_historyLock);
  try {
    g_history.push_back({key, g_overrides[key].load(std::memory_order_relaxed)});
  } catch (const std::bad_alloc&) {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, u"texttable", u"SetTextOverride", __LINE__, u"NOT ENOUGH MEMORY");
    return false;
  }
  g_overrides[key].store(copy, std::memory_order_release);
  TextTableState::OverrideGeneration.store(static_cast<int>(g_history.size()), std::memory_order_release);
  return true;
}


TextsAsOf::TextsAsOf(int generation) : previous_(t_asOf) { t_asOf = generation < 0 ? 0 : generation; }
TextsAsOf::~TextsAsOf() { t_asOf = previous_; }

const WCHAR* TranslateCardReaderError(const WCHAR* driverCardText) {
  if (IsEmpty(driverCardText)) return kEmpty;
  if (SameUnits(driverCardText, u"Error FFFFFFFF")) return GetText(TextKey::OKUYUCU_CALISMIYOR);
  if (SameUnits(driverCardText, u"Error 00000001")) return GetText(TextKey::HATALI_KART);
  if (SameUnits(driverCardText, u"Error 00000002")) return GetText(TextKey::HATALI_KART_HATA_NO_2);
  return driverCardText;
}

void SetDeviceNumberLabel(const WCHAR* label) {
  // A longer label is cut; the cut result (-1) is expected here, not an error.
  WcsCopy(g_deviceNumberLabel, kDeviceNumberLabelLength + 1, label);
}

const WCHAR* GetText_ACIL_DURUMDA_OLAN_ARACLAR() { return GetText(TextKey::ACIL_DURUMDA_OLAN_ARACLAR); }
const WCHAR* GetText_ALARM_GONDEREN_ARACLAR() { return GetText(TextKey::ALARM_GONDEREN_ARACLAR); }
const WCHAR* GetText_ARAC() { return GetText(TextKey::ARAC); }
const WCHAR* GetText_ARAC_ACIL_DURUMDA() { return GetText(TextKey::ARAC_ACIL_DURUMDA); }
const WCHAR* GetText_ARAC_TEL_NO() { return GetText(TextKey::ARAC_TEL_NO); }
const WCHAR* GetText_CEKILEN_ARACLAR() { return GetText(TextKey::CEKILEN_ARACLAR); }
const WCHAR* GetText_CIHAZ_NO() {
  return IsEmpty(g_deviceNumberLabel) ? GetText(TextKey::CIHAZ_NO) : g_deviceNumberLabel;
}
const WCHAR* GetText_DURAN_ARACLAR() { return GetText(TextKey::DURAN_ARACLAR); }
const WCHAR* GetText_GPS_SINYALI_ALAMAYAN_ARACLAR() { return GetText(TextKey::GPS_SINYALI_ALAMAYAN_ARACLAR); }
const WCHAR* GetText_HAREKETLI_ARACLAR() { return GetText(TextKey::HAREKETLI_ARACLAR); }
const WCHAR* GetText_HARITADAKI_ARACLAR() { return GetText(TextKey::HARITADAKI_ARACLAR); }
const WCHAR* GetText_KONUM_BILGISI_ALINAN_ARACLAR() { return GetText(TextKey::KONUM_BILGISI_ALINAN_ARACLAR); }
const WCHAR* GetText_PLAKA() { return GetText(TextKey::PLAKA); }
const WCHAR* GetText_ROLANTIDE_OLAN_ARACLAR() { return GetText(TextKey::ROLANTIDE_OLAN_ARACLAR); }
const WCHAR* GetText_ROTA_IHLALI_YAPAN_ARACLAR() { return GetText(TextKey::ROTA_IHLALI_YAPAN_ARACLAR); }
const WCHAR* GetText_STOKTAKI_ARACLAR() { return GetText(TextKey::STOKTAKI_ARACLAR); }
const WCHAR* GetText_TUM_ARACLAR() { return GetText(TextKey::TUM_ARACLAR); }
