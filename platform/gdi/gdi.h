// The drawing layer: device contexts, bitmaps, pens, brushes, fonts and regions with the Windows
// GDI calling conventions, drawn on cairo image surfaces.
//
// Pixels: a colour bitmap holds 32-bit premultiplied BGRA pixels (one uint32 per pixel, alpha in
// the top byte, the layout of cairo's ARGB32). The GDI primitives write opaque pixels (alpha 255);
// only AlphaBlend and the anti-aliased canvas (platform/gdi/gdiplus.h) blend. A monochrome bitmap
// (CreateBitmap with 1 bit per pixel) holds only black (0, bit clear) and white (1, bit set);
// whatever is drawn into it is mapped to the nearer of the two.
//
// Colour <-> monochrome in BitBlt/StretchBlt, as in GDI: copying a colour source into a
// monochrome destination sets the destination bit where the source pixel equals the source DC's
// background colour and clears it elsewhere; copying a monochrome source into a colour destination
// paints clear bits in the destination DC's text colour and set bits in its background colour.
//
// Handles: every handle is a unique value that the layer never gives out again, so a handle kept
// after DeleteObject/DeleteDC is stale, not someone else's object; calls with a stale or wrong-kind
// handle fail (FALSE, null, CLR_INVALID, ERROR) and touch nothing. Live handles are counted
// (GdiLiveObjectCount) so tests can check for leaks; stock objects are not counted and cannot be
// deleted.
//
// Coordinates: drawing calls take logical coordinates; device = logical + viewport origin.
// Clip regions (SelectClipRgn, ExtSelectClipRgn, GetClipRgn) are in device coordinates, GetClipBox
// answers in logical ones.
//
// Threads: the handle table is safe from any thread. A DC and the objects selected into it are
// used by one thread at a time (the painting thread, or under GdiLock for shared bitmaps).
//
// Window DCs (GetDC/ReleaseDC/BeginPaint/EndPaint) belong to the window layer, which gives each
// top-level window a backing bitmap and hands out DCs on it with CreateDCOnBitmap; all other DCs
// are memory DCs (CreateCompatibleDC). No printing, no metafiles, no palettes, no world transforms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/win/wintypes.h"

// Any GDI object (HANDLE-like, as in Windows); each kind has its own pointer type (HDC and
// HBRUSH come from wintypes.h), so a kind converts to HGDIOBJ but not to another kind. The layer
// still checks the kind of every handle it is given.
using HGDIOBJ = void*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HRGN__;
using HRGN = HRGN__*;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
inline constexpr int GDI_ERROR = -1;

// ---- object kinds (GetObjectType) ----
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;

// ---- bitmaps ----
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;  // the pixels of a DIB section, else null
};

inline constexpr DWORD BI_RGB = 0;
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: top-down rows
  WORD biPlanes;
  WORD biBitCount;  // 32 only
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
inline constexpr UINT DIB_RGB_COLORS = 0;

// ---- pens and brushes ----
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_NULL = 5;
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  UINT_PTR lbHatch;
};

// Stock objects (GetStockObject): never deleted, not counted.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// ---- fonts ----
inline constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FF_DONTCARE = 0;
struct LOGFONTW {
  LONG lfHeight;  // > 0: cell height (ascent + descent); < 0: character (em) height; 0: default 16
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
};

// ---- regions ----
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// ---- DC modes ----
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT GDI_ERROR_ALIGN = 0xFFFFFFFFu;
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_WHITE = 16;
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int STRETCH_HALFTONE = HALFTONE;

// ---- raster operations (BitBlt, StretchBlt) ----
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// ---- AlphaBlend ----
inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};

// ---- text output ----
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_RTLREADING = 0x00020000;  // reading order only; the stand-in draws left to right
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// ---- handle bookkeeping ----
// Live handles of the given kind (OBJ_DC counts memory and surface DCs alike); 0 counts all kinds.
int GdiLiveObjectCount(DWORD kind = 0);
DWORD GetObjectType(HGDIOBJ object);

