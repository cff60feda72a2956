#!/usr/bin/env python3
"""Stand-in tile server: generated PNG and JPEG map tiles on 127.0.0.1, with fault knobs.

Three styles, all drawn from the tile's (z, x, y) alone:
  test       (the default) a flat background colour code, a grid and the tile's numbers, so a
             test can tell by sampling pixels which tile landed where;
  street     a street map: land, building blocks, parks, water, roads in three widths and a few
             place names, laid out in the zoom level's world pixels so that a neighbour tile
             continues every road, river and name;
  satellite  farmland seen from above: fields, woods, lakes, villages, and the street map's
             major roads and rivers in the same places; meant to be served as JPEG.
The server draws its --style; "style=NAME" in a request's query draws that style for it.
Python 3 standard library only.
"""

import argparse
import gzip
import json
import math
import os
import socketserver
import sys
import threading
import time
import urllib.parse
import zlib

TILE = 256
WORLD_METRES = 40075016.685578
ORIGIN_METRES = 20037508.342789


# ---- Content ---------------------------------------------------------------------------------

def tile_colour(z, x, y):
    """The background colour code of tile (z, x, y) as (r, g, b)."""
    return (40 + 8 * z, 30 + (x * 37) % 200, 30 + (y * 53) % 200)


GRID = (255, 255, 255)  # lines every 64 pixels of the tile
BORDER = (0, 0, 0)      # the tile's first row and column
TEXT = (255, 255, 0)

# 3 x 5 digits and "/", row by row, most significant bit on the left.
FONT = {
    "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7), "2": (7, 1, 7, 4, 7), "3": (7, 1, 7, 1, 7),
    "4": (5, 5, 7, 1, 1), "5": (7, 4, 7, 1, 7), "6": (7, 4, 7, 5, 7), "7": (7, 1, 1, 1, 1),
    "8": (7, 5, 7, 5, 7), "9": (7, 5, 7, 1, 7), "/": (1, 1, 2, 4, 4),
}
TEXT_SCALE = 2
TEXT_LEFT = 4
TEXT_TOP = 4


def text_mask(text):
    """The set of (px, py) inside a tile covered by the numbers' text."""
    covered = set()
    for i, ch in enumerate(text):
        rows = FONT.get(ch)
        if rows is None:
            continue
        left = TEXT_LEFT + i * 4 * TEXT_SCALE
        for ry, bits in enumerate(rows):
            for rx in range(3):
                if bits & (4 >> rx):
                    for sy in range(TEXT_SCALE):
                        for sx in range(TEXT_SCALE):
                            covered.add((left + rx * TEXT_SCALE + sx, TEXT_TOP + ry * TEXT_SCALE + sy))
    return covered


def tile_pixel(z, x, y, px, py, mask, layer):
    """(r, g, b, a) of pixel (px, py) of tile (z, x, y); a layer is transparent but for its marks."""
    if (px, py) in mask:
        return TEXT + (255,)
    if px == 0 or py == 0:
        return BORDER + (255,)
    if px % 64 == 0 or py % 64 == 0:
        return GRID + (255,)
    if layer:
        return (0, 0, 0, 0)
    return tile_colour(z, x, y) + (255,)


def tile_rows(z, x, y, layer=False):
    """The 256 rows of tile (z, x, y), each a list of (r, g, b, a)."""
    mask = text_mask(f"{z}/{x}/{y}")
    rows = []
    for py in range(TILE):
        rows.append([tile_pixel(z, x, y, px, py, mask, layer) for px in range(TILE)])
    return rows


# ---- Street style ----------------------------------------------------------------------------
# Everything is placed in world pixels of the tile's zoom level (X = x * 256 + px), so tiles fit
# together. Major roads every 1024 pixels, secondary ones every 256 and minor ones between them
# every 64 (shifted a pixel or three and now and then broken off, so the grid looks laid out by hand);
# rivers wind through every band of 1536 pixels; a block between minor roads is a park, a pond or
# a built block by a hash of its place. Major and secondary roads bridge the water.

