// OnlineStatusBar: the strip under a screen's online vehicle list that shows one vehicle as label
// and value pairs, three pairs side by side in a 16 x 6 table: who the vehicle is, where it was
// last located when it lost its GPS signal (when it holds such a report), and its latest position
// report. New reports of that vehicle rebuild the table and flash the values that changed. No
// header, grid, selection or sorting; the close button hides the bar.
//
// The vehicle is kept by its id and table index, never as a pointer: after the vehicle table was
// rebuilt (OnVehicleTableReset) the bar finds the vehicle again by id, or shows nothing. Value
// cells point at the bar's own six texts or into the vehicle's record, which the table keeps
// until the next reset.
//
// Owns: its table and texts (through CListView). Borrows: the screen link. UI thread only.
#pragma once

#include <string>

#include "session/screenlink.h"
#include "ui/listview.h"

class OnlineStatusBar : public CListView {
 public:
  OnlineStatusBar() = default;

  // Makes the window parts once: white rows, no header band, no grid lines, no selection, the
  // close button only.
  void CreatePane(HWND parent, const RECT& rect);
  // The vehicle becomes the bar's vehicle and is shown without flashing.
  void SetNode(int nodeIndex);
  // Rebuilds the table when the vehicle is the bar's; packetType -1 for none. With highlight,
  // the values of the pair that the report changed flash.
  void ShowNode(int nodeIndex, int packetType, bool highlight);
  // The vehicle table was dropped or rebuilt: the old records are no longer read; the vehicle is
  // looked up again by its id and shown anew (an empty bar when it is gone).
  void OnVehicleTableReset();
  // The bar's vehicle, -1 none.
  int NodeIndex() const { return nodeIndex_; }

  ScreenLink* Link = nullptr;

  // IListViewEvents
  bool IsRowShown(int) override { return true; }
  void OnColumnClick(int) override {}
  void OnRowClick(int, int) override {}
  void OnRowDoubleClick(int, int) override {}
  void OnShownRowCountChanged(int) override {}
  void Invalidate(const RECT& rect) override;
  bool OnKey(int, int) override { return false; }
  void OnMapButton() override;
  void OnToggleMapButton() override {}
  void OnListAlignChanged(int) override {}
  bool DrawCell(HDC, int, RECT*, bool) override { return false; }
  const WCHAR* GetRowText(int) override { return u""; }

 private:
  void EmptyTexts();
  int AddPair(int labelColumn, int row, const WCHAR* label, const WCHAR* value);

  int nodeIndex_ = -1;
  std::u16string nodeId_;
  WCHAR date_[32] = {};
  WCHAR time_[16] = {};
  WCHAR speed_[16] = {};
  WCHAR dailyDistance_[32] = {};
  WCHAR noGpsDate_[32] = {};
  WCHAR noGpsTime_[16] = {};
};
