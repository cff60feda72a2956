/*
 * Sets a map pane up and tears it down, places it in its window, paints its layers and keeps the
 * marked coordinate. Init ties the pane to its screen's link and makes the icons and fonts;
 * SetRect then gives it the rectangle that nearly all drawing is measured from. Changes of state
 * do not draw: they ask the event source to invalidate, and the picture is made anew in Paint,
 * where each later layer covers the earlier ones. Dispose can run before the destructor, which
 * calls it again.
 */
#include "mappane/mapview.h"

#include <atomic>
#include <cmath>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/textbuilder.h"
#include "core/globalimageset.h"
#include "core/hiddenwindow.h"
#include "core/inisettings.h"
#include "core/uifonts.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/fullscreenhooks.h"
#include "mappane/mappaneoptions.h"
#include "platform/com/bstr.h"
#include "platform/win/cursor.h"
#include "vehicles/vehiclesonmap.h"

namespace {

// Incremented before use, so the first pane gets 1 and 0 is not handed out at the start.
// DrawWordSearchPins compares these ids to find the pane that owns the results.
std::atomic<int> g_lastViewId{0};

// The title icons: restore, maximize, close; small and large sets.
constexpr int kSmallTitleIcons[3] = {1005, 1006, 1007};
constexpr int kLargeTitleIcons[3] = {1008, 1009, 1010};

// Both offsets run from the marked point down to a text baseline, which puts the address 20 pixels
// below the label.
constexpr int kMarkedLabelOffset = 25;
constexpr int kMarkedAddressOffset = 45;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// The object is never deleted, so it can still be used by code that runs while statics are
// destroyed at exit.
FullScreenHooks& GetFullScreenHooks() {
  static FullScreenHooks* hooks = new FullScreenHooks;
  return *hooks;
}

MapPaneOptions& GetMapPaneOptions() {
  static MapPaneOptions* options = new MapPaneOptions;
  return *options;
}

// ---- Life cycle -----------------------------------------------------------------------------

CMapView::CMapView() : ViewId(++g_lastViewId) {
  Visible = false;
  Screen.Init();
  Screen.SetOwner(this);
}

// Unregistering comes first, so the session cannot call into a pane that is being taken apart. The
// link's fields are cleared only while they still name this pane, since another pane may have been
// attached to the link since.
CMapView::~CMapView() {
  MapObjects::UnregisterMapPaneActions(this);
  Dispose();
  if (Link != nullptr) {
    if (Link->MapPane == this) Link->MapPane = nullptr;
    if (Link->Screen == &Screen) Link->Screen = nullptr;
  }
}

// A null link is accepted: Events() then returns null, and invalidation and progress calls do
// nothing.
bool CMapView::Init(ScreenLink* link) {
  Link = link;
  if (link != nullptr) {
    link->MapPane = this;
    link->Screen = &Screen;
  }
  Screen.SetOwner(this);
  RouteHistoryDraw.Init(link);
  NavPanel.Init(link, Rect);
  Progress.SetOwner(link);
  // This is a copy, whereas Events() reads the link each time. The link's event source has to be
  // set before Init for tool changes to be reported.
  Tool.Owner = Events();
  RedrawPending = false;
  LastDisplayPLOGTime = 0;
  LoadTitleIcons(GetMapPaneOptions().LargeIcons);
  LineSavePending = false;
  ShowFullScreenItem = ShowNewWindowItem = true;
  Screen.GetViewWidthInMeters();
  // Frees the fonts of an earlier Init, which would otherwise leak when the members are
  // overwritten.
  DeleteFonts();
  MarkFont = CreateUiFont(u"Tahoma", 0, 18);
  MarkFontBold = CreateUiFont(u"Tahoma", kFontBold, 18);
  Road.Init(&Screen);
  Measure.Init(&Screen);
  Balloon.Init(link);
  // Registered last, when the parts that the session's calls reach have been initialised.
  MapObjects::RegisterMapPaneActions(this, &sessionActions_);
  return true;
}

void CMapView::Dispose() {
  Editor.Close(false);
  Screen.Dispose();
  NavPanel.Slider.ReleaseBackground();
  Progress.ReleaseBackground();
  DestroyTitleIcons();
  DeleteFonts();
}

void CMapView::DeleteFonts() {
  if (MarkFont != nullptr) DeleteObject(MarkFont);
  if (MarkFontBold != nullptr) DeleteObject(MarkFontBold);
  // Cleared so that a second call, from Init or from the destructor after an early Dispose, does
  // not delete the same handles again.
  MarkFont = MarkFontBold = nullptr;
}

// The old set is destroyed before the new one is loaded, so this also serves to switch sizes on a
// running pane.
void CMapView::LoadTitleIcons(bool large) {
  DestroyTitleIcons();
  const int* ids = large ? kLargeTitleIcons : kSmallTitleIcons;
  RestoreIcon.InitFromResource(ids[0], true, 0);
  MaximizeIcon.InitFromResource(ids[1], true, 0);
  CloseIcon.InitFromResource(ids[2], true, 0);
}

void CMapView::DestroyTitleIcons() {
  RestoreIcon.Destroy();
  MaximizeIcon.Destroy();
  CloseIcon.Destroy();
}

void CMapView::SetLargeIcons(bool large) { LoadTitleIcons(large); }

bool CMapView::PanelShown() const { return GetIniSettings().NavigationBar != 0; }

// ---- The pane in its window -----------------------------------------------------------------

void CMapView::Show(bool visible) {
  Visible = visible;
  Progress.Shown = visible;
}

void CMapView::SetProgress(int percent) {
  IDrovikanEventSource* events = Events();
  if (events == nullptr || !events->IsProgressBarEnabled()) return;
  // The place is worked out from the present Rect at each call, before the percentage is set.
  Progress.X = Rect.right - kProgressBarRightOffset;
  Progress.Y = Rect.top + kProgressBarTopOffset;
  Progress.SetPercent(percent);
}

// PreviousRect has to be taken before Rect is overwritten, as the tests below compare the two.
// Screen gets the new rectangle before NotifyZoomChange, so the report is based on the new width.
// Going from 800 to 600 wide reports; a mere move or a change of height does not.
void CMapView::SetRect(const RECT& rect) {
  PreviousRect = Rect;
  Rect = rect;
  Screen.SetClientRect(rect);
  NavPanel.Layout(rect.left, rect.top);
  if (rect.right - rect.left != PreviousRect.right - PreviousRect.left) Screen.NotifyZoomChange(false);
  if (!SameRect(rect, PreviousRect)) {
    Balloon.FollowPane(PreviousRect, rect);
    Invalidate();
  }
}

void CMapView::Invalidate() {
  RedrawPending = false;
  if (IDrovikanEventSource* events = Events()) events->InvalidateRect(&Rect);
}

void CMapView::InvalidateAll() {
  RedrawPending = false;
  if (IDrovikanEventSource* events = Events()) events->InvalidateRect(nullptr);
}

// Once posted, the copy belongs to whoever handles HWM_ZOOM_CHANGED. A null text also gives false,
// because SysAllocString returns null for it.
bool CMapView::PostZoomChange(const WCHAR* text) {
  BSTR copy = SysAllocString(text);
  if (copy == nullptr) return false;
  if (!CG::PostToHiddenWindow(HWM_ZOOM_CHANGED, reinterpret_cast<WPARAM>(Events()), reinterpret_cast<LPARAM>(copy))) {
    SysFreeString(copy);
    return false;
  }
  return true;
}

// ---- Paint ----------------------------------------------------------------------------------

void CMapView::Paint(HDC dc) {
  if (dc == nullptr) return;
  HRGN savedClip = nullptr;
  // From here on the clip is the pane's. The way out has to pass the restore at the end, so an
  // early return added in between would leave dc clipped and leak the saved region.
  SetPaneClip(dc, &savedClip);

  GeoRect bounds{};
  // PaintTiles also fills bounds, the geographic area that the routes, vehicles and route history
  // are then drawn for, so it has to come first.
  if (!Screen.PaintTiles(dc, &bounds)) {
    // No view or a zoom outside the levels: the overlays get empty bounds on a white pane.
    bounds = GeoRect{};
    if (HBRUSH white = CreateSolidBrush(RGB(255, 255, 255))) {
      FillRect(dc, &Rect, white);
      DeleteObject(white);
    }
  }
  DrawRoutes(dc, bounds);
  DrawMapObjects(dc);
  // The edited map object is drawn here by the editor once it exists.
  Arc.Draw(dc, Screen);
  // The dynamic_cast gives null when the link's Vehicles is of another class; no vehicles are
  // drawn then, but the marked coordinate still is.
  if (OnlineMode) {
    // The vehicles, before the marked coordinate: the screen's selection draws them.
    if (auto* vehicles = Link != nullptr ? dynamic_cast<VehiclesOnMap*>(Link->Vehicles) : nullptr) {
      vehicles->Draw(dc, Rect, bounds);
    }
    DrawMarkedCoordinate(dc);
  }
  if (!OnlineMode) RouteHistoryDraw.Draw(dc, bounds, Rect);
  DrawZoomBoxAtPointer(dc);
  Measure.Draw(dc);
  Road.Draw(dc);
  DrawWordSearchPins(dc);
  if (PanelShown()) NavPanel.Draw(dc);
  DrawLogo(dc);
  if (ViewModeIconsVisible) DrawTitleIcons(dc);
  if (Progress.Percent > 0 && Events() != nullptr && Events()->IsProgressBarEnabled()) Progress.Draw(dc, true);
  // Runs whatever the tool is, and before the balloon is drawn, so one opened at another zoom is
  // not painted.
  Balloon.CloseIfZoomChanged(Screen.Zoom);
  if (Tool.Tool == MapTools::MT_DRAG) Balloon.Draw(dc, Rect);
  if (GetMapPaneOptions().ShowZoomLevelOnMap) DrawZoomLevel(dc);

  // SelectClipRgn works on a copy of the region, so the saved one is still ours to delete. A null
  // region removes the clip, which is right when dc had none at the start.
  SelectClipRgn(dc, savedClip);
  if (savedClip != nullptr) DeleteObject(savedClip);
}

// The logo at 70 % opacity, 14 pixels from the right edge and 20 below the top: drawn with its
// mask into a copy of what lies under it, and the copy blended back.
void CMapView::DrawLogo(HDC dc) {
  Logo.Load(dc);
  int width = 0;
  int height = 0;
  Logo.Image.GetSize(&width, &height);
  // An image without a size, as when there is no logo, ends the drawing here.
  if (width <= 0 || height <= 0) return;
  const int x = Rect.right - width - kLogoRightMargin;
  const int y = Rect.top + kLogoTopMargin;
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  if (HBITMAP copy = CreateCompatibleBitmap(dc, width, height)) {
    HGDIOBJ old = SelectObject(memory, copy);
    // The copied background makes the mask work with one constant alpha. Where the logo is masked
    // out, a value of 100 blends with itself and stays 100; where a logo pixel of 200 covers it,
    // the result is 200 x 0.7 + 100 x 0.3 = 170.
    BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY);
    Logo.Draw(memory, 0, 0);
    AlphaBlend(dc, x, y, width, height, memory, 0, 0, width, height, BLENDFUNCTION{AC_SRC_OVER, 0, kLogoAlpha, 0});
    // A bitmap cannot be deleted properly while it is selected into a device context, so the old
    // one goes back first.
    SelectObject(memory, old);
    DeleteObject(copy);
  }
  DeleteDC(memory);
}

