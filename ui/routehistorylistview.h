// RouteHistoryListView: the route-history list of a tab screen, one line per row of the screen's
// route history (storage order; the display order is the list's sort), one column per value. The
// columns present are the ones the account's user-interface options allow, in one fixed order;
// which of them are visible comes from the saved flags ("[RHListView]"), except the three
// duration columns, which stay hidden. Alarm rows are drawn in red and the type cell with its
// packet-type icon.
//
// A click on a line selects that report on the map (a second click on the same line zooms in on
// it); a double click while only the list is shown brings the map back beside it. The drawing's
// selection and playback select the list's line in turn (IRouteHistoryList).
//
// Owns: its table (through CListView). Borrows: every cell text (they point into the screen's
// rows, which stay until the next rebuild) and the screen link. UI thread only.
#pragma once

#include <array>

#include "routehistory/routehistorydc.h"
#include "session/screenlink.h"
#include "ui/contextmenu.h"
#include "ui/listview.h"

namespace RouteHistory {
class RouteHistoryDownload;
struct RouteHistoryRow;
}  // namespace RouteHistory

// One possible column of the route-history list.
struct RouteHistoryColumnEntry {
  int Column;     // COLUMN id
  int Option;     // UIOPTION that must be on; 0 always; -1 the radio-status switch; -2 any temperature sensor
  int TitleKey;   // text key; 0 with UnitTitle >= 0: that unit title; 0 otherwise: the text "RFID"
  int UnitTitle;  // index into the drawing's unit titles, -1 none
  int MinWidth;   // 0: stretchable
  bool SingleLine;
};

inline constexpr int kRouteHistoryColumnCount = 39;
extern const std::array<RouteHistoryColumnEntry, kRouteHistoryColumnCount> kRouteHistoryColumns;

inline constexpr COLORREF kAlarmRowColor = 0x000000FF;

// True for the packet types whose rows the list draws in red.
bool IsRouteHistoryAlarmType(int packetType);

// The commands of the list's item menu (the context menus' ids).
inline constexpr int kCommandShowInList = MapCommand::kShowInList;
inline constexpr int kCommandAlignLeft = ListCommand::kAlignLeft;
inline constexpr int kCommandAlignBottom = ListCommand::kAlignBottom;
inline constexpr int kCommandDetailedList = ListCommand::kDetailedList;
inline constexpr int kCommandFilterStopping = ListCommand::kFilterStopping;

class RouteHistoryListView : public CListView, public RouteHistory::IRouteHistoryList {
 public:
  RouteHistoryListView();
  ~RouteHistoryListView() override;

  // The column index of a COLUMN id in the current table, -1 when it is not present.
  int ColumnIndex(int column) const;
  // Sets the visibility of the column with that id; false when no such column is present. A
  // change re-lays the list out and repaints it.
  bool ShowColumn(int column, bool visible);

  // Behind the row click and double click: picks the row on the map (see the header comment).
  void OnRowActivate(int row, int column, bool doubleClick);
  // The screen's right-click over the list (control-window client coordinates): the column menu
  // over the header, else the item menu, whose command is carried out.
  void OnContextMenu(HWND owner, int x, int y);
  // Carries out a command of the item menu; other commands do nothing.
  void ExecuteMenuCommand(int command);

  // The history behind the list, or null.
  RouteHistory::RouteHistoryDownload* History() const;

  ScreenLink* Link = nullptr;
  int LastActivatedRow = -1;

  // IRouteHistoryList
  void RebuildTable(const RouteHistory::UnitTitleArray& unitTitles) override;
  bool SelectListRow(int row) override { return SelectRow(row); }
  bool IsListRowFullyVisible(int row) override { return IsRowFullyVisible(row); }
  void ScrollListRowToTop(int row) override { ScrollRowToTop(row); }
  void SaveHtmlReport() override;

  // IListViewEvents
  bool IsRowShown(int) override { return true; }
  void OnColumnClick(int) override {}
  void OnRowClick(int row, int column) override { OnRowActivate(row, column, false); }
  void OnRowDoubleClick(int row, int column) override { OnRowActivate(row, column, true); }
  void OnShownRowCountChanged(int) override {}
  void Invalidate(const RECT& rect) override;
  bool OnKey(int key, int flags) override;
  void OnMapButton() override;
  void OnToggleMapButton() override;
  void OnListAlignChanged(int alignment) override;
  bool DrawCell(HDC dc, int row, RECT* rect, bool measure) override;
  const WCHAR* GetRowText(int row) override;

 private:
  RouteHistory::RouteHistoryRow* Row(int index) const;
  void FillRow(const RouteHistory::RouteHistoryRow& row, int index);

  std::array<short, 84> columnIndex_{};
};

// The route-history list's comparator: rows are storage indexes of the list's history.
int RouteHistoryListCompare(const int* a, const int* b, CListView* list);
// By the rows' UTC times (year to milliseconds): -1, 0, 1, negated when descending.
int CompareRowTimes(const RouteHistory::RouteHistoryRow& a, const RouteHistory::RouteHistoryRow& b, bool ascending);
// CompareRowTimes, then the row numbers.
int CompareRowTimesThenNumber(const RouteHistory::RouteHistoryRow& a, const RouteHistory::RouteHistoryRow& b,
                              bool ascending);
