// resgen OUT.cpp: writes the module's resource table as a C++ source file.
#include "tools/resgen/resgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "module/version.h"
#include "platform/win/versioninfo.h"

namespace resgen {

Rgb Darker(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }
Rgb Lighter(Rgb c, double f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f}; }

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

Bytes Png(int w, int h, const Painter& paint) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  paint(cr);
  cairo_destroy(cr);
  Bytes out;
  cairo_surface_write_to_png_stream(s, Append, &out);
  cairo_surface_destroy(s);
  return out;
}

Bytes Dib(int w, int h, Rgb key, const Painter& paint) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
  Set(cr, key);
  cairo_paint(cr);
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const int rowBytes = (w * 3 + 3) & ~3;
  Bytes out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));  // bottom-up rows
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(rowBytes * h));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = h - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      out.push_back(static_cast<std::uint8_t>(row[x]));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
    }
    for (int pad = w * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  cairo_surface_destroy(s);
  return out;
}

Bytes IconFile(const std::vector<IconEntry>& entries, bool cursor) {
  Bytes out;
  Put16(out, 0);
  Put16(out, cursor ? 2 : 1);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
  for (const IconEntry& e : entries) {
    out.push_back(static_cast<std::uint8_t>(e.size >= 256 ? 0 : e.size));
    out.push_back(static_cast<std::uint8_t>(e.size >= 256 ? 0 : e.size));
    out.push_back(0);
    out.push_back(0);
    Put16(out, cursor ? e.hotX : 1);
    Put16(out, cursor ? e.hotY : 32);
    Put32(out, static_cast<std::uint32_t>(e.png.size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(e.png.size());
  }
  for (const IconEntry& e : entries) out.insert(out.end(), e.png.begin(), e.png.end());
  return out;
}

Bytes Wave(const std::vector<std::int16_t>& samples, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  Bytes out = {'R', 'I', 'F', 'F'};
  Put32(out, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  Put32(out, dataBytes);
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

void Set(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_close_path(cr);
}

void FillEdged(cairo_t* cr, Rgb c, double edge) {
  Set(cr, c);
  cairo_fill_preserve(cr);
  Set(cr, Darker(c));
  cairo_set_line_width(cr, edge);
  cairo_stroke(cr);
}

void CentredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb c) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  Set(cr, c);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, text.c_str());
}

namespace {

// Bytes as a string literal: printable characters as they are, the rest as 3-digit octal.
void WriteLiteral(std::ostream& os, const Bytes& bytes) {
  os << '"';
  int column = 0;
  for (std::uint8_t b : bytes) {
    if (column >= 100) {
      os << "\"\n\"";
      column = 0;
    }
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
      os << static_cast<char>(b);
      ++column;
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", b);
      os << esc;
      column += 4;
    }
  }
  os << '"';
}

}  // namespace

}  // namespace resgen

int main(int argc, char** argv) {
  using namespace resgen;
  if (argc != 2) {
    std::cerr << "usage: resgen OUT.cpp\n";
    return 2;
  }
  std::vector<Resource> table;
  AddArtwork(table);
  // The version resource: the module's file and product version.
  std::uint8_t version[kFixedFileInfoBytes];
  EncodeFixedFileInfo(
      MakeFixedFileInfo(kModuleVersion[0], kModuleVersion[1], kModuleVersion[2], kModuleVersion[3]), version);
  table.push_back({kResourceVersion, static_cast<std::uint32_t>(VS_VERSION_INFO), Bytes(version, version + sizeof version),
                   std::string("version ") + kModuleVersionText});
  std::sort(table.begin(), table.end(),
            [](const Resource& a, const Resource& b) { return a.type != b.type ? a.type < b.type : a.id < b.id; });
  for (size_t i = 1; i < table.size(); ++i) {
    if (table[i].type == table[i - 1].type && table[i].id == table[i - 1].id) {
      std::cerr << "resgen: resource " << table[i].id << " defined twice\n";
      return 1;
    }
  }
  const std::string path = argv[1];
  std::ofstream os(path + ".tmp", std::ios::binary);
  os << "// Generated by tools/resgen; do not edit.\n#include \"platform/win/resource.h\"\n\nnamespace {\n";
  for (size_t i = 0; i < table.size(); ++i) {
    os << "// " << table[i].id << ": " << table[i].name << "\nconstexpr char kData" << i << "[] =\n";
    WriteLiteral(os, table[i].bytes);
    os << ";\n";
  }
  os << "}  // namespace\n\nconst EmbeddedResource kEmbeddedResources[] = {\n";
  for (size_t i = 0; i < table.size(); ++i) {
    os << "    {" << table[i].type << "u, " << table[i].id << "u, kData" << i << ", " << table[i].bytes.size()
       << "u},\n";
  }
  os << "};\nconst std::size_t kEmbeddedResourceCount = " << table.size() << ";\n\n";
  // The names, for the image sheet.
  os << "const char* const kEmbeddedResourceNames[] = {\n";
  for (const Resource& r : table) os << "    \"" << r.name << "\",\n";
  os << "};\n";
  os.close();
  if (!os || std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
    std::cerr << "resgen: cannot write " << path << "\n";
    return 1;
  }
  return 0;
}