void CMapView::SetPaneClip(HDC dc, HRGN* saved) {
  *saved = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 only when dc has a clip region; 0 means none and -1 an error. In both of
  // those cases the saved region becomes null, which Paint's restore takes as no clip.
  if (*saved != nullptr && GetClipRgn(dc, *saved) != 1) {
    DeleteObject(*saved);
    *saved = nullptr;
  }
  // Clip regions are in device coordinates and are not shifted by the viewport origin, while Rect
  // is used for drawing that is. With an origin of -300 and Rect.left at 300, the clip has to
  // start at 0.
  POINT origin{0, 0};
  GetViewportOrgEx(dc, &origin);
  if (HRGN pane = CreateRectRgn(Rect.left + origin.x, Rect.top + origin.y, Rect.right + origin.x, Rect.bottom + origin.y)) {
    SelectClipRgn(dc, pane);
    DeleteObject(pane);
  }
}

// The results are shared by the session, so the pins are drawn just in the pane whose id they
// carry.
void CMapView::DrawWordSearchPins(HDC dc) {
  const MapObjects::AddrWordSearchResults& search = MapObjects::GetSessionTables().WordSearch;
  if (static_cast<int>(search.OwnerView) != ViewId || search.ResultCount <= 0 || !search.Results) return;
  const GlobalImageSet* images = CG::GetGlobalImageSet();
  if (images == nullptr || !images->MapPin.IsValid()) return;
  const int w = images->MapPin.GetWidth();
  const int h = images->MapPin.GetHeight();
  for (int i = 0; i < search.ResultCount; ++i) {
    const AddrPoint& point = search.Results[i];
    const int x = Screen.LongitudeToX(point.Longitude);
    const int y = Screen.LatitudeToY(point.Latitude);
    if (x == kNoScreenCoordinate || y == kNoScreenCoordinate) continue;
    // The bottom centre of the image lands on the address: a pin of 20 x 32 for the point (100,
    // 200) is drawn from (90, 168).
    images->MapPin.Draw(dc, x - w / 2, y - h);
  }
}

