// The map-object editor popup: its window and controls, the new object built from map clicks,
// typed coordinates, the radius and the mode, Save, and the two page tabs.
#include "mappane/mapobjectpopup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/hiddenwindow.h"
#include "core/numbertext.h"
#include "core/textbuilder.h"
#include "core/texttable.h"
#include "core/units.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/maptool.h"
#include "mappane/mapview.h"
#include "platform/dialog/messagebox.h"
#include "platform/win/cursor.h"
#include "platform/win/keystate.h"
#include "session/idrovikaneventsource.h"

using MapObjects::MapObjectPoints;

namespace {

constexpr const WCHAR* kClassPrefix = u"MapObjectPopupWndClass_";
constexpr int kClassNameCapacity = 40;  // 39 characters and the terminator
constexpr int kNameCapacity = 200;
constexpr int kCodeCapacity = 50;
constexpr int kTypedCoordinateCapacity = 50;  // 49 characters read of each coordinate edit
constexpr int kFontHeight = 15;
constexpr COLORREF kTabLine = RGB(110, 110, 110);
constexpr COLORREF kTabText = RGB(0, 0, 30);

// One class serves the popup window and the chooser inside it. The name is made once and kept, so
// a registration that failed is tried again under the same name.
WCHAR g_className[kClassNameCapacity] = {};
bool g_classRegistered = false;

bool RegisterPopupClass() {
  if (g_classRegistered) return true;
  if (g_className[0] == 0) MakeRandomName(g_className, kClassNameCapacity, kClassPrefix);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = MapObjectPopup::WindowProc;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = g_className;
  g_classRegistered = RegisterClassW(&windowClass) != 0;
  return g_classRegistered;
}

// The capacity counts the terminator: GetWindowTextW copies at most capacity - 1 characters, so 50
// yields up to 49 and longer text is cut. A null window, as after DestroyWindows, gives an empty
// string.
std::u16string WindowText(HWND window, int capacity) {
  if (window == nullptr) return {};
  std::u16string text(static_cast<std::size_t>(capacity), u'\0');
  const int length = GetWindowTextW(window, text.data(), capacity);
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

// Six decimals, '.' whatever the locale.
std::string SixDecimals(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  // A large double in fixed notation can need over 300 digits; one that does not fit the 64 bytes
  // is written as zero.
  return error == std::errc() ? std::string(buffer, end) : std::string("0.000000");
}

// The points of a list for the add request: longitude;latitude pairs joined by ';', written as
// every real in a request line is (six decimals, exactly 0 as "0").
std::string RequestPointsText(const MapObjects::MapObjectPoints& list) {
  std::string text;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    if (i > 0) text += ';';
    text += FixedSixDecimals(list.Pairs()[i].Longitude);
    text += ';';
    text += FixedSixDecimals(list.Pairs()[i].Latitude);
  }
  return text;
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A typed number: "," read as ".", the leading number of the text (0 when there is none).
double ReadTypedNumber(const std::u16string& text) {
  std::string narrow;
  for (char16_t c : text) {
    if (c == u',') c = u'.';
    // Stops at the first non-ASCII character and keeps what came before it: "12º" reads as 12.
    if (c > 0x7F) break;
    narrow.push_back(static_cast<char>(c));
  }
  std::size_t start = narrow.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  if (narrow[start] == '+') ++start;
  double value = 0;
  // Parsing ends at the first character that does not belong to the number: "41,5 N" has become
  // "41.5 N" and gives 41.5. Text that does not start with a number gives 0.
  auto [end, error] = std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), value);
  return error == std::errc() ? value : 0;
}

}  // namespace

MapObjectPopup::MapObjectPopup(CMapView& pane) : pane_(pane) {}

MapObjectPopup::~MapObjectPopup() { Close(false); }

IDrovikanEventSource* MapObjectPopup::Events() const { return pane_.Link != nullptr ? pane_.Link->EventSource : nullptr; }

void MapObjectPopup::SetMapTool(int tool) {
  if (IDrovikanEventSource* events = Events()) events->UpdateCurrentTabMaps(tool);
}

void MapObjectPopup::RedrawMap() { pane_.Invalidate(); }

// ---- Open and close ---------------------------------------------------------------------------

