// VehiclesOnMap: one tab screen's vehicle selection. It answers, for every record of the session's
// vehicle table, whether the screen shows that vehicle (criteria entries narrowed by a subgroup,
// or a list of vehicle ids), changes the selection for the host's members, follows the applied
// reports for the display events, describes the selection to the host, posts the number of
// selected vehicles after each paint, and draws the selected vehicles on the screen's map pane
// (Draw, in vehiclesonmapdraw.cpp).
//
// Owns its entries, its name list, its texts and its visible flags. Borrows the screen's link
// (map pane, map screen, event source) and the screen's list and balloon (IVehicleSelectionScreen);
// each may be null, and a step that needs a missing part does nothing.
//
// Thread: the UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/typelibenums.h"
#include "map/projection.h"
#include "platform/gdi/gdi.h"
#include "platform/win/wintypes.h"
#include "session/screenlink.h"
#include "vehicles/vehiclemarker.h"
#include "vehicles/vehicleshtmlexport.h"

class CNode;
class VehicleTree;

#define VEHICLES_ENUMERATOR(name, value) name = value,
enum VEHICLES_ON_MAP : int { TYPELIB_VALUES_VEHICLES_ON_MAP(VEHICLES_ENUMERATOR) };
enum COLUMN : int { TYPELIB_VALUES_COLUMN(VEHICLES_ENUMERATOR) };
#undef VEHICLES_ENUMERATOR

// The screen's parts that the selection drives and that live above this layer: the online list
// (its rows are the vehicle table's records) and the information balloon.
class IVehicleSelectionScreen {
 public:
  virtual ~IVehicleSelectionScreen() = default;
  // Empties the balloon's contents unless it is pinned open.
  virtual void ClearBalloonUnlessPinned() = 0;
  // Every row gets the state (0 hidden, 1 shown, 2 ask the filter); the row count.
  virtual int SetAllListRowStates(int state) = 0;
  virtual void SetListRowState(int row, int state) = 0;
  // The list re-filters its rows and, when it is shown, repaints.
  virtual void RefilterList() = 0;
  // The online list's table, filled first when the screen has not shown its list yet; false when
  // the screen has no online list.
  virtual bool GetOnlineListTable(VehicleListTable* /*table*/) { return false; }
};

// One criterion. The effective part is what matching uses; the requested part is what the caller
// gave (duplicates and removals compare it). A slot is free while its requested kind is 0.
struct VehiclesOnMapEntry {
  struct Values {
    std::int32_t Kind = 0;
    std::int32_t NodeIndex = 0;
    std::int64_t RootId = 0;
    std::int32_t Lft = 0;
    std::int32_t Rgt = 0;
    bool operator==(const Values&) const = default;
  };
  Values Effective;
  Values Requested;
};

// The ids of a ShowNodes selection, sorted by id (UTF-16 units in order).
class VehicleNameList {
 public:
  struct Item {
    std::u16string Id;
    int NodeIndex = -1;  // -1: the id is unknown
  };
  // Splits the text at every comma (an empty id between two commas stays an item) and sorts the
  // items. Null or empty gives an empty list. False, with an empty list, when memory ran out.
  bool Parse(const WCHAR* ids);
  // The id against the item's id; false for an index outside the list.
  bool CompareAt(const WCHAR* id, int index, int* order) const;
  // Bisection (at most 300 probes), stepping back to the first equal item; -1 when not found.
  int Find(const WCHAR* id) const;
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  const Item& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<Item> items_;
};

// The trail of a vehicle: the screen points of its position ring from the newest entry back,
// skipping empty entries and keeping a point only when it lies more than 16 pixels from the last
// kept one in x or y. The number kept (0 to 16).
int CollectTrailPoints(const CNode& node, const MapScreen& map, POINT* out);

// A vehicle's marker input from its record and latest report, with its age flags a and b and the
// map's zoom. The caller adds the drawing's own choices (heading, status icons, size, anchor,
// variant).
VehicleMarkerInput VehicleMarkerInputOf(const CNode& node, bool a, bool b, int zoom, int zoomLevelCount);

// The tree of the session's vehicle trees with that root id, or null.
const VehicleTree* FindTreeByRootId(std::int64_t rootId);

inline constexpr int kDescriptionCapacity = 200;