void CMapView::DrawMarkedCoordinate(HDC dc) {
  if (!Marked) return;
  const int x = Screen.LongitudeToX(MarkedLon);
  const int y = Screen.LatitudeToY(MarkedLat);
  if (x == kNoScreenCoordinate || y == kNoScreenCoordinate) return;
  const GlobalImageSet* images = CG::GetGlobalImageSet();
  if (images != nullptr && images->MarkedCoordinate.IsValid()) {
    const CxImage& cross = images->MarkedCoordinate;
    // Unlike the search pins, this image is centred on its point.
    cross.Draw(dc, x - cross.GetWidth() / 2, y - cross.GetHeight() / 2);
  }
  if (MarkedText[0] == 0) return;
  // With this alignment x is the middle of the text and y its baseline, so no text width has to be
  // measured. The former settings are put back below because later layers draw into the same dc.
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  const int oldMode = SetBkMode(dc, OPAQUE);
  const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(dc, RGB(255, 0, 0));
  HGDIOBJ oldFont = MarkFontBold != nullptr ? SelectObject(dc, MarkFontBold) : nullptr;
  TextOutW(dc, x, y + kMarkedLabelOffset, MarkedText, WcsLenSafe(MarkedText));
  if (MarkedAddress[0] != 0) {
    if (MarkFont != nullptr) SelectObject(dc, MarkFont);
    TextOutW(dc, x, y + kMarkedAddressOffset, MarkedAddress, WcsLenSafe(MarkedAddress));
  }
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  SetBkMode(dc, oldMode);
  SetTextAlign(dc, oldAlign);
}