bool MapObjectPopup::Open() {
  // A popup that is already open keeps its page, fields and edited object; it is only shown again
  // with both buttons enabled. Everything below starts afresh.
  if (window_ != nullptr) {
    ShowWindow(window_, SW_SHOWNORMAL);
    EnableWindow(save_, TRUE);
    EnableWindow(delete_, TRUE);
    return true;
  }
  newPage_ = true;
  listSelection_ = -1;
  selectedRecord_ = -1;
  mode_ = kModeCircle;
  cellWidth_ = cellHeight_ = 0;
  hot_ = lastHot_ = 0;
  scroll_ = contentHeight_ = 0;
  cells_.clear();
  edited_.Clear();
  if (!presetName_.empty()) edited_.Name = presetName_;
  if (!presetCode_.empty()) edited_.Code = presetCode_;
  SetMapTool(MapTools::MT_ADD_MAP_OBJECT);
  // The image list is prepared before CreateWindows, which builds the group box from its entries.
  // The fonts come first too, as MakeChild hands them to the controls it makes.
  if (MapObjects::MapObjectImageList* images = MapObjects::GetMapObjectImageList()) images->Init();
  font_ = CreateFontW(kFontHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
  boldFont_ = CreateFontW(kFontHeight, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
  // The steps run in this order and stop at the first failure. DestroyWindows copes with whatever
  // was made by then, since it skips null handles and fonts.
  if (!RegisterWidgetClasses() || !RegisterPopupClass() || !CreateWindows()) {
    DestroyWindows();
    return false;
  }
  EnableWindow(save_, TRUE);
  EnableWindow(delete_, TRUE);
  FilterIconList(nullptr);
  FillList();
  // A WM_SIZE sent while the window is being created finds window_ still null and gets default
  // handling, so the first layout is asked for here; -1 makes Layout measure the client area.
  Layout(-1, -1);
  return true;
}

// window_ and both fonts must exist first. WS_CHILD is added here, while WS_VISIBLE is left to the
// caller, as the controls of the list page start hidden. Returns null on failure; CreateWindows
// tests the controls it cannot do without at its end.
HWND MapObjectPopup::MakeChild(const WCHAR* className, const WCHAR* text, DWORD style, DWORD exStyle, int x, int y,
                               int width, int height, bool bold) {
  HWND child = CreateWindowExW(exStyle, className, text, WS_CHILD | style, x, y, width, height, window_, nullptr,
                               nullptr, this);
  if (child != nullptr) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(bold ? boldFont_ : font_), 0);
  return child;
}

bool MapObjectPopup::CreateWindows() {
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, g_className, GetText(TextKey::BINA_BOLGE_EKLE),
                            WS_VISIBLE | WS_CLIPCHILDREN, position_.x, position_.y, kMapObjectPopupWidth, kMapObjectPopupHeight, nullptr,
                            nullptr, nullptr, this);
  if (window_ == nullptr) return false;
  const DWORD shown = WS_VISIBLE;
  const DWORD edit = WS_VISIBLE | ES_AUTOHSCROLL | WS_TABSTOP;
  nameLabel_ = MakeChild(kStaticClass, GetText(TextKey::BINA_BOLGE_ADI), shown, 0, 16, 31, 160, 26);
  nameEdit_ = MakeChild(kEditClass, presetName_.c_str(), edit, WS_EX_CLIENTEDGE, 180, 28, 140, 22);
  codeLabel_ = MakeChild(kStaticClass, GetText(TextKey::BINA_BOLGE_KODU), shown, 0, 16, 59, 160, 26);
  codeEdit_ = MakeChild(kEditClass, presetCode_.c_str(), edit, WS_EX_CLIENTEDGE, 180, 56, 140, 22);
  if (!presetName_.empty()) EnableWindow(nameEdit_, FALSE);
  if (!presetCode_.empty()) EnableWindow(codeEdit_, FALSE);
  latitudeLabel_ = MakeChild(kStaticClass, GetText(TextKey::ENLEM), shown, 0, 16, 84, 160, 26);
  longitudeLabel_ = MakeChild(kStaticClass, GetText(TextKey::BOYLAM), shown, 0, 16, 112, 160, 26);
  // The unit setting is read once, when the windows are made. Degrees, minutes and seconds get
  // three edits per row, at x 180, 224 and 268; decimal degrees get one, and slots 1 and 2 stay
  // null. WriteCoordinates and OnCoordinatesTyped look at slot 1 to tell which layout is up, so a
  // later change of the setting does not confuse them. Row 0 is the latitude.
  const bool dms = CG::Units.coordinateFormat == CDF_DEGREE_MINUTE_SECOND;
  for (int row = 0; row < 2; ++row) {
    const int y = row == 0 ? 84 : 112;
    if (dms) {
      static const WCHAR* const kUnits[3] = {u"\u00BA", u"'", u"''"};
      for (int part = 0; part < 3; ++part) {
        const int x = 180 + part * 44;
        coordinates_[row][part] = MakeChild(kEditClass, u"", edit, WS_EX_CLIENTEDGE, x, y, 30, 22);
        coordinateUnits_[row][part] = MakeChild(kStaticClass, kUnits[part], shown, 0, x + 32, y, 10, 26);
      }
    } else {
      coordinates_[row][0] = MakeChild(kEditClass, u"", edit, WS_EX_CLIENTEDGE, 180, y, 90, 22);
      coordinateUnits_[row][0] = MakeChild(kStaticClass, u"\u00BA", shown, 0, 272, y, 10, 26);
    }
  }
  circleRadio_ = MakeChild(kButtonClass, GetText(TextKey::BOLGE_YARICAPI), shown | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0,
                           16, 140, 160, 26);
  polygonRadio_ = MakeChild(kButtonClass, GetText(TextKey::COKGEN_BOLGE), shown | BS_AUTORADIOBUTTON | WS_TABSTOP, 0, 16, 168, 160, 26);
  SendMessageW(circleRadio_, BM_SETCHECK, BST_CHECKED, 0);
  radiusEdit_ = MakeChild(kEditClass, u"50", shown | ES_NUMBER | WS_TABSTOP, WS_EX_CLIENTEDGE, 180, 140, 60, 22);
  // UDS_NOTHOUSANDS keeps separators out of the radius: ReadTypedNumber takes a comma as a decimal
  // point, so "1,000" would be read as 1.
  upDown_ = MakeChild(kUpDownClass, u"", shown | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_NOTHOUSANDS, 0, 180, 140, 60, 22);
  SendMessageW(upDown_, UDM_SETRANGE32, 10, 3000000);
  SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(radiusEdit_), 0);
  // Holding an arrow steps by 1 at first, by 20 after 2 seconds and by 50 after 4.
  const UDACCEL accel[] = {{0, 1}, {2, 20}, {4, 50}};
  SendMessageW(upDown_, UDM_SETACCEL, 3, reinterpret_cast<LPARAM>(accel));
  unitLabel_ = MakeChild(kStaticClass, u"m", shown, 0, 245, 143, 40, 26);
  groupLabel_ = MakeChild(kStaticClass, GetText(TextKey::IKON_GRUBU), shown, 0, 16, 199, 160, 26);
  groupBox_ = MakeChild(kComboBoxClass, u"", shown | CBS_DROPDOWNLIST | CBS_SORT | CBS_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                        180, 196, 140, 120);
  SendMessageW(groupBox_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
  if (MapObjects::MapObjectImageList* images = MapObjects::GetMapObjectImageList()) {
    // A name is compared with the one before it only, so the entries of a group have to lie
    // together: A, A, B, B adds A and B once each.
    const WCHAR* previous = nullptr;
    for (std::int32_t i = 0; i < images->Count; ++i) {
      const WCHAR* group = images->Entries[static_cast<std::size_t>(i)].GroupName;
      if (previous == nullptr || std::u16string_view(previous) != group) {
        SendMessageW(groupBox_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group));
      }
      previous = group;
    }
  }
  SendMessageW(groupBox_, CB_SETCURSEL, 0, 0);
  // Made after the fields, so that Tab reaches it after them.
  save_ = MakeChild(kButtonClass, GetText(TextKey::KAYDET), shown | BS_FLAT | WS_TABSTOP, 0, 340, 28, 80, 22);
  // This button, the next one and the list are made without WS_VISIBLE: they belong to the list
  // page, and ShowNewPage(false) brings them up.
  delete_ = MakeChild(kButtonClass, GetText(TextKey::SIL), BS_FLAT | WS_TABSTOP, 0, 10, 28, 70, 22);
  saveList_ = MakeChild(kButtonClass, GetText(TextKey::LISTEYI_KAYDET), BS_FLAT | WS_TABSTOP, 0, 90, 28, 110, 22);
  list_ = MakeChild(kListViewClass, u"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | WS_TABSTOP, 0, 0,
                    kListTop, 415, 428);
  if (list_ != nullptr) SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  // The chooser shares the window class, so its messages reach the same WindowProc and OnMessage
  // tells the two apart by handle. It takes the client area from kChooserTop down, with the height
  // held at 0 or more for a short window.
  RECT client{};
  GetClientRect(window_, &client);
  chooser_ = CreateWindowExW(WS_EX_CLIENTEDGE, g_className, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, kChooserTop,
                             client.right, std::max(0, static_cast<int>(client.bottom) - kChooserTop), window_, nullptr,
                             nullptr, this);
  return nameEdit_ != nullptr && codeEdit_ != nullptr && save_ != nullptr && radiusEdit_ != nullptr &&
         upDown_ != nullptr && groupBox_ != nullptr && list_ != nullptr && chooser_ != nullptr;
}

