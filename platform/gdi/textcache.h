// Rendered lines of text, kept so that a line written again (a map label every frame) is blended
// from its coverage instead of being shaped and rasterised again. Internal to platform/gdi.
//
// An entry holds a line's coverage: the saturated sum of its glyphs' grey coverage, which is the
// mask cairo composes a solid colour through when it shows the line. Blending the DC's text
// colour through that mask with the same arithmetic therefore writes the same pixels as showing
// the text, for any colour, background and position. Lines whose pixels cannot be made that way
// (underlined or struck out, glyphs with per-channel coverage, ink past the rendered area) are
// kept as entries without coverage, and the caller draws them directly.
//
// Thread: any thread that draws; one mutex guards the table, held while a found line is drawn
// (so no other thread evicts it meanwhile). A line is made outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gdi/gdiinternal.h"

namespace gdi_internal {

struct TextCoverage {
  int width = 0;          // the measurer's advance width of the line
  FontMetrics metrics;    // the measurer's metrics of the font
  int left = 0, top = 0;  // where coverage starts, relative to the line's top-left corner
  int columns = 0, rows = 0, stride = 0;
  std::vector<std::uint8_t> coverage;  // rows x stride bytes (stride a multiple of 4)
  bool cached = false;                 // false: the line is drawn directly
};

// Makes the entry of a line in a font (the measurer's width and metrics, the coverage when it can
// be made). Supplied by the text layer.
using MakeTextCoverage = TextCoverage (*)(const LOGFONTW& font, std::u16string_view text);

// Calls visit with the entry of a line in a font (made on a miss), under the cache's lock; false
// (visit not called) when the cache is off (limit 0). visit must not write or measure text (the
// lock is held).
class CoverageVisitor {
 public:
  template <typename F>
  CoverageVisitor(const F& f)  // NOLINT: made from a lambda at the call
      : context_(&f), call_([](const void* c, const TextCoverage& line) { (*static_cast<const F*>(c))(line); }) {}
  void operator()(const TextCoverage& line) const { call_(context_, line); }

 private:
  const void* context_;
  void (*call_)(const void*, const TextCoverage&);
};
bool VisitCachedTextCoverage(const LOGFONTW& font, std::u16string_view text, MakeTextCoverage make,
                             const CoverageVisitor& visit);
// Fetching a line's entry into the processor's caches ahead of its write, in three steps some time
// apart, so that no step waits for memory: the index slot where the line would be (from its
// text), then the entry that slot holds, then the entry's coverage and the rows it is written to
// (visit). The later steps know the line by its hash alone, since its text need not last: a
// line of another text with the same hash is fetched instead, and a line dropped meanwhile is
// not fetched. Nothing is made, dropped or reordered.
struct TextPrefetch {
  std::size_t hash = 0;
  bool known = false;  // false: the cache was off or the font had no lines
};
TextPrefetch PrefetchTextIndex(const LOGFONTW& font, std::u16string_view text);
void PrefetchTextEntry(const TextPrefetch& line);
// Calls visit with the entry, when the cache holds one of the line's hash, under the cache's lock.
void VisitPrefetchedText(const TextPrefetch& line, const CoverageVisitor& visit);
// Drops every entry (after the measurer changed).
void ClearTextCoverage();

// Writes the line with its top-left corner at logical (left, top) onto target (the DC's bitmap,
// not mono), inside the DC's clip and clip (logical, when given): the line's box (its width by the
// font's height) filled with background when given, then colour composed over it through the
// coverage; the pixels cairo draws for a filled box on whole pixels and the shown text. The
// caller brackets the writes with target.BeginAccess() and EndAccess().
void BlendTextCoverage(const DcObject& dc, BitmapObject& target, int left, int top, const TextCoverage& line,
                       COLORREF colour, const COLORREF* background, const RECT* clip);

// Fetches the line's coverage and the rows of target that BlendTextCoverage with the same
// arguments writes into the processor's caches; reads and writes nothing.
void PrefetchTextCoverage(const DcObject& dc, const BitmapObject& target, int left, int top, const TextCoverage& line,
                          bool opaque);

}  // namespace gdi_internal
