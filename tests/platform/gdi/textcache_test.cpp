// Lines written through the text cache against the same lines shaped and drawn straight by cairo
// (the cache off), pixel for pixel: on a miss, on a hit, and after the colour, the font or the
// measurer changed; over a table of texts, fonts, colours, background modes, alignments, pane
// edges and clips, on a background whose pixels all differ (some not opaque).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "gdi_test_support.h"

namespace {

// Draw, PixelsOf and Changed share this size, and the cases place their text against these edges,
// so a new size changes what they cover.
constexpr int kWidth = 120, kHeight = 56;
// 16 MiB, enough for the test with 2000 lines to hold them all at once.
constexpr std::size_t kOn = 16u << 20;

// The product wraps in unsigned arithmetic and scatters the colours. Pixels where (x * 7 + y)
// divides by 11 get alpha 0x60, so (0, 0) is translucent and (1, 0) opaque; a wrong blend or a
// shift by one pixel then shows up in the comparison.
std::uint32_t Background(int x, int y) {
  const std::uint32_t v = static_cast<std::uint32_t>(x * 131 + y * 977) * 2654435761u;
  return ((x * 7 + y) % 11 == 0 ? 0x60000000u : 0xFF000000u) | (v & 0xFFFFFFu);
}

enum class Call { TextOut, ExtTextOutClipped, DrawText, DrawTextCentredInBox };

// Values passed on to CreateFontW. A negative height sets the character height, a positive one the
// height of the whole cell, and 0 asks for the default.
struct Font {
  const char16_t* face;
  int height;
  int weight;
  bool italic;
  bool underline;
};

struct Case {
  const char* name;
  std::u16string text;
  Font font;
  COLORREF colour;
  int bkMode;
  COLORREF bk;
  UINT align;
  // Logical coordinates: with the viewport at (9, -5), the point (50, 20) lands on device (59,
  // 15).
  int x, y;
  POINT viewport;
  RECT clipRegion;  // device; empty: none
  Call call;
  bool cached;  // drawn from the cache (else directly)
};

constexpr Font kLabel{u"Tahoma", -11, FW_NORMAL, false, false};
constexpr Font kBold{u"Tahoma", 13, FW_BOLD, false, false};
constexpr Font kSerifItalic{u"DejaVu Serif", 15, FW_NORMAL, true, false};
constexpr Font kMonoLarge{u"DejaVu Sans Mono", -30, FW_NORMAL, false, false};
constexpr Font kDefaultHeight{u"", 0, FW_NORMAL, false, false};
constexpr Font kUnderlined{u"Tahoma", -11, FW_NORMAL, false, true};
// x is the middle of the line and y its baseline, so ink falls on both sides of x and mostly above
// y.
constexpr UINT kLabelAlign = TA_CENTER | TA_BASELINE;

// The phrase has 11 characters: 36 copies give 396, one more gives 407, and the cut at 399 ends
// inside a word.
std::u16string CutLabel() {
  std::u16string text;
  while (text.size() < 399) text += u"Kartal Koz ";
  return text.substr(0, 399);
}

// Built once, on the first call. Most other tests take entry 0 as their plain label, and the first
// test picks out two entries by name, so keep that order and those names.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"plain label", u"34 TR 1000", kLabel, RGB(0, 0, 0), TRANSPARENT, 0, kLabelAlign, 60, 30, {0, 0}, {}, Call::TextOut, true},
      {"accented", u"Şoför Çağrı İĞÜÖ âêî", kLabel, RGB(200, 10, 40), TRANSPARENT, 0, kLabelAlign, 60, 30, {0, 0}, {},
       Call::TextOut, true},
      {"other scripts", u"Ελληνικά Кириллица ÅÆØ ñ 漢字", kBold, RGB(1, 2, 3), TRANSPARENT, 0, TA_LEFT | TA_TOP, 2, 4,
       {0, 0}, {}, Call::TextOut, true},
      {"surrogate pair", u"V7 \U0001F69A x", kLabel, RGB(0, 90, 0), TRANSPARENT, 0, kLabelAlign, 60, 30, {0, 0}, {},
       Call::TextOut, true},
      {"bearings and overhangs", u"fjord j_/gy ƒ W", kSerifItalic, RGB(255, 255, 255), TRANSPARENT, 0, TA_LEFT | TA_TOP,
       0, 0, {0, 0}, {}, Call::TextOut, true},
      {"ink past an opaque box", u"ƒjord Qy", kSerifItalic, RGB(0, 0, 0), OPAQUE, RGB(255, 255, 200), TA_LEFT | TA_TOP,
       8, 6, {0, 0}, {}, Call::TextOut, true},
      {"opaque background", u"Plate 34 ABC 12", kBold, RGB(255, 0, 0), OPAQUE, RGB(0, 0, 255), TA_LEFT | TA_TOP, 5, 20,
       {0, 0}, {}, Call::TextOut, true},
      {"large font past right and bottom", u"Wg 88", kMonoLarge, RGB(20, 200, 220), OPAQUE, RGB(250, 250, 0),
       TA_RIGHT | TA_BOTTOM, 140, 66, {0, 0}, {}, Call::TextOut, true},
      {"past the left and top edges", u"Ankara 06", kDefaultHeight, RGB(90, 0, 90), TRANSPARENT, 0, TA_LEFT | TA_TOP, -9,
       -7, {0, 0}, {}, Call::TextOut, true},
      {"wholly outside", u"far away", kLabel, RGB(0, 0, 0), OPAQUE, RGB(255, 255, 255), TA_LEFT | TA_TOP, 500, -200,
       {0, 0}, {}, Call::TextOut, true},
      {"clip region", u"Clipped label 42", kBold, RGB(0, 0, 0), OPAQUE, RGB(0, 200, 0), kLabelAlign, 60, 30, {0, 0},
       {30, 18, 75, 27}, Call::TextOut, true},
      {"viewport origin and clip", u"Moved 7", kLabel, RGB(250, 100, 0), TRANSPARENT, 0, kLabelAlign, 50, 20, {9, -5},
       {0, 10, 70, 22}, Call::TextOut, true},
      {"clipped to the given rectangle", u"Half shown text", kBold, RGB(0, 0, 128), OPAQUE, RGB(230, 230, 230),
       TA_LEFT | TA_TOP, 4, 10, {3, 2}, {}, Call::ExtTextOutClipped, true},
      {"label lines", u"34 TR 1001\r\n65 km/h\r\nŞişli, İstanbul", kLabel, RGB(0, 0, 0), TRANSPARENT, 0, kLabelAlign, 60,
       8, {0, 0}, {}, Call::DrawText, true},
      {"wrapped, centred and clipped to the box", u"Depo &Kapısı Batı Girişi", kLabel, RGB(0, 0, 0), OPAQUE,
       RGB(200, 255, 200), TA_LEFT | TA_TOP, 20, 10, {0, 0}, {}, Call::DrawTextCentredInBox, true},
      {"cut label", CutLabel(), kLabel, RGB(0, 0, 0), TRANSPARENT, 0, kLabelAlign, 60, 30, {0, 0}, {}, Call::TextOut,
       true},
      {"blanks only", u"    ", kLabel, RGB(0, 0, 0), OPAQUE, RGB(255, 0, 255), TA_LEFT | TA_TOP, 10, 10, {0, 0}, {},
       Call::TextOut, true},
      {"underlined", u"under 1", kUnderlined, RGB(0, 0, 0), TRANSPARENT, 0, TA_LEFT | TA_TOP, 10, 10, {0, 0}, {},
       Call::TextOut, false},
  };
  return cases;
}

