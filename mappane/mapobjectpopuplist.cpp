// The editor popup's list page: the stored map objects in a report list (name, code, radius,
// latitude, longitude), kept current by the store; a row selects its object on the map and in the
// icon chooser; Delete asks the server to delete it; "Save the List" writes the list as an HTML
// page where the user chooses.
#include <string>

#include "core/file.h"
#include "core/numbertext.h"
#include "core/texttable.h"
#include "core/units.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/mapobjectpopup.h"
#include "platform/dialog/savefile.h"
#include "session/idrovikaneventsource.h"
#include "vehicles/htmlpage.h"

using MapObjects::MapObject;

namespace {

// Passed with the buffer to FormatLatitude and FormatLongitude as its size in WCHARs, not in
// bytes.
constexpr int kCoordinateTextCapacity = 64;
constexpr int kSuggestedNameCapacity = 80;
// Marks the page as a list page; readers of saved pages look for it after <body>.
constexpr std::u16string_view kListPageMarker = u"00000000000000000000000108";
// Kept inline, so the saved page needs no stylesheet file beside it.
constexpr std::u16string_view kListStyle =
    u"<style>body{\tbackground-color: white;\tfont-family: Verdana, Helvetica, sans-serif;\tfont-size: .8em;"
    u"\tfont-weight: normal;\tletter-spacing: normal;\ttext-transform: none;\tword-spacing: normal;}"
    u"td{\tfont-family: Verdana;\tfont-size: 11px;}</style>";

// Looked up at each use; no reference to the store is kept between calls.
MapObjects::MapObjectStore& Store() { return MapObjects::GetSessionTables().Store; }

// The radius cell: a circle's radius above 0 in whole metres, else empty.
std::u16string RadiusText(const MapObject& object) {
  // The kind is read from the first point record, so an object without points gives an empty cell.
  // A circle of radius 250 gives "250"; the same radius on another kind, or a circle of radius 0,
  // gives an empty text.
  const MapObjects::MapObjectPoints* first = object.Points.First();
  const std::int32_t radius = object.GetCircleRadius();
  if (first == nullptr || first->Kind != MapObjects::kKindCircle || radius <= 0) return {};
  const std::string digits = std::to_string(radius);
  // std::to_string yields plain ASCII digits here, so widening them one by one to char16_t is
  // exact.
  return std::u16string(digits.begin(), digits.end());
}

// The unit setting is read at the time of the call. A list row therefore keeps the format in force
// when it was added, while a saved page uses the one in force when it is built.
std::u16string CoordinateText(double value, bool latitude) {
  WCHAR text[kCoordinateTextCapacity] = {};
  if (latitude) {
    FormatLatitude(text, kCoordinateTextCapacity, value, false, CG::Units.coordinateFormat);
  } else {
    FormatLongitude(text, kCoordinateTextCapacity, value, false, CG::Units.coordinateFormat);
  }
  return text;
}

// An object without points yields 0, which the callers format like any other coordinate.
double Centre(const MapObject& object, bool latitude) {
  const MapObjects::MapObjectPoints* first = object.Points.First();
  if (first == nullptr) return 0;
  return latitude ? first->CentreLatitude : first->CentreLongitude;
}

}  // namespace

// The column order is a contract with AddListRow: name is column 0, then code, radius, latitude
// and longitude as 1 to 4. BuildListPage repeats the same order in its own header row, so a new or
// moved column has to be changed in all three.
void MapObjectPopup::InsertColumns() {
  const struct {
    TextKey title;
    int width;
  } columns[] = {{TextKey::BINA_BOLGE_ADI, 180}, {TextKey::BINA_BOLGE_KODU, 80}, {TextKey::BOLGE_YARICAPI, 80},
                 {TextKey::ENLEM, 80},           {TextKey::BOYLAM, 80}};
  int position = 0;
  for (const auto& column : columns) {
    LVCOLUMNW entry{};
    entry.mask = LVCF_TEXT | LVCF_WIDTH;
    entry.cx = column.width;
    // LVCOLUMNW also serves for reading text back, so its pointer is not const; an insertion only
    // reads the text.
    entry.pszText = const_cast<WCHAR*>(GetText(column.title));
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(position++), reinterpret_cast<LPARAM>(&entry));
  }
}

