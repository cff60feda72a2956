// A log of the drawing calls made on one device context, for tests that check what a painter
// drew, where and in which order (a "recording DC"): every drawing entry point reports its name
// and the logical rectangle it writes to, before drawing. The drawing itself is unchanged.
//
// Calls reported: BitBlt, StretchBlt, AlphaBlend, FillRect, FrameRect, FillRgn, Rectangle,
// Ellipse, Polygon, Polyline, LineTo, TextOutW, ExtTextOutW, DrawTextW (not with DT_CALCRECT)
// and SelectClipRgn. The rectangle is the destination (blits, fills, rectangles), the bounds of
// the points (lines, polygons), the anchor point as an empty rectangle (TextOutW, ExtTextOutW),
// the layout rectangle (DrawTextW), or the region's box (SelectClipRgn; all zero for a null
// region, which removes the clip). Text calls also report their text.
//
// Threads: the log is called on the drawing thread; the owner keeps it alive while it is set.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"

class IGdiCallLog {
 public:
  virtual ~IGdiCallLog() = default;
  virtual void OnGdiCall(const char* name, const RECT& bounds, const std::u16string& text) = 0;
};

// Sets (null removes) the log of dc; FALSE for a bad DC. The log is not owned.
BOOL SetGdiCallLog(HDC dc, IGdiCallLog* log);