// Writes to the bitmap's memory, so neither clip nor origin limits it. The stride counts pixels,
// not bytes.
void FillBackground(HBITMAP bitmap) {
  int w = 0, h = 0, stride = 0;
  std::uint32_t* px = GetBitmapPixels(bitmap, &w, &h, &stride);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) px[y * stride + x] = Background(x, y);
  }
}

// The canvas's pixels row by row, read through one look-up of its bitmap.
std::vector<std::uint32_t> PixelsOf(const Canvas& canvas) {
  // For colour bitmaps only: GetBitmapPixels gives null for a monochrome one. Rows are copied
  // singly, so any padding the stride holds stays out of the result.
  int width = 0, height = 0, stride = 0;
  const std::uint32_t* px = GetBitmapPixels(canvas.bitmap(), &width, &height, &stride);
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) out.insert(out.end(), px + y * stride, px + y * stride + kWidth);
  return out;
}

// The caller owns the font and must select it out of the DC before deleting it.
HFONT MakeFont(const Font& f) {
  return CreateFontW(f.height, 0, 0, 0, f.weight, f.italic, f.underline, 0, DEFAULT_CHARSET, 0, 0, 0, 0, f.face);
}

// Draws the case on a fresh canvas in colour and returns its pixels.
std::vector<std::uint32_t> Draw(const Case& c, COLORREF colour, const Font& font) {
  Canvas canvas(kWidth, kHeight);
  FillBackground(canvas.bitmap());
  const HDC dc = canvas.dc();
  // Every call makes a new font handle, and handles are not reused, so a later Draw can find a
  // cached line only if the cache knows the font by more than its handle.
  const HFONT hfont = MakeFont(font);
  const HGDIOBJ oldFont = SelectObject(dc, hfont);
  SetTextColor(dc, colour);
  SetBkMode(dc, c.bkMode);
  SetBkColor(dc, c.bk);
  SetTextAlign(dc, c.align);
  SetViewportOrgEx(dc, c.viewport.x, c.viewport.y, nullptr);
  // A case without a clip has an all-zero rectangle and skips this. The region is in device units,
  // so the viewport set above does not move it.
  if (c.clipRegion.right > c.clipRegion.left) {
    const HRGN region = CreateRectRgn(c.clipRegion.left, c.clipRegion.top, c.clipRegion.right, c.clipRegion.bottom);
    SelectClipRgn(dc, region);
    DeleteObject(region);
  }
  const UINT length = static_cast<UINT>(c.text.size());
  switch (c.call) {
    case Call::TextOut: TextOutW(dc, c.x, c.y, c.text.c_str(), static_cast<int>(length)); break;
    case Call::ExtTextOutClipped: {
      // Logical units, like the text position: for text at (4, 10) the box is (14, 7) to (64, 19),
      // which cuts off the first ten pixels.
      const RECT box{c.x + 10, c.y - 3, c.x + 60, c.y + 9};
      ExtTextOutW(dc, c.x, c.y, ETO_CLIPPED, &box, c.text.c_str(), length, nullptr);
      break;
    }
    case Call::DrawText: {
      RECT box{c.x, c.y, c.x + 200, c.y + 300};
      // DT_NOCLIP lets the lines spread to both sides of the box's left edge, where the centred
      // alignment puts them.
      DrawTextW(dc, c.text.c_str(), -1, &box, DT_NOPREFIX | DT_NOCLIP);
      break;
    }
    case Call::DrawTextCentredInBox: {
      // Only 70 pixels wide, so the text wraps. Without DT_NOCLIP the box also clips, and without
      // DT_NOPREFIX the ampersand is treated as a prefix.
      RECT box{c.x, c.y, c.x + 70, c.y + 30};
      DrawTextW(dc, c.text.c_str(), -1, &box, DT_CENTER | DT_WORDBREAK);
      break;
    }
  }
  SelectObject(dc, oldFont);
  DeleteObject(hfont);
  return PixelsOf(canvas);
}

