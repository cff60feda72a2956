/*
 * Checks how map tiles are addressed, decoded, layered and painted, by drawing to in-memory
 * canvases and reading pixels back. The slot tests share one sequence: Create with a canvas's DC,
 * InitTile once per encoded layer, Draw or DrawQuarter, then Reset. Layers accumulate in the slot,
 * so the order of InitTile calls decides what shows. Near is used for colours that may shift
 * slightly, while the layer comparison demands exact equality with a separately composed
 * reference.
 */
#include "map/tileonscreen.h"

#include <gtest/gtest.h>

#include "support/tileimages.h"

namespace {

using tiles::Canvas;
using tiles::Near;
using tiles::Ref;

// Level z has 2^z tiles per axis, and that count is returned. At level 2, -1 wraps to 3 and 5
// wraps to 1, so negatives must not keep the sign that C++'s % would give them.
TEST(WrapTileXY, WrapsIntoTheWorld) {
  int x = -1;
  int y = 5;
  EXPECT_EQ(WrapTileXY(2, &x, &y), 4);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 1);
  // Near the int limits: 2147483648 is a multiple of 8, so -2147483647 wraps to 1 and 2147483647
  // to 7.
  x = -2147483647;
  y = 2147483647;
  WrapTileXY(3, &x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 7);
}

TEST(ChooseTileFormat, SignatureFirstThenTheSourcesType) {
  std::vector<BYTE> png = tiles::SolidPng(0x112233);
  std::vector<BYTE> jpeg = tiles::Encode(tiles::Make(8, 8, [](int, int) { return 0x808080u; }), CXIMAGE_FORMAT_JPG);
  struct Case {
    const std::vector<BYTE>* data;
    const WCHAR* type;
    // A PNG signature overrides the type, but JPEG data does not: with "PNG" it still yields PNG.
    // Types match in all-lower or all-upper case, so "Jpg" gives 0, as do an unlisted type and
    // null.
    DWORD format;
  } cases[] = {{&png, u"jpg", CXIMAGE_FORMAT_PNG},   {&jpeg, u"jpg", CXIMAGE_FORMAT_JPG},
               {&jpeg, u"JPEG", CXIMAGE_FORMAT_JPG}, {&jpeg, u"jpeg", CXIMAGE_FORMAT_JPG},
               {&jpeg, u"Jpg", 0},                   {&jpeg, u"PNG", CXIMAGE_FORMAT_PNG},
               {&jpeg, u"gif", 0},                   {&jpeg, nullptr, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseTileFormat(c.data->data(), static_cast<int>(c.data->size()), c.type), c.format);
  }
}

TEST(TileOnScreen, FreshSlotDrawsTheCheckerboardAndReportsFalse) {
  Canvas canvas(300, 300);
  TileOnScreen slot;
  ASSERT_TRUE(slot.Create(canvas.dc()));
  EXPECT_EQ(slot.zoom, -1);
  EXPECT_FALSE(slot.Draw(canvas.dc(), 10, 20, 256));
  // Cells are 16 pixels wide and counted from the draw origin, not the canvas corner. A cell is
  // grey when column plus row is even.
  EXPECT_EQ(canvas.At(10, 20), kCheckerGrey);        // cell (0, 0)
  EXPECT_EQ(canvas.At(10 + 16, 20), kCheckerWhite);  // cell (1, 0)
  EXPECT_EQ(canvas.At(10 + 16, 20 + 16), kCheckerGrey);
  EXPECT_EQ(canvas.At(10 + 255, 20 + 255), kCheckerGrey);  // cell (15, 15)
  slot.Reset();
  EXPECT_TRUE(slot.IsFree());
  // Drawing stays legal after Reset and reports false, since no image is held.
  EXPECT_FALSE(slot.Draw(canvas.dc(), 0, 0, 256));
}

TEST(TileOnScreen, PlaceholderMatchesTheSlotsCheckerboard) {
  Canvas canvas(256, 256);
  DrawTilePlaceholder(canvas.dc(), 0, 0);
  EXPECT_EQ(canvas.At(0, 0), kCheckerGrey);
  EXPECT_EQ(canvas.At(17, 0), kCheckerWhite);
  EXPECT_EQ(canvas.At(17, 17), kCheckerGrey);
}