void CMapView::DrawZoomBoxAtPointer(HDC dc) {
  if (!Dragging || (Tool.Tool != MapTools::MT_ZOOM_IN && Tool.Tool != MapTools::MT_ZOOM_OUT)) return;
  // Paint is given no mouse position, so the pointer is read live and turned from screen into
  // client coordinates, those that the drag points use.
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  if (IDrovikanEventSource* events = Events()) ScreenToClient(events->GetControlWindow(), &pointer);
  Screen.SetZoomBox(dc, DragLastX, DragLastY, pointer.x, pointer.y, Rect);
}

// The rectangles are stored as members, so the places of the icons stay known after painting. With
// Rect.right at 800 and icons 16 wide, the close icon spans 779 to 795 and the view-mode icon 760
// to 776. The close rectangle is set even when its icon is not drawn.
void CMapView::DrawTitleIcons(HDC dc) {
  int cw = 0, ch = 0, vw = 0, vh = 0;
  CloseIcon.GetSize(&cw, &ch);
  RestoreIcon.GetSize(&vw, &vh);
  CloseIconRect = RECT{Rect.right - 5 - cw, Rect.top + 4, Rect.right - 5, Rect.top + 4 + ch};
  ViewModeIconRect = RECT{CloseIconRect.left - 3 - vw, Rect.top + 4, CloseIconRect.left - 3, Rect.top + 4 + vh};
  // Both view-mode icons share the rectangle measured from RestoreIcon, so the two bitmaps of a
  // set should be of equal size.
  const BmpImage& viewMode = ViewState != PaneViewState::Beside ? RestoreIcon : MaximizeIcon;
  viewMode.DrawTransparent(dc, ViewModeIconRect.left, ViewModeIconRect.top);
  IDrovikanEventSource* events = Events();
  // With more than one screen in the tab the close icon is drawn even when the option is off.
  if (GetMapPaneOptions().ShowCloseWindowIcon || (events != nullptr && events->GetCurrentTabScreenCount() > 1)) {
    CloseIcon.DrawTransparent(dc, CloseIconRect.left, CloseIconRect.top);
  }
}

