// Fonts, text measuring and text output.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/gdiinternal.h"
#include "platform/gdi/textcache.h"
#include "platform/win/codepage.h"

using namespace gdi_internal;

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr char kFallbackFamily[] = "DejaVu Sans";
constexpr char16_t kEllipsis[] = u"...";

std::u16string FaceOf(const LOGFONTW& lf) {
  std::u16string face;
  for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i] != 0; ++i) face.push_back(lf.lfFaceName[i]);
  return face;
}

// Font faces by (family, bold, italic); fontconfig picks an installed face for a missing family.
class FaceCache {
 public:
  cairo_font_face_t* Get(const LOGFONTW& lf) {
    std::string family = ToUtf8(FaceOf(lf));
    if (family.empty()) family = kFallbackFamily;
    const bool bold = lf.lfWeight >= 600;
    const bool italic = lf.lfItalic != 0;
    std::lock_guard lock(mutex_);
    auto key = std::make_tuple(family, bold, italic);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    cairo_font_face_t* face = cairo_toy_font_face_create(
        family.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    faces_.emplace(key, face);
    return face;
  }

 private:
  std::mutex mutex_;
  std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*> faces_;  // kept to process end
};

FaceCache& Faces() {
  static FaceCache* cache = new FaceCache;
  return *cache;
}

// A new scaled font for the face at the LOGFONT's height. Positive heights are cell heights.
cairo_scaled_font_t* CreateScaledFont(cairo_font_face_t* face, LONG height) {
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  double em = height < 0 ? -static_cast<double>(height) : 0;
  if (height >= 0) {
    const double cell = height == 0 ? kDefaultCellHeight : height;
    cairo_scaled_font_t* unit = cairo_scaled_font_create(face, &identity, &identity, options);
    cairo_font_extents_t e;
    cairo_scaled_font_extents(unit, &e);
    cairo_scaled_font_destroy(unit);
    const double ratio = (e.ascent + e.descent) > 0 ? e.ascent + e.descent : 1.0;
    em = cell / ratio;
  }
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, em, em);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &matrix, &identity, options);
  cairo_font_options_destroy(options);
  return font;
}

// Scaled fonts by (face, height), each holding one reference; a font is built once instead of for
// every measure and write. Bounded: past kMaxScaledFonts the cache drops its references and starts
// again (fonts in use stay alive through their callers' references).
class ScaledFontCache {
 public:
  cairo_scaled_font_t* Get(cairo_font_face_t* face, LONG height) {
    std::lock_guard lock(mutex_);
    const auto key = std::make_pair(face, height);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      if (fonts_.size() >= kMaxScaledFonts) Clear();
      it = fonts_.emplace(key, CreateScaledFont(face, height)).first;
    }
    return cairo_scaled_font_reference(it->second);
  }

 private:
  static constexpr size_t kMaxScaledFonts = 256;
  void Clear() {
    for (auto& entry : fonts_) cairo_scaled_font_destroy(entry.second);
    fonts_.clear();
  }
  std::mutex mutex_;
  std::map<std::pair<cairo_font_face_t*, LONG>, cairo_scaled_font_t*> fonts_;  // kept to process end
};

ScaledFontCache& ScaledFonts() {
  static ScaledFontCache* cache = new ScaledFontCache;
  return *cache;
}

// A scaled font for the LOGFONT (the caller destroys its reference).
cairo_scaled_font_t* ScaledFont(const LOGFONTW& lf) { return ScaledFonts().Get(Faces().Get(lf), lf.lfHeight); }

class CairoTextMeasurer : public ITextMeasurer {
 public:
  FontMetrics Metrics(const LOGFONTW& font) override {
    cairo_scaled_font_t* f = ScaledFont(font);
    cairo_font_extents_t e;
    cairo_scaled_font_extents(f, &e);
    cairo_scaled_font_destroy(f);
    FontMetrics m;
    m.ascent = static_cast<int>(std::lround(e.ascent));
    m.descent = static_cast<int>(std::lround(e.descent));
    if (font.lfHeight > 0) m.descent = font.lfHeight - m.ascent;
    return m;
  }
  int Width(const LOGFONTW& font, std::u16string_view text) override {
    if (text.empty()) return 0;
    cairo_scaled_font_t* f = ScaledFont(font);
    const std::string utf8 = ToUtf8(text);
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(f, utf8.c_str(), &e);
    cairo_scaled_font_destroy(f);
    return static_cast<int>(std::lround(e.x_advance));
  }
};