// Adds columns and rows without clearing anything first, so it expects a newly created, empty
// list; a second call on the same list would double both.
void MapObjectPopup::FillList() {
  if (list_ == nullptr) return;
  InsertColumns();
  MapObjects::MapObjectStore& store = Store();
  // The index counts store slots, not rows: a null ends the walk, while an unused slot in between
  // is skipped.
  for (std::int32_t index = 0;; ++index) {
    const MapObject* object = store.GetAt(index);
    if (object == nullptr) break;
    // The host's own objects (negative ids) are not listed.
    if (object->IsUsed() && object->Id >= 0) AddListRow(index, *object, false);
  }
}

// Each row carries its store index in lParam, because row numbers and store indexes drift apart.
// With slots 0 and 2 used and slot 1 unused, row 1 carries index 2. RemoveListRow, OnListFocused
// and OnDeleteClicked rely on this value to get back to the object.
void MapObjectPopup::AddListRow(std::int32_t index, const MapObject& object, bool redrawTabs) {
  if (list_ == nullptr) return;
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  // A position past the end makes the list view append the row, so the real row number is taken
  // from the message's result.
  item.iItem = 0x7FFFFFFF;
  item.pszText = const_cast<WCHAR*>(object.Name.c_str());
  item.lParam = index;
  const LRESULT row = SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  if (row < 0) return;
  // The array keeps the texts alive while their pointers are sent below. Column 0 got the name
  // with the insertion, so cells[0] belongs to column 1.
  const std::u16string cells[4] = {object.Code, RadiusText(object), CoordinateText(Centre(object, true), true),
                                   CoordinateText(Centre(object, false), false)};
  for (int column = 1; column <= 4; ++column) {
    LVITEMW cell{};
    cell.iSubItem = column;
    cell.pszText = const_cast<WCHAR*>(cells[column - 1].c_str());
    SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
  if (redrawTabs) RedrawTabs();
}

// The row is found by the store index it carries. An index with no row, such as that of an object
// with a negative id, deletes nothing, yet the tabs are still redrawn when asked.
void MapObjectPopup::RemoveListRow(std::int32_t index, bool redrawTabs) {
  if (list_ == nullptr) return;
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = index;
  // A start of -1 makes the search begin at the first row.
  const LRESULT row = SendMessageW(list_, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
  if (row >= 0) SendMessageW(list_, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
  if (redrawTabs) RedrawTabs();
}

// The former index is read before it is overwritten, so the event can tell a repeated selection
// from a new one: selecting 7 and then 7 again fires twice, the second time with true.
void MapObjectPopup::SelectRecord(std::int32_t index) {
  const std::int32_t previous = selectedRecord_;
  selectedRecord_ = index;
  if (IDrovikanEventSource* events = Events()) events->FireSelectedMapObjectChanged(index, index == previous);
}

// A negative row is stored too, which clears listSelection_, but the selected record stays as it
// was and no event is fired.
void MapObjectPopup::OnListFocused(int row) {
  listSelection_ = row;
  if (row < 0 || list_ == nullptr) return;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) == 0) return;
  const auto index = static_cast<std::int32_t>(item.lParam);
  // The event runs host code, so the object is looked up after it and no pointer into the store is
  // held across the call.
  SelectRecord(index);
  const MapObject* object = Store().GetAt(index);
  if (object != nullptr && object->IsUsed()) SelectIconByName(object->IconName.c_str());
}

// Acts on the row that has the focus in the control at this moment, not on listSelection_. Without
// a focused row, or when its slot is no longer in use, nothing is asked and the popup stays
// visible.
void MapObjectPopup::OnDeleteClicked() {
  if (list_ == nullptr) return;
  const LRESULT row = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
  if (row < 0) return;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = static_cast<int>(row);
  if (SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) == 0) return;
  const MapObject* record = Store().GetAt(static_cast<std::int32_t>(item.lParam));
  if (record == nullptr || !record->IsUsed()) return;
  IDrovikanEventSource* events = Events();
  // The handle is copied because window_ can change during ConfirmAndDelete; comparing the two
  // afterwards shows whether this is still the same popup.
  HWND window = window_;
  ShowWindow(window, SW_HIDE);
  // The popup is hidden by now, so the control's window is passed instead of the popup's.
  Store().ConfirmAndDelete(record, true, events != nullptr ? events->GetControlWindow() : nullptr, events);
  // The row goes when the server's removal arrives; the box may have closed the popup meanwhile.
  if (window_ == window && window != nullptr) ShowWindow(window, SW_SHOW);
}

