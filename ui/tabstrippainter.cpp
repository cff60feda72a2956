#include "ui/tabstrippainter.h"

#include "ui/tabmanager.h"

namespace {

constexpr int kTabPadding = 20;
constexpr int kClosePadding = 26;
constexpr int kTabGap = 2;
constexpr int kOverflowMargin = 6;
constexpr int kOverflowSlack = 3;
constexpr int kCloseTextGap = 6;
constexpr int kCorner = 2;
constexpr int kFontHeight = 15;

HFONT MakeFont(LONG weight) {
  return CreateFontW(kFontHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, u"Arial");
}

void DeleteHandle(HGDIOBJ& handle) {
  if (handle != nullptr) DeleteObject(handle);
  handle = nullptr;
}

}  // namespace

bool TabStripPainter::Init(IDrovikanEventSource* source) {
  Dispose();
  font_ = MakeFont(FW_NORMAL);
  boldFont_ = MakeFont(FW_BOLD);
  frameColor_ = kTabFrameColor;
  framePen_ = CreatePen(PS_SOLID, 1, frameColor_);
  closeImage_.InitFromResource(kTabCloseImage, true, 0);
  closeImage_.GetSize(&closeWidth_, &closeHeight_);
  overflowImage_.InitFromResource(kTabOverflowImage, true, 0);
  overflowImage_.GetSize(&overflowWidth_, &overflowHeight_);
  DrawnCount = 0;
  source_ = source;
  return true;
}

void TabStripPainter::Dispose() {
  HGDIOBJ handles[] = {font_, boldFont_, framePen_};
  for (HGDIOBJ& handle : handles) DeleteHandle(handle);
  font_ = boldFont_ = nullptr;
  framePen_ = nullptr;
  closeImage_.Destroy();
  overflowImage_.Destroy();
  closeWidth_ = closeHeight_ = overflowWidth_ = overflowHeight_ = 0;
}

void TabStripPainter::Draw(HDC dc, const RECT& bar, TabCaption* captions, int count, int current) {
  HDC own = nullptr;
  if (dc == nullptr) {
    if (Window == nullptr || source_ == nullptr) return;
    own = source_->GetDC();
    if (own == nullptr) return;
    dc = own;
  }
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &bar, face);
  DeleteObject(face);
  HGDIOBJ oldPen = SelectObject(dc, framePen_);
  HGDIOBJ oldFont = SelectObject(dc, boldFont_);

  const int height = bar.bottom - bar.top;
  int left = bar.left;
  for (int i = 0; i < count; ++i) {
    TabCaption& entry = captions[i];
    entry.TabRect = RECT{};
    int textWidth = kEmptyCaptionWidth;
    if (entry.Caption[0] != 0) {
      RECT measured{0, 0, 0, 0};
      DrawTextW(dc, entry.Caption, -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
      textWidth = measured.right - measured.left;
    }
    const int width = entry.HasCloseBox ? textWidth + kClosePadding + closeWidth_ : textWidth + kTabPadding;
    entry.TabRect = RECT{left, bar.top, left + width, bar.top + height};
    left = entry.TabRect.right + kTabGap;
  }

  const int limit = bar.right - overflowWidth_ - kOverflowMargin;
  bool overflow = false;
  DrawnCount = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && captions[i].TabRect.right > limit - kOverflowSlack) {
      overflow = true;
      break;
    }
    const bool selected = i == current;
    DrawTab(dc, captions[i], selected ? boldFont_ : font_, selected ? kCurrentTabColor : GetSysColor(COLOR_BTNFACE),
            frameColor_, selected);
    ++DrawnCount;
  }
  if (overflow) {
    const int top = bar.top + (height - overflowHeight_) / 2;
    MenuButton = RECT{limit, top, limit + overflowWidth_, top + overflowHeight_};
    overflowImage_.DrawTransparent(dc, MenuButton.left, MenuButton.top);
  } else {
    MenuButton = RECT{};
  }

  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  if (own != nullptr) source_->ReleaseDC(own);
}

void TabStripPainter::DrawTab(HDC dc, TabCaption& entry, HFONT font, COLORREF background, COLORREF frame,
                              bool selected) {
  const RECT r = entry.TabRect;
  const POINT shape[] = {{r.left, r.bottom},           {r.left, r.top + kCorner},  {r.left + kCorner, r.top},
                         {r.right - kCorner, r.top},   {r.right, r.top + kCorner}, {r.right, r.bottom},
                         {r.left, r.bottom}};
  HRGN region = CreatePolygonRgn(shape, 7, ALTERNATE);
  HBRUSH fill = CreateSolidBrush(background);
  HBRUSH border = CreateSolidBrush(frame);
  if (region != nullptr) {
    FillRgn(dc, region, fill);
    FrameRgn(dc, region, border, 1, 1);
    DeleteObject(region);
  }
  DeleteObject(border);
  DeleteObject(fill);

  const COLORREF oldColor = SetTextColor(dc, kTabTextColor);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, font);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
  RECT text = r;
  if (entry.HasCloseBox) {
    text.right = r.right - kCloseTextGap - closeWidth_;
    const int top = r.top + (r.bottom - closeHeight_ - r.top) / 2;
    entry.CloseRect = RECT{text.right, top, text.right + closeWidth_, top + closeHeight_};
  }
  DrawTextW(dc, entry.Caption, -1, &text, format);
  if (entry.HasCloseBox) closeImage_.DrawTransparent(dc, entry.CloseRect.left, entry.CloseRect.top);
  SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);

  if (selected) {
    HPEN pen = CreatePen(PS_SOLID, 1, background);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, r.left + 1, r.bottom - 1, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
}