LAND = (238, 234, 226)
BUILDING = (217, 208, 197)
PARK = (200, 226, 180)
WATER = (170, 211, 223)
MINOR = (255, 255, 255)
MINOR_CASING = (205, 200, 194)
SECONDARY = (253, 246, 196)
SECONDARY_CASING = (214, 196, 140)
MAJOR = (250, 206, 150)
MAJOR_CASING = (214, 150, 90)
LABEL = (60, 56, 52)
HALO = (255, 255, 255)

MAJOR_SPACING, SECONDARY_SPACING, MINOR_SPACING = 1024, 256, 64
RIVER_PERIOD = 1536
BLOCK_INSET = 7
DISTRICT = 512
PLACE_NAMES = ("ULUS", "KIZILAY", "CANKAYA", "MALTEPE", "SIHHIYE", "BAHCELI", "DIKMEN", "ETLIK",
               "BALGAT", "TANDOGAN", "KECIOREN", "YENIMAHALLE")

# 5 x 7 capitals, row by row, most significant bit on the left.
LETTERS = {
    "A": (14, 17, 17, 31, 17, 17, 17), "B": (30, 17, 17, 30, 17, 17, 30), "C": (14, 17, 16, 16, 16, 17, 14),
    "D": (30, 17, 17, 17, 17, 17, 30), "E": (31, 16, 16, 30, 16, 16, 31), "G": (14, 17, 16, 23, 17, 17, 15),
    "H": (17, 17, 17, 31, 17, 17, 17), "I": (14, 4, 4, 4, 4, 4, 14), "K": (17, 18, 20, 24, 20, 18, 17),
    "L": (16, 16, 16, 16, 16, 16, 31), "M": (17, 27, 21, 21, 17, 17, 17), "N": (17, 25, 21, 19, 17, 17, 17),
    "O": (14, 17, 17, 17, 17, 17, 14), "P": (30, 17, 17, 30, 16, 16, 16), "R": (30, 17, 17, 30, 20, 18, 17),
    "S": (15, 16, 16, 14, 1, 1, 30), "T": (31, 4, 4, 4, 4, 4, 4), "U": (17, 17, 17, 17, 17, 17, 14),
    "Y": (17, 17, 10, 4, 4, 4, 4), "Z": (31, 1, 2, 4, 8, 16, 31),
}
LETTER_SCALE = 2


def mix(*values):
    """A 32-bit hash of integers (FNV-1a over their low 32 bits)."""
    h = 0x811C9DC5
    for v in values:
        for byte in (v & 0xFFFFFFFF).to_bytes(4, "little"):
            h = ((h ^ byte) * 0x01000193) & 0xFFFFFFFF
    return h


