#include "platform/gdi/textcache.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gdi_internal {

namespace {

constexpr std::size_t kDefaultLimit = 16u << 20;
constexpr std::size_t kCacheLine = 64;

// The font fields the measurer or the pixels may depend on.
struct FontKey {
  std::array<WCHAR, LF_FACESIZE> face{};
  LONG height = 0, width = 0, weight = 0;
  BYTE italic = 0, underline = 0, strikeOut = 0;
  bool operator==(const FontKey&) const = default;

  static FontKey Of(const LOGFONTW& lf) {
    FontKey k;
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i] != 0; ++i) k.face[static_cast<std::size_t>(i)] = lf.lfFaceName[i];
    k.height = lf.lfHeight;
    k.width = lf.lfWidth;
    k.weight = lf.lfWeight;
    k.italic = lf.lfItalic;
    k.underline = lf.lfUnderline;
    k.strikeOut = lf.lfStrikeOut;
    return k;
  }
};

std::size_t HashOf(std::u16string_view text, std::uint32_t font) {
  return std::hash<std::u16string_view>{}(text) ^ (font * 0x9E3779B97F4A7C15ull);
}

// An entry: the line's key (short texts held in place, so that finding a line touches few cache
// lines) and its coverage.
class Line {
 public:
  Line(std::size_t hash, std::uint32_t font, std::u16string_view text, TextCoverage value)
      : hash_(hash), font_(font), length_(text.size()), value_(std::move(value)) {
    if (length_ <= kShortText) {
      std::copy(text.begin(), text.end(), short_.begin());
    } else {
      long_.assign(text);
    }
    bytes_ = sizeof(Line) + long_.capacity() * sizeof(char16_t) + value_.coverage.capacity() + kIndexOverhead;
  }
  std::size_t Hash() const { return hash_; }
  bool Matches(std::size_t hash, std::uint32_t font, std::u16string_view text) const {
    return hash_ == hash && font_ == font && Text() == text;
  }
  std::u16string_view Text() const {
    return length_ <= kShortText ? std::u16string_view(short_.data(), length_) : std::u16string_view(long_);
  }
  const TextCoverage& Value() const { return value_; }
  std::size_t Bytes() const { return bytes_; }
  std::uint64_t used = 0;  // the cache's use count when last found

 private:
  static constexpr std::size_t kShortText = 24;
  // What an entry costs in the index beside itself.
  static constexpr std::size_t kIndexOverhead = 64;

  std::size_t hash_;
  std::uint32_t font_;
  std::size_t length_;
  std::array<char16_t, kShortText> short_{};
  std::u16string long_;
  TextCoverage value_;
  std::size_t bytes_;
};