void MapObjectPopup::DestroyWindows() {
  HWND window = window_;
  HWND chooser = chooser_;
  // Every handle is dropped before the windows go, so messages sent while they are destroyed
  // find a closed popup.
  window_ = chooser_ = list_ = delete_ = saveList_ = nullptr;
  nameLabel_ = nameEdit_ = codeLabel_ = codeEdit_ = latitudeLabel_ = longitudeLabel_ = nullptr;
  radiusEdit_ = upDown_ = unitLabel_ = circleRadio_ = polygonRadio_ = save_ = groupLabel_ = groupBox_ = nullptr;
  for (auto& row : coordinates_) std::fill(std::begin(row), std::end(row), nullptr);
  for (auto& row : coordinateUnits_) std::fill(std::begin(row), std::end(row), nullptr);
  if (chooser != nullptr) DestroyWindow(chooser);
  if (window != nullptr) DestroyWindow(window);
  if (font_ != nullptr) DeleteObject(font_);
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
  font_ = boldFont_ = nullptr;
}

// The position is read while the window still exists, and the next Open uses it. With notify set,
// the host hears of the closing after the windows are gone, and the map tool goes back to dragging
// last; the destructor asks for neither.
void MapObjectPopup::Close(bool notify) {
  if (window_ != nullptr) {
    RECT rect{};
    GetWindowRect(window_, &rect);
    position_ = POINT{rect.left, rect.top};
  }
  DestroyWindows();
  if (notify) {
    if (IDrovikanEventSource* events = Events()) events->FireMapObjectPopupWindowClosed();
  }
  listSelection_ = -1;
  selectedRecord_ = -1;
  cells_.clear();
  edited_.Clear();
  if (notify) SetMapTool(MapTools::MT_DRAG);
}