// Walks the store itself, not the list control, so the page can be built whatever the list shows.
// Ids are not tested here: used objects with negative ids, which have no list row, are written as
// well.
std::u16string MapObjectPopup::BuildListPage() const {
  std::u16string page = u"<html><head><title>";
  AppendHtmlEscaped(page, ListTitle());
  page += u"</title><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />";
  page += kListStyle;
  // The marker sits in an HTML comment, so a browser does not display it.
  page += u"</head><body><!--";
  page += kListPageMarker;
  page += u"--><table cellpadding=\"2\" width=\"100%\">";
  page += u"<tr height=\"26\" bgcolor=\"#cccccc\" style=\"font-weight:bold\">";
  const TextKey headers[] = {TextKey::BINA_BOLGE_ADI, TextKey::BINA_BOLGE_KODU, TextKey::BOLGE_YARICAPI, TextKey::ENLEM,
                             TextKey::BOYLAM};
  for (TextKey header : headers) {
    page += u"<td>";
    AppendHtmlEscaped(page, GetText(header));
    page += u"</td>";
  }
  page += u"</tr>";
  const MapObjects::MapObjectStore& store = Store();
  for (std::int32_t index = 0;; ++index) {
    const MapObject* object = store.GetAt(index);
    if (object == nullptr) break;
    // Shading follows the slot index: 1, 3 and 5 are grey. An unused slot still writes a row,
    // without cells, so the index and the row count stay in step.
    page += index % 2 == 1 ? u"<tr bgcolor=\"#eeeeee\">" : u"<tr>";
    if (object->IsUsed()) {
      const std::u16string cells[5] = {object->Name, object->Code, RadiusText(*object),
                                       CoordinateText(Centre(*object, true), true),
                                       CoordinateText(Centre(*object, false), false)};
      for (const std::u16string& cell : cells) {
        page += u"<td>";
        AppendHtmlEscaped(page, cell);
        page += u"</td>";
      }
    }
    page += u"</tr>";
  }
  page += u"</table></body></html>";
  return page;
}

// No extension is added here; AskListFile names htm as the dialog's default extension.
std::u16string MapObjectPopup::SuggestedListFileName() {
  WCHAR name[kSuggestedNameCapacity] = {};
  _File::MakeSafeFileName(name, kSuggestedNameCapacity, GetText(TextKey::BINA_BOLGE_LISTESI), u'-');
  return name;
}

// The page is built after the dialog returns, so a cancelled save costs nothing and the file holds
// the store as it is once the path is chosen.
void MapObjectPopup::SaveList() {
  const std::u16string suggested = SuggestedListFileName();
  std::u16string path;
  if (!AskListFile(suggested, path)) return;  // cancelled
  WriteHtmlPage(path, BuildListPage());  // a failed write is logged, not shown
}

// path is written only when true is returned; after a cancel it keeps the caller's value.
bool MapObjectPopup::AskListFile(const std::u16string& suggested, std::u16string& path) {
  platform::SaveFileRequest request;
  request.Owner = window_;
  request.Filters = {{u"HTML", u"*.htm"}};
  request.DefaultExtension = u"htm";
  request.FileName = suggested;
  request.PromptOverwrite = true;
  // With the terminating null this makes 260, the classic Windows MAX_PATH.
  request.MaxPathLength = 259;
  platform::SaveFileAnswer answer;
  if (!platform::ShowSaveFileDialog(request, &answer)) return false;
  path = answer.Path;
  return true;
}