CairoTextMeasurer& DefaultMeasurer() {
  static CairoTextMeasurer* m = new CairoTextMeasurer;
  return *m;
}

std::atomic<ITextMeasurer*> g_measurer{nullptr};

ITextMeasurer& Measurer() {
  ITextMeasurer* m = g_measurer.load();
  return m != nullptr ? *m : DefaultMeasurer();
}

std::u16string_view ViewOf(const WCHAR* text, int length) {
  if (text == nullptr) return {};
  if (length < 0) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return {text, n};
  }
  return {text, static_cast<size_t>(length)};
}

// The top-left corner of a text of the given width anchored at (x, y) by the DC's alignment.
POINT AnchorTopLeft(UINT align, int x, int y, int width, const FontMetrics& m) {
  POINT p{x, y};
  if ((align & TA_CENTER) == TA_CENTER) {
    p.x = x - width / 2;
  } else if ((align & TA_RIGHT) == TA_RIGHT) {
    p.x = x - width;
  }
  if ((align & TA_BASELINE) == TA_BASELINE) {
    p.y = y - m.ascent;
  } else if ((align & TA_BOTTOM) == TA_BOTTOM) {
    p.y = y - m.height();
  }
  return p;
}

// Writes one line of text with its top-left corner at logical (left, top); clip (logical) if given.
// m and width are the DC font's metrics and the text's width.
void WriteText(const DcObject& dc, int left, int top, std::u16string_view text, const RECT* clip,
               const FontMetrics& m, int width) {
  const LOGFONTW& lf = FontOf(dc);
  cairo_t* cr = BeginCairo(dc, true);
  if (cr == nullptr) return;
  if (clip != nullptr) {
    cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    cairo_clip(cr);
  }
  if (dc.state.bkMode == OPAQUE) {
    SetSourceColor(cr, dc.state.bkColor);
    cairo_rectangle(cr, left, top, width, m.height());
    cairo_fill(cr);
  }
  SetSourceColor(cr, dc.state.textColor);
  cairo_scaled_font_t* font = ScaledFont(lf);
  cairo_set_scaled_font(cr, font);
  const std::string utf8 = ToUtf8(text);
  cairo_move_to(cr, left, top + m.ascent);
  cairo_show_text(cr, utf8.c_str());
  const double thickness = std::max(1.0, m.height() / 14.0);
  if (lf.lfUnderline) cairo_rectangle(cr, left, top + m.ascent + 1, width, thickness);
  if (lf.lfStrikeOut) cairo_rectangle(cr, left, top + m.ascent * 2 / 3, width, thickness);
  cairo_fill(cr);
  cairo_scaled_font_destroy(font);
  EndCairo(cr, dc);
}

// The largest coverage a line is rendered into for the cache; longer or taller lines are drawn
// directly.
constexpr int kMaxCoveragePixels = 1 << 20;