// ---- The edited object ------------------------------------------------------------------------

const MapObjects::MapObject& MapObjectPopup::ReadControls() {
  // In host mode the object is used as the host's calls have left it, and no control is read.
  if (hostMode_) return edited_;
  edited_.Name = WindowText(nameEdit_, kNameCapacity + 1);
  edited_.Code = WindowText(codeEdit_, kCodeCapacity + 1);
  // The radius applies to a placed circle only: a circle made here from nothing would sit at
  // (0, 0) and pass for a marked location.
  if (mode_ == kModeCircle && window_ != nullptr && edited_.Points.First() != nullptr) {
    // The range is tested on the double, since converting a value that does not fit an int32 is
    // undefined. "3000000000" gives a radius of 0, as does an empty edit.
    const double typed = ReadTypedNumber(WindowText(radiusEdit_, 32));
    const auto radius = typed >= 0 && typed < 2147483647.0 ? static_cast<std::int32_t>(typed) : 0;
    edited_.SetCircle(MapObjects::kNoCoordinateLimit - 1, MapObjects::kNoCoordinateLimit - 1, radius);
  }
  if (const MapObjects::MapObjectImageList* images = MapObjects::GetMapObjectImageList()) {
    const WCHAR* path = images->GetPath(chosen_ >= 0 ? chosen_ : 0);
    edited_.IconName = path != nullptr ? path : u"";
  }
  return edited_;
}

// Appends to out without clearing it, and leaves it alone when there is no point list. Two points
// give "29.000000;41.000000;29.100000;41.200000", longitude first. Unlike in RequestPointsText, a
// zero is written with its six decimals.
void MapObjectPopup::GetPolygonPointsText(std::u16string& out) const {
  const MapObjectPoints* first = edited_.Points.First();
  if (first == nullptr) return;
  for (std::int32_t i = 0; i < first->Count(); ++i) {
    if (i > 0) out += u';';
    out += Widen(SixDecimals(first->Pairs()[i].Longitude));
    out += u';';
    out += Widen(SixDecimals(first->Pairs()[i].Latitude));
  }
}