// The entries by their key: open addressing with linear probing over a power-of-two table of
// slots, each holding its entry's hash beside it, so that finding a line reads one slot (a few
// on a collision) and the entry it finds, where a node-based map reads a bucket, a node and the
// entry. Kept at most half full, so a probe ends soon at an empty slot. Entries leave only all at
// once: Clear, or Retain, which builds the table again from the entries it keeps.
class LineIndex {
 public:
  Line* Find(std::size_t hash, std::uint32_t font, std::u16string_view text) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.line == nullptr) return nullptr;
      if (slot.hash == hash && slot.line->Matches(hash, font, text)) return slot.line.get();
    }
  }

  // The first line of the hash, whatever its text; null when none.
  const Line* FindHash(std::size_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.line == nullptr) return nullptr;
      if (slot.hash == hash) return slot.line.get();
    }
  }
  // Where a probe for the hash starts; null when the index is empty.
  const void* SlotOf(std::size_t hash) const {
    return slots_.empty() ? nullptr : &slots_[hash & (slots_.size() - 1)];
  }

  // Adds a line whose key is not in the index yet; returns it.
  const Line& Insert(std::unique_ptr<Line> line) {
    if ((size_ + 1) * 2 > slots_.size()) {
      Rebuild(std::max(kMinSlots, slots_.size() * 2), [](const Line&) { return true; });
    }
    const Line& kept = *line;
    Place(std::move(line));
    ++size_;
    return kept;
  }

  // Keeps the lines keep(line) is true for and destroys the others.
  template <typename Keep>
  void Retain(const Keep& keep) {
    Rebuild(slots_.size(), keep);
  }

  template <typename Visit>
  void ForEach(const Visit& visit) const {
    for (const Slot& slot : slots_) {
      if (slot.line != nullptr) visit(*slot.line);
    }
  }

  void Clear() {
    slots_.clear();
    size_ = 0;
  }
  std::size_t Size() const { return size_; }

 private:
  static constexpr std::size_t kMinSlots = 64;
  struct Slot {
    std::size_t hash = 0;
    std::unique_ptr<Line> line;  // null: the slot is free
  };

  void Place(std::unique_ptr<Line> line) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = line->Hash() & mask;
    while (slots_[i].line != nullptr) i = (i + 1) & mask;
    slots_[i].hash = line->Hash();
    slots_[i].line = std::move(line);
  }

  // A table of count slots (a power of two, more than twice the lines kept) with the kept lines.
  template <typename Keep>
  void Rebuild(std::size_t count, const Keep& keep) {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(count));
    size_ = 0;
    for (Slot& slot : old) {
      if (slot.line == nullptr || !keep(*slot.line)) continue;
      Place(std::move(slot.line));
      ++size_;
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

// Entries out, least recently used first, once their bytes pass the limit: down to three
// quarters of it at once, so that the order is worked out seldom. A line larger than the limit
// is drawn and not kept.
class CoverageCache {
 public:
  bool Visit(const LOGFONTW& lf, std::u16string_view text, MakeTextCoverage make, const CoverageVisitor& visit) {
    const FontKey font = FontKey::Of(lf);
    std::uint32_t fontNumber = 0;
    std::size_t hash = 0;
    std::uint64_t fontsMade = 0;
    {
      std::lock_guard lock(mutex_);
      if (limit_ == 0) return false;
      fontNumber = FontNumber(font);
      hash = HashOf(text, fontNumber);
      fontsMade = fontsMade_;
      if (Line* found = index_.Find(hash, fontNumber, text)) {
        found->used = ++uses_;
        visit(found->Value());
        return true;
      }
    }
    // Made outside the lock: rendering takes the font caches' own locks.
    TextCoverage made = make(lf, text);
    std::lock_guard lock(mutex_);
    if (fontsMade != fontsMade_) {  // the fonts were numbered again meanwhile
      fontNumber = FontNumber(font);
      hash = HashOf(text, fontNumber);
    }
    auto line = std::make_unique<Line>(hash, fontNumber, text, std::move(made));
    if (const Line* found = index_.Find(hash, fontNumber, text)) {
      visit(found->Value());
      return true;
    }
    if (line->Bytes() > limit_) {
      visit(line->Value());
      return true;
    }
    line->used = ++uses_;
    bytes_ += line->Bytes();
    const Line& kept = index_.Insert(std::move(line));
    visit(kept.Value());
    if (bytes_ > limit_) Trim(limit_ / 4 * 3);
    return true;
  }

  TextPrefetch PrefetchIndex(const LOGFONTW& lf, std::u16string_view text) {
    const FontKey font = FontKey::Of(lf);
    std::lock_guard lock(mutex_);
    std::uint32_t fontNumber = 0;
    if (limit_ == 0 || !KnownFont(font, &fontNumber)) return {};
    const TextPrefetch line{HashOf(text, fontNumber), true};
    if (const void* slot = index_.SlotOf(line.hash)) __builtin_prefetch(slot);
    return line;
  }

  void PrefetchEntry(const TextPrefetch& line) {
    if (!line.known) return;
    std::lock_guard lock(mutex_);
    if (const Line* found = index_.FindHash(line.hash)) {
      const auto* bytes = reinterpret_cast<const char*>(found);
      for (std::size_t i = 0; i < sizeof(Line); i += kCacheLine) __builtin_prefetch(bytes + i);
    }
  }

  void VisitPrefetched(const TextPrefetch& line, const CoverageVisitor& visit) {
    if (!line.known) return;
    std::lock_guard lock(mutex_);
    if (const Line* found = index_.FindHash(line.hash)) visit(found->Value());
  }

  std::size_t SetLimit(std::size_t limit) {
    std::lock_guard lock(mutex_);
    const std::size_t old = limit_;
    limit_ = limit;
    if (bytes_ > limit_) Trim(limit_ / 4 * 3);
    return old;
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    index_.Clear();
    bytes_ = 0;
  }

  TextCacheStats Stats() {
    std::lock_guard lock(mutex_);
    return TextCacheStats{bytes_, index_.Size(), blended_};
  }
  void CountBlended() { blended_.fetch_add(1, std::memory_order_relaxed); }

 private:
  // The font's number among the fonts of the entries (a small table, the last one found first).
  // Past kMaxFonts the entries are dropped and the fonts numbered again.
  std::uint32_t FontNumber(const FontKey& font) {
    if (std::uint32_t known = 0; KnownFont(font, &known)) return lastFont_ = known;
    if (fonts_.size() >= kMaxFonts) {
      index_.Clear();
      bytes_ = 0;
      fonts_.clear();
      ++fontsMade_;
    }
    fonts_.push_back(font);
    return lastFont_ = static_cast<std::uint32_t>(fonts_.size() - 1);
  }

  // The number of a font the entries have, when they have it.
  bool KnownFont(const FontKey& font, std::uint32_t* number) const {
    if (lastFont_ < fonts_.size() && fonts_[lastFont_] == font) {
      *number = lastFont_;
      return true;
    }
    for (std::uint32_t i = 0; i < fonts_.size(); ++i) {
      if (fonts_[i] == font) {
        *number = i;
        return true;
      }
    }
    return false;
  }

  // Drops the least recently used entries until the bytes are at most target.
  // Use counts are unique, so the lines dropped are those last used before the first one kept.
  void Trim(std::size_t target) {
    std::vector<std::pair<std::uint64_t, std::size_t>> order;  // use count, bytes
    order.reserve(index_.Size());
    index_.ForEach([&](const Line& line) { order.emplace_back(line.used, line.Bytes()); });
    std::sort(order.begin(), order.end());
    std::uint64_t firstKept = std::numeric_limits<std::uint64_t>::max();
    for (const auto& [used, bytes] : order) {
      if (bytes_ <= target) {
        firstKept = used;
        break;
      }
      bytes_ -= bytes;
    }
    index_.Retain([firstKept](const Line& line) { return line.used >= firstKept; });
  }

  std::mutex mutex_;
  std::size_t limit_ = kDefaultLimit;
  std::size_t bytes_ = 0;
  std::uint64_t uses_ = 0;
  static constexpr std::size_t kMaxFonts = 64;
  std::vector<FontKey> fonts_;  // numbered by their place
  std::uint32_t lastFont_ = 0;
  std::uint64_t fontsMade_ = 0;  // times the fonts were numbered again
  std::atomic<std::size_t> blended_{0};
  LineIndex index_;
};

CoverageCache& Cache() {
  static CoverageCache* cache = new CoverageCache;  // kept to process end
  return *cache;
}

// Calls visit(y0, y1, x0, x1) for every device rectangle of the DC's drawable region inside the
// device rectangle box and, when given, the logical rectangle clip.
template <typename Visit>
void ForEachTarget(const DcObject& dc, const BitmapObject& target, RECT box, const RECT* clip, Visit&& visit) {
  const POINT o = dc.state.origin;
  if (clip != nullptr) {
    box.left = std::max(box.left, clip->left + o.x);
    box.top = std::max(box.top, clip->top + o.y);
    box.right = std::min(box.right, clip->right + o.x);
    box.bottom = std::min(box.bottom, clip->bottom + o.y);
  }
  box.left = std::max<LONG>(box.left, 0);
  box.top = std::max<LONG>(box.top, 0);
  box.right = std::min(box.right, static_cast<LONG>(target.width));
  box.bottom = std::min(box.bottom, static_cast<LONG>(target.height));
  if (box.left >= box.right || box.top >= box.bottom) return;
  if (!dc.state.clip) {
    visit(static_cast<int>(box.top), static_cast<int>(box.bottom), static_cast<int>(box.left),
          static_cast<int>(box.right));
    return;
  }
  const Region area = Region::Combine(*dc.state.clip, Region::FromRect(box.left, box.top, box.right, box.bottom),
                                      RegionOp::And);
  area.ForEachRect(visit);
}

// x * y / 255 rounded to nearest, for x, y <= 255 (exact).
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t t = x * y + 0x80;
  return (t + (t >> 8)) >> 8;
}