// Where a line's coverage is made: the saturated sum of its glyphs' coverage (opaque white added
// onto nothing) with the baseline at a whole pixel, trimmed to its ink. The entry is left
// uncached when that cannot stand for what showing the text draws: underline or strike-out (drawn
// over the glyphs), glyphs whose channels differ (per-channel coverage), ink reaching the edge of
// the rendered area, or a line too large.
TextCoverage MakeCoverage(const LOGFONTW& lf, std::u16string_view text) {
  TextCoverage out;
  out.metrics = Measurer().Metrics(lf);
  out.width = Measurer().Width(lf, text);
  if (lf.lfUnderline || lf.lfStrikeOut) return out;
  const std::string utf8 = ToUtf8(text);
  cairo_scaled_font_t* font = ScaledFont(lf);
  cairo_text_extents_t ink;
  cairo_scaled_font_text_extents(font, utf8.c_str(), &ink);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(font, &fe);
  const int margin = 2 + static_cast<int>(std::ceil((fe.ascent + fe.descent) / 4));
  const double x0 = std::floor(ink.x_bearing) - margin, y0 = std::floor(ink.y_bearing) - margin;
  const double x1 = std::ceil(ink.x_bearing + ink.width) + margin, y1 = std::ceil(ink.y_bearing + ink.height) + margin;
  if (!(x1 - x0 > 0 && y1 - y0 > 0 && (x1 - x0) * (y1 - y0) <= kMaxCoveragePixels)) {
    cairo_scaled_font_destroy(font);
    return out;
  }
  const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_scaled_font(cr, font);
  cairo_move_to(cr, -x0, -y0);
  cairo_show_text(cr, utf8.c_str());
  cairo_destroy(cr);
  cairo_scaled_font_destroy(font);
  cairo_surface_flush(surface);
  const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  const int stride = cairo_image_surface_get_stride(surface) / 4;
  int left = w, right = 0, top = h, bottom = 0;
  bool sound = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  for (int y = 0; sound && y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = px[y * stride + x];
      if (p == 0) continue;
      const std::uint32_t a = p >> 24;
      if (((p >> 16) & 0xFF) != a || ((p >> 8) & 0xFF) != a || (p & 0xFF) != a || x == 0 || y == 0 || x == w - 1 ||
          y == h - 1) {
        sound = false;
        break;
      }
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (sound) {
    out.cached = true;
    if (left < right) {
      out.left = static_cast<int>(x0) + left;
      out.top = out.metrics.ascent + static_cast<int>(y0) + top;
      out.columns = right - left;
      out.rows = bottom - top;
      out.stride = (out.columns + 3) & ~3;
      out.coverage.assign(static_cast<std::size_t>(out.stride) * static_cast<std::size_t>(out.rows), 0);
      for (int y = 0; y < out.rows; ++y) {
        for (int x = 0; x < out.columns; ++x) {
          out.coverage[static_cast<std::size_t>(y * out.stride + x)] =
              static_cast<std::uint8_t>(px[(top + y) * stride + left + x] >> 24);
        }
      }
    }
  }
  cairo_surface_destroy(surface);
  return out;
}

// Writes the line from its cached coverage; false when it must be drawn directly.
bool WriteCached(const DcObject& dc, int x, int y, std::u16string_view text, const RECT* clip) {
  BitmapObject* target = TargetOf(dc);
  if (target == nullptr || target->mono) return false;
  bool drawn = false;
  const bool found = VisitCachedTextCoverage(FontOf(dc), text, MakeCoverage, [&](const TextCoverage& line) {
    if (!line.cached) return;
    const POINT p = AnchorTopLeft(dc.state.textAlign, x, y, line.width, line.metrics);
    target->BeginAccess();
    const COLORREF* background = dc.state.bkMode == OPAQUE ? &dc.state.bkColor : nullptr;
    BlendTextCoverage(dc, *target, p.x, p.y, line, dc.state.textColor, background, clip);
    target->EndAccess();
    drawn = true;
  });
  return found && drawn;
}

// The measurer's width of a line about to be written: from its cache entry, which the write then
// finds, when the line goes through the cache.
int DrawnWidth(const DcObject& dc, std::u16string_view text) {
  const BitmapObject* target = TargetOf(dc);
  int width = 0;
  if (target != nullptr && !target->mono &&
      VisitCachedTextCoverage(FontOf(dc), text, MakeCoverage, [&](const TextCoverage& line) { width = line.width; })) {
    return width;
  }
  return Measurer().Width(FontOf(dc), text);
}

void WriteAnchored(const DcObject& dc, int x, int y, std::u16string_view text, const RECT* clip) {
  if (WriteCached(dc, x, y, text, clip)) return;
  const LOGFONTW& lf = FontOf(dc);
  const FontMetrics m = Measurer().Metrics(lf);
  const int width = Measurer().Width(lf, text);
  const POINT p = AnchorTopLeft(dc.state.textAlign, x, y, width, m);
  WriteText(dc, p.x, p.y, text, clip, m, width);
}

std::u16string StripPrefixes(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == u'&') {
      out.push_back(u'&');
      ++i;
    }
  }
  return out;
}

std::vector<std::u16string> SplitParagraphs(const std::u16string& text, bool singleLine) {
  std::vector<std::u16string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (singleLine) continue;
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(c);
  }
  return lines;
}

// Greedy word wrapping at blanks; a word wider than the line stays whole on its own line.
void Wrap(const std::u16string& paragraph, int maxWidth, const LOGFONTW& lf, std::vector<std::u16string>& out) {
  ITextMeasurer& measure = Measurer();
  std::u16string line;
  size_t i = 0;
  bool any = false;
  while (i < paragraph.size()) {
    size_t wordEnd = paragraph.find(u' ', i);
    if (wordEnd == std::u16string::npos) wordEnd = paragraph.size();
    const std::u16string word = paragraph.substr(i, wordEnd - i);
    std::u16string candidate = line.empty() ? word : line + u' ' + word;
    if (!line.empty() && measure.Width(lf, candidate) > maxWidth) {
      out.push_back(line);
      any = true;
      line = word;
    } else {
      line = std::move(candidate);
    }
    i = wordEnd + 1;
  }
  if (!line.empty() || !any) out.push_back(line);
}