std::vector<std::uint32_t> Reference(const Case& c, COLORREF colour, const Font& font) {
  // Limit 0 turns the cache off but also drops every line it held, so a test that needs held lines
  // must take its references first or draw the lines again. The limit is shared by all threads;
  // the old one is put back afterwards.
  const std::size_t limit = SetTextCacheLimit(0);
  std::vector<std::uint32_t> pixels = Draw(c, colour, font);
  SetTextCacheLimit(limit);
  return pixels;
}

// Walks the length of the first vector, so the second must be at least as long; PixelsOf gives
// both the same size.
int Differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

// The pixels the case changes on its background.
int Changed(const std::vector<std::uint32_t>& pixels) {
  int n = 0;
  // The index runs row by row: with 120 columns, i = 125 is the pixel (5, 1).
  for (int i = 0; i < kWidth * kHeight; ++i) n += pixels[static_cast<std::size_t>(i)] != Background(i % kWidth, i / kWidth) ? 1 : 0;
  return n;
}

// The cache outlives a single test, so it is emptied before and after each one; no test then finds
// lines left by another.
class TextCacheTest : public GdiLeakTest {
 protected:
  void SetUp() override {
    GdiLeakTest::SetUp();
    SetTextCacheLimit(0);  // empties the cache
    SetTextCacheLimit(kOn);
  }
  void TearDown() override {
    // Some tests lower the limit, so it is set back to kOn here, and the cache is emptied before
    // the base class counts the handles.
    SetTextCacheLimit(0);
    SetTextCacheLimit(kOn);
    GdiLeakTest::TearDown();
  }
};

