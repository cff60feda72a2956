// MapObjectPopup: the "Add Building / Region" tool window of one map pane, and the new map object
// it builds. The user names the object, places it by clicking the map or typing coordinates,
// chooses a circle with a radius or a polygon clicked point by point, picks an icon in the
// chooser, and saves it to the server; the second page lists the stored objects and saves that
// list as an HTML page. The host may build the object without the window (host mode) through the
// control's new-object members; the map pane draws the object while it is being built.
//
// The window is a top-level window of the window layer (the display's presenter shows it) holding
// widgets (platform/win/widgets.h); it exists only while the popup is open. Its messages: size
// (layout), paint (button face and the two page tabs), close, a left press (tab switch), the
// widgets' WM_COMMAND and WM_NOTIFY, WM_CTLCOLORSTATIC. The icon chooser is a child window of the
// same class: paint, mouse move, left press, wheel and WM_VSCROLL requests.
//
// Owns: its window and children, its two fonts, the chooser's cells, the edited object (never in
// the store). Borrows: its map pane (which owns the popup and outlives it), the pane's screen link
// (event source), the process-wide store, image list and session tables.
//
// Thread: the UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapobjects/mapobjectstore.h"
#include "platform/gdi/gdi.h"
#include "platform/win/widgets.h"

class CMapView;
class IDrovikanEventSource;

inline constexpr int kMapObjectPopupWidth = 520;
inline constexpr int kMapObjectPopupHeight = 480;
inline constexpr int kPresetCapacity = 50;  // characters of the preset name and code
inline constexpr int kNewObjectRadius = 50;
inline constexpr int kTypedViewWidthMeters = 3000;
inline constexpr int kChooserTop = 230;
inline constexpr int kListTop = 60;

class MapObjectPopup {
 public:
  enum Mode : std::int32_t { kModePolygon = MapObjects::kKindPolygon, kModeCircle = MapObjects::kKindCircle };

  explicit MapObjectPopup(CMapView& pane);
  ~MapObjectPopup();
  MapObjectPopup(const MapObjectPopup&) = delete;
  MapObjectPopup& operator=(const MapObjectPopup&) = delete;

  // Opens the window on the "New" page, or only shows an open one again (page, points and
  // selection stay). False when the window class or a window could not be made (closed then).
  bool Open();
  // Closes the window (its position is kept for the next opening) and clears the edited object;
  // notify raises MapObjectPopupWindowClosed and returns the map to the drag tool.
  void Close(bool notify);
  bool IsOpen() const { return window_ != nullptr; }

  // Copies the controls into the edited object (not in host mode) and returns it.
  const MapObjects::MapObject& ReadControls();
  // The object the pane draws: with the window open or in host mode.
  bool ShowsEditedObject() const { return hostMode_ || window_ != nullptr; }
  // The Save button: warns without a location; raises AddNewMapObject and, unless the host took
  // the object over (handled flag), sends it to the server ("U511"); then closes.
  void Save();

  // A map click with the add-object tool: in circle mode the centre (radius 50), written into the
  // coordinate edits when show is set; in polygon mode one more point.
  void SetCenter(double longitude, double latitude, bool show);
  bool AddPolygonPoint(double longitude, double latitude);
  void RemoveLastPoint();
  void ClearPoints();
  // The host's radius: false outside circle mode and for 1 .. 9.
  bool SetRadius(std::int32_t radius);
  // longitude;latitude pairs of the first list joined by ";", six decimals each; appended.
  void GetPolygonPointsText(std::u16string& out) const;

  // ---- Host mode (the control's new-object members) ----
  void SetHostMode() { hostMode_ = true; }
  bool HostMode() const { return hostMode_; }
  Mode GetMode() const { return mode_; }
  // Changes the mode; a change frees the edited object's point lists.
  void SetMode(Mode mode);
  // The mode of an object taken into the editor with its points (the kind of its first list).
  void SetModeKeepingPoints(Mode mode) { mode_ = mode; }
  // The edited object cleared, circle mode, no selected record.
  void Reset();
  MapObjects::MapObject& Edited() { return edited_; }
  // 50 characters each, cut; null or empty clears.
  void SetPresets(const WCHAR* name, const WCHAR* code);
  void SetHandled(bool handled) { handled_ = handled; }
  std::int32_t SelectedRecord() const { return selectedRecord_; }
  void SetSelectedRecord(std::int32_t index) { selectedRecord_ = index; }

  // ---- Layout, tabs and pages ----
  // -1: the client size.
  void Layout(int width, int height);
  void OnTabClick(int x, int y);
  bool OnNewPage() const { return newPage_; }
  RECT TabRect(int tab) const { return tab == 0 ? tabNew_ : tabList_; }

  // ---- Icon chooser ----
  // Shows the icons of one group (null or empty: all) from the top of the chooser.
  void FilterIconList(const WCHAR* groupName);
  std::int32_t IconAtPoint(int x, int y) const;
  void SelectIconByName(const WCHAR* path);
  std::int32_t ChosenIcon() const { return chosen_; }
  std::int32_t HotIcon() const { return hot_; }
  int ChooserScroll() const { return scroll_; }
  int ChooserContentHeight() const { return contentHeight_; }
  // Repaints the chooser (an icon file arrived); the icon list changed: FilterIconList(null).
  void InvalidateChooser();
  void ResetIconList() { FilterIconList(nullptr); }

