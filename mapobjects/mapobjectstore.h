// The map-object store: the one process-wide table of the user's map objects (buildings and
// regions as circles, polygons, lines or points, with texts, icon, linked vehicles and custom
// field rows). The server session fills it from the server's list and updates, the host adds and
// removes objects, and the editor popup edits one object at a time.
//
// Indexes are stable while an object exists; a record without point lists is a free slot and is
// reused by the next new object. Changes made one object at a time are announced through the
// store's listener (every registered screen hears them); loading the whole list is not announced.
//
// Thread: the UI thread only; no locks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapobjects/polyline.h"
#include "platform/win/wintypes.h"
#include "vehicledata/node.h"

class IDrovikanEventSource;
class MapScreen;
struct PIXELPOINTS;

namespace MapObjects {

inline constexpr std::int32_t kMinStoreSlots = 100;
inline constexpr std::int32_t kNoEditedId = -1;
inline constexpr int kDeletePromptCapacity = 512;
// The request that asks the server to delete an object.
inline constexpr const char* kDeleteRequestCode = "U513";

// Drawing and hit tests.
inline constexpr int kLabelCapacity = 500;        // wide characters of a label, terminator included
inline constexpr int kBoxMargin = 30;             // pixels around a list's points for the view test
inline constexpr int kHitBestStart = 100;         // pixels: HitTest's best distances start here
inline constexpr int kContextMenuTolerance = 15;  // the pane's right click
inline constexpr int kBalloonTolerance = 18;      // the balloon's objects under the pointer
inline constexpr int kBalloonMaxObjects = 26;
inline constexpr COLORREF kHighlightFill = RGB(200, 200, 255);
inline constexpr COLORREF kHighlightBorder = RGB(100, 100, 200);

// The icon scale of map objects at a zoom level: 0.44 at 9 rising by 0.07 to 0.93 at 16, 1.0
// from 17 to 20, 0.37 at every other level.
double GetMapObjectIconScale(int zoom);

// One point list of an object projected into a view: the object's centre pixel (from its first
// list), the edge pixel of a circle with a radius ((0, 0) otherwise), the points of a polygon or
// line up to the first (0, 0) pair, and the box that the view test uses (see ProjectList).
struct ProjectedList {
  POINT Centre{0, 0};
  POINT Edge{0, 0};
  RECT Box{0, 0, 0, 0};
};

// What the store announces. The session's implementation fans each call out over the registered
// screens: the editor popup's list row, the map view's repaint and the host event.
class IMapObjectStoreListener {
 public:
  virtual ~IMapObjectStoreListener() = default;
  // replaced: the index held the same object before (an update, not a new object).
  virtual void OnMapObjectAdded(std::int32_t index, bool replaced) = 0;
  virtual void OnMapObjectDeleting(std::int32_t index) = 0;
  virtual void OnMapObjectDeleted(std::int32_t index) = 0;
  // Every registered screen's map view is redrawn.
  virtual void RedrawAllScreens() = 0;
  // The map-object image list starts again (the store was reset).
  virtual void ResetImageList() = 0;
};

// How requests reach the application server (the session's SendPacket).
class IPacketSender {
 public:
  virtual ~IPacketSender() = default;
  // text: one request line as it goes on the wire, or several joined by CR LF (a batch ends each
  // of its lines with CR LF). name: the request's name (may be null).
  virtual void SendPacket(const char* text, std::int32_t kind, std::int32_t id1, std::int32_t id2,
                          const WCHAR* name) = 0;
};

struct MapObject : MapObjectGeometry {
  LONGLONG Id = 0;
  std::u16string Name;
  std::u16string Code;
  std::u16string Type;
  std::u16string Category;
  std::u16string IconName;
  std::u16string SavedBy;
  SYSTEMTIME Date{};  // year 0: no date
  std::u16string Address;
  std::vector<std::int32_t> LinkedVehicles;  // node indexes; -1 entries are skipped
  NodeSubRecordList Fields;                   // the custom field rows
  BYTE Visible = 0;

  bool IsUsed() const { return Points.Count > 0; }
  // Frees the texts, point lists, linked vehicles and field rows; id, date and visible stay.
  void Clear();
};

// The texts and values of one object as AddOrUpdate receives them. Null or empty texts stay
// empty.
struct MapObjectData {
  const WCHAR* Name = nullptr;
  const WCHAR* Code = nullptr;
  const WCHAR* Type = nullptr;
  const WCHAR* Category = nullptr;
  double CentreLongitude = 0;
  double CentreLatitude = 0;
  std::int32_t Radius = 0;
  const WCHAR* IconName = nullptr;
  const WCHAR* SavedBy = nullptr;
  SYSTEMTIME Date{};
  LONGLONG Id = 0;
  const WCHAR* Address = nullptr;
};

class MapObjectStore {
 public:
  MapObjectStore() = default;
  MapObjectStore(const MapObjectStore&) = delete;
  MapObjectStore& operator=(const MapObjectStore&) = delete;

  // Borrowed; null silences the announcements (and the deletes are then not sent).
  void SetListener(IMapObjectStoreListener* listener) { listener_ = listener; }
  void SetPacketSender(IPacketSender* sender) { sender_ = sender; }

  // Frees everything, then max(n, 100) empty slots; false (store empty) without memory.
  bool Allocate(std::int32_t n);
  void FreeAll();
  // FreeAll, the map-object image folder made sure of, and the image list started again.
  void Reset();