TEST_F(TextCacheTest, ALineFromTheCacheHasThePixelsOfTheLineDrawnDirectly) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Taking the reference leaves the cache empty, so the first Draw below is a miss and the
    // second can use the line it made.
    const std::vector<std::uint32_t> reference = Reference(c, c.colour, c.font);
    if (std::string(c.name) == "wholly outside") {
      // Text far outside the canvas must leave it untouched. For the other cases an unchanged
      // canvas would make the comparisons below meaningless.
      EXPECT_EQ(Changed(reference), 0);
    } else if (std::string(c.name) != "blanks only" || c.bkMode == OPAQUE) {
      EXPECT_GT(Changed(reference), 0) << "the case draws nothing to compare";
    }
    // Read as a starting value, since the count is compared by its growth and not with zero.
    const std::size_t blendedBefore = GetTextCacheStats().linesBlended;
    EXPECT_EQ(Differences(Draw(c, c.colour, c.font), reference), 0) << "made on a miss";
    EXPECT_EQ(Differences(Draw(c, c.colour, c.font), reference), 0) << "from a hit";
    // The count must rise for cached cases, even for the one wholly outside that changes no pixel,
    // and must stand still for the underlined one.
    EXPECT_EQ(GetTextCacheStats().linesBlended > blendedBefore, c.cached);
  }
}

TEST_F(TextCacheTest, ACachedLineTakesTheColourAndFontOfTheDcAtEachWrite) {
  const Case& c = Cases()[0];
  // The height is negative, so subtracting 3 makes the font larger: -11 becomes -14.
  const Font taller{c.font.face, c.font.height - 3, c.font.weight, false, false};
  const Font bold{c.font.face, c.font.height, FW_BOLD, false, false};
  // References first: making one empties the cache.
  const auto blue = Reference(c, RGB(0, 160, 255), c.font);
  const auto inTaller = Reference(c, c.colour, taller);
  const auto inBold = Reference(c, c.colour, bold);
  // Puts the line in the cache with its own colour and font, so that a later draw which wrongly
  // reused either would differ from its reference.
  Draw(c, c.colour, c.font);
  EXPECT_EQ(Differences(Draw(c, RGB(0, 160, 255), c.font), blue), 0);
  EXPECT_EQ(Differences(Draw(c, c.colour, taller), inTaller), 0);
  EXPECT_EQ(Differences(Draw(c, c.colour, bold), inBold), 0);
}

TEST_F(TextCacheTest, LinesOfManyFontsKeepToTheirOwnFont) {
  const Case& c = Cases()[0];
  std::vector<Font> fonts;
  // Heights -8 to -87, which makes 80 fonts that differ only in height.
  for (int height = -8; height > -88; --height) fonts.push_back(Font{c.font.face, height, FW_NORMAL, false, false});
  // Entries 20 and 70 are heights -28 and -78. The case's own font, -11, equals entry 3, so it too
  // has been drawn by the time it is checked.
  const std::vector<Font> checked = {fonts.front(), fonts[20], fonts[70], fonts.back(), c.font};
  std::vector<std::vector<std::uint32_t>> references;
  for (const Font& font : checked) references.push_back(Reference(c, c.colour, font));
  // All fonts are drawn before any is checked, so the early ones are looked up again after many
  // others have been added.
  for (const Font& font : fonts) Draw(c, c.colour, font);
  for (std::size_t i = 0; i < checked.size(); ++i) {
    SCOPED_TRACE(checked[i].height);
    EXPECT_EQ(Differences(Draw(c, c.colour, checked[i]), references[i]), 0);
  }
}

TEST_F(TextCacheTest, ANewMeasurerPlacesLinesCachedBeforeByItsOwnWidths) {
  const Case& c = Cases()[0];
  // Leaves the line in the cache with positions from the usual measurer, which the next measurer
  // must not take over.
  Draw(c, c.colour, c.font);
  FixedTextMeasurer fixed(90);
  ITextMeasurer* previous = SetTextMeasurer(&fixed);
  // Drawn with the cache on, and before the reference, which would drop the line this test is
  // about.
  const std::vector<std::uint32_t> cached = Draw(c, c.colour, c.font);
  const std::vector<std::uint32_t> reference = Reference(c, c.colour, c.font);  // empties the cache
  // The old measurer must return before fixed goes out of scope. The last check then draws with it
  // to show that the two really place the text differently.
  SetTextMeasurer(previous);
  EXPECT_EQ(Differences(cached, reference), 0);
  EXPECT_GT(Differences(reference, Reference(c, c.colour, c.font)), 0) << "the measurers must place the line apart";
}