void CMapView::DrawZoomLevel(HDC dc) {
  HFONT font = CreateFontW(38, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, u"Arial");
  if (font == nullptr) return;
  // The longest int, -2147483648, takes 11 characters and a terminator, so 16 is enough.
  WCHAR number[16];
  TextBuilder text{number, 16, 0, false};
  number[0] = 0;
  text.AppendInt(Screen.Zoom);
  RECT box{Rect.left + 25, 0, Rect.left + 62, 0};
  // The sum is made in 64 bits so that it cannot overflow. The box begins at the middle height: a
  // pane from 100 to 700 gives 400 to 450.
  box.top = static_cast<LONG>((static_cast<long long>(Rect.top) + Rect.bottom) / 2);
  box.bottom = box.top + 50;
  HGDIOBJ oldFont = SelectObject(dc, font);
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 255));
  DrawTextW(dc, number, -1, &box, DT_CENTER);
  SetTextColor(dc, oldText);
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  DeleteObject(font);
}

// ---- Marked coordinate ----------------------------------------------------------------------

void CMapView::MarkCoordinates(double lon, double lat, const WCHAR* label) {
  Marked = true;
  MarkedLon = lon;
  MarkedLat = lat;
  // Both texts are emptied because they belong to the former point. With a null label the image is
  // drawn alone; the address can come later through SetMarkedAddress.
  MarkedText[0] = 0;
  MarkedAddress[0] = 0;
  if (label != nullptr) WcsCopy(MarkedText, kMarkedTextCapacity, label);
  Invalidate();
}

void CMapView::SetNewMapObjectName(const WCHAR* name) {
  Editor.Edited().Name = name != nullptr ? name : u"";
  Invalidate();
}

void CMapView::SetNewMapObjectImage(const WCHAR* imageName) {
  Editor.Edited().IconName = imageName != nullptr ? imageName : u"";
  Invalidate();
}

void CMapView::CancelMarkCoordinates() {
  Marked = false;
  MarkedLon = MarkedLat = 0;
  MarkedText[0] = 0;
  MarkedAddress[0] = 0;
  Invalidate();
}

void CMapView::SetMarkedAddress(double lon, double lat, const WCHAR* address) {
  if (!Marked || address == nullptr || address[0] == 0) return;
  // Cuts to four decimals instead of measuring a distance, so an address for an earlier mark is
  // dropped. 29.01234 and 29.01239 both give 290123 and match; 29.01239 and 29.01241 give 290123
  // and 290124 and do not, though they lie closer together.
  auto fourDecimals = [](double v) { return static_cast<long long>(std::trunc(v * 10000)); };
  if (fourDecimals(lon) != fourDecimals(MarkedLon) || fourDecimals(lat) != fourDecimals(MarkedLat)) return;
  // No repaint is requested here, so the address shows at the next paint.
  WcsCopy(MarkedAddress, kMarkedAddressCapacity, address);
}
