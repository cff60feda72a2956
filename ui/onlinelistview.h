// OnlineListView: the vehicle list of an online screen, one row per record of the session's
// vehicle table (row r is vehicle r), a row shown while the screen's vehicle selection includes
// the vehicle. Its columns are the ones the user switched on ([LVOnline]) that the account's
// user-interface options allow, in one fixed order; the first may show the vehicle's marker.
//
// A report refills only its vehicle's row (UpdateRow) and flashes it; a vehicle table rebuilt
// needs Refresh, which re-points every cell. A row click centres the map on the vehicle and the
// screen's status bar shows it; a double click also shows a hidden map beside the list. The
// header's close button shows the map alone, its view-toggle button shows or hides the map.
//
// Owns: its table (through CListView) and its seven unit titles. Borrows: every cell text (they
// point into the vehicle records, kept until the next refill) and the screen link. UI thread only.
#pragma once

#include <array>

#include "core/inisettings.h"
#include "session/idrovikaneventsource.h"
#include "session/screenlink.h"
#include "ui/listview.h"
#include "vehicles/vehicleshtmlexport.h"

class CNode;

// One possible column of the online list.
struct OnlineColumnEntry {
  int Column;      // COLUMN id
  int Option;      // UIOPTION that must be on; 0 none; -1 the radio-status switch
  int TitleKey;    // text key; 0: one of the list's own unit titles
  int MinWidth;    // 0: stretchable
  bool Wrap;
};

// The possible columns in display order.
extern const std::array<OnlineColumnEntry, 72> kOnlineColumns;

inline constexpr int kOnlineTitleCapacity = 51;
inline constexpr int kIconRowHeight = 35;

class OnlineListView : public CListView {
 public:
  OnlineListView();
  ~OnlineListView() override;

  // Drops the table and the pane's window parts; the next layout creates them again.
  void Clear();
  // Rebuilds columns and rows from the vehicle table and the column settings.
  void Refresh();
  // Re-points one vehicle's row after a report; repaints unless it was hidden and stays hidden.
  void UpdateRow(int nodeIndex, bool highlight);
  // Centres the map on the row's vehicle (zooming in 2 levels when it was centred last), shows a
  // hidden map beside the list when showMap is set, closes an unpinned balloon and has the
  // status bar show the vehicle. Nothing for a cell without a vehicle of the table.
  void CentreOnRowVehicle(int row, int column, bool showMap);
  // Once per list, when the settings file is loaded: the screen takes the saved list alignment.
  void ApplySavedListAlign();

  // The vehicle selection changed: every row gets the state (0 hidden, 1 shown, 2 ask the
  // selection again); the row count.
  int SetAllRowStates(int state);
  void SetRowState(int row, int state);
  // The rows' visibility changed wholesale: the next paint lays the list out again; repaints
  // when visible.
  void Refilter();
  // The table as it stands: every column with its width, title and visibility, every row's
  // texts in table order. False while the list is not filled.
  bool CopyTable(VehicleListTable* out) const;

  // Sets every column index (-1 not shown) from the settings and options; the number taken.
  int AssignColumns(const IniSettings::Columns& shown);
  int ColumnIndex(int column) const;
  bool IsFilled() const { return filled_; }
  int LastCentredNode() const { return lastCentred_; }

  void SetSpeedTitle();
  void SetDailyDistanceTitle();
  void SetOdometerTitle();
  void SetAltitudeTitle();
  // After a unit change: the four unit titles again (the cells already point at the vehicles'
  // re-formatted texts); the next paint lays the list out anew.
  void RebuildUnitTitles();

  ScreenLink* Link = nullptr;

  // IListViewEvents
  bool IsRowShown(int row) override;
  void OnColumnClick(int column) override;
  void OnRowClick(int row, int column) override { CentreOnRowVehicle(row, column, false); }
  void OnRowDoubleClick(int row, int column) override { CentreOnRowVehicle(row, column, true); }
  void OnShownRowCountChanged(int count) override;
  void Invalidate(const RECT& rect) override;
  // The list's own keys, else the map pane's.
  bool OnKey(int key, int flags) override;
  void OnMapButton() override;
  void OnToggleMapButton() override;
  void OnListAlignChanged(int alignment) override;
  // The vehicle's map marker, centred in the cell (measure: its size); false for a vehicle the
  // selection does not show or outside the table.
  bool DrawCell(HDC dc, int nodeIndex, RECT* rect, bool measure) override;
  const WCHAR* GetRowText(int) override { return u""; }

 private:
  void BuildColumns();
  void FillRow(const CNode& node, int row);
  void MakeTitles();
  const WCHAR* TitleOf(const OnlineColumnEntry& entry) const;

  WCHAR speedTitle_[kOnlineTitleCapacity] = {};
  WCHAR dailyDistanceTitle_[kOnlineTitleCapacity] = {};
  WCHAR odometerTitle_[kOnlineTitleCapacity] = {};
  WCHAR altitudeTitle_[kOnlineTitleCapacity] = {};
  WCHAR chargeTitle_[kOnlineTitleCapacity] = {};
  WCHAR powerTitle_[kOnlineTitleCapacity] = {};
  WCHAR humidityTitle_[kOnlineTitleCapacity] = {};
  IDrovikanEventSource* EventSource() const { return Link != nullptr ? Link->EventSource : nullptr; }

  bool filled_ = false;
  int lastCentred_ = -1;
  bool alignmentApplied_ = false;
  std::array<short, kColumnCount> columnIndex_{};
};