TEST(TileOnScreen, DecodedImageDrawsAtItsSizeAndScaled) {
  Canvas canvas(512, 512);
  TileOnScreen slot;
  ASSERT_TRUE(slot.Create(canvas.dc()));
  std::vector<BYTE> red = tiles::SolidPng(0xC00000);
  ASSERT_TRUE(slot.InitTile(nullptr, red.data(), static_cast<int>(red.size()), u"png"));
  EXPECT_EQ(slot.imageSize, 256);
  EXPECT_TRUE(slot.Draw(canvas.dc(), 0, 0, 256));
  EXPECT_TRUE(Near(canvas.At(128, 128), Ref(0xC00000)));
  EXPECT_TRUE(slot.Draw(canvas.dc(), 0, 0, 512));
  EXPECT_EQ(slot.scaledSize, 512);
  // This point lies outside the earlier 256-pixel draw, so only the enlarged one can have coloured
  // it.
  EXPECT_TRUE(Near(canvas.At(500, 500), Ref(0xC00000)));
  slot.Reset();
}

TEST(TileOnScreen, UndecodableDataIsRefused) {
  Canvas canvas(256, 256);
  TileOnScreen slot;
  ASSERT_TRUE(slot.Create(canvas.dc()));
  std::vector<BYTE> bad = tiles::SolidPng(0x00FF00);
  // Halving the file keeps its PNG signature, so the format is still recognised and the failure
  // comes from decoding.
  bad.resize(bad.size() / 2);
  EXPECT_FALSE(slot.InitTile(nullptr, bad.data(), static_cast<int>(bad.size()), u"png"));
  EXPECT_EQ(slot.imageSize, 0);
  slot.Reset();
}

TEST(TileOnScreen, TransparentLayerComposesOverTheBase) {
  Canvas canvas(256, 256);
  TileOnScreen slot;
  ASSERT_TRUE(slot.Create(canvas.dc()));
  std::vector<BYTE> base = tiles::SolidPng(0x0000FF);
  // The layer: opaque red on the left half, fully transparent on the right.
  CxImage half = tiles::Make(256, 256, [](int, int) { return 0xFF0000u; });
  for (int y = 0; y < 256; ++y) {
    for (int x = 128; x < 256; ++x) half.SetPixel(x, y, 0);
  }
  std::vector<BYTE> layer = tiles::Encode(half);
  ASSERT_TRUE(slot.InitTile(nullptr, base.data(), static_cast<int>(base.size()), u"png"));
  // A second InitTile draws over the first layer instead of replacing it, so blue must survive
  // where this layer is transparent.
  ASSERT_TRUE(slot.InitTile(nullptr, layer.data(), static_cast<int>(layer.size()), u"png"));
  ASSERT_TRUE(slot.Draw(canvas.dc(), 0, 0, 256));
  EXPECT_TRUE(Near(canvas.At(10, 10), Ref(0xFF0000)));
  EXPECT_TRUE(Near(canvas.At(200, 10), Ref(0x0000FF)));
  slot.Reset();
}