class VehiclesOnMap final : public ISessionVehicleSelection {
 public:
  explicit VehiclesOnMap(ScreenLink* link = nullptr, IVehicleSelectionScreen* screen = nullptr)
      : link_(link), screen_(screen) {}
  VehiclesOnMap(const VehiclesOnMap&) = delete;
  VehiclesOnMap& operator=(const VehiclesOnMap&) = delete;

  void SetLink(ScreenLink* link) { link_ = link; }
  void SetScreen(IVehicleSelectionScreen* screen) { screen_ = screen; }

  // Writes the online list's table as a page into the session's temporary folder (the earlier
  // pages of this kind deleted first) and has the browser show it once it is written whole.
  // Nothing happens without an online list or a temporary folder.
  void ExportHtml();

  // ---- Matching ----------------------------------------------------------------------------
  // The selection's test for the vehicle at nodeIndex (t: its tree entry, or -1). The age flags
  // of its latest report go to shortAge and longAge when given (not for an index outside the
  // table).
  bool IsNodeShown(int t, int nodeIndex, bool* shortAge, bool* longAge) const;
  // One criterion against one vehicle with its age flags a, b, c.
  bool MatchesEntry(int t, int nodeIndex, bool a, bool b, bool c, std::int32_t kind, std::int32_t entryNode,
                    std::int64_t rootId, std::int32_t lft, std::int32_t rgt) const;

  // ---- Changes -----------------------------------------------------------------------------
  void ShowVehicles(std::int32_t kind, std::int64_t p1, std::int32_t p2, std::int32_t p3, bool zoomToFit);
  void ShowNodes(const WCHAR* groupType, const WCHAR* groupName, const WCHAR* ids, bool zoomToFit);
  void AddEntry(std::int32_t kind, std::int32_t node, std::int64_t root, std::int32_t lft, std::int32_t rgt);
  void RemoveEntry(std::int32_t kind, std::int32_t node, std::int64_t root, std::int32_t lft, std::int32_t rgt);
  void AddGroup(std::int64_t groupId, std::int32_t subgroup);
  void SetSubgroup(std::int32_t kind);
  void ClearEntries();
  // The effective part from the requested one: a one-leaf tree range becomes that vehicle.
  void ResolveEntry(VehiclesOnMapEntry& entry) const;
  void Update(bool zoomToFit);
  // Fits the map to the selected vehicles; the first one's index or -1.
  int ZoomToFit();

  // ---- Queries -----------------------------------------------------------------------------
  int FindFirstShownNode() const;
  void GetCriteria(std::int32_t* kind, std::int64_t* p1, std::int32_t* p2, std::int32_t* p3) const;
  CNode* GetOneVehicleNode() const;
  int GetVehiclesAtPoint(int x, int y, int distance, CNode** out, int maximum) const;
  void GetDescription(WCHAR* title, int titleCapacity, WCHAR* detail, int detailCapacity) const;
  void DescribeEntry(WCHAR* out, int capacity, std::int32_t kind, std::int64_t p1, std::int32_t lft,
                     std::int32_t rgt) const;
  // GetDescription into two 200-unit buffers, told to the host (SetVehiclesOnMapText).
  void UpdateDescription();
  // The same into the caller's buffers.
  void UpdateDescription(WCHAR* title, int titleCapacity, WCHAR* detail, int detailCapacity);
  std::int32_t GetSubgroup() const { return subgroup_; }
  int GetInUseCount() const { return inUse_; }
  const std::vector<VehiclesOnMapEntry>& Entries() const { return entries_; }
  const VehicleNameList& Names() const { return names_; }

  // ---- Count and paint state ---------------------------------------------------------------
  void PostShownCount(int count);
  void SetForcePost() { forcePost_ = true; }
  bool ResetVisibleFlags();
  bool IsVisible(int nodeIndex) const;
  int GetLastPostedCount() const { return lastPostedCount_; }