  // Stores an object into a slot: index -1 takes the record with the same id, else the first
  // free slot, else the store grows by max(100, slots / 2). A given index is used as it is. Takes
  // the point lists (the caller's array is emptied). -1 for an object with centre (0, 0) and no
  // lists, an index outside the slots or a failed growth.
  std::int32_t AddOrUpdate(std::int32_t index, const MapObjectData& data, PointListArray&& lists, bool notify);
  // Clears the record with that id; -1 when absent, else its index.
  std::int32_t Remove(LONGLONG id, bool notify);
  // Clears the record with that id and redraws every screen; no events.
  void RemoveAndRefresh(LONGLONG id);
  std::int32_t GetIndexById(LONGLONG id) const;
  // Null outside the slots; the record may be a free slot.
  MapObject* GetAt(std::int32_t index);
  const MapObject* GetAt(std::int32_t index) const;
  // The record is used and its name starts with the text, ignoring case by the Turkish rule
  // (I/ı, İ/i); an empty text matches every used record.
  bool NameStartsWith(std::int32_t index, const WCHAR* text) const;

  // One field row of an object: when the object with that id exists and its name equals the
  // given one exactly, the row with both keys is added or updated (sorted again unless the
  // request kind is 2). False when nothing changed.
  bool SetField(LONGLONG id, const WCHAR* objectName, const WCHAR* firstKey, const WCHAR* secondKey, int kind,
                const SYSTEMTIME* date, const WCHAR* value, const WCHAR* text1, const WCHAR* text2, const WCHAR* text3,
                int order, std::int32_t requestKind);
  // The first row with both keys (absent keys count as empty) loses its texts and becomes free.
  void RemoveField(LONGLONG id, const WCHAR* objectName, const WCHAR* firstKey, const WCHAR* secondKey);
  // Every record's rows by order number, then first key, then second key (ignoring case, empty
  // last).
  void SortFields();

  // A non-empty list shows only the listed objects; an empty one shows all again once a list was
  // active.
  void SetVisibleFromList(const LONGLONG* ids, std::int32_t count);

  // Asks (when confirm is set; No gives false) and sends the server's delete request for the
  // record. False for an absent record, an empty store or a record without point lists. True
  // without sending when there is no event source. The object stays until the server removes it.
  bool ConfirmAndDelete(const MapObject* record, bool confirm, HWND owner, IDrovikanEventSource* eventSource);
  // The question ConfirmAndDelete asks (at most 511 units).
  static std::u16string DeletePrompt(const MapObject& record);

  // ---- Drawing and hit tests: the map pane's map-object step (UI thread, inside paint) ----
  // view is the pane's MapScreen, filter the vehicle a screen follows alone (or null),
  // selectedIndex the editor's selected record (-1 none), edited the editor's object (or null).
  // Every visible object that passes the gate (the followed vehicle's tied objects, else the view
  // width limit) and lies in the view, then the edited object.
  void DrawVisible(HDC dc, MapScreen& view, std::int32_t selectedIndex, const MapObject* edited, bool drawEdited,
                   const CNode* filter, bool labels);
  // The listed objects (a screen's shown set) in list order, then the edited object; neither the
  // gate nor the visible bytes are consulted.
  void DrawListed(HDC dc, MapScreen& view, std::int32_t selectedIndex, const MapObject* edited, bool drawEdited,
                  const CNode* filter, bool labels, const std::int32_t* list, std::int32_t count);
  // The object whose centre pixel lies strictly within the tolerance and nearest in both
  // directions (the first such on ties); -1 when none, when map objects are not shown, or when
  // the view is too wide and no vehicle is followed.
  std::int32_t HitTest(int x, int y, int tolerance, MapScreen& view, const CNode* filter) const;
  // Every object whose centre lies strictly within the tolerance, in slot order, at most maximum
  // (the balloon's list). Returns the number written.
  std::int32_t GetObjectsAtPoint(int x, int y, int tolerance, const MapObject** out, std::int32_t maximum,
                                 MapScreen& view, const CNode* filter) const;
  // The pixel box of the listed objects in the view; false when none had geometry.
  bool GetBoundingBox(RECT* box, MapScreen& view, const std::int32_t* list, std::int32_t count) const;
  void DrawEdited(HDC dc, const MapObject& edited, MapScreen& view, bool drawEdited, double iconScale) const;
  // One list of one object (icon, fill, outline, label); false for a record without point lists.
  bool DrawOne(HDC dc, int centreX, int centreY, const MapObject& record, bool pointNumbers, bool highlight,
               int edgeX, int edgeY, const PIXELPOINTS* points, double iconScale, bool icon, bool label,
               int zoom) const;
  // The label: the name, then per linked vehicle the lines of the map-label columns that are on.
  // Cut before the first piece that does not fit in kLabelCapacity - 1 characters.
  static std::u16string BuildLabel(const MapObject& record);
  // Whether the object may appear at all (the gate).
  static bool PassesGate(LONGLONG id, MapScreen& view, const CNode* filter);
  // Projects one list of the object; points receives a polygon's or line's pixels (may be null).
  static ProjectedList ProjectList(const MapObject& record, std::int32_t list, MapScreen& view, PIXELPOINTS* points);

  std::int32_t SlotCount() const { return static_cast<std::int32_t>(records_.size()); }
  bool IsShowListActive() const { return showListActive_ != 0; }
  std::int32_t LabelKind() const { return 0; }
  LONGLONG EditedId = kNoEditedId;

 private:
  std::int32_t FindFreeSlot();
  void DrawRecord(HDC dc, const MapObject& record, MapScreen& view, bool highlight, bool labels, double scale,
                  int zoom);

  BYTE showListActive_ = 0;
  std::vector<MapObject> records_;
  IMapObjectStoreListener* listener_ = nullptr;
  IPacketSender* sender_ = nullptr;
};

}  // namespace MapObjects