std::u16string Ellipsize(const std::u16string& line, int maxWidth, const LOGFONTW& lf) {
  ITextMeasurer& measure = Measurer();
  if (measure.Width(lf, line) <= maxWidth) return line;
  size_t keep = line.size();
  while (keep > 0) {
    --keep;
    // Never cut a surrogate pair in half.
    if (keep > 0 && line[keep] >= 0xDC00 && line[keep] <= 0xDFFF) --keep;
    std::u16string candidate = line.substr(0, keep) + kEllipsis;
    if (measure.Width(lf, candidate) <= maxWidth) return candidate;
  }
  return kEllipsis;
}

LOGFONTW MakeLogFont(int height, int weight, bool italic, bool underline, bool strikeOut, const WCHAR* face) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfStrikeOut = strikeOut ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  for (int i = 0; face != nullptr && i < LF_FACESIZE - 1 && face[i] != 0; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

}  // namespace

// fontconfig keeps its configuration and pattern caches for the life of the process, and the C
// library keeps the composite name setlocale builds for a host locale (made by argz_add_sep); the
// leak checker of sanitizer builds is told so (weak, so a binary may give its own list). Other builds
// have no leak checker, and the platform library exports no such hook there.
#if defined(__SANITIZE_ADDRESS__)
#define DROVIKAN_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DROVIKAN_LEAK_CHECKER 1
#endif
#endif
#ifdef DROVIKAN_LEAK_CHECKER
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:argz_add_sep\n";
}
#endif

namespace gdi_internal {
LOGFONTW DefaultFont() { return MakeLogFont(kDefaultCellHeight, FW_NORMAL, false, false, false, u"Tahoma"); }
}  // namespace gdi_internal

ITextMeasurer* SetTextMeasurer(ITextMeasurer* measurer) {
  ITextMeasurer* old = g_measurer.exchange(measurer);
  ClearTextCoverage();  // entries hold the old measurer's widths and metrics
  return old;
}

int FixedTextMeasurer::CharWidth(const LOGFONTW& font) const {
  const int cell = font.lfHeight == 0 ? kDefaultCellHeight : std::abs(font.lfHeight);
  return std::max(1, cell * widthPercent_ / 100);
}

FontMetrics FixedTextMeasurer::Metrics(const LOGFONTW& font) {
  const int cell = font.lfHeight == 0 ? kDefaultCellHeight : std::abs(font.lfHeight);
  FontMetrics m;
  m.ascent = cell * 8 / 10;
  m.descent = cell - m.ascent;
  return m;
}

int FixedTextMeasurer::Width(const LOGFONTW& font, std::u16string_view text) {
  return CharWidth(font) * static_cast<int>(text.size());
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (font == nullptr) return nullptr;
  auto f = std::make_unique<FontObject>();
  f->font = *font;
  f->font.lfFaceName[LF_FACESIZE - 1] = 0;
  return AddAs<HFONT>(std::move(f));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const WCHAR* faceName) {
  LOGFONTW lf = MakeLogFont(height, weight, italic != 0, underline != 0, strikeOut != 0, faceName);
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  return CreateFontIndirectW(&lf);
}

BOOL TextOutW(HDC handle, int x, int y, const WCHAR* text, int length) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || (text == nullptr && length > 0) || length < 0) return FALSE;
  LogCall(*dc, "TextOutW", RECT{x, y, x, y}, ViewOf(text, length));
  WriteAnchored(*dc, x, y, ViewOf(text, length), nullptr);
  return TRUE;
}

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT length,
                 const int* /*dx: per-character advances are not applied*/) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || (text == nullptr && length > 0)) return FALSE;
  LogCall(*dc, "ExtTextOutW", RECT{x, y, x, y}, ViewOf(text, static_cast<int>(length)));
  if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
    cairo_t* cr = BeginCairo(*dc, false);
    if (cr != nullptr) {
      SetSourceColor(cr, dc->state.bkColor);
      cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
      cairo_fill(cr);
      EndCairo(cr, *dc);
    }
  }
  const RECT* clip = (rect != nullptr && (options & ETO_CLIPPED) != 0) ? rect : nullptr;
  WriteAnchored(*dc, x, y, ViewOf(text, static_cast<int>(length)), clip);
  return TRUE;
}