TEST_F(TextCacheTest, TheCacheKeepsToItsLimitAndStillDrawsWhatItDropped) {
  constexpr std::size_t kLimit = 24 * 1024;
  SetTextCacheLimit(kLimit);
  // A copy, because the loops below change the text while the shared table must stay as it is.
  Case c = Cases()[0];
  const std::vector<std::uint32_t> first = Reference(c, c.colour, c.font);
  for (int i = 0; i < 300; ++i) {
    // A letter and a run of sevens make each text unique: i = 0 gives "34 TR A7" and i = 27 gives
    // "34 TR B77".
    c.text = u"34 TR " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + std::u16string(i / 26 + 1, u'7');
    Draw(c, c.colour, c.font);
    // Checked after every draw, so going over the limit even for a moment between two lines fails
    // the test.
    ASSERT_LE(GetTextCacheStats().bytes, kLimit);
  }
  const TextCacheStats kept = GetTextCacheStats();
  EXPECT_GT(kept.lines, 0u);
  EXPECT_LT(kept.lines, 300u);
  // The lines kept are the newest, and each is found again after all the dropping: drawing them
  // makes and drops nothing.
  for (int i = 299; i >= 300 - static_cast<int>(kept.lines); --i) {
    // Must build the same text as the first loop. If 40 lines were kept, i runs from 299 down to
    // 260.
    c.text = u"34 TR " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + std::u16string(i / 26 + 1, u'7');
    Draw(c, c.colour, c.font);
  }
  EXPECT_EQ(GetTextCacheStats().lines, kept.lines);
  EXPECT_EQ(GetTextCacheStats().bytes, kept.bytes);
  c.text = Cases()[0].text;
  EXPECT_EQ(Differences(Draw(c, c.colour, c.font), first), 0);

  SetTextCacheLimit(100);  // smaller than any line: each is made, drawn and dropped
  EXPECT_EQ(GetTextCacheStats().lines, 0u);
  EXPECT_EQ(Differences(Draw(c, c.colour, c.font), first), 0);
  EXPECT_EQ(GetTextCacheStats().bytes, 0u);
}

TEST_F(TextCacheTest, ThousandsOfLinesAreEachFoundAgainAfterTheCacheGrewAndAfterATrim) {
  constexpr std::size_t kLines = 2000;  // the cache's index grows several times on the way
  Case c = Cases()[0];
  const auto useLine = [&c](std::size_t i) {
    // Starting at 10000 gives every line five digits, up to 11999, so all texts have the same
    // length.
    const std::string digits = std::to_string(10000 + i);
    c.text = u"34 TR " + std::u16string(digits.begin(), digits.end());
  };
  const auto drawLines = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      useLine(i);
      Draw(c, c.colour, c.font);
    }
  };
  drawLines(0, kLines);
  const TextCacheStats all = GetTextCacheStats();
  // The rest depends on this: had the limit already dropped lines, the second pass would make some
  // again.
  ASSERT_EQ(all.lines, kLines);
  drawLines(0, kLines);  // every line found: none made or dropped
  EXPECT_EQ(GetTextCacheStats().lines, all.lines);
  EXPECT_EQ(GetTextCacheStats().bytes, all.bytes);
  // A hit adds exactly one to the count, so the second pass adds one for each line.
  EXPECT_EQ(GetTextCacheStats().linesBlended, all.linesBlended + kLines);

  // The second pass drew the lines in rising order, so the highest numbers were used last. If 1000
  // are kept, the range drawn below is 1000 to 1999.
  SetTextCacheLimit(all.bytes / 2);  // keeps the lines used last
  const TextCacheStats kept = GetTextCacheStats();
  ASSERT_GT(kept.lines, 0u);
  ASSERT_LT(kept.lines, kLines);
  drawLines(kLines - kept.lines, kLines);
  EXPECT_EQ(GetTextCacheStats().lines, kept.lines);
  EXPECT_EQ(GetTextCacheStats().bytes, kept.bytes);
  useLine(kLines - 1);
  // Drawn before the reference is made, because Reference would empty the cache and turn this hit
  // into a miss.
  const std::vector<std::uint32_t> found = Draw(c, c.colour, c.font);
  EXPECT_EQ(Differences(found, Reference(c, c.colour, c.font)), 0);
}