// Offers the object to the host first and sends the add request itself only if the host did not
// take it. Both ways end in Close(true); only the warning about a missing position leaves the
// popup open.
void MapObjectPopup::Save() {
  ReadControls();
  const MapObjectPoints* first = edited_.Points.First();
  // The list can exist and still be empty: RemoveLastPoint lowers the count to 0 without freeing
  // the list.
  if (first == nullptr || first->Count() == 0) {
    MessageBoxW(window_, GetText(TextKey::LUTFEN_BINANIN_YERINI_HARITADA_ISARETLEYINIZ),
                GetText(TextKey::BINA_BOLGE_EKLE), MB_OK | MB_ICONWARNING);
    return;
  }
  edited_.UpdatePolygonCenter();
  // The event runs host code, and a Close in there clears edited_; the copies keep the text
  // pointers good for the request that may follow.
  const std::u16string name = edited_.Name;
  const std::u16string code = edited_.Code;
  const std::u16string icon = edited_.IconName;
  const double longitude = first->CentreLongitude;
  const double latitude = first->CentreLatitude;
  const std::int32_t radius = edited_.GetCircleRadius();
  const bool circle = first->Kind == MapObjects::kKindCircle;
  // A circle is described by its centre and radius, so its point text is empty; a polygon sends
  // its whole outline.
  const std::string points = circle ? std::string() : RequestPointsText(*first);
  if (IDrovikanEventSource* events = Events()) {
    // Cleared just before the event and tested just after, so a mark left from an earlier save
    // cannot hold back this request.
    handled_ = false;
    events->FireAddNewMapObject(name.c_str(), code.c_str(), radius, icon.c_str(), longitude, latitude);
    if (handled_) {
      Close(true);
      return;
    }
  }
  MapObjects::GetSessionTables().SendAddMapObject(pane_.ViewId, name.c_str(), code.c_str(), longitude, latitude,
                                                  radius, points.c_str(), icon.c_str(), nullptr, nullptr);
  edited_.Clear();
  Close(true);
}

// In host mode the centre is taken without a window, and nothing is written to the edits.
// Otherwise it counts only while the popup is open on the New page. The circle starts at
// kNewObjectRadius; on Save, ReadControls puts the radius from the edit in its place.
void MapObjectPopup::SetCenter(double longitude, double latitude, bool show) {
  if (!hostMode_) {
    if (window_ == nullptr || !newPage_) return;
    if (show) WriteCoordinates(longitude, latitude);
  }
  edited_.SetCircle(longitude, latitude, kNewObjectRadius);
  RedrawMap();
}

bool MapObjectPopup::AddPolygonPoint(double longitude, double latitude) {
  if (longitude == 0 && latitude == 0) return false;
  MapObjectPoints* first = edited_.Points.First();
  // The points of another kind go; the texts the host may have set stay.
  if (first != nullptr && first->Kind != MapObjects::kKindPolygon) {
    edited_.Points.Free();
    first = nullptr;
  }
  if (first == nullptr) {
    if (!edited_.Points.Allocate(1)) return false;
    first = edited_.Points.First();
    first->Kind = MapObjects::kKindPolygon;
  }
  if (!first->GetNewCoordinate(longitude, latitude)) return false;
  edited_.UpdatePolygonCenter();
  RedrawMap();
  return true;
}

void MapObjectPopup::RemoveLastPoint() {
  MapObjectPoints* first = edited_.Points.First();
  if (first != nullptr && first->Count() > 0) {
    first->Pairs()[first->Count() - 1] = {};
    first->SetCount(first->Count() - 1);
    edited_.UpdatePolygonCenter();
  }
  RedrawMap();
}

void MapObjectPopup::ClearPoints() {
  edited_.Points.Free();
  RedrawMap();
}

// Refuses in polygon mode and for a radius of 1 to 9; 0 and 10 pass. It does not ask for a redraw,
// which OnRadiusStep does for the same change.
bool MapObjectPopup::SetRadius(std::int32_t radius) {
  if (mode_ != kModeCircle || (radius >= 1 && radius <= 9)) return false;
  edited_.SetCircle(MapObjects::kNoCoordinateLimit - 1, MapObjects::kNoCoordinateLimit - 1, radius);
  return true;
}

// Setting the mode already in force keeps the points, while a click on a radio button frees them
// even then (see OnCommand). The radio buttons are not updated from here.
void MapObjectPopup::SetMode(Mode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  edited_.Points.Free();
}

void MapObjectPopup::Reset() {
  edited_.Clear();
  mode_ = kModeCircle;
  selectedRecord_ = -1;
}

// Null counts as empty, and longer text is cut to kPresetCapacity. The presets take effect at the
// next Open, which fills and locks the edits, and they survive Close.
void MapObjectPopup::SetPresets(const WCHAR* name, const WCHAR* code) {
  const auto take = [](const WCHAR* text) {
    std::u16string value = text != nullptr ? text : u"";
    if (value.size() > static_cast<std::size_t>(kPresetCapacity)) value.resize(kPresetCapacity);
    return value;
  };
  presetName_ = take(name);
  presetCode_ = take(code);
}

// ---- Typed coordinates and the radius arrows ----------------------------------------------------

