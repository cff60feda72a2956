// The resource generator: draws the module's built-in pictures with cairo and writes them, with
// the icon, the cursors and the alarm wave, as the table the module embeds.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace resgen {

using Bytes = std::vector<std::uint8_t>;
using Painter = std::function<void(cairo_t*)>;

struct Rgb {
  double r, g, b;
};
constexpr Rgb Hex(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
Rgb Darker(Rgb c, double f = 0.62);
Rgb Lighter(Rgb c, double f = 0.45);

// ---- encoders ----
// A PNG with alpha, drawn anti-aliased on a transparent w x h surface.
Bytes Png(int w, int h, const Painter& paint);
// A 24-bit DIB (a bitmap file without its file header), drawn without anti-aliasing on a
// background of the key colour, so every pixel is either the key or a colour drawn.
Bytes Dib(int w, int h, Rgb key, const Painter& paint);
// An icon or cursor file of PNG entries; hot spots only for cursors.
struct IconEntry {
  int size;
  Bytes png;
  int hotX = 0, hotY = 0;
};
Bytes IconFile(const std::vector<IconEntry>& entries, bool cursor);
// A RIFF WAVE file, 16-bit mono PCM.
Bytes Wave(const std::vector<std::int16_t>& samples, int rate);

// ---- drawing helpers (coordinates in pixels) ----
void Set(cairo_t* cr, Rgb c, double alpha = 1.0);
void Circle(cairo_t* cr, double cx, double cy, double r);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);
// Fills the current path with c and strokes it with a darker edge of the given width.
void FillEdged(cairo_t* cr, Rgb c, double edge = 1.0);
// Text centred on (cx, cy), bold sans.
void CentredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb c);

// ---- the table ----
struct Resource {
  std::uint32_t type;
  std::uint32_t id;
  Bytes bytes;
  std::string name;  // what the picture shows, for the image sheet
};
void AddArtwork(std::vector<Resource>& out);

}  // namespace resgen