TEST_F(TextCacheTest, ThreadsDrawingWhileLinesAreDroppedDrawTheSamePixels) {
  std::vector<Case> lines;
  std::vector<std::vector<std::uint32_t>> references;
  for (int i = 0; i < 8; ++i) {
    Case c = Cases()[0];
    c.text = u"Unit " + std::u16string(static_cast<std::size_t>(i + 1), u'8');
    // References are finished before the threads start, since making one changes the limit and
    // empties the cache for everybody.
    references.push_back(Reference(c, c.colour, c.font));
    lines.push_back(std::move(c));
  }
  SetTextCacheLimit(4 * 1024);  // a few lines: the threads drop each other's
  // Each thread writes only its own element, and the vector is read after the joins, so no atomics
  // are needed.
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 40; ++round) {
        // The threads start three lines apart, at 0, 3, 6 and 1, so they mostly want different
        // lines at the same time.
        const std::size_t i = static_cast<std::size_t>((round + t * 3) % 8);
        // Each Draw has its own canvas, DC and font, so the threads share the cache and the handle
        // table but no drawing target.
        if (Draw(lines[i], lines[i].colour, lines[i].font) != references[i]) ++wrong[static_cast<std::size_t>(t)];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(TextCacheTest, PrefetchingDrawsMakesAndDropsNothing) {
  Canvas canvas(kWidth, kHeight);
  FillBackground(canvas.bitmap());
  const std::vector<std::uint32_t> background = PixelsOf(canvas);
  const HDC dc = canvas.dc();
  const HFONT font = MakeFont(kBold);
  const HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, OPAQUE);
  SetTextAlign(dc, kLabelAlign);
  const std::u16string text = u"34 TR 1042";
  const int length = static_cast<int>(text.size());
  PrefetchTextLine(dc, 60, 30, text.c_str(), length);  // not held: nothing is made
  EXPECT_EQ(GetTextCacheStats().lines, 0u);

  TextOutW(dc, 60, 30, text.c_str(), length);  // the line held, the canvas as it was
  // TextOutW has drawn on the canvas, so the background is written again; any pixel a prefetch
  // changed would then stand out.
  FillBackground(canvas.bitmap());
  const TextCacheStats held = GetTextCacheStats();
  ASSERT_EQ(held.lines, 1u);
  // Moves the origin after the line was made, so the prefetches below also work with shifted
  // coordinates.
  SetViewportOrgEx(dc, -7, 5, nullptr);
  // Points inside, at the corner, partly outside and very far away: an address worked out from
  // them must not lead to a write or a crash.
  const POINT places[] = {{60, 30}, {0, 0}, {-40, -20}, {kWidth + 30, kHeight + 20}, {-100000, 100000}};
  for (const POINT& p : places) {
    PrefetchTextLine(dc, p.x, p.y, text.c_str(), length);
    PrefetchTextLine(dc, p.x, p.y, text.c_str(), -1);
    PrefetchDrawArea(dc, RECT{p.x - 30, p.y - 30, p.x + 30, p.y + 30});
  }
  PrefetchDrawArea(dc, RECT{-1000, -1000, 1000, 1000});
  // Right and bottom lie before left and top here. Like the null text and the null DC below, this
  // must be accepted and do nothing.
  PrefetchDrawArea(dc, RECT{10, 10, 5, 5});
  PrefetchTextLine(dc, 0, 0, nullptr, 0);
  PrefetchTextLine(nullptr, 0, 0, text.c_str(), length);
  PrefetchDrawArea(nullptr, RECT{0, 0, 10, 10});
  EXPECT_EQ(Differences(PixelsOf(canvas), background), 0);
  EXPECT_EQ(GetTextCacheStats().lines, held.lines);
  EXPECT_EQ(GetTextCacheStats().bytes, held.bytes);
  // The blend count stays the same too, so looking a line up ahead of time does not count as
  // drawing it.
  EXPECT_EQ(GetTextCacheStats().linesBlended, held.linesBlended);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

TEST_F(TextCacheTest, AMonoBitmapGetsTheTextDrawnDirectly) {
  Canvas mono(40, 16, true);
  SetBkMode(mono.dc(), TRANSPARENT);
  SetTextColor(mono.dc(), RGB(255, 255, 255));
  // A monochrome bitmap has no 32-bit pixels to blend into, so the count must not move, while the
  // white pixels counted below show that text still arrives.
  const std::size_t before = GetTextCacheStats().linesBlended;
  TextOutW(mono.dc(), 1, 1, u"Wm", 2);
  EXPECT_EQ(GetTextCacheStats().linesBlended, before);
  int white = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 40; ++x) white += mono.At(x, y) == RGB(255, 255, 255) ? 1 : 0;
  }
  EXPECT_GT(white, 0);
}

}  // namespace
