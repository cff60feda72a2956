// show_images OUT.png: every built-in picture of the module on one sheet, grouped by kind, each
// with its resource id underneath. Pictures are decoded the way the control decodes them.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/image/resourceimage.h"
#include "platform/win/versioninfo.h"

namespace {

struct Item {
  std::uint32_t id;
  const char* name;
  CxImage picture;
};

struct Group {
  const char* title;
  std::vector<Item> items;
};

constexpr int kMargin = 16;
constexpr int kGap = 10;
constexpr int kLabel = 12;
constexpr int kSheetWidth = 1500;

// A wave as a picture of its samples.
bool WavePicture(const EmbeddedResource& r, CxImage& out) {
  // The 44 bytes are what Wave writes before the samples: 12 for RIFF, the size and WAVE, 24 for
  // the fmt chunk and 8 for the head of the data chunk.
  constexpr int kW = 240, kH = 48, kHeader = 44;
  if (r.size <= kHeader) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(r.data);
  const size_t samples = (r.size - kHeader) / 2;
  out = CxImage(kW, kH);
  for (int x = 0; x < kW; ++x) {
    int lo = 0, hi = 0;
    // Integer division splits the samples among the columns without gaps or overlap: with 1000
    // samples column 0 takes 0 to 3 and column 1 takes 4 to 7. With fewer than 240 samples some
    // columns get none and keep lo = hi = 0.
    for (size_t i = samples * x / kW; i < samples * (x + 1) / kW; ++i) {
      const auto s = static_cast<std::int16_t>(bytes[kHeader + 2 * i] | (bytes[kHeader + 2 * i + 1] << 8));
      lo = std::min<int>(lo, s);
      hi = std::max<int>(hi, s);
    }
    for (int y = 0; y < kH; ++y) {
      // Maps a row to an amplitude: row 0 is 32768, row 24 is 0 and row 47 is -31402. Since lo and
      // hi start at 0, row 24 is blue in every column, so silence shows as a centre line.
      const int v = (kH / 2 - y) * 65536 / kH;
      out.SetPixel(x, y, v >= lo && v <= hi ? 0xFF1F6FD1u : 0xFFFFFFFFu);
    }
  }
  return true;
}

// Only the wave is read from the table's own bytes; the other kinds are looked up again by id
// through the resource functions. A false return leaves the picture out of the sheet.
bool Decode(const EmbeddedResource& r, CxImage& out) {
  switch (r.type) {
    case kResourceRcData: return LoadResourceImage(out, FindResourceW(nullptr, MAKEINTRESOURCEW(r.id), RT_RCDATA), CXIMAGE_FORMAT_PNG);
    case kResourceBitmap: {
      HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(static_cast<int>(r.id)));
      const bool ok = bitmap != nullptr && out.CreateFromHBITMAP(bitmap);
      if (bitmap != nullptr) DeleteObject(bitmap);
      return ok;
    }
    case kResourceGroupIcon: return LoadIconResource(out, static_cast<int>(r.id), false, nullptr);
    case kResourceGroupCursor: return LoadIconResource(out, static_cast<int>(r.id), true, nullptr);
    case kResourceWave: return WavePicture(r, out);
    default: return false;
  }
}

// The result indexes the groups vector in main, so the numbers here and the order there must
// change together. For example bitmap 240 goes to group 2, bitmap 241 to 4 and bitmap 325 to 3;
// RCDATA 683 is kept out of the range around it and goes to 0.
int GroupOf(const EmbeddedResource& r) {
  if (r.type == kResourceBitmap) return r.id >= 325 && r.id <= 396 ? 3 : (r.id >= 205 && r.id <= 240 ? 2 : 4);
  if (r.type != kResourceRcData) return 6;
  if (r.id >= 397 && r.id < 1000 && r.id != 683) return 1;
  if (r.id >= 2000) return 5;
  return 0;
}

void Label(cairo_t* cr, const std::string& text, double x, double y, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: show_images OUT.png\n");
    return 2;
  }
  std::vector<Group> groups = {{"Pictures: markers, signs, status icons, clusters", {}},
                               {"Vehicle icons", {}},
                               {"Route-history heading arrows (bitmaps)", {}},
                               {"Marker heading arrows, small and large (bitmaps)", {}},
                               {"Bitmaps: dots, navigation panel, list and tab buttons, title icons", {}},
                               {"Numbered signs", {}},
                               {"Window icon, cursors, alarm tone", {}}};
  int failures = 0;
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResource& r = kEmbeddedResources[i];
    if (r.type == kResourceVersion) continue;  // not a picture
    Item item{r.id, kEmbeddedResourceNames[i], {}};
    if (!Decode(r, item.picture)) {
      std::fprintf(stderr, "show_images: resource %u (%s) does not decode\n", r.id, item.name);
      // A picture that fails is counted and skipped, so the rest still reach the sheet and the
      // exit code reports the failure.
      ++failures;
      continue;
    }
    groups[GroupOf(r)].items.push_back(std::move(item));
  }

  // Lay out: each group starts a new block of rows; items flow left to right.
  struct Placed {
    // Points into the groups' vectors, which must not grow or be moved from once layout has begun.
    const Item* item;
    int x, y;
  };
  std::vector<Placed> placed;
  std::vector<std::pair<const char*, int>> titles;
  int y = kMargin;
  for (const Group& g : groups) {
    if (g.items.empty()) continue;
    titles.push_back({g.title, y + 14});
    y += 24;
    int x = kMargin, rowHeight = 0;
    for (const Item& item : g.items) {
      const int w = std::max(item.picture.GetWidth(), 26);
      if (x + w > kSheetWidth - kMargin) {
        x = kMargin;
        y += rowHeight + kLabel + kGap;
        rowHeight = 0;
      }
      placed.push_back({&item, x, y});
      x += w + kGap;
      rowHeight = std::max(rowHeight, item.picture.GetHeight());
    }
    y += rowHeight + kLabel + 2 * kGap;
  }
  // The height is known only after every item is placed, which is why layout and drawing are
  // separate passes.
  const int height = y + kMargin;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.97, 0.97, 0.96);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.15, 0.2, 0.25);
  for (const auto& [title, ty] : titles) Label(cr, title, kMargin, ty, 13);
  for (const Placed& p : placed) {
    const CxImage& pic = p.item->picture;
    // Premultiplied BGRA is cairo's ARGB32 layout.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pic.Pixels())), CAIRO_FORMAT_ARGB32,
        pic.GetWidth(), pic.GetHeight(), pic.GetWidth() * 4);
    cairo_set_source_rgb(cr, 0.87, 0.88, 0.9);
    // The half-pixel offset centres the 1-pixel line on whole pixels just outside the picture: at
    // x = 16 the left edge falls on 15.5 and fills column 15.
    cairo_rectangle(cr, p.x - 0.5, p.y - 0.5, pic.GetWidth() + 1, pic.GetHeight() + 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_surface(cr, s, p.x, p.y);
    cairo_paint(cr);
    // The context still holds a reference to the surface as its source, and setting the next
    // colour releases it. The borrowed pixels live in groups until main returns.
    cairo_surface_destroy(s);
    cairo_set_source_rgb(cr, 0.35, 0.38, 0.42);
    Label(cr, std::to_string(p.item->id), p.x, p.y + pic.GetHeight() + 10, 8);
  }
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(sheet, argv[1]);
  cairo_surface_destroy(sheet);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "show_images: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu pictures\n", argv[1], placed.size());
  return failures == 0 ? 0 : 1;
}