def nearest_line(w, spacing):
    """(index, distance) of the grid line nearest to world pixel w."""
    k = (w + spacing // 2) // spacing
    return k, abs(w - k * spacing)


def minor_line(z, axis, w):
    """(index, distance) of the minor road nearest to w across the axis, or None near the
    secondary lines (which minor roads do not double)."""
    k = (w + MINOR_SPACING // 2) // MINOR_SPACING
    best = None
    for line in (k - 1, k, k + 1):
        if line % (SECONDARY_SPACING // MINOR_SPACING) == 0:
            continue
        centre = line * MINOR_SPACING + (mix(z, axis, line) % 7) - 3
        d = abs(w - centre)
        if best is None or d < best[1]:
            best = (line, d)
    return best


def road_across(z, axis, w, along):
    """The road class (3 major, 2 secondary, 1 minor, 0 none) and whether w is on its casing, for
    a road running along the other axis at world pixel w; along is the position on that road
    (where minor roads may be broken off)."""
    _, d = nearest_line(w, MAJOR_SPACING)
    if d <= 5:
        return 3, d == 5
    _, d = nearest_line(w, SECONDARY_SPACING)
    if d <= 3:
        return 2, d == 3
    found = minor_line(z, axis, w)
    if found is not None and found[1] <= 2:
        segment = along // SECONDARY_SPACING
        if mix(z, axis, found[0], segment) % 7 != 0:
            return 1, found[1] == 2
    return 0, False


def river_centre(z, band, X):
    """The centre row of band's river at world column X."""
    phase = mix(z, 91, band) % 1000
    wave = math.sin((X + phase) / 173.0) * 0.6 + math.sin((X + 3 * phase) / 61.0) * 0.25
    return band * RIVER_PERIOD + RIVER_PERIOD // 2 + int(wave * 180)


def block_ground(z, bx, by):
    """What block (bx, by) between minor roads holds: WATER (a pond), PARK or BUILDING."""
    if mix(z, 7, bx, by) % 97 == 0:
        return WATER
    if mix(z, 5, bx // 2, by // 2) % 9 == 0:
        return PARK
    return BUILDING if mix(z, 3, bx, by) % 5 != 0 else LAND


ROAD_COLOURS = {3: (MAJOR, MAJOR_CASING), 2: (SECONDARY, SECONDARY_CASING), 1: (MINOR, MINOR_CASING)}


def place_labels(z, X0, Y0):
    """{(px, py): colour} of the place names over the tile whose top left world pixel is (X0, Y0);
    a name belongs to a district of 512 pixels and may reach into the tiles beside it."""
    covered = {}
    glyph = 6 * LETTER_SCALE
    for dy in range((Y0 - 3 * DISTRICT) // DISTRICT, (Y0 + TILE) // DISTRICT + 1):
        for dx in range((X0 - 3 * DISTRICT) // DISTRICT, (X0 + TILE) // DISTRICT + 1):
            h = mix(z, 11, dx, dy)
            if h % 3 != 0:
                continue
            name = PLACE_NAMES[(h >> 4) % len(PLACE_NAMES)]
            left = dx * DISTRICT + 40 + (h >> 8) % 200
            top = dy * DISTRICT + 40 + (h >> 16) % 300
            if left + len(name) * glyph + 2 < X0 or left - 2 > X0 + TILE or top + 16 < Y0 or top - 2 > Y0 + TILE:
                continue
            ink = set()
            for i, ch in enumerate(name):
                for ry, bits in enumerate(LETTERS[ch]):
                    for rx in range(5):
                        if bits & (16 >> rx):
                            for sy in range(LETTER_SCALE):
                                for sx in range(LETTER_SCALE):
                                    ink.add((left + i * glyph + rx * LETTER_SCALE + sx, top + ry * LETTER_SCALE + sy))
            for (wx, wy) in ink:
                for hx in (-1, 0, 1):
                    for hy in (-1, 0, 1):
                        p = (wx + hx - X0, wy + hy - Y0)
                        if 0 <= p[0] < TILE and 0 <= p[1] < TILE and p not in covered:
                            covered[p] = HALO
            for (wx, wy) in ink:
                p = (wx - X0, wy - Y0)
                if 0 <= p[0] < TILE and 0 <= p[1] < TILE:
                    covered[p] = LABEL
    return covered


def street_rows(z, x, y, layer=False):
    """The 256 rows of the street-map tile (z, x, y); a layer holds the place names only."""
    X0, Y0 = x * TILE, y * TILE
    labels = place_labels(z, X0, Y0)
    # A tile lies within one secondary segment each way, so each column's vertical road and each
    # row's horizontal road are the same over the whole tile.
    columns = [road_across(z, 0, X0 + p, Y0) for p in range(TILE)]
    rows_across = [road_across(z, 1, Y0 + p, X0) for p in range(TILE)]
    bands = range(Y0 // RIVER_PERIOD, (Y0 + TILE - 1) // RIVER_PERIOD + 1)
    rivers = [[river_centre(z, band, X0 + p) for band in bands] for p in range(TILE)]
    blocks = {}
    rows = []
    for py in range(TILE):
        Y = Y0 + py
        across, across_casing = rows_across[py]
        by, iy = Y // MINOR_SPACING, Y % MINOR_SPACING
        inside_y = BLOCK_INSET <= iy < MINOR_SPACING - BLOCK_INSET
        row = []
        for px in range(TILE):
            mark = labels.get((px, py))
            if mark is not None:
                row.append(mark + (255,))
                continue
            if layer:
                row.append((0, 0, 0, 0))
                continue
            X = X0 + px
            bx = X // MINOR_SPACING
            kind = blocks.get((bx, by))
            if kind is None:
                kind = blocks[(bx, by)] = block_ground(z, bx, by)
            wet = kind is WATER or any(abs(Y - c) <= 16 for c in rivers[px])
            road, fill = max((columns[px][0], not columns[px][1]), (across, not across_casing))
            if road >= 2 or (road == 1 and not wet):
                row.append(ROAD_COLOURS[road][0 if fill else 1] + (255,))
            elif wet:
                row.append(WATER + (255,))
            elif kind is BUILDING and not (inside_y and BLOCK_INSET <= X % MINOR_SPACING < MINOR_SPACING - BLOCK_INSET):
                row.append(LAND + (255,))
            else:
                row.append(kind + (255,))
        rows.append(row)
    return rows


# ---- Satellite style -------------------------------------------------------------------------
# Farmland seen from above, in the same world pixels as the street style (so its major and
# secondary roads and its rivers lie where the street map draws them): farm blocks of 128 pixels
# cut into strips of crops, ploughed soil and grass; woods and lakes where a smooth noise field is
# high or low; villages of roofs and yards in some districts; all with a soft brightness grain.
# Meant to be served as JPEG, whose 8 x 8 blocks show each block's mean colour.

FARM_BLOCK = 128
CROPS = ((196, 180, 118), (142, 112, 78), (112, 140, 68), (152, 160, 96), (104, 88, 66), (176, 166, 104),
         (88, 118, 58))
FOREST = (48, 78, 44)
SAT_WATER = (38, 62, 76)
SAT_ROAD = (150, 146, 138)
SAT_TRACK = (170, 154, 124)
ROOFS = ((164, 84, 62), (150, 148, 144), (182, 120, 90), (120, 116, 112))
YARD = (128, 126, 96)
NOISE_COARSE = 256   # woods and lakes
NOISE_FINE = 16      # the grain of a field
SAT_STEP = 2


def lattice(z, salt, i, j):
    """A value in [0, 1) for lattice point (i, j)."""
    return (mix(z, salt, i, j) & 0xFFFF) / 65536.0


def smooth_noise(z, salt, spacing, X, Y, cache):
    """Value noise in [0, 1) at world pixel (X, Y): the lattice of that spacing, smoothly blended."""
    i, j = X // spacing, Y // spacing
    fx, fy = (X % spacing) / spacing, (Y % spacing) / spacing
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(a, b):
        key = (salt, a, b)
        value = cache.get(key)
        if value is None:
            value = cache[key] = lattice(z, salt, a, b)
        return value
    top = at(i, j) + (at(i + 1, j) - at(i, j)) * fx
    bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fx
    return top + (bottom - top) * fy


def farm_strip(z, X, Y, cache):
    """(colour, on a strip's edge) of the crop strip holding world pixel (X, Y): a farm block's
    strips run one way or the other, two to four of them."""
    bx, by = X // FARM_BLOCK, Y // FARM_BLOCK
    key = ("farm", bx, by)
    layout = cache.get(key)
    if layout is None:
        h = mix(z, 17, bx, by)
        count = 2 + h % 3
        cuts = sorted({16 + (mix(z, 19, bx, by, k) % (FARM_BLOCK - 32)) for k in range(count - 1)})
        layout = cache[key] = (h >> 4) & 1, cuts, h >> 8
    across, cuts, seed = layout
    along = (X if across else Y) % FARM_BLOCK
    strip = sum(1 for c in cuts if along >= c)
    edge = along < 2 or any(abs(along - c) < 2 for c in cuts)
    return CROPS[(seed + strip * 3) % len(CROPS)], edge


def village(z, X, Y, cache):
    """The roof or yard colour at world pixel (X, Y) in a village district, None outside one."""
    district = ("village", X // DISTRICT, Y // DISTRICT)
    if district not in cache:
        cache[district] = mix(z, 23, X // DISTRICT, Y // DISTRICT) % 4 == 0
    if not cache[district]:
        return None
    cx, cy = X % DISTRICT - DISTRICT // 2, Y % DISTRICT - DISTRICT // 2
    if cx * cx + cy * cy > 150 * 150:
        return None
    hx, hy = X // 24, Y // 24
    h = cache.get(("house", hx, hy))
    if h is None:
        h = cache[("house", hx, hy)] = mix(z, 29, hx, hy)
    if h % 3 == 0 or not (4 <= X % 24 < 20 and 4 <= Y % 24 < 18):
        return YARD
    return ROOFS[(h >> 4) % len(ROOFS)]


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def satellite_ground(z, X, Y, rivers, cache):
    """The colour of world pixel (X, Y) before the grain."""
    _, major = nearest_line(X, MAJOR_SPACING)
    _, major_y = nearest_line(Y, MAJOR_SPACING)
    if min(major, major_y) <= 2:
        return SAT_ROAD
    if any(abs(Y - c) <= 12 for c in rivers):
        return SAT_WATER
    _, secondary = nearest_line(X, SECONDARY_SPACING)
    _, secondary_y = nearest_line(Y, SECONDARY_SPACING)
    if min(secondary, secondary_y) <= 1:
        return SAT_TRACK
    roof = village(z, X, Y, cache)
    if roof is not None:
        return roof
    land = smooth_noise(z, 31, NOISE_COARSE, X, Y, cache)
    if land < 0.16:
        return SAT_WATER
    if land > 0.66:
        return shade(FOREST, 0.8 + 0.4 * smooth_noise(z, 37, NOISE_FINE, X, Y, cache))
    crop, edge = farm_strip(z, X, Y, cache)
    return shade(crop, 0.78) if edge else crop


def satellite_rows(z, x, y, layer=False):
    """The 256 rows of the satellite tile (z, x, y); its layer is the street style's (the names).
    Drawn at one sample per 2 x 2 pixels, which the JPEG's 8 x 8 block means do not show."""
    if layer:
        return street_rows(z, x, y, layer=True)
    X0, Y0 = x * TILE, y * TILE
    bands = range(Y0 // RIVER_PERIOD, (Y0 + TILE - 1) // RIVER_PERIOD + 1)
    rivers = [[river_centre(z, band, X0 + p) for band in bands] for p in range(0, TILE, SAT_STEP)]
    cache = {}
    rows = []
    for py in range(0, TILE, SAT_STEP):
        Y = Y0 + py
        row = []
        for i, px in enumerate(range(0, TILE, SAT_STEP)):
            X = X0 + px
            grain = 0.9 + 0.2 * smooth_noise(z, 41, NOISE_FINE, X, Y, cache)
            row += [shade(satellite_ground(z, X, Y, rivers[i], cache), grain) + (255,)] * SAT_STEP
        rows += [row] * SAT_STEP
    return rows

STYLES = {"test": tile_rows, "street": street_rows, "satellite": satellite_rows}


def bundle_rows(minx, miny, maxx, maxy, width, height, layer=False, rows_of=tile_rows):
    """A Web Mercator rectangle in metres rendered as width x height pixels of the tiles it covers,
    each drawn by rows_of (a style's rows function)."""
    if width <= 0 or height <= 0 or maxx <= minx or maxy <= miny:
        return None
    metres_per_pixel = (maxx - minx) / width
    z = int(round(math.log2(WORLD_METRES / (metres_per_pixel * TILE))))
    z = max(0, min(23, z))
    n = 1 << z
    pixel_metres = WORLD_METRES / (n * TILE)
    tiles = {}
    rows = []
    for j in range(height):
        wy = int(math.floor((ORIGIN_METRES - maxy) / pixel_metres + 1e-6)) + j
        row = []
        for i in range(width):
            wx = int(math.floor((minx + ORIGIN_METRES) / pixel_metres + 1e-6)) + i
            tx, ty = wx // TILE, wy // TILE
            if ty < 0 or ty >= n:
                row.append((255, 255, 255, 255))
                continue
            tx %= n
            key = (tx, ty)
            if key not in tiles:
                tiles[key] = rows_of(z, tx, ty, layer)
            row.append(tiles[key][wy % TILE][wx % TILE])
        rows.append(row)
    return rows


# ---- PNG -------------------------------------------------------------------------------------

def png_chunk(kind, data):
    body = kind + data
    return len(data).to_bytes(4, "big") + body + (zlib.crc32(body) & 0xFFFFFFFF).to_bytes(4, "big")


def encode_png(rows):
    """RGBA PNG; the file ends exactly with the IEND chunk."""
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes((8, 6, 0, 0, 0))
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(bytes(raw), 6)) +
            png_chunk(b"IEND", b""))


# ---- JPEG ------------------------------------------------------------------------------------
# A baseline JFIF JPEG that codes only each 8 x 8 block's DC value (every AC coefficient is 0):
# each block shows its mean colour, which keeps the encoder a few lines long while any decoder
# reads it. Quantisation 1 for DC, so the mean survives up to rounding.

DC_BITS = (0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0)
DC_VALUES = tuple(range(12))


def huffman_codes(bits, values):
    codes = {}
    code = 0
    k = 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


DC_CODES = huffman_codes(DC_BITS, DC_VALUES)
AC_BITS = (1,) + (0,) * 15  # one symbol, EOB (0x00), coded as a single 0 bit
AC_VALUES = (0,)


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def write(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = 0
                self.count = 0

    def flush(self):
        while self.count != 0:
            self.write(1, 1)
        return bytes(self.out)


def encode_jpeg(rows):
    height = len(rows)
    width = len(rows[0])
    blocks_x = (width + 7) // 8
    blocks_y = (height + 7) // 8
    writer = BitWriter()
    previous = [0, 0, 0]
    for by in range(blocks_y):
        for bx in range(blocks_x):
            sums = [0.0, 0.0, 0.0]
            for yy in range(8):
                row = rows[min(by * 8 + yy, height - 1)]
                for xx in range(8):
                    r, g, b, _ = row[min(bx * 8 + xx, width - 1)]
                    sums[0] += 0.299 * r + 0.587 * g + 0.114 * b - 128
                    sums[1] += -0.168736 * r - 0.331264 * g + 0.5 * b
                    sums[2] += 0.5 * r - 0.418688 * g - 0.081312 * b
            for c in range(3):
                dc = int(round(sums[c] / 8))
                diff = dc - previous[c]
                previous[c] = dc
                size = 0 if diff == 0 else abs(diff).bit_length()
                code, length = DC_CODES[size]
                writer.write(code, length)
                if size:
                    writer.write(diff if diff > 0 else diff + (1 << size) - 1, size)
                writer.write(0, 1)  # EOB
    scan = writer.flush()

    def segment(marker, data):
        return bytes((0xFF, marker)) + (len(data) + 2).to_bytes(2, "big") + data

    app0 = b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
    dqt = bytes((0,)) + bytes([1] * 64)
    sof = bytes((8,)) + height.to_bytes(2, "big") + width.to_bytes(2, "big") + bytes((3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0))
    dht = bytes((0x00,)) + bytes(DC_BITS) + bytes(DC_VALUES) + bytes((0x10,)) + bytes(AC_BITS) + bytes(AC_VALUES)
    sos = bytes((3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0))
    return (b"\xFF\xD8" + segment(0xE0, app0) + segment(0xDB, dqt) + segment(0xC0, sof) + segment(0xC4, dht) +
            segment(0xDA, sos) + scan + b"\xFF\xD9")


# ---- Requests --------------------------------------------------------------------------------

def quadkey_to_tile(quad):
    x = y = 0
    z = len(quad)
    for i, ch in enumerate(quad):
        if ch not in "0123":
            return None
        bit = z - i - 1
        d = int(ch)
        x |= (d & 1) << bit
        y |= ((d >> 1) & 1) << bit
    return z, x, y


def parse_size(query):
    """(width, height) from size=W,H or width=/height=."""
    if "size" in query:
        parts = query["size"][0].split(",")
        if len(parts) == 2:
            return int(parts[0]), int(parts[1])
    if "width" in query and "height" in query:
        return int(query["width"][0]), int(query["height"][0])
    return 256, 256


class State:
    def __init__(self, style="test"):
        self.rows = STYLES[style]
        self.lock = threading.Lock()
        self.requests = []
        self.faults = []  # [{"name", "value", "count", "match"}]
        self.cache = {}
        self.release = threading.Event()

    def take_fault(self, path):
        with self.lock:
            for fault in self.faults:
                if fault["count"] > 0 and fault["match"] in path:
                    fault["count"] -= 1
                    return dict(fault)
        return None


class Handler(socketserver.StreamRequestHandler):
    state = None
    connection_ids = iter(range(1, 1 << 30))

    def handle(self):
        self.connection_id = next(Handler.connection_ids)
        while True:
            request_line = self.rfile.readline(8192)
            if not request_line:
                return
            try:
                method, target, version = request_line.decode("latin-1").split()
            except ValueError:
                return
            headers = {}
            while True:
                line = self.rfile.readline(8192)
                if line in (b"\r\n", b"\n", b""):
                    break
                name, _, value = line.decode("latin-1").partition(":")
                headers[name.strip().lower()] = value.strip()
            length = int(headers.get("content-length", "0") or 0)
            if length:
                self.rfile.read(length)
            keep_alive = version == "HTTP/1.1" and headers.get("connection", "").lower() != "close"
            if not self.serve(method, target, headers) or not keep_alive:
                return

    def send(self, status, body, content_type, headers=None, chunked=False, gzipped=False, close_early=False):
        reason = {200: "OK", 404: "Not Found", 500: "Internal Server Error", 400: "Bad Request"}.get(status, "Status")
        extra = dict(headers or {})
        if gzipped:
            body = gzip.compress(body)
            extra["Content-Encoding"] = "gzip"
        head = [f"HTTP/1.1 {status} {reason}", f"Content-Type: {content_type}"]
        if chunked:
            head.append("Transfer-Encoding: chunked")
        else:
            head.append(f"Content-Length: {len(body)}")
        head += [f"{k}: {v}" for k, v in extra.items()]
        self.wfile.write(("\r\n".join(head) + "\r\n\r\n").encode("latin-1"))
        if close_early:
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            return False
        if chunked:
            step = max(1, len(body) // 3)
            for i in range(0, len(body), step):
                piece = body[i:i + step]
                self.wfile.write(f"{len(piece):x}\r\n".encode() + piece + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.wfile.write(body)
        self.wfile.flush()
        return True

    def serve(self, method, target, headers):
        parsed = urllib.parse.urlsplit(target)
        query = urllib.parse.parse_qs(parsed.query)
        if parsed.path.startswith("/_peer/"):
            return self.control(parsed.path[len("/_peer/"):], query)
        with self.state.lock:
            self.state.requests.append({"connection": self.connection_id, "method": method, "path": target,
                                        "referer": headers.get("referer", "")})
        fault = self.state.take_fault(target)
        options = {}
        if fault:
            name = fault["name"]
            if name == "status":
                return self.send(int(fault["value"]), b"fault", "text/plain")
            if name == "close":
                return False
            if name == "delay":
                time.sleep(float(fault["value"]))
            if name == "hold":
                self.state.release.wait(60)  # until /_peer/release (a limit against hanging only)
            if name == "close-early":
                options["close_early"] = True
            if name == "gzip":
                options["gzipped"] = True
            if name == "chunked":
                options["chunked"] = True
            if name == "body":
                return self.send(200, fault["value"].encode(), "image/png")
        image = self.render(parsed.path, query)
        if image is None:
            return self.send(404, b"no such tile", "text/plain")
        body, content_type = image
        return self.send(200, body, content_type, **options)

    def render(self, path, query):
        layer = query.get("layer", ["0"])[0] == "1"
        style = query.get("style", [None])[0]
        if style is not None and style not in STYLES:
            return None
        rows_of = STYLES[style] if style is not None else self.state.rows
        parts = path.strip("/").split("/")
        try:
            if parts[0] == "tile" and len(parts) == 4:
                z, x = int(parts[1]), int(parts[2])
                y_text, _, ext = parts[3].partition(".")
                y = int(y_text)
                if not (0 <= z <= 23 and 0 <= x < (1 << z) and 0 <= y < (1 << z)):
                    return None
                return self.encode((rows_of, z, x, y, layer), lambda: rows_of(z, x, y, layer), ext)
            if parts[0] == "quad" and len(parts) == 2:
                quad, _, ext = parts[1].partition(".")
                zxy = quadkey_to_tile(quad)
                if zxy is None:
                    return None
                z, x, y = zxy
                return self.encode((rows_of, z, x, y, layer), lambda: rows_of(z, x, y, layer), ext)
            if parts[0] == "wms":
                bbox = [float(v) for v in query["bbox"][0].split(",")]
                width, height = parse_size(query)
                if width * height > 8192 * 8192:
                    return None
                rows = bundle_rows(*bbox, width, height, layer, rows_of)
                if rows is None:
                    return None
                ext = query.get("format", ["png"])[0]
                return self.encode(None, lambda: rows, ext)
        except (ValueError, KeyError, IndexError):
            return None
        return None

    def encode(self, key, make_rows, ext):
        if ext not in ("png", "jpg", "jpeg"):
            return None
        cache_key = None if key is None else key + (ext,)
        if cache_key is not None:
            with self.state.lock:
                if cache_key in self.state.cache:
                    return self.state.cache[cache_key]
        rows = make_rows()
        result = (encode_png(rows), "image/png") if ext == "png" else (encode_jpeg(rows), "image/jpeg")
        if cache_key is not None:
            with self.state.lock:
                self.state.cache[cache_key] = result
        return result

    def control(self, command, query):
        if command == "requests":
            with self.state.lock:
                body = json.dumps(self.state.requests).encode()
            return self.send(200, body, "application/json")
        if command == "clear":
            with self.state.lock:
                self.state.requests = []
                self.state.faults = []
            return self.send(200, b"ok", "text/plain")
        if command == "release":
            with self.state.lock:
                released, self.state.release = self.state.release, threading.Event()
            released.set()
            return self.send(200, b"ok", "text/plain")
        if command == "fault":
            fault = {"name": query.get("name", [""])[0], "value": query.get("value", ["0"])[0],
                     "count": int(query.get("count", ["1"])[0]), "match": query.get("match", [""])[0]}
            with self.state.lock:
                self.state.faults.append(fault)
            return self.send(200, b"ok", "text/plain")
        return self.send(404, b"unknown control", "text/plain")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="HTTP port (0: a free one)")
    parser.add_argument("--ready-file", help="write the port as JSON to this file once listening")
    parser.add_argument("--style", choices=sorted(STYLES), default="test",
                        help="the style of requests without style=NAME: test, flat colour codes with the tile "
                             "numbers (for tests); street, a street map; satellite, farmland from above")
    args = parser.parse_args()

    state = State(args.style)

    class BoundHandler(Handler):
        pass

    BoundHandler.state = state
    server = Server(("127.0.0.1", args.port), BoundHandler)
    ready = json.dumps({"port": server.server_address[1]})
    if args.ready_file:
        tmp = args.ready_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(ready)
        os.replace(tmp, args.ready_file)
    print("READY " + ready, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    sys.exit(main())