  // ---- Drawing (vehiclesonmapdraw.cpp) -----------------------------------------------------
  // Draws the selected vehicles of the pane (its rectangle in the DC's pixels and its view's
  // bounds in degrees), records which ended up in view and posts their count; the number
  // selected. The map pane calls it in its vehicles step.
  int Draw(HDC dc, const RECT& pane, const GeoRect& bounds);
  // The same over the map screen's own rectangle.
  int Draw(HDC dc, const GeoRect& bounds);
  // The cluster grid of the view: cells of six values (count, sum x, sum y, last vehicle, left,
  // top), or empty when it cannot be made.
  struct ClusterCell {
    std::int32_t Count = 0;
    std::int32_t SumX = 0;
    std::int32_t SumY = 0;
    std::int32_t LastNode = -1;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
  };
  struct ClusterGrid {
    std::vector<ClusterCell> Cells;
    int Left = 0;  // the first cell's left and top (one cell before the aligned edge)
    int Top = 0;
    int Columns = 0;
    int Rows = 0;
  };
  static bool BuildClusterGrid(double west, double north, int zoom, const RECT& view, ClusterGrid* grid);
  void DrawClusterPass(HDC dc, const ClusterGrid& grid, int pass);
  void DrawVehicle(HDC dc, int nodeIndex, bool a, bool b, int size);
  void DrawLinks(HDC dc);

  // What one vehicle's drawing needs of its record, read in one pass over the frame's vehicles
  // before anything is drawn, so the record reads of consecutive vehicles overlap instead of
  // waiting behind each vehicle's pixel work. Made again every frame; never kept across frames.
  struct PreparedVehicle {
    int Node = -1;
    int X = 0, Y = 0;
    bool HasMarker = false;
    VehicleMarker Marker;
    COLORREF Highlight = 0;
    bool NoGps = false;
    std::size_t LabelStart = 0;  // in the frame's label texts; LabelLength 0: no label
    std::size_t LabelLength = 0;
    int LabelTitleLength = -1;
  };
  // False when the vehicle has no position (nothing is drawn). Appends the label to labelTexts.
  // zoomLevelCount: the map screen's, asked once per frame.
  bool PrepareVehicle(int nodeIndex, bool a, bool b, int size, int zoomLevelCount, PreparedVehicle* out,
                      std::u16string* labelTexts) const;
  void DrawPrepared(HDC dc, const PreparedVehicle& vehicle, const WCHAR* labelTexts) const;
  // Fetches the pixels under the vehicle's marker into the processor's caches, a few vehicles
  // ahead of DrawPrepared; draws nothing.
  void PrefetchMarker(HDC dc, const PreparedVehicle& vehicle) const;
  // Starts fetching the label's title line (its text-cache entry, coverage and pixels, when the
  // cache holds it), which takes two more calls; draws nothing.
  void PrefetchTitle(HDC dc, const PreparedVehicle& vehicle, const WCHAR* labelTexts) const;

  // ---- ISessionVehicleSelection ------------------------------------------------------------
  bool IsNodeShown(int nodeIndex) const override { return IsNodeShown(-1, nodeIndex, nullptr, nullptr); }
  bool TrackNode(int nodeIndex, bool* repaint) override;
  int GetFollowedNode() const override;

 private:
  // Draws the frame's prepared vehicles from *drawn on, each with the one a few places ahead
  // prefetched.
  void DrawHeldVehicles(HDC dc, std::size_t* drawn) const;
  MapScreen* Screen() const { return link_ != nullptr ? link_->Screen : nullptr; }
  IDrovikanEventSource* EventSource() const { return link_ != nullptr ? link_->EventSource : nullptr; }
  void InvalidatePane() const;
  void FireDisplayForNode(int nodeIndex) const;
  void RefilterList() const;
  int SetAllRowStates(int state) const;
  void ClearVisibleFlags();
  void SetVisible(int nodeIndex, bool visible);
  VehiclesOnMapEntry* FindRequested(const VehiclesOnMapEntry::Values& values);
  bool AddSlot(const VehiclesOnMapEntry::Values& requested);

  ScreenLink* link_;
  IVehicleSelectionScreen* screen_;
  std::vector<BYTE> visible_;
  bool forcePost_ = false;
  int lastPostedCount_ = 0;
  std::vector<VehiclesOnMapEntry> entries_;
  int inUse_ = 0;
  std::int32_t subgroup_ = IA_ALL_VEHICLES;
  VehicleNameList names_;
  std::u16string groupType_;
  std::u16string groupName_;
  bool hasGroupType_ = false;
  bool hasGroupName_ = false;
  int lastSingleVehicle_ = -1;
  std::vector<PreparedVehicle> frameVehicles_;  // reused by each frame, so a frame allocates nothing
  std::u16string frameLabels_;
};