  // ---- List page ----
  void AddListRow(std::int32_t index, const MapObjects::MapObject& object, bool redrawTabs);
  void RemoveListRow(std::int32_t index, bool redrawTabs);
  void SelectRecord(std::int32_t index);
  // "Save the List": asks for a file through the Save-As box, then writes the page there.
  void SaveList();
  // The page SaveList writes: every slot of the store as a table row.
  std::u16string BuildListPage() const;
  // Text 108 made a file name ("-" for what a file name cannot hold).
  static std::u16string SuggestedListFileName();
  // The list title: text 108, " - ", the row count, " " and text 439.
  std::u16string ListTitle() const;

  // ---- Windows (tests drive them with injected input) ----
  HWND Window() const { return window_; }
  HWND Chooser() const { return chooser_; }
  HWND List() const { return list_; }
  HWND NameEdit() const { return nameEdit_; }
  HWND CodeEdit() const { return codeEdit_; }
  HWND SaveButton() const { return save_; }
  HWND RadiusEdit() const { return radiusEdit_; }
  HWND RadiusArrows() const { return upDown_; }
  HWND CircleRadio() const { return circleRadio_; }
  HWND PolygonRadio() const { return polygonRadio_; }
  HWND GroupBox() const { return groupBox_; }
  HWND DeleteButton() const { return delete_; }
  HWND SaveListButton() const { return saveList_; }
  // Degrees, minutes and seconds edits of the latitude (row 0) or longitude (row 1); minutes and
  // seconds are null in the single-edit formats.
  HWND CoordinateEdit(int row, int part) const { return coordinates_[row][part]; }

  // The window procedure of the popup's class (the popup window and the chooser).
  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct Cell {
    std::int32_t Entry = -1;
    int X = 0;
    int Y = 0;
  };

  IDrovikanEventSource* Events() const;
  void SetMapTool(int tool);
  void RedrawMap();
  bool CreateWindows();
  HWND MakeChild(const WCHAR* className, const WCHAR* text, DWORD style, DWORD exStyle, int x, int y, int width,
                 int height, bool bold = false);
  void DestroyWindows();
  void ShowNewPage(bool show);

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(HWND control, WORD code);
  LRESULT OnNotify(const NMHDR& header);
  void OnCoordinatesTyped();
  bool OnRadiusStep(int newValue);
  void WriteCoordinates(double longitude, double latitude);
  void CentreMapOn(double longitude, double latitude);

  void DrawTabs(HDC dc);
  void PaintWindow();

  // Chooser.
  void PaintChooser(HWND window);
  void DrawIconCell(HDC dc, std::int32_t entry);
  void RedrawIconCell(std::int32_t entry);
  void ChooserMouseMove(int x, int y);
  void ChooserLeftDown(int x, int y);
  void ScrollChooser(int request, int amount);
  void UpdateChooserBar(int clientHeight);
  bool PassesFilter(std::int32_t entry) const;

  // List page.
  void FillList();
  void InsertColumns();
  void OnListFocused(int row);
  void OnDeleteClicked();
  void RedrawTabs();
  // The Save-As box for the list page; false when cancelled.
  bool AskListFile(const std::u16string& suggested, std::u16string& path);

  CMapView& pane_;
  bool hostMode_ = false;
  HWND window_ = nullptr;
  HWND chooser_ = nullptr;
  HWND list_ = nullptr;
  HWND delete_ = nullptr;
  HWND saveList_ = nullptr;
  HWND nameLabel_ = nullptr;
  HWND nameEdit_ = nullptr;
  HWND codeLabel_ = nullptr;
  HWND codeEdit_ = nullptr;
  HWND latitudeLabel_ = nullptr;
  HWND longitudeLabel_ = nullptr;
  HWND coordinates_[2][3] = {};
  HWND coordinateUnits_[2][3] = {};
  HWND radiusEdit_ = nullptr;
  HWND upDown_ = nullptr;
  HWND unitLabel_ = nullptr;
  HWND circleRadio_ = nullptr;
  HWND polygonRadio_ = nullptr;
  HWND save_ = nullptr;
  HWND groupLabel_ = nullptr;
  HWND groupBox_ = nullptr;
  bool typing_ = false;
  POINT position_{0, 0};
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  std::int32_t listSelection_ = -1;
  std::u16string presetName_;
  std::u16string presetCode_;
  bool handled_ = false;
  MapObjects::MapObject edited_;
  Mode mode_ = kModeCircle;
  bool newPage_ = true;
  RECT tabNew_{0, 0, 0, 0};
  RECT tabList_{0, 0, 0, 0};
  std::int32_t selectedRecord_ = -1;

  // Chooser state.
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  std::int32_t hot_ = 0;
  std::int32_t lastHot_ = 0;
  std::int32_t chosen_ = 0;
  std::int32_t lastChosen_ = 0;
  int contentHeight_ = 0;
  int scroll_ = 0;
  std::vector<Cell> cells_;
  std::u16string filter_;
};
