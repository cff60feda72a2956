// The built-in pictures. One flat style throughout: plain fills, a darker one-pixel edge, white
// for contrast marks, no gradients. PNG pictures are anti-aliased with alpha; bitmaps are drawn
// without anti-aliasing on their key colour, which the drawing code makes transparent.
#include <cmath>
#include <string>

#include "tools/resgen/resgen.h"

namespace resgen {
namespace {

// These four are the standard Windows numbers for raw data, bitmaps, cursor groups and icon
// groups.
constexpr std::uint32_t kRcData = 10;
constexpr std::uint32_t kBitmap = 2;
constexpr std::uint32_t kGroupCursor = 12;
constexpr std::uint32_t kGroupIcon = 14;
// Lies above 0xFFFF, outside the 16-bit range of Windows integer resource types, so it cannot
// collide with one of them.
constexpr std::uint32_t kWave = 0x10001;

// ---- palette ----
constexpr Rgb kRed = Hex(0xD93025);
constexpr Rgb kBlue = Hex(0x1F6FD1);
constexpr Rgb kBlack = Hex(0x25282C);
constexpr Rgb kGray = Hex(0x8C939B);
constexpr Rgb kGreen = Hex(0x2E9D47);
constexpr Rgb kPhGreen = Hex(0x8EE02A);
constexpr Rgb kOrange = Hex(0xF28A0C);
constexpr Rgb kYellow = Hex(0xF7C51E);
constexpr Rgb kCyan = Hex(0x27C4DA);
constexpr Rgb kWhite = Hex(0xFFFFFF);
constexpr Rgb kInk = Hex(0x34495E);
constexpr Rgb kMagenta = Hex(0xFF00FF);  // key colour of the bitmaps read by their top-left pixel
constexpr Rgb kPureBlue = Hex(0x0000FF);  // tinted by the drawing code: exactly this colour

// The list being filled. It is set only while AddArtwork runs, and the adders use it without a
// null test, so they must not be called from elsewhere. Being one shared pointer, it also rules
// out two runs at the same time.
std::vector<Resource>* g_out = nullptr;

// The painter is run to make the bytes before the entry is appended, so entries stand in the list
// in the order of the calls.
void AddPng(int id, int w, int h, const std::string& name, const Painter& paint) {
  g_out->push_back({kRcData, static_cast<std::uint32_t>(id), Png(w, h, paint), name});
}
// The key colour is part of the picture's meaning: a pixel painted in exactly this colour turns
// transparent when the picture is drawn, so painters have to avoid it for visible parts.
void AddDib(int id, int w, int h, Rgb key, const std::string& name, const Painter& paint) {
  g_out->push_back({kBitmap, static_cast<std::uint32_t>(id), Dib(w, h, key, paint), name});
}

// Cairo takes radians, and with y growing downwards a rising angle turns clockwise on the screen:
// 0 points right, 90 down, -90 up.
double Rad(double degrees) { return degrees * M_PI / 180.0; }
// The point at distance r from (cx, cy) in the direction of a bearing (clockwise from north).
std::pair<double, double> At(double cx, double cy, double bearing, double r) {
  // Sine goes with x and cosine with y because a bearing starts at north, not at east; the minus
  // is there because y grows downwards. Around (16.5, 16.5) at distance 10, bearing 0 gives (16.5,
  // 6.5) and bearing 90 gives (26.5, 16.5).
  return {cx + std::sin(Rad(bearing)) * r, cy - std::cos(Rad(bearing)) * r};
}

// Strokes the whole current path, so a path left over from earlier drawing would be stroked with
// it; callers fill or stroke theirs first. Colour, width and the round cap stay set on the context
// afterwards and affect later strokes that do not set their own.
void Line(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb c, double width) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  Set(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// A round badge filling an s x s icon, the base of most status icons.
void Badge(cairo_t* cr, int s, Rgb c) {
  // The radius stops one pixel short of the border to leave room for the edge: an 18-pixel icon
  // gets a radius of 8.
  Circle(cr, s / 2.0, s / 2.0, s / 2.0 - 1);
  FillEdged(cr, c);
}

// ---- vehicle silhouettes, side view facing right ----
enum class Body { Car, Van, Truck, Bus, Pickup, Tanker, Motorcycle, Tractor, Excavator, VacuumTruck, Minibus, Jeep,
                  Lorry };

// The colours are fixed, so wheels look alike on vehicles of different body colours.
void Wheel(cairo_t* cr, double cx, double cy, double r) {
  Circle(cr, cx, cy, r);
  Set(cr, kBlack);
  cairo_fill(cr);
  Circle(cr, cx, cy, r * 0.4);
  Set(cr, Hex(0xD0D4D8));
  cairo_fill(cr);
}

void Window(cairo_t* cr, double x, double y, double w, double h) {
  RoundRect(cr, x, y, w, h, 0.8);
  Set(cr, Hex(0xDDEEFF));
  cairo_fill(cr);
}

// Draws body kind into a w x h box; the body colour is c.
void Vehicle(cairo_t* cr, Body kind, double w, double h, Rgb c) {
  // Wheel size follows the height alone, and the half pixel keeps the tyre off the lower border.
  // For a 16-pixel height the radius is 2.72 and the centre lies at 12.78, so the tyre ends at
  // 15.5.
  const double r = h * 0.17;          // wheel radius
  const double ground = h - r - 0.5;  // wheel centre height
  // Within a case, later shapes cover earlier ones: the body comes first, then windows and wheels,
  // so the wheels hide the straight lower edge. There is no default, so a kind added to Body draws
  // nothing until it has a case here.
  switch (kind) {
    case Body::Car:
      Poly(cr, {{1, ground}, {1, h * 0.45}, {w * 0.25, h * 0.42}, {w * 0.38, h * 0.15}, {w * 0.7, h * 0.15},
                {w * 0.85, h * 0.42}, {w - 1, h * 0.5}, {w - 1, ground}});
      FillEdged(cr, c);
      Window(cr, w * 0.41, h * 0.22, w * 0.12, h * 0.2);
      Window(cr, w * 0.56, h * 0.22, w * 0.12, h * 0.2);
      Wheel(cr, w * 0.24, ground, r);
      Wheel(cr, w * 0.76, ground, r);
      break;
    case Body::Van:
    case Body::Minibus:
      RoundRect(cr, 1, h * 0.12, w * 0.8, ground - h * 0.12, 2);
      Poly(cr, {{w * 0.7, h * 0.3}, {w * 0.88, h * 0.34}, {w - 1, h * 0.55}, {w - 1, ground}, {w * 0.7, ground}});
      FillEdged(cr, c);
      // One side window for the van and four for the minibus. The windows are 0.12 of the width
      // and start 0.16 apart, so the fourth ends at 0.7, clear of the cab window at 0.78.
      for (int i = 0; i < (kind == Body::Minibus ? 4 : 1); ++i) Window(cr, w * (0.1 + 0.16 * i), h * 0.22, w * 0.12, h * 0.22);
      Window(cr, w * 0.78, h * 0.36, w * 0.1, h * 0.2);
      Wheel(cr, w * 0.22, ground, r);
      Wheel(cr, w * 0.78, ground, r);
      break;
    case Body::Truck:
    case Body::Lorry:
      RoundRect(cr, 1, h * 0.08, w * 0.66, ground - h * 0.2, 1);
      // The truck's box is a fixed light grey, so its colour shows on the cab alone; the lorry's
      // box takes a lighter shade of the cab's colour.
      FillEdged(cr, kind == Body::Lorry ? Lighter(c, 0.25) : Hex(0xE8EAED));
      Poly(cr, {{w * 0.7, ground}, {w * 0.7, h * 0.25}, {w * 0.88, h * 0.25}, {w - 1, h * 0.5}, {w - 1, ground}});
      FillEdged(cr, c);
      Window(cr, w * 0.76, h * 0.32, w * 0.12, h * 0.18);
      Wheel(cr, w * 0.14, ground, r);
      // The middle axle tells the two apart. On a 40-pixel lorry the wheels stand at 5.6, 12 and
      // 33.6, two close together at the rear; the truck has its second one further forward.
      Wheel(cr, w * (kind == Body::Lorry ? 0.3 : 0.52), ground, r);
      Wheel(cr, w * 0.84, ground, r);
      break;
    case Body::Bus:
      RoundRect(cr, 1, h * 0.1, w - 2, ground - h * 0.1, 2.5);
      FillEdged(cr, c);
      // Five windows of 0.12 of the width, 0.16 apart: the last runs from 0.7 to 0.82.
      for (int i = 0; i < 5; ++i) Window(cr, w * (0.06 + 0.16 * i), h * 0.2, w * 0.12, h * 0.25);
      Wheel(cr, w * 0.2, ground, r);
      Wheel(cr, w * 0.8, ground, r);
      break;
    case Body::Pickup:
      Poly(cr, {{1, ground}, {1, h * 0.42}, {w * 0.5, h * 0.42}, {w * 0.55, h * 0.12}, {w * 0.78, h * 0.12},
                {w * 0.9, h * 0.42}, {w - 1, h * 0.5}, {w - 1, ground}});
      FillEdged(cr, c);
      Window(cr, w * 0.59, h * 0.2, w * 0.15, h * 0.2);
      Wheel(cr, w * 0.22, ground, r);
      Wheel(cr, w * 0.78, ground, r);
      break;
    case Body::Tanker:
    case Body::VacuumTruck:
      // The corner radius is half the height, which turns the ends into half circles and the box
      // into a lying tank. The tank's colour depends on the kind and not on `c`, which colours the
      // cab and, darkened, the chassis.
      RoundRect(cr, 1, h * 0.12, w * 0.66, ground - h * 0.3, (ground - h * 0.3) / 2);
      FillEdged(cr, kind == Body::Tanker ? Hex(0xD6DADF) : kYellow);
      Poly(cr, {{w * 0.7, ground}, {w * 0.7, h * 0.25}, {w * 0.88, h * 0.25}, {w - 1, h * 0.5}, {w - 1, ground}});
      FillEdged(cr, c);
      Set(cr, Darker(c));
      // The chassis strip begins exactly where the tank ends, at 0.18 of the height above the
      // wheel centres: with height 20 both are at 12.5. A change to the tank's height has to move
      // the strip as well.
      cairo_rectangle(cr, 1, ground - h * 0.18, w * 0.7, h * 0.1);
      cairo_fill(cr);
      Window(cr, w * 0.76, h * 0.32, w * 0.12, h * 0.18);
      Wheel(cr, w * 0.16, ground, r);
      Wheel(cr, w * 0.5, ground, r);
      Wheel(cr, w * 0.84, ground, r);
      break;
    case Body::Motorcycle:
      Poly(cr, {{w * 0.25, ground - r}, {w * 0.4, h * 0.35}, {w * 0.7, h * 0.35}, {w * 0.8, ground - r}});
      FillEdged(cr, c);
      Line(cr, w * 0.72, h * 0.35, w * 0.78, h * 0.15, kBlack, 1.2);
      Circle(cr, w * 0.5, h * 0.22, h * 0.12);
      FillEdged(cr, kBlack);
      Wheel(cr, w * 0.2, ground, r * 1.4);
      Wheel(cr, w * 0.8, ground, r * 1.4);
      break;
    case Body::Tractor:
      RoundRect(cr, w * 0.35, h * 0.1, w * 0.3, h * 0.5, 1);
      FillEdged(cr, c);
      Window(cr, w * 0.39, h * 0.16, w * 0.22, h * 0.22);
      Poly(cr, {{w * 0.55, h * 0.45}, {w - 1, h * 0.48}, {w - 1, h * 0.75}, {w * 0.3, h * 0.75}, {w * 0.3, h * 0.45}});
      FillEdged(cr, c);
      // The rear wheel is larger, so its centre sits higher than `ground`. At height 22 its centre
      // is 15.4 and its radius 6.16, so it ends at 21.56, close to the front wheel's lower edge at
      // 21.87.
      Wheel(cr, w * 0.28, h - h * 0.3, h * 0.28);
      Wheel(cr, w * 0.82, ground, r * 1.1);
      break;
    case Body::Excavator:
      Set(cr, kBlack);
      // The track is as high as two wheel radii with corners of one radius, so it has round ends
      // and rests at the level where wheels would.
      RoundRect(cr, 1, ground - r, w * 0.6, 2 * r, r);
      cairo_fill(cr);
      RoundRect(cr, 2, h * 0.3, w * 0.5, ground - r - h * 0.3, 1);
      FillEdged(cr, c);
      Window(cr, w * 0.08, h * 0.36, w * 0.14, h * 0.2);
      // The boom is an open line of two segments, stroked and not filled. It ends at half the
      // height, where the bucket's upper edge begins.
      cairo_move_to(cr, w * 0.48, h * 0.45);
      cairo_line_to(cr, w * 0.75, h * 0.1);
      cairo_line_to(cr, w * 0.93, h * 0.5);
      Set(cr, Darker(c, 0.8));
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      Poly(cr, {{w * 0.86, h * 0.5}, {w - 1, h * 0.5}, {w - 1, h * 0.78}, {w * 0.82, h * 0.66}});
      FillEdged(cr, Darker(c, 0.8));
      break;
    case Body::Jeep:
      Poly(cr, {{1, ground}, {1, h * 0.2}, {w * 0.62, h * 0.2}, {w * 0.72, h * 0.45}, {w - 1, h * 0.48},
                {w - 1, ground}});
      FillEdged(cr, c);
      Window(cr, w * 0.1, h * 0.27, w * 0.2, h * 0.18);
      Window(cr, w * 0.36, h * 0.27, w * 0.22, h * 0.18);
      // The spare wheel at the rear, seen from the side as a narrow black block; it is painted
      // over the body's edge.
      RoundRect(cr, 0, h * 0.42, w * 0.06, h * 0.3, 0.8);
      Set(cr, kBlack);
      cairo_fill(cr);
      Wheel(cr, w * 0.24, ground, r * 1.15);
      Wheel(cr, w * 0.78, ground, r * 1.15);
      break;
  }
}

// A number on a vehicle's side: white digits on a dark label, readable on any body colour.
void Number(cairo_t* cr, int n, double cx, double cy, double size) {
  const std::string text = std::to_string(n);
  // The label's width is estimated from the number of digits, not measured: at size 7 one digit
  // gives 7.34 and two give 11.68, including 3 pixels of margin.
  const double w = size * 0.62 * static_cast<double>(text.size()) + 3;
  RoundRect(cr, cx - w / 2, cy - size * 0.62, w, size * 1.24, 1.5);
  Set(cr, kInk, 0.9);
  cairo_fill(cr);
  CentredText(cr, text, cx, cy, size, kWhite);
}

// Hue from a number, for the numbered vehicle icons.
Rgb HueOf(int n) {
  // The step is the golden angle, so neighbouring numbers get hues far apart and no table is
  // needed. For n = 1 the hue is 137.508 degrees, h is 2.29 and x is 0.29, which selects the green
  // sector. Numbers are expected not to be negative, as fmod would then give a negative sector.
  const double h = std::fmod(n * 137.508, 360.0) / 60.0;
  const double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
  const double s = 0.72, v = 0.8;
  Rgb c{};
  switch (static_cast<int>(h)) {
    case 0: c = {1, x, 0}; break;
    case 1: c = {x, 1, 0}; break;
    case 2: c = {0, 1, x}; break;
    case 3: c = {0, x, 1}; break;
    case 4: c = {x, 0, 1}; break;
    // Catches sector 5, from magenta back to red.
    default: c = {1, 0, x}; break;
  }
  // Mixes the pure hue with white by the saturation, then scales by the brightness. For n = 0 the
  // pure red (1, 0, 0) becomes (0.8, 0.224, 0.224).
  return {v * (1 - s + s * c.r), v * (1 - s + s * c.g), v * (1 - s + s * c.b)};
}

// ---- vehicle icon families ----
struct Variant {
  const char* word;
  Rgb colour;
};
// The order is part of the resource numbering: a colour's index is added to a family's first id.
// The square family gets 412 for red up to 417 for phgreen, and the triangle starts at 418, so a
// seventh colour would run into the next family. The loops over this table count to 6 by hand.
constexpr Variant kVariants[] = {{"red", kRed},     {"blue", kBlue},   {"black", kBlack},
                                 {"gray", kGray},   {"green", kGreen}, {"phgreen", kPhGreen}};

// Three discs on top of one another leave a dark rim, a white ring and a coloured core. For size
// 13 the radii are 5.9, 5.1 and 4.1. The white ring keeps the dot visible on a map of a similar
// colour.
void Dot(cairo_t* cr, double s, Rgb c) {
  Circle(cr, s / 2, s / 2, s / 2 - 0.6);
  Set(cr, Darker(c, 0.55));
  cairo_fill(cr);
  Circle(cr, s / 2, s / 2, s / 2 - 1.4);
  Set(cr, kWhite);
  cairo_fill(cr);
  Circle(cr, s / 2, s / 2, s / 2 - 2.4);
  Set(cr, c);
  cairo_fill(cr);
}

void AddDots() {
  // Both lists run parallel to kVariants: index 0 is red, with id 404 for the small dot and 398
  // for the large one.
  const int small[] = {404, 405, 406, 407, 408, 409};
  const int large[] = {398, 399, 400, 401, 402, 403};
  for (int i = 0; i < 6; ++i) {
    const Variant& v = kVariants[i];
    AddPng(small[i], 11, 11, std::string("dot, small, ") + v.word, [v](cairo_t* cr) { Dot(cr, 11, v.colour); });
    AddPng(large[i], 13, 13, std::string("dot, large, ") + v.word, [v](cairo_t* cr) { Dot(cr, 13, v.colour); });
  }
  AddPng(411, 11, 11, "dot, small, orange", [](cairo_t* cr) { Dot(cr, 11, kOrange); });
  AddPng(410, 13, 13, "dot, large, orange", [](cairo_t* cr) { Dot(cr, 13, kOrange); });
  AddPng(397, 13, 13, "vehicle, unknown icon name", [](cairo_t* cr) { Dot(cr, 13, Hex(0x5B6B7C)); });
}

// The canvas size stands apart from the drawing, which gets a colour and nothing else. The numbers
// inside a family's `draw` therefore have to match its `w` and `h` by hand, as with 30 x 16 for
// vhcl45.
struct Family {
  const char* name;
  int firstId;
  int w, h;
  std::function<void(cairo_t*, Rgb)> draw;
};

void AddFamilies() {
  const Family families[] = {
      {"square", 412, 13, 13, [](cairo_t* cr, Rgb c) {
         RoundRect(cr, 1, 1, 11, 11, 2);
         FillEdged(cr, c);
         RoundRect(cr, 4, 4, 5, 5, 1);
         Set(cr, kWhite);
         cairo_fill(cr);
       }},
      {"triangle", 418, 15, 14, [](cairo_t* cr, Rgb c) {
         Poly(cr, {{7.5, 1}, {14, 13}, {1, 13}});
         cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
         FillEdged(cr, c);
       }},
      {"arrow", 424, 17, 17, [](cairo_t* cr, Rgb c) {
         Poly(cr, {{8.5, 1}, {15, 15.5}, {8.5, 12}, {2, 15.5}});
         cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
         FillEdged(cr, c);
       }},
      {"crosscircle", 430, 15, 15, [](cairo_t* cr, Rgb c) {
         Circle(cr, 7.5, 7.5, 6.5);
         FillEdged(cr, c);
         Line(cr, 7.5, 3.5, 7.5, 11.5, kWhite, 1.8);
         Line(cr, 3.5, 7.5, 11.5, 7.5, kWhite, 1.8);
       }},
      {"helicopter", 436, 27, 27, [](cairo_t* cr, Rgb c) {
         Line(cr, 13.5, 14, 13.5, 26, Darker(c), 2);     // tail
         Line(cr, 10, 25, 17, 25, Darker(c), 2);         // tail rotor
         // The scale turns the circle into an upright ellipse 5 wide and 6.75 high from its
         // centre. It is undone before the fill, because cairo keeps path points already placed
         // but would stretch a line drawn under the scale.
         cairo_save(cr);
         cairo_translate(cr, 13.5, 11);
         cairo_scale(cr, 1, 1.35);
         Circle(cr, 0, 0, 5);
         cairo_restore(cr);
         FillEdged(cr, c);
         Line(cr, 2, 2, 25, 20, kBlack, 1.4);            // main rotor
         Line(cr, 25, 2, 2, 20, kBlack, 1.4);
         Circle(cr, 13.5, 11, 1.6);
         Set(cr, kBlack);
         cairo_fill(cr);
       }},
      {"vhcl45", 442, 30, 16, [](cairo_t* cr, Rgb c) { Vehicle(cr, Body::Car, 30, 16, c); }},
      {"vhcl46", 448, 30, 18, [](cairo_t* cr, Rgb c) { Vehicle(cr, Body::Van, 30, 18, c); }},
      {"vhcl47", 454, 34, 20, [](cairo_t* cr, Rgb c) { Vehicle(cr, Body::Truck, 34, 20, c); }},
      {"vhcl48", 460, 36, 18, [](cairo_t* cr, Rgb c) { Vehicle(cr, Body::Bus, 36, 18, c); }},
      {"vhcl50", 466, 32, 17, [](cairo_t* cr, Rgb c) { Vehicle(cr, Body::Pickup, 32, 17, c); }},
      {"vhcl51", 472, 36, 20, [](cairo_t* cr, Rgb c) { Vehicle(cr, Body::Tanker, 36, 20, c); }},
      {"vhcl52", 478, 24, 18, [](cairo_t* cr, Rgb c) { Vehicle(cr, Body::Motorcycle, 24, 18, c); }},
      {"vhcl80", 484, 30, 22, [](cairo_t* cr, Rgb c) { Vehicle(cr, Body::Tractor, 30, 22, c); }},
  };
  for (const Family& f : families) {
    for (int i = 0; i < 6; ++i) {
      const Variant v = kVariants[i];
      const auto draw = f.draw;
      // The id is the family's first id plus the colour's index: the blue arrow is 424 + 1 = 425.
      // The painter holds copies, so it does not depend on the loop's variables.
      AddPng(f.firstId + i, f.w, f.h, std::string(f.name) + ", " + v.word, [draw, v](cairo_t* cr) { draw(cr, v.colour); });
    }
  }
  AddPng(490, 34, 24, "excavator", [](cairo_t* cr) { Vehicle(cr, Body::Excavator, 34, 24, kYellow); });
  AddPng(491, 36, 20, "vacuum truck", [](cairo_t* cr) { Vehicle(cr, Body::VacuumTruck, 36, 20, kOrange); });
  AddPng(492, 32, 18, "minibus", [](cairo_t* cr) { Vehicle(cr, Body::Minibus, 32, 18, Hex(0x3D7CC9)); });
  AddPng(493, 30, 18, "off-road car", [](cairo_t* cr) { Vehicle(cr, Body::Jeep, 30, 18, Hex(0x6B7F3A)); });
  AddPng(494, 30, 18, "pool car", [](cairo_t* cr) {
    // The car is drawn for a height of 16 on an 18-pixel canvas; the disc with the letter then
    // covers its upper right corner.
    Vehicle(cr, Body::Car, 30, 16, Hex(0x17A2A2));
    Circle(cr, 27, 4, 3.5);
    FillEdged(cr, kBlue);
    CentredText(cr, "P", 27, 4, 5.5, kWhite);
  });
  AddPng(495, 30, 18, "pool car, second", [](cairo_t* cr) {
    Vehicle(cr, Body::Car, 30, 16, Hex(0x7B4FB5));
    Circle(cr, 27, 4, 3.5);
    FillEdged(cr, kBlue);
    CentredText(cr, "P", 27, 4, 5.5, kWhite);
  });
  // Numbered icons: a vehicle with its number on the side.
  constexpr Body kCycle[] = {Body::Car, Body::Van, Body::Truck, Body::Bus, Body::Pickup, Body::Tanker, Body::Jeep,
                             Body::Minibus};
  // Two series of one hundred, with the number readable from the id: vehicle 42 is id 742 and
  // lorry 42 is id 942. The body repeats after eight numbers, so 42 % 8 = 2 makes vehicle 42 a
  // truck.
  for (int n = 0; n < 100; ++n) {
    const Body body = kCycle[n % 8];
    AddPng(700 + n, 32, 18, "vehicle number " + std::to_string(n), [n, body](cairo_t* cr) {
      Vehicle(cr, body, 32, 18, HueOf(n));
      Number(cr, n, 11, 9.5, 7);
    });
    AddPng(900 + n, 40, 20, "lorry number " + std::to_string(n), [n](cairo_t* cr) {
      // The offset of 50 gives a lorry another hue than the vehicle with the same number.
      Vehicle(cr, Body::Lorry, 40, 20, HueOf(n + 50));
      Number(cr, n, 13.5, 7.5, 8);
    });
  }
}

// ---- heading arrows ----
// Route-history arrows: the moving dot with an arrow towards the heading, 33 x 33 on the key.
void RouteArrow(cairo_t* cr, double bearing) {
  const Rgb c = Hex(0x1A4FC4);
  // The shaft starts at 3 from the centre, inside the dot of radius 3.6 painted last, and ends at
  // 10, inside the arrowhead, so no gap shows at either end. For bearing 90 it runs from (19.5,
  // 16.5) to (26.5, 16.5).
  const auto [sx, sy] = At(16.5, 16.5, bearing, 3);
  const auto [ex, ey] = At(16.5, 16.5, bearing, 10);
  cairo_move_to(cr, sx, sy);
  cairo_line_to(cr, ex, ey);
  Set(cr, c);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  // A tip at distance 16 stays half a pixel inside the 33-pixel picture for each bearing. The two
  // rear corners lie at distance 9, 24 degrees to either side, which is about 8.2 back along the
  // axis and 3.7 across.
  const auto tip = At(16.5, 16.5, bearing, 16);
  const auto left = At(16.5, 16.5, bearing - 24, 9);
  const auto right = At(16.5, 16.5, bearing + 24, 9);
  Poly(cr, {tip, left, right});
  // Filled in the colour set for the shaft, since a stroke leaves the source colour unchanged.
  cairo_fill(cr);
  Circle(cr, 16.5, 16.5, 3.6);
  Set(cr, kBlue);
  cairo_fill(cr);
}

// Marker arrows: an arrowhead on a ring around the vehicle icon, pure blue on white.
void MarkerArrow(cairo_t* cr, double size, double bearing) {
  const double c = size / 2;
  // The smaller arrow gets a wider angle so that it stays recognisable. Size 25 puts the tip at
  // 12, the corners at 6.875 and the spread at 30 degrees; size 33 gives 16, 9.075 and 26 degrees.
  // The middle stays empty for the vehicle icon.
  const double tip = c - 0.5, base = c * 0.55, spread = size < 30 ? 30 : 26;
  Poly(cr, {At(c, c, bearing, tip), At(c, c, bearing - spread, base), At(c, c, bearing + spread, base)});
  Set(cr, kPureBlue);
  cairo_fill(cr);
}

void AddArrows() {
  AddDib(203, 7, 7, kMagenta, "route history, moving dot", [](cairo_t* cr) {
    Circle(cr, 3.5, 3.5, 3.1);
    Set(cr, kBlue);
    cairo_fill(cr);
  });
  // Headings come in steps of 10 degrees, and the index is added to three first ids: 90 degrees is
  // k = 9, so 214, 334 and 370. The blocks end at 240, 360 and 396, directly before ids used by
  // other pictures, so finer steps would need new id ranges.
  for (int k = 0; k < 36; ++k) {
    const double bearing = k * 10.0;
    const std::string deg = std::to_string(k * 10) + " degrees";
    AddDib(205 + k, 33, 33, kMagenta, "route history heading " + deg, [bearing](cairo_t* cr) { RouteArrow(cr, bearing); });
    // The key is white here and not magenta, so the area around the blue arrowhead is what
    // disappears.
    AddDib(325 + k, 25, 25, kWhite, "marker arrow, small, " + deg, [bearing](cairo_t* cr) { MarkerArrow(cr, 25, bearing); });
    AddDib(361 + k, 33, 33, kWhite, "marker arrow, large, " + deg, [bearing](cairo_t* cr) { MarkerArrow(cr, 33, bearing); });
  }
}

// ---- markers, signs, rings ----
void WarningTriangle(cairo_t* cr, Rgb fill) {
  Poly(cr, {{10, 1.5}, {19, 16.5}, {1, 16.5}});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Set(cr, fill);
  // The path is kept after the fill so that the same triangle can be stroked as its outline.
  cairo_fill_preserve(cr);
  Set(cr, Hex(0x4A3B00));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  Line(cr, 10, 6.5, 10, 11, kBlack, 2);
  Circle(cr, 10, 14, 1.1);
  Set(cr, kBlack);
  cairo_fill(cr);
}

void AddMarkers() {
  AddPng(204, 7, 7, "route history, stop dot", [](cairo_t* cr) {
    Circle(cr, 3.5, 3.5, 3.1);
    FillEdged(cr, kRed, 0.8);
  });
  AddPng(241, 17, 14, "marked coordinate, cross", [](cairo_t* cr) {
    // Both white strokes come before the red ones. Drawing one arm complete and then the other
    // would let the second arm's white border cut through the first arm's red.
    Line(cr, 2, 2, 15, 12, kWhite, 4.5);
    Line(cr, 15, 2, 2, 12, kWhite, 4.5);
    Line(cr, 2, 2, 15, 12, kRed, 2.5);
    Line(cr, 15, 2, 2, 12, kRed, 2.5);
  });
  AddPng(683, 25, 25, "emergency rings", [](cairo_t* cr) {
    for (double r : {11.5, 7.5, 3.5}) {
      Circle(cr, 12.5, 12.5, r);
      Set(cr, kRed);
      cairo_set_line_width(cr, 1.8);
      cairo_stroke(cr);
    }
  });
  AddPng(1011, 25, 25, "route history, highlight ring", [](cairo_t* cr) {
    Circle(cr, 12.5, 12.5, 10.5);
    Set(cr, kOrange);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  AddPng(1012, 3, 9, "no GPS mark", [](cairo_t* cr) {
    Set(cr, kRed);
    // Two blocks with one empty row between them form an exclamation mark: rows 0 to 5 are the
    // bar, row 6 is the gap, rows 7 and 8 are the dot.
    cairo_rectangle(cr, 0, 0, 3, 6);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 7, 3, 2);
    cairo_fill(cr);
  });
  AddPng(1015, 25, 32, "road route flag", [](cairo_t* cr) {
    Line(cr, 5, 3, 5, 31, Hex(0x4A4F55), 2);
    Poly(cr, {{6, 3}, {23, 8.5}, {6, 15}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FillEdged(cr, kRed);
    // The shadow at the foot of the pole is a circle flattened to 0.4 of its height, 7 wide and
    // 2.8 high. The restore puts the normal scale back once the path is laid.
    cairo_save(cr);
    cairo_translate(cr, 5, 30.5);
    cairo_scale(cr, 1, 0.4);
    Circle(cr, 0, 0, 3.5);
    cairo_restore(cr);
    Set(cr, kBlack, 0.35);
    cairo_fill(cr);
  });
  AddPng(1016, 20, 12, "battery low", [](cairo_t* cr) {
    RoundRect(cr, 1, 1, 16, 10, 1.5);
    FillEdged(cr, kWhite);
    Set(cr, Darker(kWhite, 0.4));
    cairo_rectangle(cr, 17, 4, 2, 4);
    cairo_fill(cr);
    Set(cr, kRed);
    cairo_rectangle(cr, 3, 3, 4, 6);
    cairo_fill(cr);
  });
  AddPng(1017, 20, 18, "warning, yellow", [](cairo_t* cr) { WarningTriangle(cr, kYellow); });
  AddPng(1018, 20, 18, "warning, cyan", [](cairo_t* cr) { WarningTriangle(cr, kCyan); });
  AddPng(1019, 20, 18, "warning, white", [](cairo_t* cr) { WarningTriangle(cr, kWhite); });
  AddPng(1021, 18, 18, "parking sign", [](cairo_t* cr) {
    RoundRect(cr, 1, 1, 16, 16, 3);
    FillEdged(cr, kBlue);
    CentredText(cr, "P", 9, 9, 12, kWhite);
  });
  AddPng(1078, 12, 28, "map pin", [](cairo_t* cr) {
    Line(cr, 6, 10, 6, 27.5, Hex(0x4A4F55), 1.6);
    Circle(cr, 6, 6, 5.2);
    FillEdged(cr, kRed);
    Circle(cr, 4.4, 4.4, 1.5);
    Set(cr, kWhite, 0.85);
    cairo_fill(cr);
  });
  struct Cluster {
    int id, size;
    Rgb c;
    const char* name;
  };
  // Larger groups get larger pictures. For size 72 the centre is 36, the faint halo reaches 35.5
  // and the solid disc 25.92; the room between them stays see-through.
  for (const Cluster& k : {Cluster{1099, 72, kOrange, "cluster, more than 21"}, Cluster{1100, 60, kBlue, "cluster, 12 to 21"},
                           Cluster{1101, 48, kGreen, "cluster, 2 to 11"}}) {
    AddPng(k.id, k.size, k.size, k.name, [k](cairo_t* cr) {
      const double c = k.size / 2.0;
      Circle(cr, c, c, c - 0.5);
      Set(cr, k.c, 0.3);
      cairo_fill(cr);
      Circle(cr, c, c, c * 0.72);
      Set(cr, k.c, 0.9);
      cairo_fill_preserve(cr);
      Set(cr, kWhite, 0.9);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    });
  }
  // The id is 2000 plus the speed, so 50 is 2050. At 105 the condition fails and the step becomes
  // 5, so 110 follows and there is no picture for 107, for example. A caller has to pick a number
  // that exists.
  for (int n = 10; n <= 150; n += (n < 105 ? 1 : 5)) {  // every number to 105, then every fifth
    AddPng(2000 + n, 22, 22, "speed sign " + std::to_string(n), [n](cairo_t* cr) {
      Circle(cr, 11, 11, 10.5);
      Set(cr, kWhite);
      cairo_fill(cr);
      Circle(cr, 11, 11, 9);
      Set(cr, kRed);
      cairo_set_line_width(cr, 2.6);
      cairo_stroke(cr);
      // Three digits get a smaller size, so that they fit inside the red ring.
      CentredText(cr, std::to_string(n), 11, 11, n >= 100 ? 7.5 : 9, kBlack);
    });
  }
}

// ---- status icons, 18 x 18 ----
constexpr int kS = 18;

void Thermometer(cairo_t* cr, Rgb mercury) {
  RoundRect(cr, 7, 1.5, 4, 11, 2);
  FillEdged(cr, kWhite);
  Circle(cr, 9, 13.5, 3.3);
  FillEdged(cr, mercury);
  // The column is painted last, from y = 6 down into the bulb, and so covers the tube's edge where
  // the two meet; without the overlap a line would separate them.
  Set(cr, mercury);
  cairo_rectangle(cr, 8, 6, 2, 7);
  cairo_fill(cr);
}

void Padlock(cairo_t* cr, bool open) {
  // A new sub-path keeps cairo from drawing a line from an earlier point to the arc's start. The
  // arc runs from 180 to 360 degrees, which is over the top because y grows downwards. Closed, the
  // shackle spans x 5.8 to 12.2 above the body; open, it is moved 3 to the right and spans 8.8 to
  // 15.2.
  cairo_new_sub_path(cr);
  if (open) cairo_arc(cr, 12, 6.5, 3.2, M_PI, 2 * M_PI);
  else cairo_arc(cr, 9, 6.5, 3.2, M_PI, 2 * M_PI);
  Set(cr, kInk);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // The right leg reaches the body only when closed; the missing leg is what makes the lock look
  // open. The body is painted after the legs and hides their ends.
  if (!open) Line(cr, 12.2, 6.5, 12.2, 8, kInk, 1.8);
  Line(cr, open ? 8.8 : 5.8, 6.5, open ? 8.8 : 5.8, 8, kInk, 1.8);
  RoundRect(cr, 4, 8, 10, 8, 1.5);
  FillEdged(cr, open ? kGreen : kOrange);
  Circle(cr, 9, 11.5, 1.2);
  Set(cr, kWhite);
  cairo_fill(cr);
}

void Door(cairo_t* cr, bool in) {
  RoundRect(cr, 9, 2, 7, 14, 1);
  FillEdged(cr, Hex(0xB07A46));
  Circle(cr, 10.8, 9, 0.8);
  Set(cr, kWhite);
  cairo_fill(cr);
  const Rgb c = in ? kGreen : kRed;
  // Both directions share the code: `from` and `to` swap and `dir` flips the arrowhead. Entering
  // runs from 1.5 to 8 with the tip at 9.5, over the door's edge; leaving runs from 8 to 1.5 with
  // the tip at 0.
  const double from = in ? 1.5 : 8, to = in ? 8 : 1.5;
  Line(cr, from, 9, to, 9, c, 2);
  const double dir = in ? 1 : -1;
  Poly(cr, {{to + dir * 1.5, 9}, {to - dir * 2, 5.8}, {to - dir * 2, 12.2}});
  Set(cr, c);
  cairo_fill(cr);
}

void Key(cairo_t* cr, Rgb c) {
  Circle(cr, 5.5, 9, 3.8);
  FillEdged(cr, c);
  Circle(cr, 4.8, 9, 1.3);
  Set(cr, kWhite);
  cairo_fill(cr);
  Line(cr, 9, 9, 16, 9, Darker(c, 0.8), 2.2);
  Line(cr, 14, 9, 14, 12, Darker(c, 0.8), 1.8);
  Line(cr, 11.8, 9, 11.8, 11.5, Darker(c, 0.8), 1.8);
}

// Ends at y = 11, which leaves the lower part of the icon for the arrow or cross that tells the
// card states apart.
void Card(cairo_t* cr) {
  RoundRect(cr, 3, 2, 12, 9, 1.5);
  FillEdged(cr, Hex(0x2F80C8));
  Set(cr, kYellow);
  cairo_rectangle(cr, 5, 4, 3, 2.5);
  cairo_fill(cr);
}

void ArrowGlyph(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb c) {
  Line(cr, x1, y1, x2, y2, c, 2);
  // The head is built from the line's angle, so the arrow can point in any direction: its tip lies
  // 1.5 beyond the end, its corners 3 back and 3 to either side. From (9, 17) to (9, 12.5) the tip
  // is (9, 11) and the corners are (6, 15.5) and (12, 15.5).
  const double a = std::atan2(y2 - y1, x2 - x1);
  Poly(cr, {{x2 + 1.5 * std::cos(a), y2 + 1.5 * std::sin(a)},
            {x2 - 3 * std::cos(a) + 3 * std::sin(a), y2 - 3 * std::sin(a) - 3 * std::cos(a)},
            {x2 - 3 * std::cos(a) - 3 * std::sin(a), y2 - 3 * std::sin(a) + 3 * std::cos(a)}});
  Set(cr, c);
  cairo_fill(cr);
}

void Flag(cairo_t* cr, Rgb c) {
  Line(cr, 4, 2, 4, 16.5, kInk, 1.6);
  Poly(cr, {{5, 2.5}, {15, 5.5}, {5, 9.5}});
  FillEdged(cr, c);
}

void FuelPump(cairo_t* cr, Rgb c) {
  RoundRect(cr, 3, 2, 8, 14, 1.2);
  FillEdged(cr, c);
  Set(cr, kWhite);
  cairo_rectangle(cr, 4.5, 4, 5, 3.5);
  cairo_fill(cr);
  // The hose is an open line from the pump's side, out and down and back a little at the nozzle.
  cairo_move_to(cr, 11, 5);
  cairo_line_to(cr, 14, 7);
  cairo_line_to(cr, 14, 13);
  cairo_line_to(cr, 12, 13);
  Set(cr, kInk);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
}

void CircularArrow(cairo_t* cr, bool clockwise, Rgb c) {
  cairo_new_sub_path(cr);
  // Both arcs span 260 degrees and are mirror images about the vertical axis. The plain arc runs
  // with rising angles, clockwise on the screen; the negative one runs from 240 down to -20.
  if (clockwise) cairo_arc(cr, 9, 9, 5.5, Rad(-60), Rad(200));
  else cairo_arc_negative(cr, 9, 9, 5.5, Rad(240), Rad(-20));
  Set(cr, c);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const double end = clockwise ? Rad(200) : Rad(-20);
  // The arrowhead sits at the arc's end and follows the tangent there, which is the radius turned
  // by 90 degrees, with `t` choosing the side. Clockwise, the end is about (3.8, 7.1) and the
  // tangent (0.34, -0.94), so the head points up and slightly right.
  const double ex = 9 + 5.5 * std::cos(end), ey = 9 + 5.5 * std::sin(end);
  const double t = clockwise ? 1 : -1;  // tangent direction
  const double tx = -std::sin(end) * t, ty = std::cos(end) * t;
  Poly(cr, {{ex + tx * 3, ey + ty * 3}, {ex - ty * 3, ey + tx * 3}, {ex + ty * 3, ey - tx * 3}});
  // The head takes the arc's colour, which is still set.
  cairo_fill(cr);
}

void Tag(cairo_t* cr, bool plus) {
  Poly(cr, {{2, 9}, {6, 4}, {16, 4}, {16, 14}, {6, 14}});
  FillEdged(cr, Hex(0xE3B341));
  Circle(cr, 6, 9, 1.2);
  Set(cr, kWhite);
  cairo_fill(cr);
  const Rgb c = plus ? kGreen : kRed;
  // The minus is common to both signs; the upright stroke added for `plus` crosses it at its
  // middle, x = 11.75.
  Line(cr, 9.5, 9, 14, 9, c, 2);
  if (plus) Line(cr, 11.75, 6.75, 11.75, 11.25, c, 2);
}

// Uses the upper 12 rows of the icon, so the callers have room below for the arrow that shows the
// bed's movement.
void DumpTruck(cairo_t* cr) { Vehicle(cr, Body::Truck, 18, 12, kOrange); }

void Taxi(cairo_t* cr, bool on) {
  RoundRect(cr, 2, 4, 14, 10, 2);
  FillEdged(cr, on ? kYellow : kGray);
  CentredText(cr, "TAXI", 9, 9, 4.6, kBlack);
}

void Brush(cairo_t* cr, Rgb c) {
  Circle(cr, 9, 9, 4.5);
  FillEdged(cr, c);
  // Eight bristles, 45 degrees apart, starting half a pixel outside the core's radius.
  for (int k = 0; k < 8; ++k) {
    const auto [x1, y1] = At(9, 9, k * 45, 5);
    const auto [x2, y2] = At(9, 9, k * 45, 8);
    Line(cr, x1, y1, x2, y2, Darker(c), 1.2);
  }
}

void Mixer(cairo_t* cr) {
  cairo_save(cr);
  // Cairo applies the last transform to the points first: the circle is flattened to 7 by 4.34,
  // then tilted 20 degrees anticlockwise, then moved to the centre. Another order would skew the
  // drum or shift it off the icon.
  cairo_translate(cr, 9, 9);
  cairo_rotate(cr, Rad(-20));
  cairo_scale(cr, 1, 0.62);
  Circle(cr, 0, 0, 7);
  cairo_restore(cr);
  FillEdged(cr, Hex(0xC9CED4));
  Set(cr, kInk);
  // Two upright bars, drawn after the restore so that they are not tilted: the pause sign on the
  // drum.
  cairo_rectangle(cr, 6, 6, 2, 6);
  cairo_rectangle(cr, 10, 6, 2, 6);
  cairo_fill(cr);
}

void AddStatusIcons() {
  struct Icon {
    int id;
    const char* name;
    Painter paint;
  };
  // Ids are given one by one because they do not run without gaps, so the order of the rows does
  // not affect the numbering.
  const Icon icons[] = {
      {1037, "error cross", [](cairo_t* cr) {
         Badge(cr, kS, kRed);
         Line(cr, 6, 6, 12, 12, kWhite, 2.2);
         Line(cr, 12, 6, 6, 12, kWhite, 2.2);
       }},
      {1038, "vehicle bus connector", [](cairo_t* cr) {
         RoundRect(cr, 2, 4, 14, 10, 2);
         FillEdged(cr, kInk);
         // The eight pins are collected in one path and filled by the single fill after the loop.
         for (int i = 0; i < 4; ++i) {
           Circle(cr, 5 + i * 2.7, 7.3, 0.8);
           Circle(cr, 5 + i * 2.7, 10.7, 0.8);
         }
         Set(cr, kYellow);
         cairo_fill(cr);
       }},
      {1039, "thermometer", [](cairo_t* cr) { Thermometer(cr, kRed); }},
      {1041, "power button", [](cairo_t* cr) {
         Badge(cr, kS, kRed);
         cairo_new_sub_path(cr);
         // The ring covers 290 degrees and leaves a gap of 70 centred at the top, where the
         // upright stroke passes through.
         cairo_arc(cr, 9, 9.5, 4.2, Rad(-55), Rad(235));
         Set(cr, kWhite);
         cairo_set_line_width(cr, 1.8);
         cairo_stroke(cr);
         Line(cr, 9, 3.8, 9, 9, kWhite, 1.8);
       }},
      {1042, "power plug", [](cairo_t* cr) {
         RoundRect(cr, 4, 6, 10, 7, 2);
         FillEdged(cr, kGray);
         Line(cr, 7, 2, 7, 6, kInk, 1.6);
         Line(cr, 11, 2, 11, 6, kInk, 1.6);
         Line(cr, 9, 13, 9, 17, kInk, 2);
       }},
      {1043, "enter region", [](cairo_t* cr) { Door(cr, true); }},
      {1044, "exit region", [](cairo_t* cr) { Door(cr, false); }},
      {1045, "padlock closed", [](cairo_t* cr) { Padlock(cr, false); }},
      {1046, "padlock open", [](cairo_t* cr) { Padlock(cr, true); }},
      {1047, "no location", [](cairo_t* cr) {
         Circle(cr, 9, 7, 5);
         FillEdged(cr, kGray);
         Poly(cr, {{5, 9.5}, {13, 9.5}, {9, 16.5}});
         Set(cr, kGray);
         cairo_fill(cr);
         Line(cr, 3, 15, 15, 3, kRed, 2);
       }},
      {1049, "motion alarm", [](cairo_t* cr) {
         Badge(cr, kS, kOrange);
         Line(cr, 9, 4.5, 9, 10.5, kWhite, 2.4);
         Circle(cr, 9, 13.5, 1.3);
         Set(cr, kWhite);
         cairo_fill(cr);
       }},
      {1050, "acceleration", [](cairo_t* cr) {
         Badge(cr, kS, kGreen);
         for (double y : {9.0, 13.0}) {
           cairo_move_to(cr, 5, y);
           cairo_line_to(cr, 9, y - 4);
           cairo_line_to(cr, 13, y);
           Set(cr, kWhite);
           cairo_set_line_width(cr, 2);
           cairo_stroke(cr);
         }
       }},
      {1051, "deceleration", [](cairo_t* cr) {
         Badge(cr, kS, kRed);
         for (double y : {5.0, 9.0}) {
           cairo_move_to(cr, 5, y);
           cairo_line_to(cr, 9, y + 4);
           cairo_line_to(cr, 13, y);
           Set(cr, kWhite);
           cairo_set_line_width(cr, 2);
           cairo_stroke(cr);
         }
       }},
      {1052, "key, ignition on", [](cairo_t* cr) { Key(cr, kGreen); }},
      {1053, "key, ignition off", [](cairo_t* cr) { Key(cr, kGray); }},
      {1054, "idling clock", [](cairo_t* cr) {
         Badge(cr, kS, kOrange);
         Circle(cr, 9, 9, 5.5);
         Set(cr, kWhite);
         cairo_fill(cr);
         Line(cr, 9, 9, 9, 5, kInk, 1.5);
         Line(cr, 9, 9, 12, 10.5, kInk, 1.5);
       }},
      {1055, "driver card inserted", [](cairo_t* cr) {
         Card(cr);
         ArrowGlyph(cr, 9, 17, 9, 12.5, kGreen);
       }},
      {1056, "driver card removed", [](cairo_t* cr) {
         Card(cr);
         ArrowGlyph(cr, 9, 12, 9, 16.5, kRed);
       }},
      {1057, "moving without driver card", [](cairo_t* cr) {
         Card(cr);
         Line(cr, 6, 12, 12, 17, kRed, 2);
         Line(cr, 12, 12, 6, 17, kRed, 2);
       }},
      {1058, "flag, route entered", [](cairo_t* cr) { Flag(cr, kGreen); }},
      {1059, "flag, route departure", [](cairo_t* cr) { Flag(cr, kRed); }},
      {1060, "check mark", [](cairo_t* cr) {
         Badge(cr, kS, kGreen);
         cairo_move_to(cr, 5, 9.5);
         cairo_line_to(cr, 8, 12.5);
         cairo_line_to(cr, 13, 6);
         Set(cr, kWhite);
         cairo_set_line_width(cr, 2.2);
         cairo_stroke(cr);
       }},
      {1061, "radio waves", [](cairo_t* cr) {
         Line(cr, 9, 9, 9, 17, kInk, 1.8);
         Circle(cr, 9, 8, 1.8);
         Set(cr, kBlue);
         cairo_fill(cr);
         // For each radius the three arcs join into 240 degrees, from 150 over the top to 30,
         // leaving the lower part free for the mast. The new sub-paths keep cairo from adding
         // straight lines between the arcs.
         for (double r : {4.0, 7.0}) {
           cairo_new_sub_path(cr);
           cairo_arc(cr, 9, 8, r, Rad(-150), Rad(-30));
           cairo_new_sub_path(cr);
           cairo_arc(cr, 9, 8, r, Rad(150), Rad(210));
           cairo_new_sub_path(cr);
           cairo_arc(cr, 9, 8, r, Rad(-30), Rad(30));
           Set(cr, kBlue);
           cairo_set_line_width(cr, 1.4);
           cairo_stroke(cr);
         }
       }},
      {1062, "dot, blue", [](cairo_t* cr) { Dot(cr, kS, kBlue); }},
      {1063, "location mark, stopped", [](cairo_t* cr) { Dot(cr, kS, kRed); }},
      {1064, "location mark, moving", [](cairo_t* cr) { Dot(cr, kS, kGreen); }},
      {1067, "dot, gray", [](cairo_t* cr) { Dot(cr, kS, kGray); }},
      {1068, "thermometer, cold", [](cairo_t* cr) { Thermometer(cr, kBlue); }},
      {1069, "humidity drop", [](cairo_t* cr) {
         cairo_move_to(cr, 9, 2);
         cairo_curve_to(cr, 12, 7, 14, 9, 14, 11.5);
         // The half circle from 0 to 180 degrees runs along the bottom, from (14, 11.5) to (4,
         // 11.5), and so links the two curves that meet in the point at the top.
         cairo_arc(cr, 9, 11.5, 5, 0, M_PI);
         cairo_curve_to(cr, 4, 9, 6, 7, 9, 2);
         FillEdged(cr, Hex(0x3AA0E8));
       }},
      {1070, "satellite dish", [](cairo_t* cr) {
         cairo_new_sub_path(cr);
         // Half a disc from lower right through the left to upper left; closing the path draws the
         // straight front, which faces the arm and its red receiver.
         cairo_arc(cr, 8, 8, 6, Rad(45), Rad(225));
         cairo_close_path(cr);
         FillEdged(cr, kGray);
         Line(cr, 8, 8, 13, 3, kInk, 1.3);
         Circle(cr, 13.5, 2.8, 1.4);
         Set(cr, kRed);
         cairo_fill(cr);
         Line(cr, 7, 14, 4, 17, kInk, 1.6);
         Line(cr, 7, 14, 11, 17, kInk, 1.6);
       }},
      {1071, "envelope, SMS", [](cairo_t* cr) {
         RoundRect(cr, 1.5, 4, 15, 10, 1);
         FillEdged(cr, kWhite);
         cairo_move_to(cr, 2, 4.5);
         cairo_line_to(cr, 9, 10);
         cairo_line_to(cr, 16, 4.5);
         Set(cr, kInk);
         cairo_set_line_width(cr, 1.1);
         cairo_stroke(cr);
       }},
      {1073, "device cover open", [](cairo_t* cr) {
         RoundRect(cr, 2, 8, 14, 8, 1);
         FillEdged(cr, kGray);
         Poly(cr, {{2, 8}, {5, 2}, {17, 4}, {16, 8}});
         FillEdged(cr, Lighter(kGray));
       }},
      {1074, "device cover closed", [](cairo_t* cr) {
         RoundRect(cr, 2, 5, 14, 11, 1);
         FillEdged(cr, kGray);
         Set(cr, Darker(kGray));
         cairo_rectangle(cr, 2, 7.5, 14, 1);
         cairo_fill(cr);
       }},
      {1075, "location mark, idling", [](cairo_t* cr) { Dot(cr, kS, kOrange); }},
      {1076, "location mark, idling too long", [](cairo_t* cr) {
         Dot(cr, kS, kOrange);
         Line(cr, 9, 5.5, 9, 9.5, kWhite, 2);
         Circle(cr, 9, 12, 1);
         Set(cr, kWhite);
         cairo_fill(cr);
       }},
      {1079, "key, wrong password", [](cairo_t* cr) {
         Key(cr, kGray);
         Line(cr, 11, 1.5, 16, 6.5, kRed, 2);
         Line(cr, 16, 1.5, 11, 6.5, kRed, 2);
       }},
      {1080, "fuel pump", [](cairo_t* cr) { FuelPump(cr, kGreen); }},
      {1081, "fuel pump, change", [](cairo_t* cr) {
         FuelPump(cr, kOrange);
         ArrowGlyph(cr, 15.5, 17, 15.5, 10, kInk);
       }},
      {1082, "hijack alarm", [](cairo_t* cr) {
         Poly(cr, {{6, 1}, {12, 1}, {17, 6}, {17, 12}, {12, 17}, {6, 17}, {1, 12}, {1, 6}});
         FillEdged(cr, kRed);
         Line(cr, 9, 4.5, 9, 10.5, kWhite, 2.4);
         Circle(cr, 9, 13.5, 1.3);
         Set(cr, kWhite);
         cairo_fill(cr);
       }},
      {1083, "liquid tank level", [](cairo_t* cr) {
         RoundRect(cr, 3, 2, 12, 14, 2);
         FillEdged(cr, kWhite);
         RoundRect(cr, 4, 9, 10, 6.5, 1.2);
         Set(cr, Hex(0x3AA0E8));
         cairo_fill(cr);
       }},
      {1084, "dump bed up", [](cairo_t* cr) {
         DumpTruck(cr);
         ArrowGlyph(cr, 15, 17, 15, 12, kGreen);
       }},
      {1085, "dump bed down", [](cairo_t* cr) {
         DumpTruck(cr);
         ArrowGlyph(cr, 15, 12, 15, 17, kRed);
       }},
      {1086, "taximeter on", [](cairo_t* cr) { Taxi(cr, true); }},
      {1087, "taximeter off", [](cairo_t* cr) { Taxi(cr, false); }},
      {1088, "sweeper brush on", [](cairo_t* cr) { Brush(cr, kGreen); }},
      {1089, "sweeper brush off", [](cairo_t* cr) { Brush(cr, kGray); }},
      {1090, "mixer turning right", [](cairo_t* cr) { CircularArrow(cr, true, kGreen); }},
      {1091, "mixer turning left", [](cairo_t* cr) { CircularArrow(cr, false, kBlue); }},
      {1092, "mixer stopped", [](cairo_t* cr) { Mixer(cr); }},
      {1093, "tag added", [](cairo_t* cr) { Tag(cr, true); }},
      {1094, "tag removed", [](cairo_t* cr) { Tag(cr, false); }},
      {1095, "vehicle", [](cairo_t* cr) {
         // The shift is not undone, which is fine because nothing else is drawn after the vehicle.
         // It centres the 12-pixel-high drawing roughly in the 18-pixel icon.
         cairo_translate(cr, 0, 2);
         Vehicle(cr, Body::Car, 18, 12, kBlue);
       }},
      {1096, "battery power", [](cairo_t* cr) {
         RoundRect(cr, 5, 3, 8, 14, 1.5);
         FillEdged(cr, kWhite);
         Set(cr, kInk);
         cairo_rectangle(cr, 7, 1.5, 4, 1.5);
         cairo_fill(cr);
         Set(cr, kOrange);
         cairo_rectangle(cr, 6.5, 10, 5, 5.5);
         cairo_fill(cr);
       }},
      {1097, "turn arrows", [](cairo_t* cr) {
         cairo_move_to(cr, 4, 16);
         cairo_line_to(cr, 4, 9);
         cairo_curve_to(cr, 4, 6, 6, 5, 9, 5);
         Set(cr, kRed);
         cairo_set_line_width(cr, 2);
         cairo_stroke(cr);
         Poly(cr, {{13, 5}, {9, 1.5}, {9, 8.5}});
         // The arrowhead is filled in the red already set for the curve, so it has to come before
         // the Line, which changes the colour.
         cairo_fill(cr);
         Line(cr, 14, 16, 14, 11, kInk, 2);
       }},
      {1098, "weight", [](cairo_t* cr) {
         Poly(cr, {{4, 6}, {14, 6}, {16.5, 16.5}, {1.5, 16.5}});
         cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
         FillEdged(cr, kInk);
         Circle(cr, 9, 4, 2.2);
         Set(cr, kInk);
         cairo_set_line_width(cr, 1.5);
         cairo_stroke(cr);
         CentredText(cr, "kg", 9, 12, 5.5, kWhite);
       }},
      {1102, "power level", [](cairo_t* cr) {
         Badge(cr, kS, kYellow);
         Poly(cr, {{10, 2.5}, {5, 10}, {8.5, 10}, {7.5, 15.5}, {13, 8}, {9.5, 8}});
         Set(cr, kInk);
         cairo_fill(cr);
       }},
  };
  for (const Icon& i : icons) AddPng(i.id, kS, kS, i.name, i.paint);
}

// ---- navigation panel, list and tab buttons ----
void Button(cairo_t* cr, int size) {
  // A full square and a second one a pixel smaller on each side give the border without a stroke.
  // The whole picture is covered, so none of the key colour is left and the button has no
  // transparent part.
  Set(cr, Hex(0x6F7B86));
  cairo_rectangle(cr, 0, 0, size, size);
  cairo_fill(cr);
  Set(cr, Hex(0xF4F6F8));
  cairo_rectangle(cr, 1, 1, size - 2, size - 2);
  cairo_fill(cr);
}

void AddNavigation() {
  struct Pan {
    int id;
    const char* name;
    std::pair<double, double> glyph[3];  // a triangle
  };
  const Pan pans[] = {{242, "pan up", {{9.5, 5}, {14, 12}, {5, 12}}},
                      {243, "pan left", {{5, 9.5}, {12, 5}, {12, 14}}},
                      {244, "pan right", {{14, 9.5}, {7, 5}, {7, 14}}},
                      {245, "pan down", {{9.5, 14}, {14, 7}, {5, 7}}}};
  for (const Pan& p : pans) {
    // The painter refers to an element of the local table, so it must not be kept beyond this
    // function; it is run while AddDib makes the picture.
    AddDib(p.id, 19, 19, kMagenta, std::string("navigation, ") + p.name, [&p](cairo_t* cr) {
      Button(cr, 19);
      Poly(cr, {p.glyph[0], p.glyph[1], p.glyph[2]});
      Set(cr, kInk);
      cairo_fill(cr);
    });
  }
  AddDib(246, 19, 19, kMagenta, "navigation, initial view", [](cairo_t* cr) {
    Button(cr, 19);
    Poly(cr, {{9.5, 3.5}, {15, 9}, {13.5, 9}, {13.5, 15}, {5.5, 15}, {5.5, 9}, {4, 9}});
    Set(cr, kInk);
    cairo_fill(cr);
  });
  AddDib(248, 19, 19, kMagenta, "navigation, zoom in", [](cairo_t* cr) {
    Button(cr, 19);
    Set(cr, kInk);
    // The two bars overlap in the middle, where both run in the same direction, so the fill leaves
    // no hole. Both are centred on the 19-pixel button: 5 + 9 + 5.
    cairo_rectangle(cr, 5, 8, 9, 3);
    cairo_rectangle(cr, 8, 5, 3, 9);
    cairo_fill(cr);
  });
  AddDib(249, 19, 19, kMagenta, "navigation, zoom out", [](cairo_t* cr) {
    Button(cr, 19);
    Set(cr, kInk);
    cairo_rectangle(cr, 5, 8, 9, 3);
    cairo_fill(cr);
  });
  AddDib(247, 9, 125, kMagenta, "navigation, zoom bar", [](cairo_t* cr) {
    Set(cr, Hex(0x6F7B86));
    cairo_rectangle(cr, 2, 1, 5, 123);
    cairo_fill(cr);
    Set(cr, Hex(0xE4E8EC));
    cairo_rectangle(cr, 3, 2, 3, 121);
    cairo_fill(cr);
    Set(cr, Hex(0x6F7B86));
    // Fifteen ticks, from y = 6 to 118 in steps of 8; the eighth, at 62, marks the middle of the
    // 125-pixel bar. They stand on both sides of the bar.
    for (int y = 6; y < 122; y += 8) {
      cairo_rectangle(cr, 0, y, 2, 1);
      cairo_rectangle(cr, 7, y, 2, 1);
    }
    cairo_fill(cr);
  });
  AddDib(250, 17, 9, kMagenta, "navigation, zoom slider", [](cairo_t* cr) {
    Set(cr, Hex(0x2C3E50));
    cairo_rectangle(cr, 0, 0, 17, 9);
    cairo_fill(cr);
    Set(cr, Hex(0x5D7A96));
    cairo_rectangle(cr, 1, 1, 15, 7);
    cairo_fill(cr);
    Set(cr, kWhite);
    // Three grip lines, placed so that 5 columns remain free on either side of the 17-pixel
    // slider.
    for (int x : {5, 8, 11}) cairo_rectangle(cr, x, 2, 1, 5);
    cairo_fill(cr);
  });

  // Sort arrows of the list headers.
  AddDib(1001, 11, 7, kMagenta, "list, sorted ascending", [](cairo_t* cr) {
    Poly(cr, {{5.5, 1}, {10, 6}, {1, 6}});
    Set(cr, kInk);
    cairo_fill(cr);
  });
  AddDib(1002, 11, 7, kMagenta, "list, sorted descending", [](cairo_t* cr) {
    Poly(cr, {{1, 1}, {10, 1}, {5.5, 6}});
    Set(cr, kInk);
    cairo_fill(cr);
  });
  // Title buttons: restore, maximise, close; small and large.
  struct Title {
    int id, size;
    const char* name;
    // Chooses the sign: 0 restore, 1 maximise, 2 close. Close also gets a red button.
    int kind;
  };
  const Title titles[] = {{1005, 14, "title, restore, small", 0}, {1006, 14, "title, maximise, small", 1},
                          {1007, 14, "title, close, small", 2},   {1008, 18, "title, restore, large", 0},
                          {1009, 18, "title, maximise, large", 1}, {1010, 18, "title, close, large", 2}};
  for (const Title& t : titles) {
    AddDib(t.id, t.size, t.size, kMagenta, t.name, [t](cairo_t* cr) {
      const double s = t.size;
      // The corners outside the rounding keep the key colour and so become transparent, unlike the
      // square navigation buttons.
      RoundRect(cr, 0, 0, s, s, 3);
      Set(cr, t.kind == 2 ? Hex(0xC0392B) : Hex(0x5D6D7E));
      cairo_fill(cr);
      Set(cr, kWhite);
      // The margin is a quarter of the size, 3.5 or 4.5. Both fall on half pixels, so a line of
      // width 1 along it covers whole pixel rows and columns.
      const double m = s * 0.25;
      if (t.kind == 2) {
        cairo_set_line_width(cr, s / 7);
        cairo_move_to(cr, m, m);
        cairo_line_to(cr, s - m, s - m);
        cairo_move_to(cr, s - m, m);
        cairo_line_to(cr, m, s - m);
        cairo_stroke(cr);
      } else if (t.kind == 1) {
        cairo_rectangle(cr, m, m, s - 2 * m, s - 2 * m);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, m, m, s - 2 * m, 2);
        cairo_fill(cr);
      } else {
        const double w = s * 0.38;
        cairo_set_line_width(cr, 1);
        // The rear window, up and to the right. The front one is filled with the button's colour
        // before its outline is drawn, which hides the part of the rear outline behind it.
        cairo_rectangle(cr, m + 2.5, m - 0.5, w, w);
        cairo_stroke(cr);
        cairo_rectangle(cr, m - 0.5, m + 2.5, w, w);
        Set(cr, t.kind == 2 ? Hex(0xC0392B) : Hex(0x5D6D7E));
        cairo_fill_preserve(cr);
        Set(cr, kWhite);
        cairo_stroke(cr);
      }
    });
  }
  AddDib(1072, 16, 16, kMagenta, "tab strip, more tabs", [](cairo_t* cr) {
    RoundRect(cr, 0, 0, 16, 16, 3);
    Set(cr, Hex(0x5D6D7E));
    cairo_fill(cr);
    Set(cr, kWhite);
    for (double x : {3.0, 8.0}) {
      cairo_move_to(cr, x, 4);
      cairo_line_to(cr, x + 4, 8);
      cairo_line_to(cr, x, 12);
    }
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  });
  AddDib(323, 9, 9, kMagenta, "map object, default", [](cairo_t* cr) {
    Poly(cr, {{4.5, 0}, {9, 4.5}, {4.5, 9}, {0, 4.5}});
    Set(cr, kBlue);
    cairo_fill(cr);
    Set(cr, kWhite);
    cairo_rectangle(cr, 3.5, 3.5, 2, 2);
    cairo_fill(cr);
  });
  // The key here is light grey, unlike the magenta and white of the other bitmaps, so this grey
  // must not appear in the visible drawing.
  AddDib(102, 16, 15, Hex(0xC0C0C0), "toolbox picture", [](cairo_t* cr) {
    Set(cr, Hex(0xCFE8C4));
    cairo_rectangle(cr, 0, 3, 16, 12);
    cairo_fill(cr);
    Set(cr, Hex(0x8BB8E8));
    cairo_rectangle(cr, 0, 10, 16, 2);
    cairo_fill(cr);
    Circle(cr, 8, 5, 4);
    Set(cr, kRed);
    cairo_fill(cr);
    Poly(cr, {{5, 7}, {11, 7}, {8, 13}});
    cairo_fill(cr);
  });
}

// ---- icon, cursors, alarm tone ----
Bytes CursorPng(const Painter& glyph) {
  // Sets round joins and caps before the glyph runs, so that glyphs that build their own paths get
  // smooth corners without asking for them.
  return Png(32, 32, [&](cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    glyph(cr);
  });
}

// Strokes the current path twice: a white halo, then black.
void HaloStroke(cairo_t* cr, double width) {
  // The white line is 2.5 wider and so shows 1.25 on either side of the black, which keeps a
  // cursor visible on dark and light maps. The first stroke has to keep the path for the second;
  // the second one uses it up.
  Set(cr, kWhite);
  cairo_set_line_width(cr, width + 2.5);
  cairo_stroke_preserve(cr);
  Set(cr, kBlack);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void Magnifier(cairo_t* cr, bool plus) {
  // The handle comes first so that the lens and its halo lie over its upper end. The lens is
  // centred on (11, 11), which is also the hot spot given in the cursor table; the two have to
  // move together.
  cairo_move_to(cr, 17, 17);
  cairo_line_to(cr, 27, 27);
  HaloStroke(cr, 3);
  Circle(cr, 11, 11, 8);
  Set(cr, kWhite, 0.9);
  cairo_fill_preserve(cr);
  HaloStroke(cr, 1.8);
  cairo_move_to(cr, 7, 11);
  cairo_line_to(cr, 15, 11);
  if (plus) {
    cairo_move_to(cr, 11, 7);
    cairo_line_to(cr, 11, 15);
  }
  Set(cr, kBlack);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void Hand(cairo_t* cr) {
  // Palm and four spread fingers, thumb to the left.
  cairo_move_to(cr, 10, 26);
  cairo_curve_to(cr, 8, 22, 4, 19, 5, 16);
  cairo_curve_to(cr, 6, 14, 9, 16, 10, 18);
  cairo_line_to(cr, 10, 8);
  cairo_curve_to(cr, 10, 6, 13, 6, 13, 8);
  cairo_line_to(cr, 13, 14);
  cairo_line_to(cr, 13, 5);
  cairo_curve_to(cr, 13, 3, 16, 3, 16, 5);
  cairo_line_to(cr, 16, 14);
  cairo_line_to(cr, 16, 6);
  cairo_curve_to(cr, 16, 4, 19, 4, 19, 6);
  cairo_line_to(cr, 19, 15);
  cairo_line_to(cr, 19, 9);
  cairo_curve_to(cr, 19, 7, 22, 7, 22, 9);
  cairo_line_to(cr, 22, 20);
  cairo_curve_to(cr, 22, 23, 20, 25, 20, 26);
  cairo_close_path(cr);
  Set(cr, kWhite);
  cairo_fill_preserve(cr);
  Set(cr, kBlack);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
}

void Cross(cairo_t* cr) {
  // The centre 15.5 is the middle of pixel 15, the hot spot in the cursor table, and the arms
  // reach 12.5 to either side of it.
  cairo_move_to(cr, 15.5, 3);
  cairo_line_to(cr, 15.5, 28);
  cairo_move_to(cr, 3, 15.5);
  cairo_line_to(cr, 28, 15.5);
  HaloStroke(cr, 1.3);
}

std::vector<std::int16_t> AlarmTone() {
  constexpr int kRate = 22050;
  constexpr int kBeeps = 4;
  constexpr double kBeepSeconds = 0.16, kGapSeconds = 0.06;
  std::vector<std::int16_t> samples;
  for (int b = 0; b < kBeeps; ++b) {
    const double freq = b % 2 == 0 ? 880.0 : 660.0;
    // With these constants a beep has 3528 samples and a gap 1323, so the four beeps make 19404
    // samples, or 0.88 seconds. The pitch alternates between 880 and 660 Hz.
    const int n = static_cast<int>(kBeepSeconds * kRate);
    const int fade = kRate / 200;  // 5 ms ramps keep the edges from clicking
    for (int i = 0; i < n; ++i) {
      // The distance to the nearer end of the beep, divided by 110, gives the volume: sample 0 is
      // silent, sample 55 has half volume, and from sample 110 the ramp is capped at 1. The peak
      // of 12000 is well within 16 bits.
      const double ramp = std::min(1.0, std::min(i, n - 1 - i) / static_cast<double>(fade));
      samples.push_back(static_cast<std::int16_t>(std::lround(12000 * ramp * std::sin(2 * M_PI * freq * i / kRate))));
    }
    // The gap also follows the last beep, so a repeated playback keeps its rhythm.
    samples.insert(samples.end(), static_cast<size_t>(kGapSeconds * kRate), 0);
  }
  return samples;
}

void AddModuleExtras() {
  auto appIcon = [](int s) {
    return Png(s, s, [s](cairo_t* cr) {
      // The icon is drawn on a grid of 32 and scaled, so both sizes share one set of coordinates:
      // at 16 pixels the factor is 0.5.
      const double k = s / 32.0;
      cairo_scale(cr, k, k);
      Circle(cr, 16, 16, 15);
      FillEdged(cr, Hex(0x2F80C8), 1.2);
      Set(cr, Hex(0x9FD68B));
      cairo_move_to(cr, 5, 12);
      cairo_curve_to(cr, 9, 6, 14, 9, 13, 14);
      cairo_curve_to(cr, 12, 19, 7, 21, 5, 17);
      cairo_close_path(cr);
      cairo_move_to(cr, 19, 20);
      cairo_curve_to(cr, 24, 17, 29, 19, 27, 24);
      cairo_curve_to(cr, 25, 28, 20, 27, 19, 20);
      cairo_fill(cr);
      Circle(cr, 19, 10, 6);
      FillEdged(cr, kRed, 1.2);
      Poly(cr, {{14.5, 13}, {23.5, 13}, {19, 23}});
      Set(cr, kRed);
      cairo_fill(cr);
      Circle(cr, 19, 10, 2.3);
      Set(cr, kWhite);
      cairo_fill(cr);
    });
  };
  // One resource holds both sizes, under a single id.
  g_out->push_back({kGroupIcon, 112, IconFile({{16, appIcon(16)}, {32, appIcon(32)}}, false), "window icon"});
  struct Cursor {
    int id;
    const char* name;
    Painter glyph;
    // The pixel of the 32 x 32 picture that points at the map. It has to match the glyph: the lens
    // centre for the magnifiers, the crossing point for the cross.
    int hotX, hotY;
  };
  const Cursor cursors[] = {
      {679, "cursor, zoom in", [](cairo_t* cr) { Magnifier(cr, true); }, 11, 11},
      {680, "cursor, zoom out", [](cairo_t* cr) { Magnifier(cr, false); }, 11, 11},
      {681, "cursor, dragging hand", Hand, 14, 14},
      {682, "cursor, cross", Cross, 15, 15},
  };
  for (const Cursor& c : cursors) {
    g_out->push_back({kGroupCursor, static_cast<std::uint32_t>(c.id),
                      IconFile({{32, CursorPng(c.glyph), c.hotX, c.hotY}}, true), c.name});
  }
  // The rate given here has to equal kRate in AlarmTone; another number would change pitch and
  // length.
  g_out->push_back({kWave, 324, Wave(AlarmTone(), 22050), "alarm tone"});
}

// ---- balloon row pictures, 18 x 18 ----
void Tyre(cairo_t* cr) {
  Circle(cr, 9, 9, 8);
  Set(cr, kBlack);
  cairo_fill(cr);
  // Twelve blocks, 30 degrees apart, between 6.4 and 7.8, just inside the tyre's radius of 8.
  for (int k = 0; k < 12; ++k) {  // tread blocks
    const auto [x1, y1] = At(9, 9, k * 30, 6.4);
    const auto [x2, y2] = At(9, 9, k * 30, 7.8);
    Line(cr, x1, y1, x2, y2, Hex(0x5A5F66), 1.4);
  }
  Circle(cr, 9, 9, 4.2);
  FillEdged(cr, Hex(0xC9CED4));
  Circle(cr, 9, 9, 1.3);
  Set(cr, kInk);
  cairo_fill(cr);
}

// Fills more of the icon than Card does, as it mostly stands alone; the error picture paints its
// mark over the lower right corner.
void BalloonCard(cairo_t* cr) {
  RoundRect(cr, 1.5, 3.5, 15, 11, 1.5);
  FillEdged(cr, Hex(0x2F80C8));
  Set(cr, kYellow);
  RoundRect(cr, 3.5, 6, 4, 3.5, 0.6);
  cairo_fill(cr);
  Line(cr, 9.5, 7, 14.5, 7, kWhite, 1.2);
  Line(cr, 9.5, 10, 13, 10, kWhite, 1.2);
  Line(cr, 3.5, 12.2, 14.5, 12.2, Lighter(Hex(0x2F80C8), 0.5), 1);
}

void AddBalloonPictures() {
  AddPng(1110, kS, kS, "balloon, tyre", Tyre);
  AddPng(1111, kS, kS, "balloon, driver card", BalloonCard);
  AddPng(1112, kS, kS, "balloon, driver card error", [](cairo_t* cr) {
    BalloonCard(cr);
    Circle(cr, 13.5, 13.5, 4.2);
    FillEdged(cr, kRed);
    Line(cr, 11.8, 11.8, 15.2, 15.2, kWhite, 1.5);
    Line(cr, 15.2, 11.8, 11.8, 15.2, kWhite, 1.5);
  });
  AddPng(1113, kS, kS, "balloon, CAN bus", [](cairo_t* cr) {
    for (double x : {5.0, 9.0, 13.0}) {  // pins above and below the chip
      Line(cr, x, 1.5, x, 4, kGray, 1.4);
      Line(cr, x, 14, x, 16.5, kGray, 1.4);
    }
    RoundRect(cr, 2, 4, 14, 10, 1.5);
    FillEdged(cr, kInk);
    CentredText(cr, "CAN", 9, 9, 5.6, kYellow);
  });
  AddPng(1114, kS, kS, "balloon, temperature not received", [](cairo_t* cr) {
    // The grey filling stands in for a reading, and the question mark is painted over the upper
    // right.
    Thermometer(cr, kGray);
    Circle(cr, 13.5, 4.5, 3.8);
    FillEdged(cr, kOrange);
    CentredText(cr, "?", 13.5, 4.6, 5.5, kWhite);
  });
  AddPng(1115, kS, kS, "balloon, idling", [](cairo_t* cr) {
    Circle(cr, 9, 9, 8);
    FillEdged(cr, kOrange);
    Circle(cr, 9, 9, 5.6);
    Set(cr, kWhite);
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {  // quarter ticks
      const auto [x1, y1] = At(9, 9, k * 90, 4.2);
      const auto [x2, y2] = At(9, 9, k * 90, 5.4);
      Line(cr, x1, y1, x2, y2, kInk, 1);
    }
    Line(cr, 9, 9, 9, 5, kInk, 1.5);
    Line(cr, 9, 9, 11.8, 11, kInk, 1.5);
    Circle(cr, 9, 9, 1);
    Set(cr, kRed);
    cairo_fill(cr);
  });
  AddPng(1116, kS, kS, "balloon, no location", [](cairo_t* cr) {
    cairo_new_sub_path(cr);  // the pin: round head over a point
    // The arc goes from 140 to 400 degrees, over the top, and leaves the lowest 100 degrees open;
    // the lines to (9, 17) and back close it into the point of the pin.
    cairo_arc(cr, 9, 6.5, 5, Rad(140), Rad(400));
    cairo_line_to(cr, 9, 17);
    cairo_close_path(cr);
    FillEdged(cr, kGray);
    Circle(cr, 9, 6.5, 2);
    Set(cr, kWhite);
    cairo_fill(cr);
    // The wider white stroke goes first and separates the red bar from the grey pin.
    Line(cr, 2.5, 15.5, 15.5, 2.5, kWhite, 3.4);
    Line(cr, 2.5, 15.5, 15.5, 2.5, kRed, 1.8);
  });
}

}  // namespace

// Appends to the caller's list and leaves entries already in it alone. `g_out` has to be set
// before the first adder and is cleared after the last, so it does not point to a list that may be
// gone. The order of the calls decides the order of the entries, not their ids.
void AddArtwork(std::vector<Resource>& out) {
  g_out = &out;
  AddDots();
  AddFamilies();
  AddArrows();
  AddMarkers();
  AddStatusIcons();
  AddBalloonPictures();
  AddNavigation();
  AddModuleExtras();
  g_out = nullptr;
}

}  // namespace resgen