void MapObjectPopup::WriteCoordinates(double longitude, double latitude) {
  // Setting an edit's text can send EN_CHANGE at once, which would lead through OnCommand to
  // OnCoordinatesTyped with the rows half written. The flag makes that method return early.
  typing_ = true;
  const double values[2] = {latitude, longitude};
  for (int row = 0; row < 2; ++row) {
    if (coordinates_[row][1] != nullptr) {
      WCHAR degrees[16] = {}, minutes[16] = {}, seconds[16] = {};
      SplitDegreesToText(degrees, minutes, seconds, 16, values[row]);
      SetWindowTextW(coordinates_[row][0], degrees);
      SetWindowTextW(coordinates_[row][1], minutes);
      SetWindowTextW(coordinates_[row][2], seconds);
    } else {
      SetWindowTextW(coordinates_[row][0], Widen(SixDecimals(values[row])).c_str());
    }
  }
  typing_ = false;
}

void MapObjectPopup::OnCoordinatesTyped() {
  if (typing_) return;
  double values[2] = {0, 0};  // latitude, longitude
  const bool dms = coordinates_[0][1] != nullptr;
  for (int row = 0; row < 2; ++row) {
    if (dms) {
      double parts[3] = {};
      for (int part = 0; part < 3; ++part) {
        const std::u16string text = WindowText(coordinates_[row][part], kTypedCoordinateCapacity);
        // Half-typed input is left alone: one empty box of the six ends the reading, and nothing
        // moves.
        if (text.empty()) return;
        parts[part] = ReadTypedNumber(text);
      }
      values[row] = parts[0] + parts[1] / 60 + parts[2] / 3600;
    } else {
      const std::u16string text = WindowText(coordinates_[row][0], kTypedCoordinateCapacity);
      // A single character is taken as the start of a longer number, so "4" on the way to "41"
      // does not move the map; 5 degrees has to be typed as "05" or "5.0".
      if (text.size() < 2) return;
      values[row] = ReadTypedNumber(text);
    }
  }
  const double latitude = values[0];
  const double longitude = values[1];
  // The limits themselves are refused. The negated form also turns away a NaN, which from_chars
  // can read from text: it fails every one of these comparisons.
  if (!(longitude > -180 && longitude < 180 && latitude > -89 && latitude < 89)) return;
  if (hostMode_ || (window_ != nullptr && newPage_)) {
    edited_.SetCircle(longitude, latitude, kNewObjectRadius);
    RedrawMap();
  }
  CentreMapOn(longitude, latitude);
}

// Moves at the present zoom first and measures the view after that. A view wider than
// kTypedViewWidthMeters is zoomed to that distance; a narrower one keeps its zoom.
void MapObjectPopup::CentreMapOn(double longitude, double latitude) {
  MapScreen& screen = pane_.Screen;
  screen.SetView(screen.Zoom, longitude, latitude);
  if (screen.GetViewWidthInMeters() > kTypedViewWidthMeters) screen.ZoomToDistance(kTypedViewWidthMeters, false);
  RedrawMap();
}

// Gets the value the arrows are about to set and answers whether they may. 1 to 9 is refused, so a
// step from 10 down to 9 does nothing; an accepted step redraws the map.
bool MapObjectPopup::OnRadiusStep(int newValue) {
  if (mode_ != kModeCircle || (newValue >= 1 && newValue <= 9)) return false;
  edited_.SetCircle(MapObjects::kNoCoordinateLimit - 1, MapObjects::kNoCoordinateLimit - 1, newValue);
  RedrawMap();
  return true;
}

// ---- Messages ---------------------------------------------------------------------------------

LRESULT MapObjectPopup::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return TRUE;
  }
  auto* popup = reinterpret_cast<MapObjectPopup*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before CreateWindowExW has returned, or after DestroyWindows has dropped
  // the handles, get default handling. OnMessage therefore runs only for a handle the popup holds.
  if (popup == nullptr || (window != popup->window_ && window != popup->chooser_)) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return popup->OnMessage(window, message, wParam, lParam);
}

