// RouteHistoryDownload: a tab screen's route history: the query (vehicle and period), the rows
// from the server's reply or from the host, and their statistics (T_STAT: time order and
// per-vehicle segments). One per tab screen; it owns its rows and statistics and borrows the
// screen's link (the map pane, its route-history drawing, the event source).
//
// Thread: the UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"
#include "routehistory/routehistoryrow.h"
#include "session/screenlink.h"

namespace RouteHistory {

inline constexpr int kVehicleTextCapacity = 51;
inline constexpr int kRequestLineCapacity = 256;
inline constexpr int kRequestNodeBytes = 127;
inline constexpr int kMaxReplyFields = 64;

// The stopping filter of the "PLD4" request.
enum RHFILTER : int { RHF_NO_FILTER = 0, RHF_FILTER_STOPPING = 1 };

// Process-wide route-history settings (UI thread).
struct Settings {
  int DotLineMode = 0;  // DOT_LINE_MODE that new map views copy
};
Settings& GetSettings();

// The stopping filter of the next request (RHFILTER), kept in the settings record so that it is
// saved and read back with the settings file.
int GetRouteHistoryFilter();
// Stores 0 or 1 (other values change nothing); byHost marks it as the host's choice, which a later
// reading of the settings file keeps.
void SetRouteHistoryFilter(int filter, bool byHost);

// Sends a request line (request kind, id 1, id 2). The default queues it on the session's
// connection; tests install their own. Null restores the default.
using PacketSender = void (*)(const char* line, std::int32_t kind, std::int32_t id1, std::int32_t id2);
void SetPacketSender(PacketSender sender);

struct RouteHistorySegment {
  const std::u16string* Node = nullptr;         // of the run's first row; not owned
  const std::u16string* DisplayName = nullptr;  // vehicle text, else the node; not owned
  int FirstRow = 0;
  int LastRow = 0;  // inclusive
  RouteHistoryRow* SelectedRow = nullptr;
  RouteHistoryRow* CurrentRow = nullptr;
};

// The statistics of the rows: their order by time and their per-vehicle segments.
struct T_STAT {
  std::vector<int> Order;  // storage indexes sorted by CompareRowsByTime
  RouteHistoryRow* Rows = nullptr;  // not owned
  int RowCount = 0;
  int SegmentCount = 0;
  int AnimationPosition = 0;
  std::vector<RouteHistorySegment> Segments;

  // Orders the rows and builds the segments; position = n - 1. False (counts 0) when memory runs
  // out.
  bool NewGPSLog(RouteHistoryRow* rows, int n);
  void Clear();
  // The UTC time of the row at the animation position, or 2100-01-01 outside the rows.
  SYSTEMTIME GetAnimationTime() const;
  // The first segment whose node equals the text, or null.
  RouteHistorySegment* FindSegment(const std::u16string& node);
};

// True when a is strictly earlier than b (year to millisecond, unsigned; day of week ignored).
bool CompareSystemTime(const SYSTEMTIME& a, const SYSTEMTIME& b);
bool IsValidSystemTime(const SYSTEMTIME& time);
// -1, 0 or 1: by UTC time, then node text (ordinal), then row number.
int CompareRowsByTime(const T_STAT& stat, int a, int b);
// The "PLD4" line of a query, or false when the node holds a comma, CR or LF or the line does not
// fit. The node is cut to 127 bytes of UTF-8 at a whole character.
bool FormatRouteHistoryRequest(char* output, int capacity, const WCHAR* node, const SYSTEMTIME& start,
                               const SYSTEMTIME& end, int filter);

class RouteHistoryDownload final : public IRouteHistoryData {
 public:
  RouteHistoryDownload() = default;
  ~RouteHistoryDownload() override;
  RouteHistoryDownload(const RouteHistoryDownload&) = delete;
  RouteHistoryDownload& operator=(const RouteHistoryDownload&) = delete;

  // ---- IRouteHistoryData ---------------------------------------------------------------------
  void ParseReply(const char* body, int length) override;
  void Clear() override;

  void ResetQuery();
  void SetOwner(ScreenLink* owner) { owner_ = owner; }
  ScreenLink* GetOwner() const { return owner_; }

  // ---- Host rows -----------------------------------------------------------------------------
  void BeginUpdate(int n);
  // Ignored when no reserved row is left.
  void AddRow(const HostRowValues& values);
  bool EndUpdate();

  // ---- Server rows ---------------------------------------------------------------------------
  // Clears, validates the period and sends one "PLD4" request; false when nothing was sent.
  bool Request(std::int32_t tag, const WCHAR* node, int startYear, int startMonth, int startDay, int startHour,
               int startMinute, int endYear, int endMonth, int endDay, int endHour, int endMinute,
               ScreenLink* owner);
  // The stored query again with tag 0; false for host rows or an incomplete query.
  bool Repeat();
  // A reply block into rows and statistics (the text is modified in place).
  bool ParseReplyText(char* text, int length);

  // ---- Rows ----------------------------------------------------------------------------------
  bool ReserveRows(int n, bool fromHost);
  void ClearRows();
  int GetRowCount() const { return rowCount_; }
  RouteHistoryRow* GetRow(int index) { return index >= 0 && index < rowCount_ ? &rows_[index] : nullptr; }
  const T_STAT& GetStat() const { return stat_; }
  T_STAT& GetStat() { return stat_; }
  bool IsFromHost() const { return fromHost_; }
  bool HasExactlyOneVehicle() const { return stat_.SegmentCount == 1; }
  // The captions of a route-history screen: "Route History" and the queried vehicle's display
  // name, each cut to its capacity (both empty when the vehicle is not known); the host hears them
  // through the owner's event source.
  void GetCaption(WCHAR* title, int titleCapacity, WCHAR* name, int nameCapacity);
  const std::u16string& GetTitleVehicle() const { return titleVehicle_; }
  const std::u16string& GetQueryVehicle() const { return queryVehicle_; }
  const SYSTEMTIME& GetQueryStart() const { return queryStart_; }
  const SYSTEMTIME& GetQueryEnd() const { return queryEnd_; }

 private:
  struct ParseState {
    int RowNumber = 1;
    RouteHistoryRow* Previous = nullptr;
    double PreviousOdometer = 0;
    double Distance = 0;
    std::string PreviousCode;  // the raw code field of Previous
  };
  bool ParseLine(char* line, ParseState& state);
  void ResetOwnerPane();

  std::u16string titleVehicle_;
  std::u16string queryVehicle_;
  SYSTEMTIME queryStart_{};
  SYSTEMTIME queryEnd_{};
  ScreenLink* owner_ = nullptr;
  SYSTEMTIME acceptedStart_{};
  SYSTEMTIME acceptedEnd_{};
  bool fromHost_ = false;
  std::vector<RouteHistoryRow> rows_;
  int rowCount_ = 0;
  int capacity_ = 0;
  T_STAT stat_;
};

}  // namespace RouteHistory