// What a slot shows after its layers is what the checkerboard with each decodable layer drawn over
// it shows, pixel for pixel: opaque tiles of the slot's size (decoded straight into it), tiles with
// alpha, tiles of another size, and layers that do not decode, in any order.
TEST(TileOnScreen, LayersShowWhatTheyShowOverTheCheckerboard) {
  // The gradients vary along both axes, so a shifted or flipped copy would fail. The mask is
  // needed because the y term alone reaches 0x2FEFEFF at y = 255, beyond 24 bits.
  const std::vector<BYTE> opaque =
      tiles::Encode(tiles::Make(256, 256, [](int x, int y) { return (x * 0x010203u + y * 0x030201u) & 0xFFFFFFu; }));
  const std::vector<BYTE> jpeg =
      tiles::Encode(tiles::Make(256, 256, [](int x, int y) { return (x << 16) | (y << 8) | 0x40u; }), CXIMAGE_FORMAT_JPG);
  const std::vector<BYTE> translucent = tiles::SolidPng(0x2080C0, 100);
  const std::vector<BYTE> small = tiles::Encode(tiles::Make(128, 128, [](int x, int) { return x * 0x020000u; }));
  std::vector<BYTE> cut = opaque;
  cut.resize(cut.size() / 2);
  struct Case {
    const char* name;
    std::vector<const std::vector<BYTE>*> layers;
  };
  const Case cases[] = {
      {"opaque png", {&opaque}},
      {"jpeg", {&jpeg}},
      {"translucent", {&translucent}},
      {"smaller", {&small}},
      {"cut short", {&cut}},
      {"cut short, then opaque", {&cut, &opaque}},
      {"opaque, then translucent", {&opaque, &translucent}},
      {"translucent, then jpeg", {&translucent, &jpeg}},
  };
  for (const Case& c : cases) {
    Canvas shown(256, 256);
    Canvas expected(256, 256);
    Canvas reference(256, 256);
    DrawTilePlaceholder(reference.dc(), 0, 0);
    // Width of the last layer that decoded; it stays 0 if none did, and then the checkerboard is
    // expected at 256.
    int size = 0;
    TileOnScreen slot;
    ASSERT_TRUE(slot.Create(shown.dc()));
    for (const std::vector<BYTE>* layer : c.layers) {
      CxImage image;
      const bool decodes = image.Decode(layer->data(), layer->size(), CXIMAGE_FORMAT_UNKNOWN);
      // A PNG is known by its signature whatever the source's type says.
      EXPECT_EQ(slot.InitTile(nullptr, layer->data(), static_cast<int>(layer->size()), u"jpg"), decodes) << c.name;
      // A failed layer must leave the slot as it was, so the reference skips it too.
      if (!decodes) continue;
      image.Draw(reference.dc(), 0, 0);
      size = image.GetWidth();
    }
    EXPECT_EQ(slot.imageSize, size) << c.name;
    EXPECT_EQ(slot.Draw(shown.dc(), 0, 0, size == 0 ? 256 : size), size != 0) << c.name;
    // Only the drawn area is copied. For the 128-pixel tile the rest of both canvases stays
    // untouched, so a slot painting past its requested size would be caught.
    BitBlt(expected.dc(), 0, 0, size == 0 ? 256 : size, size == 0 ? 256 : size, reference.dc(), 0, 0, SRCCOPY);
    for (int y = 0; y < 256; ++y) {
      // ASSERT stops at the first mismatch; EXPECT could report up to 65536 per case.
      for (int x = 0; x < 256; ++x) ASSERT_EQ(shown.At(x, y), expected.At(x, y)) << c.name << " at " << x << "," << y;
    }
    slot.Reset();
  }
}

TEST(TileOnScreen, QuarterAndSixteenthOfTheParent) {
  // Parent tile with quadrant colours: (0,0) red, (1,0) green, (0,1) blue, (1,1) yellow.
  auto quadrant = [](int x, int y) {
    static const std::uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    // The right half adds 1 and the lower half adds 2, so (200, 10) picks index 1, green.
    return colours[(x >= 128 ? 1 : 0) + (y >= 128 ? 2 : 0)];
  };
  std::vector<BYTE> parent = tiles::Encode(tiles::Make(256, 256, quadrant));
  Canvas canvas(256, 256);
  TileOnScreen slot;
  ASSERT_TRUE(slot.Create(canvas.dc()));
  ASSERT_TRUE(slot.InitTile(nullptr, parent.data(), static_cast<int>(parent.size()), u"png"));
  // Tile (5, 3) of level 4 lies in the lower-right quarter of tile (2, 1) of level 3.
  ASSERT_TRUE(slot.DrawQuarter2x(canvas.dc(), 0, 0, 4, 5, 3, 256));
  // The remainders of 5 and 3 by 2 are (1, 1), the yellow quadrant. Checking near both corners
  // shows that the quarter fills the whole 256-pixel tile.
  EXPECT_TRUE(Near(canvas.At(5, 5), Ref(0xFFFF00)));
  EXPECT_TRUE(Near(canvas.At(250, 250), Ref(0xFFFF00)));
  ASSERT_TRUE(slot.DrawQuarter2x(canvas.dc(), 0, 0, 4, 4, 2, 256));  // upper-left
  EXPECT_TRUE(Near(canvas.At(128, 128), Ref(0xFF0000)));
  // A sixteenth: tile (6, 1) of level 5 is column 2, row 1 of the 4 x 4 split: the green quadrant.
  ASSERT_TRUE(slot.DrawQuarter4x(canvas.dc(), 0, 0, 5, 6, 1, 256));
  // Here the remainders are by 4: 6 gives 2 and 1 gives 1. That cell covers x 128 to 191 and y 64
  // to 127 of the parent.
  EXPECT_TRUE(Near(canvas.At(128, 128), Ref(0x00FF00)));
  // The parent is scaled to 4 x 256, so that a sixteenth of it covers one full tile.
  EXPECT_EQ(slot.scaledSize, 1024);
  slot.Reset();

  TileOnScreen empty;
  ASSERT_TRUE(empty.Create(canvas.dc()));
  // Without a decoded parent there is nothing to enlarge, so the call reports false.
  EXPECT_FALSE(empty.DrawQuarter2x(canvas.dc(), 0, 0, 4, 5, 3, 256));
  empty.Reset();
}

}  // namespace