LRESULT MapObjectPopup::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == chooser_) {
    switch (message) {
      case WM_PAINT: PaintChooser(window); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_MOUSEMOVE: ChooserMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
      case WM_LBUTTONDOWN: ChooserLeftDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
      case WM_MOUSEWHEEL: ScrollChooser(-1, GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
      case WM_VSCROLL: ScrollChooser(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
      default: return DefWindowProcW(window, message, wParam, lParam);
    }
  }
  switch (message) {
    case WM_SIZE: Layout(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); return 0;
    case WM_PAINT: PaintWindow(); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the client area
    // Not passed on to the default procedure, which would destroy the window without saving its
    // position or telling the host.
    case WM_CLOSE: Close(true); return 0;
    case WM_LBUTTONDOWN: OnTabClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_CTLCOLORSTATIC: return 0;  // the widgets' own button face
    case WM_COMMAND: OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam)); return 0;
    case WM_KEYDOWN:
      // Tab on the window itself (nothing inside has the focus yet) goes to its first field.
      if (wParam == VK_TAB) MoveFocusToNextTabStop(window_, GetKeyState(VK_SHIFT) < 0);
      return 0;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

void MapObjectPopup::OnCommand(HWND control, WORD code) {
  // Commands from a menu or an accelerator carry no control handle. The test also keeps the null
  // slots of coordinates_ from matching in the search below.
  if (control == nullptr) return;
  if (code == BN_CLICKED) {
    if (control == save_) {
      Save();
    } else if (control == circleRadio_ || control == polygonRadio_) {
      mode_ = control == circleRadio_ ? kModeCircle : kModePolygon;
      edited_.Points.Free();
      RedrawMap();
    } else if (control == delete_) {
      OnDeleteClicked();
    } else if (control == saveList_) {
      SaveList();
    }
    return;
  }
  if (code == CBN_SELCHANGE && control == groupBox_) {
    const LRESULT index = SendMessageW(groupBox_, CB_GETCURSEL, 0, 0);
    // A box with no selection gives -1 and ends here. The buffer has one character more than the
    // length for the terminator that CB_GETLBTEXT writes, which is then cut off again.
    const LRESULT length = index >= 0 ? SendMessageW(groupBox_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) : -1;
    if (length < 0 || length > kPresetCapacity) return;
    std::u16string group(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(groupBox_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(group.data()));
    group.resize(static_cast<std::size_t>(length));
    FilterIconList(group.c_str());
    return;
  }
  if (code == EN_CHANGE) {
    // Only the coordinate edits act while the user types; name, code and radius wait until
    // ReadControls reads them.
    for (const auto& row : coordinates_) {
      if (std::find(std::begin(row), std::end(row), control) != std::end(row)) {
        OnCoordinatesTyped();
        return;
      }
    }
  }
}

LRESULT MapObjectPopup::OnNotify(const NMHDR& header) {
  if (header.hwndFrom == upDown_ && header.code == UDN_DELTAPOS) {
    const auto& step = reinterpret_cast<const NMUPDOWN&>(header);
    // A non-zero answer to UDN_DELTAPOS stops the arrows from changing the value. The sum is the
    // value to come: position 50 with a delta of -1 asks for 49.
    return OnRadiusStep(step.iPos + step.iDelta) ? 0 : 1;
  }
  if (header.hwndFrom == list_) {
    if (header.code == LVN_ITEMACTIVATE) {
      OnListFocused(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
    } else if (header.code == LVN_ITEMCHANGED) {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if ((change.uNewState & LVIS_FOCUSED) != 0) OnListFocused(change.iItem);
    }
  }
  return 0;
}

// ---- Layout and the page tabs -------------------------------------------------------------------

void MapObjectPopup::Layout(int width, int height) {
  if (window_ == nullptr) return;
  if (width == -1 || height == -1) {
    RECT client{};
    GetClientRect(window_, &client);
    width = client.right;
    height = client.bottom;
  }
  // A client area that is too small, such as the 0 by 0 of a minimised window, leaves the children
  // at their last size.
  if (chooser_ != nullptr && height - kChooserTop > 20) {
    MoveWindow(chooser_, 0, kChooserTop, width, height - kChooserTop, TRUE);
  }
  if (list_ != nullptr && height - kListTop > 50 && width > 50) MoveWindow(list_, 0, kListTop, width, height - kListTop, TRUE);
}

// Switches visibility only; newPage_ has to be set by the caller, as OnTabClick does, because
// DrawTabs goes by it. Null handles are skipped, which covers the unused coordinate slots of the
// decimal layout.
void MapObjectPopup::ShowNewPage(bool show) {
  const int newShow = show ? SW_SHOW : SW_HIDE;
  const int listShow = show ? SW_HIDE : SW_SHOW;
  for (HWND control : {nameLabel_, nameEdit_, codeLabel_, codeEdit_, latitudeLabel_, longitudeLabel_, radiusEdit_,
                       upDown_, unitLabel_, circleRadio_, polygonRadio_, save_, groupLabel_, groupBox_, chooser_}) {
    if (control != nullptr) ShowWindow(control, newShow);
  }
  for (int row = 0; row < 2; ++row) {
    for (int part = 0; part < 3; ++part) {
      if (coordinates_[row][part] != nullptr) ShowWindow(coordinates_[row][part], newShow);
      if (coordinateUnits_[row][part] != nullptr) ShowWindow(coordinateUnits_[row][part], newShow);
    }
  }
  for (HWND control : {list_, delete_, saveList_}) {
    if (control != nullptr) ShowWindow(control, listShow);
  }
}

// The rectangles are those the last DrawTabs measured, so a tab can be hit once it has been
// painted. A click on the tab already shown does nothing. A switch also changes the map tool:
// adding on the New page, dragging on the list page.
void MapObjectPopup::OnTabClick(int x, int y) {
  const POINT point{x, y};
  if (!newPage_ && PtInRect(&tabNew_, point)) {
    newPage_ = true;
    SetMapTool(MapTools::MT_ADD_MAP_OBJECT);
    InvalidateRect(window_, nullptr, TRUE);
    ShowNewPage(true);
    bool redraw = edited_.Points.Count > 0;
    // Leaving the list drops its selection, and the host is told with -1. The map is redrawn for
    // that even when the edited object has no points.
    if (selectedRecord_ != -1) {
      selectedRecord_ = -1;
      if (IDrovikanEventSource* events = Events()) events->FireSelectedMapObjectChanged(-1, false);
      redraw = true;
    }
    if (redraw) RedrawMap();
  } else if (newPage_ && PtInRect(&tabList_, point)) {
    newPage_ = false;
    SetMapTool(MapTools::MT_DRAG);
    InvalidateRect(window_, nullptr, TRUE);
    ShowNewPage(false);
    if (edited_.Points.Count > 0) RedrawMap();
  }
}

std::u16string MapObjectPopup::ListTitle() const {
  const LRESULT rows = list_ != nullptr ? SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0) : 0;
  const std::string count = std::to_string(rows);
  return std::u16string(GetText(TextKey::BINA_BOLGE_LISTESI)) + u" - " + Widen(count) + u" " + GetText(TextKey::KAYIT);
}

void MapObjectPopup::DrawTabs(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
  const std::u16string first = GetText(TextKey::YENI);
  const std::u16string second = ListTitle();
  // Both captions are measured in the bold font, though only the shown tab is drawn in it, so the
  // tabs keep their widths when the page switches.
  HGDIOBJ oldFont = SelectObject(dc, boldFont_);
  SIZE firstSize{}, secondSize{};
  GetTextExtentPoint32W(dc, first.data(), static_cast<int>(first.size()), &firstSize);
  GetTextExtentPoint32W(dc, second.data(), static_cast<int>(second.size()), &secondSize);
  const int bottom = std::max(firstSize.cy, secondSize.cy) + 6;
  // Captions 30 and 100 wide put the tabs at 8 to 64 and 66 to 192: each is its text plus 26, with
  // 2 between them.
  tabNew_ = RECT{8, 2, firstSize.cx + 34, bottom};
  tabList_ = RECT{firstSize.cx + 36, 2, firstSize.cx + secondSize.cx + 62, bottom};
  HPEN pen = CreatePen(PS_SOLID, 1, kTabLine);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, 0, bottom - 1, nullptr);
  LineTo(dc, client.right, bottom - 1);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (int tab = 0; tab < 2; ++tab) {
    const RECT& r = tab == 0 ? tabNew_ : tabList_;
    const bool shown = (tab == 0) == newPage_;
    const POINT shape[6] = {{r.left, r.bottom - 1}, {r.left, r.top + 2},      {r.left + 2, r.top},
                            {r.right - 3, r.top},   {r.right - 1, r.top + 2}, {r.right - 1, r.bottom - 1}};
    HBRUSH fill = CreateSolidBrush(shown ? RGB(255, 255, 255) : face);
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    Polygon(dc, shape, 6);
    // A white line over the bottom edge takes away the separator under the shown tab; it stops
    // short of the side borders.
    if (shown) {
      HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
      SelectObject(dc, white);
      MoveToEx(dc, r.left + 1, r.bottom - 1, nullptr);
      LineTo(dc, r.right - 1, r.bottom - 1);
      SelectObject(dc, pen);
      DeleteObject(white);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(fill);
    SelectObject(dc, shown ? boldFont_ : font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTabText);
    RECT text = r;
    const std::u16string& caption = tab == 0 ? first : second;
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(pen);
}

void MapObjectPopup::PaintWindow() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  if (dc != nullptr) {
    RECT client{};
    GetClientRect(window_, &client);
    // This fill is the background, as WM_ERASEBKGND paints nothing; WS_CLIPCHILDREN keeps it off
    // the controls.
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &client, face);
    DeleteObject(face);
    DrawTabs(dc);
  }
  EndPaint(window_, &paint);
}

void MapObjectPopup::RedrawTabs() {
  if (window_ == nullptr) return;
  // The list tab's caption holds the row count, so a new count shows only once this band is
  // painted again. Four popup widths allow for a window pulled wider, and no erase is asked for
  // because PaintWindow fills the band.
  RECT band{0, 0, kMapObjectPopupWidth * 4, std::max(tabNew_.bottom, tabList_.bottom) + 1};
  InvalidateRect(window_, &band, FALSE);
}