// ---- device contexts ----
// A memory DC with no bitmap of its own selected (drawing into it does nothing until a bitmap is
// selected). The reference DC is only checked, not copied: every memory DC draws 32-bit colour.
HDC CreateCompatibleDC(HDC reference);
// A DC drawing straight into bitmap, which stays selected for the DC's life and is not deleted
// with it; SelectObject of another bitmap into such a DC fails. Several such DCs may draw on one
// bitmap at once (the DCs of a window and of its child windows on their common surface). Used by
// the window layer for a window's backing surface and by anything that must read back what a DC
// shows.
HDC CreateDCOnBitmap(HBITMAP bitmap);
// Deletes the DC; the objects selected into it are deselected, not deleted.
BOOL DeleteDC(HDC dc);
// Selects a bitmap, pen, brush or font and returns the one it replaced (a region is copied as the
// clip region and the region kind returned, as SelectClipRgn). A bitmap can be selected into one
// DC at a time. Null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fails for stock objects and for an object selected into a DC (it stays alive and counted).
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
// Copies the object's description: BITMAP for bitmaps, LOGFONTW for fonts, LOGBRUSH for brushes.
// Returns the bytes written, 0 for a bad handle or a buffer too small.
int GetObjectW(HGDIOBJ object, int size, void* buffer);

// Saves the DC's state (selected objects, colours, modes, viewport origin, clip, position) and
// returns its level (>= 1); RestoreDC with a level restores that save (and drops the later ones),
// with a negative value the one that many saves back.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedLevel);

// The one way to keep a DC's state around a piece of drawing: saves on construction and restores
// that exact level on destruction.
class DcStateGuard {
 public:
  explicit DcStateGuard(HDC dc) : dc_(dc), level_(SaveDC(dc)) {}
  ~DcStateGuard() {
    if (level_ > 0) RestoreDC(dc_, level_);
  }
  DcStateGuard(const DcStateGuard&) = delete;
  DcStateGuard& operator=(const DcStateGuard&) = delete;
  bool Saved() const { return level_ > 0; }

 private:
  HDC dc_;
  int level_;
};

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);

// ---- bitmaps ----
// A 32-bit colour bitmap, opaque black. reference is only checked (may be null).
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// planes 1 and bitsPerPixel 1 make a monochrome bitmap, 32 a colour one; bits (may be null)
// holds rows of WORD-aligned bits (1 bpp) or BGRA pixels (32 bpp), top row first.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A 32-bit top-down or bottom-up DIB section (zeroed) whose pixels the caller may touch through
// *bits (rows of width * 4 bytes, in the order the header's height sign gives; premultiplied BGRA).
// Call GdiFlush-free: the layer reads and writes the same memory.
HBITMAP CreateDIBSection(HDC reference, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Pixel access for the imaging layer and tests: the top-left pixel, the row stride in pixels;
// valid while the bitmap lives. Null for a bad handle or a monochrome bitmap.
std::uint32_t* GetBitmapPixels(HBITMAP bitmap, int* width, int* height, int* strideInPixels);
// Monochrome bitmaps: bit value (0 or 1) at (x, y), -1 outside.
int GetMonoBit(HBITMAP bitmap, int x, int y);

// ---- pens, brushes ----
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// ---- regions (device coordinates; right and bottom exclusive) ----
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// dest = source1 op source2 (RGN_COPY copies source1); dest may be one of the sources.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// Clip: null removes the clip; otherwise a copy of the region becomes the clip.
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// 1 and a copy into region when the DC has a clip region, 0 when it has none, -1 on error.
int GetClipRgn(HDC dc, HRGN region);
// The smallest rectangle around what can be drawn (clip AND bitmap), in logical coordinates.
int GetClipBox(HDC dc, RECT* box);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
// Paints the border of the region (logical coordinates), width pixels wide on the left and right
// edges and height pixels on the top and bottom ones, inside the region.
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);

// ---- system colours (the classic light scheme) ----
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
// 0 for an index the layer does not know.
COLORREF GetSysColor(int index);

// ---- drawing (pen: outline, brush: interior, both through the DC's ROP2) ----
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

// ---- blits ----
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
// The source rectangle is scaled to the destination one: nearest pixel, or with HALFTONE mode a
// smoothing filter (box average when shrinking, bilinear when enlarging).
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, DWORD rop);
// Source over: with AC_SRC_ALPHA the source's premultiplied alpha, times the constant alpha.
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, BLENDFUNCTION blend);
// AlphaBlend of a caller's pixel block (rows of width premultiplied BGRA pixels, stride apart) at
// its own size with constant alpha 255, for the imaging layer: the same pixels and call log as
// blending it from a bitmap, without building one. The pixels are only read during the call.
BOOL AlphaBlendPixels(HDC dest, int x, int y, const std::uint32_t* pixels, int width, int height, int strideInPixels,
                      bool sourceAlpha);