// One destination pixel after an opaque colour (pixel value) is composed over it through coverage
// m: per channel colour * m / 255 rounded, plus destination * (255 - m) / 255 rounded, saturated
// at 255 (the solid-through-mask source-over cairo shows glyphs with). m 0 keeps the pixel, 255
// gives the colour.
inline std::uint32_t OverThrough(std::uint32_t colour, std::uint32_t m, std::uint32_t d) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t v = Mul255((colour >> shift) & 0xFF, m) + Mul255((d >> shift) & 0xFF, 255 - m);
    out |= std::min<std::uint32_t>(v, 255) << shift;
  }
  return out;
}

// The background pixel with the colour (both opaque pixel values) composed over it through each
// coverage: what a line on an opaque box writes inside the box. Kept for the last pair each
// thread used, since a run of labels shares its colours.
const std::array<std::uint32_t, 256>& OverTable(std::uint32_t colour, std::uint32_t back) {
  struct Table {
    bool made = false;
    std::uint32_t colour = 0, back = 0;
    std::array<std::uint32_t, 256> over{};
  };
  thread_local Table table;
  if (!table.made || table.colour != colour || table.back != back) {
    for (std::uint32_t m = 0; m < 256; ++m) table.over[m] = OverThrough(colour, m, back);
    table.made = true;
    table.colour = colour;
    table.back = back;
  }
  return table.over;
}