// The lines of this thread's PrefetchTextLine calls still being fetched: each call takes one step
// for the line it is given and for the two before it.
struct PendingTextPrefetch {
  TextPrefetch line;
  HDC dc = nullptr;
  int x = 0, y = 0;
};
thread_local std::array<PendingTextPrefetch, 2> t_pendingText;  // the newest first

void PrefetchTextLine(HDC handle, int x, int y, const WCHAR* text, int length) {
  // The oldest pending line's pixels, through its DC as it is now (found again: it may be gone).
  const PendingTextPrefetch oldest = t_pendingText[1];
  if (const DcObject* dc = FindDc(oldest.dc); dc != nullptr && oldest.line.known) {
    const BitmapObject* target = TargetOf(*dc);
    if (target != nullptr && !target->mono) {
      VisitPrefetchedText(oldest.line, [&](const TextCoverage& line) {
        if (!line.cached) return;
        const POINT p = AnchorTopLeft(dc->state.textAlign, oldest.x, oldest.y, line.width, line.metrics);
        PrefetchTextCoverage(*dc, *target, p.x, p.y, line, dc->state.bkMode == OPAQUE);
      });
    }
  }
  PrefetchTextEntry(t_pendingText[0].line);
  t_pendingText[1] = t_pendingText[0];
  t_pendingText[0] = PendingTextPrefetch{};
  const DcObject* dc = FindDc(handle);
  if (dc == nullptr || (text == nullptr && length != 0) || length < -1) return;
  const BitmapObject* target = TargetOf(*dc);
  if (target == nullptr || target->mono) return;
  t_pendingText[0] = PendingTextPrefetch{PrefetchTextIndex(FontOf(*dc), ViewOf(text, length)), handle, x, y};
}

int DrawTextW(HDC handle, const WCHAR* text, int length, RECT* rect, UINT format) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr || (text == nullptr && length != 0)) return 0;
  if ((format & DT_CALCRECT) == 0) LogCall(*dc, "DrawTextW", *rect, ViewOf(text, length));
  const LOGFONTW& lf = FontOf(*dc);
  ITextMeasurer& measure = Measurer();
  const FontMetrics m = measure.Metrics(lf);
  std::u16string source(ViewOf(text, length));
  if ((format & DT_NOPREFIX) == 0) source = StripPrefixes(source);
  const bool single = (format & DT_SINGLELINE) != 0;
  const int boxWidth = rect->right - rect->left;
  std::vector<std::u16string> lines;
  for (const std::u16string& paragraph : SplitParagraphs(source, single)) {
    if (!single && (format & DT_WORDBREAK) != 0) {
      Wrap(paragraph, boxWidth, lf, lines);
    } else {
      lines.push_back(paragraph);
    }
  }
  if ((format & (DT_WORD_ELLIPSIS | DT_END_ELLIPSIS)) != 0) {
    for (std::u16string& line : lines) line = Ellipsize(line, boxWidth, lf);
  }
  const int lineHeight = m.height();
  const int total = lineHeight * static_cast<int>(lines.size());
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const std::u16string& line : lines) widest = std::max(widest, measure.Width(lf, line));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  int top = rect->top;
  if (single && (format & DT_VCENTER) != 0) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  if (single && (format & DT_BOTTOM) != 0) top = rect->bottom - lineHeight;
  const RECT* clip = (format & DT_NOCLIP) != 0 ? nullptr : rect;
  for (const std::u16string& line : lines) {
    const int width = DrawnWidth(*dc, line);
    int left = rect->left;
    if ((format & DT_CENTER) != 0) {
      left = rect->left + (boxWidth - width) / 2;
    } else if ((format & DT_RIGHT) != 0) {
      left = rect->right - width;
    }
    WriteAnchored(*dc, left, top, line, clip);
    top += lineHeight;
  }
  return total;
}

BOOL GetTextExtentPoint32W(HDC handle, const WCHAR* text, int length, SIZE* size) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  const LOGFONTW& lf = FontOf(*dc);
  size->cx = Measurer().Width(lf, ViewOf(text, length));
  size->cy = Measurer().Metrics(lf).height();
  return TRUE;
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* metrics) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || metrics == nullptr) return FALSE;
  const LOGFONTW& lf = FontOf(*dc);
  const FontMetrics m = Measurer().Metrics(lf);
  *metrics = TEXTMETRICW{};
  metrics->tmHeight = m.height();
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmAveCharWidth = Measurer().Width(lf, u"x");
  metrics->tmMaxCharWidth = Measurer().Width(lf, u"W");
  metrics->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  return TRUE;
}