// A picture drawn through its monochrome mask (set bits where it is transparent) at its own size:
// the pixels and call log of BitBlt(mask, SRCAND) with dest's text colour black and background
// white, then BitBlt(image, SRCPAINT), in one pass and without DCs; dest's colours are left as
// they are. False, drawing nothing, for a bad handle, a colour mask or one of another size, or
// when either bitmap is selected into a DC (the two blits could not select it).
BOOL DrawMaskedBitmap(HDC dest, int x, int y, HBITMAP image, HBITMAP mask);
// Fetches the pixels of dest's bitmap under the logical rectangle into the processor's caches, a
// little ahead of drawing there (the markers of a long run of vehicles, whose places are known
// before they are drawn); draws and logs nothing.
void PrefetchDrawArea(HDC dest, const RECT& area);

// ---- fonts and text ----
// Faces that are not installed (Tahoma, Verdana, Arial, ...) fall back through fontconfig to an
// installed sans face (DejaVu Sans or Liberation Sans).
HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const WCHAR* faceName);

// Text is anchored by the DC's text alignment: horizontally at its left edge, centre or right
// edge, vertically at its top, baseline or bottom. With OPAQUE background mode the text's box is
// filled with the background colour first.
BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int length);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT length,
                 const int* dx);
// Fetches into the processor's caches what writing the line at (x, y) with TextOutW and the DC's
// font, alignment and background mode would read and write, when the text cache holds the line
// (its entry, its coverage, the bitmap rows under it), ahead of the write; draws, logs, makes and
// drops nothing. The fetching takes this call and this thread's next two, so that none of them
// waits for memory: a run of lines is best fetched two lines further ahead than its pixels.
// length -1: zero-terminated.
void PrefetchTextLine(HDC dc, int x, int y, const WCHAR* text, int length);
// Returns the height of the text drawn (or measured), 0 on failure. length -1: zero-terminated.
// Lines are laid out within rect by the flags; each line is then written like TextOutW at the
// point where its left edge and top fall, so a DC with TA_CENTER centres each line on that point
// (for DT_LEFT: on rect's left edge) and TA_BASELINE puts the line's baseline at the line's top.
// With DT_CALCRECT nothing is drawn and rect's right and bottom are set to the laid-out text's.
// '&' marks a prefix (the next character; "&&" is one '&') unless DT_NOPREFIX; underlining of the
// prefix character is not drawn.
int DrawTextW(HDC dc, const WCHAR* text, int length, RECT* rect, UINT format);
BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int length, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

// Lines of text written are kept rendered (their glyph coverage, any colour) in a cache of at
// most bytes, least recently used out first; the default is 16 MiB. 0 turns it off: every line is
// then shaped and rasterised as it is written. Returns the previous limit. Either way the same
// pixels are drawn.
std::size_t SetTextCacheLimit(std::size_t bytes);
struct TextCacheStats {
  std::size_t bytes = 0;         // held now
  std::size_t lines = 0;         // lines held now
  std::size_t linesBlended = 0;  // lines written from the cache since the process started
};
TextCacheStats GetTextCacheStats();

// Measures text for layout. The default measures with cairo and the installed fonts; tests
// install a fixed-metrics one so layout never depends on the fonts installed.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int height() const { return ascent + descent; }
};
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  virtual FontMetrics Metrics(const LOGFONTW& font) = 0;
  virtual int Width(const LOGFONTW& font, std::u16string_view text) = 0;
};
// Installs a measurer (null restores the default) and returns the previous one (null for the
// default). The caller keeps ownership; set it before drawing starts, not while other threads draw.
ITextMeasurer* SetTextMeasurer(ITextMeasurer* measurer);

// Every character advances |lfHeight| * widthPercent / 100 pixels (at least 1); ascent is 80% of
// the cell height. Cell height = |lfHeight| (16 when 0).
class FixedTextMeasurer : public ITextMeasurer {
 public:
  explicit FixedTextMeasurer(int widthPercent = 50) : widthPercent_(widthPercent) {}
  FontMetrics Metrics(const LOGFONTW& font) override;
  int Width(const LOGFONTW& font, std::u16string_view text) override;
  int CharWidth(const LOGFONTW& font) const;

 private:
  int widthPercent_;
};

// ---- rectangles ----
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