// n pixels set to value, four at a time where SSE2 exists.
void FillRow(std::uint32_t* d, int n, std::uint32_t value) {
  int i = 0;
#ifdef __SSE2__
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
#endif
  for (; i < n; ++i) d[i] = value;
}

// Writes over[m[i]] to the n pixels, which hold the background (over[0]) already: runs of four
// without coverage are left as they are.
void ThroughTable(const std::array<std::uint32_t, 256>& over, const std::uint8_t* m, std::uint32_t* d, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint32_t quad;
    std::memcpy(&quad, m + i, 4);
    if (quad == 0) continue;
    for (int k = i; k < i + 4; ++k) d[k] = over[m[k]];
  }
  for (; i < n; ++i) d[i] = over[m[i]];
}

// A row of n destination pixels after colour (opaque) is composed over them through the row's
// coverage. Four pixels at a time in 16-bit lanes where SSE2 exists, with the same arithmetic as
// the scalar form; runs of no coverage are skipped.
void OverThroughRow(std::uint32_t colour, const std::uint8_t* m, std::uint32_t* d, int n) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i full = _mm_set1_epi16(0xFF);
  const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
  // a * b / 255 rounded in 16-bit lanes.
  const auto mul = [&](__m128i a, __m128i b) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    std::uint32_t quad;
    std::memcpy(&quad, m + i, 4);
    if (quad == 0) continue;
    const __m128i m16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(quad)), zero);
    const __m128i pairs = _mm_unpacklo_epi16(m16, m16);
    const __m128i mlo = _mm_unpacklo_epi32(pairs, pairs), mhi = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i dlo = mul(_mm_unpacklo_epi8(dp, zero), _mm_sub_epi16(full, mlo));
    const __m128i dhi = mul(_mm_unpackhi_epi8(dp, zero), _mm_sub_epi16(full, mhi));
    const __m128i s = _mm_packus_epi16(mul(source, mlo), mul(source, mhi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(_mm_packus_epi16(dlo, dhi), s));
  }
#endif
  for (; i < n; ++i) {
    if (m[i] != 0) d[i] = OverThrough(colour, m[i], d[i]);
  }
}

}  // namespace

bool VisitCachedTextCoverage(const LOGFONTW& font, std::u16string_view text, MakeTextCoverage make,
                             const CoverageVisitor& visit) {
  return Cache().Visit(font, text, make, visit);
}

TextPrefetch PrefetchTextIndex(const LOGFONTW& font, std::u16string_view text) {
  return Cache().PrefetchIndex(font, text);
}
void PrefetchTextEntry(const TextPrefetch& line) { Cache().PrefetchEntry(line); }
void VisitPrefetchedText(const TextPrefetch& line, const CoverageVisitor& visit) {
  Cache().VisitPrefetched(line, visit);
}

void ClearTextCoverage() { Cache().Clear(); }

void PrefetchTextCoverage(const DcObject& dc, const BitmapObject& target, int left, int top, const TextCoverage& line,
                          bool opaque) {
  for (std::size_t i = 0; i < line.coverage.size(); i += kCacheLine) __builtin_prefetch(line.coverage.data() + i);
  const int ox = left + dc.state.origin.x, oy = top + dc.state.origin.y;
  RECT all{ox + line.left, oy + line.top, ox + line.left + line.columns, oy + line.top + line.rows};
  if (line.coverage.empty()) all = RECT{ox, oy, ox, oy};
  if (opaque && line.width > 0 && line.metrics.height() > 0) {
    all = line.coverage.empty() ? RECT{ox, oy, ox + line.width, oy + line.metrics.height()}
                                : RECT{std::min<LONG>(all.left, ox), std::min<LONG>(all.top, oy),
                                       std::max<LONG>(all.right, ox + line.width),
                                       std::max<LONG>(all.bottom, oy + line.metrics.height())};
  }
  target.PrefetchRows(all);
}

void BlendTextCoverage(const DcObject& dc, BitmapObject& target, int left, int top, const TextCoverage& line,
                       COLORREF colour, const COLORREF* background, const RECT* clip) {
  Cache().CountBlended();
  const int ox = left + dc.state.origin.x, oy = top + dc.state.origin.y;
  const RECT cover{ox + line.left, oy + line.top, ox + line.left + line.columns, oy + line.top + line.rows};
  const bool covered = !line.coverage.empty();
  const RECT box = background != nullptr ? RECT{ox, oy, ox + line.width, oy + line.metrics.height()} : RECT{};
  const bool filled = box.left < box.right && box.top < box.bottom;
  if (!covered && !filled) return;
  RECT all = covered ? cover : box;
  if (covered && filled) {
    all = RECT{std::min(cover.left, box.left), std::min(cover.top, box.top), std::max(cover.right, box.right),
               std::max(cover.bottom, box.bottom)};
  }
  const std::uint32_t pixel = PixelOf(colour);
  const std::uint32_t back = background != nullptr ? PixelOf(*background) : 0;
  const std::array<std::uint32_t, 256>& over = OverTable(pixel, back);
  std::uint32_t* px = target.Pixels();
  const int stride = target.Stride();
  ForEachTarget(dc, target, all, clip, [&](int y0, int y1, int x0, int x1) {
    for (int yy = y0; yy < y1; ++yy) {
      std::uint32_t* row = px + yy * stride;
      const bool coveredRow = covered && yy >= cover.top && yy < cover.bottom;
      const std::uint8_t* m = coveredRow ? line.coverage.data() + (yy - cover.top) * line.stride - cover.left : nullptr;
      const int c0 = coveredRow ? std::max<int>(x0, cover.left) : x1;
      const int c1 = coveredRow ? std::max<int>(c0, std::min<int>(x1, cover.right)) : x1;
      const int b0 = filled && yy >= box.top && yy < box.bottom ? std::max<int>(x0, box.left) : x1;
      const int b1 = std::max<int>(b0, std::min<int>(x1, box.right));
      if (b0 >= b1) {
        if (c0 < c1) OverThroughRow(pixel, m + c0, row + c0, c1 - c0);
        continue;
      }
      // The box's part of the row: the background, then its coverage's columns through the table.
      const int i0 = std::clamp(c0, b0, b1), i1 = std::clamp(c1, i0, b1);
      FillRow(row + b0, b1 - b0, back);
      if (i0 < i1) ThroughTable(over, m + i0, row + i0, i1 - i0);  // none in a row of the box alone (m null)
      // Coverage past the box's sides.
      if (c0 < std::min(c1, b0)) OverThroughRow(pixel, m + c0, row + c0, std::min(c1, b0) - c0);
      if (std::max(c0, b1) < c1) OverThroughRow(pixel, m + std::max(c0, b1), row + std::max(c0, b1), c1 - std::max(c0, b1));
    }
  });
}

}  // namespace gdi_internal

std::size_t SetTextCacheLimit(std::size_t bytes) { return gdi_internal::Cache().SetLimit(bytes); }

TextCacheStats GetTextCacheStats() { return gdi_internal::Cache().Stats(); }
