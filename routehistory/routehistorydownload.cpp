/*
 * Asks the server for a vehicle's past reports, parses the reply or takes rows from the host, and
 * indexes them for drawing and playback. Request clears the old rows, checks the period and hands
 * a text line to the packet sender; the reply comes back through ParseReply, which fills one row
 * per line by way of ParseLine. Host rows instead go through BeginUpdate, AddRow and EndUpdate, in
 * that order. Both ways end in T_STAT::NewGPSLog, which sorts the rows by time and divides them
 * into segments. T_STAT points into the row vector, so it has to be cleared before the rows are
 * freed or moved.
 */
#include "routehistory/routehistorydownload.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/boundedtext.h"
#include "core/inisettings.h"
#include "core/numbertext.h"
#include "core/packetfields.h"
#include "core/texttable.h"
#include "session/connection.h"
#include "session/idrovikaneventsource.h"
#include "session/vehicletables.h"
#include "vehicledata/node.h"
#include "session/sessionlog.h"

namespace RouteHistory {
namespace {

constexpr const WCHAR* kSource = u"routehistorydownload";

// A newer route-history request replaces any still waiting: only the newest stays queued.
void SendThroughConnection(const char* line, std::int32_t kind, std::int32_t id1, std::int32_t id2) {
  CConnection* connection = GetConnection();
  // Without a connection the request is dropped silently; Request still returns true, which
  // therefore means no more than that the line was given to the sender.
  if (connection == nullptr) return;
  connection->RemoveQueuedRequests(kind);
  connection->SendPacket(line, kind, id1, id2, nullptr, false, false);
}

PacketSender g_sender = &SendThroughConnection;

// A decimal with a point, whatever the locale; NaN and infinities are no value.
double ReadNumber(const char* text) {
  double value = 0;
  const char* end = text + std::strlen(text);
  while (text < end && (*text == ' ' || *text == '+')) ++text;
  // from_chars takes no leading plus sign, hence the skipping above. Text after the number is
  // ignored, so "12x" reads as 12; text without a number gives 0, and a number too large or too
  // small for a double gives kNoValue.
  const auto result = std::from_chars(text, end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) return kNoValue;
  if (result.ec != std::errc()) return 0;
  return std::isfinite(value) ? value : kNoValue;
}

std::int32_t ReadInteger(const char* text) {
  std::int32_t value = 0;
  const char* end = text + std::strlen(text);
  while (text < end && (*text == ' ' || *text == '+')) ++text;
  const auto result = std::from_chars(text, end, value, 10);
  // Unlike ReadNumber, a number that does not fit gives 0 here, the same as text that is no
  // number.
  return result.ec == std::errc() ? value : 0;
}

// A text field: unescaped in place and decoded from UTF-8 into at most 299 characters.
std::u16string ReadText(char* field, int capacity = kFieldTextCapacity) {
  UnescapeField(field);
  std::u16string text(static_cast<size_t>(capacity), u'\0');
  Utf8ToWide(text.data(), capacity, field);
  // Drops the zeros left after the decoded text, so that empty() and comparisons see only the real
  // characters.
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

SYSTEMTIME ReadTime(const char* text) {
  SYSTEMTIME time{};
  // A legal month and day are set beforehand, so fields the parser leaves untouched still work in
  // SecondsOf.
  time.wYear = 1;
  time.wMonth = 1;
  time.wDay = 1;
  ParseCompactDateTime(&time, text);
  time.wDayOfWeek = 0;
  return time;
}

// Seconds since year 0 of a calendar time (milliseconds ignored).
long long SecondsOf(const SYSTEMTIME& t) {
  // Days from civil (proleptic Gregorian).
  const int y = t.wYear - (t.wMonth <= 2 ? 1 : 0);
  // Years are counted from March, which puts the leap day at the very end of a year. 29 February
  // 2024 belongs to year 2023 with doy 365 and gives day 739250; 1 March 2024 has doy 0 in year
  // 2024 and gives 739251. Only differences between two results are used, so the starting day does
  // not matter.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int m = t.wMonth;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.wDay - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe;
  return days * 86400 + t.wHour * 3600LL + t.wMinute * 60LL + t.wSecond;
}

void AppendPart(std::u16string& address, const std::u16string& part, const char16_t* joiner, bool* full) {
  if (*full || part.empty()) return;
  std::u16string next = address;
  if (!next.empty()) next += joiner;
  next += part;
  // The joiner counts towards the length. The first part that does not fit is left out whole and
  // sets full, after which later parts are refused too, even short ones, so the address has no gap
  // in the middle.
  if (next.size() > static_cast<size_t>(kAddressCapacity - 1)) {
    *full = true;
    return;
  }
  address = std::move(next);
}

bool IsPresent(char** fields, int count, int index) { return index < count && fields[index][0] != 0; }

SYSTEMTIME MakeTime(int year, int month, int day, int hour, int minute) {
  SYSTEMTIME t{};
  // Without this limit 65537 would wrap to 1 and pass for a real month. 65535 is refused by
  // IsValidSystemTime as a month, day, hour or minute.
  auto word = [](int v) { return static_cast<WORD>(v < 0 || v > 65535 ? 65535 : v); };
  t.wYear = word(year);
  t.wMonth = word(month);
  t.wDay = word(day);
  t.wHour = word(hour);
  t.wMinute = word(minute);
  return t;
}

}  // namespace

Settings& GetSettings() {
  static Settings settings;
  return settings;
}

int GetRouteHistoryFilter() { return GetIniSettings().RHFilter; }

// An unknown filter value is ignored and the old one kept. byHost also records that the host made
// the choice; a call without it does not take that mark away.
void SetRouteHistoryFilter(int filter, bool byHost) {
  if (filter != RHF_NO_FILTER && filter != RHF_FILTER_STOPPING) return;
  IniSettings& settings = GetIniSettings();
  settings.RHFilter = filter;
  if (byHost) settings.RouteHistoryFilterSet = 1;
}

// Null puts the ordinary sender through the connection back in place. The sender is shared by
// every history in the process.
void SetPacketSender(PacketSender sender) { g_sender = sender != nullptr ? sender : &SendThroughConnection; }

// ---- Times ----------------------------------------------------------------------------------

namespace {

// The seven time fields as two numbers whose order is the fields' order, each field in 16 bits.
struct TimeKey {
  std::uint64_t high;  // year, month, day, hour
  std::uint64_t low;   // minute, second, milliseconds
};

TimeKey KeyOf(const SYSTEMTIME& t) {
  // Each field has 16 bits of its own, so even 65535 cannot spill into its neighbour, and a later
  // day outweighs any hour. The day of the week is left out and has no effect on the order.
  return {(std::uint64_t{t.wYear} << 48) | (std::uint64_t{t.wMonth} << 32) | (std::uint64_t{t.wDay} << 16) | t.wHour,
          (std::uint64_t{t.wMinute} << 32) | (std::uint64_t{t.wSecond} << 16) | t.wMilliseconds};
}

struct TimedIndex {
  TimeKey key;
  int index;
};

}  // namespace

// True only when a is strictly earlier; equal times give false both ways. Callers that test the
// playback limit against a row rely on this to keep rows at exactly the limit.
bool CompareSystemTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  const TimeKey ka = KeyOf(a);
  const TimeKey kb = KeyOf(b);
  return ka.high != kb.high ? ka.high < kb.high : ka.low < kb.low;
}

bool IsValidSystemTime(const SYSTEMTIME& t) {
  // The month is checked here, before it serves as an index into kDays. There is no upper limit on
  // the year.
  if (t.wYear < 2000 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1) return false;
  // By this rule 2000 and 2024 are leap years and 2100 is not.
  const bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int days = t.wMonth == 2 && leap ? 29 : kDays[t.wMonth - 1];
  return t.wDay <= days && t.wHour <= 23 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

// Equal times are settled by node and then by row number, so the order does not depend on how the
// rows happen to be stored. The sort in NewGPSLog repeats the same rules on packed keys, and the
// two have to be changed together.
int CompareRowsByTime(const T_STAT& stat, int a, int b) {
  const RouteHistoryRow& ra = stat.Rows[a];
  const RouteHistoryRow& rb = stat.Rows[b];
  if (CompareSystemTime(ra.UtcTime, rb.UtcTime)) return -1;
  if (CompareSystemTime(rb.UtcTime, ra.UtcTime)) return 1;
  const int nodes = ra.Node.compare(rb.Node);
  if (nodes != 0) return nodes < 0 ? -1 : 1;
  if (ra.RowNumber != rb.RowNumber) return ra.RowNumber < rb.RowNumber ? -1 : 1;
  return 0;
}

// ---- Statistics -----------------------------------------------------------------------------

void T_STAT::Clear() {
  Order.clear();
  Segments.clear();
  Rows = nullptr;
  RowCount = 0;
  SegmentCount = 0;
  AnimationPosition = 0;
}

// The rows are borrowed and must stay in place until the next Clear, because the segments keep
// pointers to their node and vehicle texts. No rows is a success with empty statistics; on a lack
// of memory the statistics are left empty and false is returned.
bool T_STAT::NewGPSLog(RouteHistoryRow* rows, int n) {
  Clear();
  if (n <= 0 || rows == nullptr) return true;
  int segments = 0;
  const std::u16string empty;
  const std::u16string* before = &empty;
  for (int i = 0; i < n; ++i) {
    // A segment is a run of neighbouring rows with one node: A, A, B, A makes three, over rows 0
    // to 1, 2 and 3. Rows with an empty node at the very start belong to no segment. The loop that
    // fills the segments uses the same test, so the count always fits.
    if (rows[i].Node != *before) ++segments;
    before = &rows[i].Node;
  }
  try {
    Order.resize(static_cast<size_t>(n));
    Segments.resize(static_cast<size_t>(segments));
  } catch (const std::bad_alloc&) {
    Clear();
    Session::LogInfo(kSource, u"T_STAT::NewGPSLog", __LINE__, u"NOT ENOUGH MEMORY");
    return false;
  }
  Rows = rows;
  RowCount = n;
  SegmentCount = segments;
  // Starts at the latest row, so the whole track is visible until a playback sets the position
  // back to 0.
  AnimationPosition = n - 1;
  // Sorted as CompareRowsByTime orders, with the times packed beside the indexes so that most
  // comparisons read no row. A reply in time order already is left as it is.
  std::vector<TimedIndex> entries;
  try {
    entries.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    Clear();
    Session::LogInfo(kSource, u"T_STAT::NewGPSLog", __LINE__, u"NOT ENOUGH MEMORY");
    return false;
  }
  for (int i = 0; i < n; ++i) entries[static_cast<size_t>(i)] = {KeyOf(rows[i].UtcTime), i};
  const auto earlier = [rows](const TimedIndex& a, const TimedIndex& b) {
    if (a.key.high != b.key.high) return a.key.high < b.key.high;
    if (a.key.low != b.key.low) return a.key.low < b.key.low;
    const RouteHistoryRow& ra = rows[a.index];
    const RouteHistoryRow& rb = rows[b.index];
    const int nodes = ra.Node.compare(rb.Node);
    if (nodes != 0) return nodes < 0;
    return ra.RowNumber < rb.RowNumber;
  };
  if (!std::is_sorted(entries.begin(), entries.end(), earlier)) std::stable_sort(entries.begin(), entries.end(), earlier);
  for (int i = 0; i < n; ++i) Order[static_cast<size_t>(i)] = entries[static_cast<size_t>(i)].index;
  int next = 0;
  before = &empty;
  for (int j = 0; j < n; ++j) {
    if (rows[j].Node != *before) {
      if (next > 0) Segments[static_cast<size_t>(next - 1)].LastRow = j - 1;
      RouteHistorySegment& segment = Segments[static_cast<size_t>(next++)];
      segment.Node = &rows[j].Node;
      // The node stands in for a missing vehicle name.
      segment.DisplayName = rows[j].Vehicle.empty() ? &rows[j].Node : &rows[j].Vehicle;
      segment.FirstRow = j;
    }
    before = &rows[j].Node;
  }
  if (next > 0) Segments[static_cast<size_t>(next - 1)].LastRow = n - 1;
  return true;
}

SYSTEMTIME T_STAT::GetAnimationTime() const {
  if (AnimationPosition >= 0 && AnimationPosition < RowCount) {
    return Rows[Order[static_cast<size_t>(AnimationPosition)]].UtcTime;
  }
  // With no current row, as in an empty history, a far future date stands for no limit, so callers
  // need no special case.
  SYSTEMTIME later{};
  later.wYear = 2100;
  later.wMonth = 1;
  later.wDay = 1;
  return later;
}

// If a node has several runs, the first one is returned. The pointer is good until the statistics
// are cleared or rebuilt.
RouteHistorySegment* T_STAT::FindSegment(const std::u16string& node) {
  for (auto& segment : Segments) {
    if (segment.Node != nullptr && *segment.Node == node) return &segment;
  }
  return nullptr;
}

// ---- Request line ---------------------------------------------------------------------------

bool FormatRouteHistoryRequest(char* output, int capacity, const WCHAR* node, const SYSTEMTIME& start,
                               const SYSTEMTIME& end, int filter) {
  if (output == nullptr || capacity <= 0 || node == nullptr) return false;
  output[0] = 0;
  for (const WCHAR* c = node; *c != 0; ++c) {
    // A comma would shift the fields after it and a line break would begin a second line, so such
    // a node is refused and not altered.
    if (*c == u',' || *c == u'\r' || *c == u'\n') return false;
  }
  char nodeBytes[kRequestNodeBytes + 1];
  WideToUtf8(nodeBytes, kRequestNodeBytes + 1, node);
  // The end minute is included up to its last second. Node A1 from 5 March 2024 08:30 to 09:15
  // with filter 0 gives "PLD4,A1,20240305083000,20240305091559,,0".
  const int written = std::snprintf(output, static_cast<size_t>(capacity),
                                    "PLD4,%s,%04u%02u%02u%02u%02u00,%04u%02u%02u%02u%02u59,,%d", nodeBytes,
                                    start.wYear, start.wMonth, start.wDay, start.wHour, start.wMinute, end.wYear,
                                    end.wMonth, end.wDay, end.wHour, end.wMinute, filter);
  if (written < 0 || written >= capacity) {
    // A line cut short could still read as a valid request for another period, so none of it is
    // left in the output.
    output[0] = 0;
    return false;
  }
  return true;
}

// ---- The history ----------------------------------------------------------------------------

RouteHistoryDownload::~RouteHistoryDownload() {
  // The statistics point into the rows and therefore go first.
  stat_.Clear();
  rows_.clear();
}

// With no query vehicle left, Repeat does nothing; with no owner, Clear no longer reaches a pane.
void RouteHistoryDownload::ResetQuery() {
  titleVehicle_.clear();
  queryVehicle_.clear();
  owner_ = nullptr;
}

void RouteHistoryDownload::ClearRows() {
  stat_.Clear();
  rows_.clear();
  rowCount_ = 0;
  capacity_ = 0;
}

// The old rows go in every case. A count of zero or less is a success with capacity 0, so AddRow
// and ParseLine then take nothing. fromHost is remembered because Repeat must not ask the server
// again for rows that the host supplied.
bool RouteHistoryDownload::ReserveRows(int n, bool fromHost) {
  ClearRows();
  fromHost_ = fromHost;
  if (n <= 0) return true;
  if (fromHost) {
    // The host's count is only a limit: its rows are made as they arrive, so a count far past
    // the rows it sends costs nothing.
    capacity_ = n;
    return true;
  }
  try {
    // A reply's rows are all made at once, so the vector does not grow while ParseLine holds a
    // pointer to the previous row.
    rows_.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    rows_.clear();
    Session::LogInfo(kSource, u"RouteHistoryDownload::ReserveRows", __LINE__, u"NOT ENOUGH MEMORY");
    return false;
  }
  capacity_ = n;
  return true;
}

void RouteHistoryDownload::ResetOwnerPane() {
  if (owner_ == nullptr || owner_->MapPane == nullptr) return;
  // The drawing's Clear stops the playback and empties the unit titles, so it has to come before
  // the pane sets up its columns again.
  if (IRouteHistoryDrawing* drawing = owner_->MapPane->GetRouteHistoryDrawing()) drawing->Clear();
  owner_->MapPane->InitRouteHistoryColumns();
}

void RouteHistoryDownload::Clear() {
  ClearRows();
  ResetOwnerPane();
}

void RouteHistoryDownload::BeginUpdate(int n) {
  titleVehicle_.clear();
  ReserveRows(n, true);
}

void RouteHistoryDownload::AddRow(const HostRowValues& values) {
  // Rows past the number announced in BeginUpdate are ignored. The statistics do not know of new
  // rows until EndUpdate, so the vector may still move them while it grows.
  if (rowCount_ >= capacity_) return;
  if (static_cast<size_t>(rowCount_) >= rows_.size()) {
    try {
      rows_.emplace_back();
    } catch (const std::bad_alloc&) {
      Session::LogInfo(kSource, u"RouteHistoryDownload::AddRow", __LINE__, u"NOT ENOUGH MEMORY");
      return;
    }
  }
  rows_[static_cast<size_t>(rowCount_++)].Set(values);
}

bool RouteHistoryDownload::EndUpdate() { return stat_.NewGPSLog(rows_.data(), rowCount_); }

bool RouteHistoryDownload::Request(std::int32_t tag, const WCHAR* node, int startYear, int startMonth, int startDay,
                                   int startHour, int startMinute, int endYear, int endMonth, int endDay, int endHour,
                                   int endMinute, ScreenLink* owner) {
  // Clear runs while owner_ is still the previous owner, so that pane is reset before the new one
  // is recorded.
  Clear();
  owner_ = owner;
  queryStart_ = MakeTime(startYear, startMonth, startDay, startHour, startMinute);
  queryEnd_ = MakeTime(endYear, endMonth, endDay, endHour, endMinute);
  ISessionMapPane* pane = owner_ != nullptr ? owner_->MapPane : nullptr;
  // Equal start and end times are allowed, an end before the start is not. A refused period leaves
  // the accepted one as it was, though the query times are already replaced.
  if (!IsValidSystemTime(queryStart_) || !IsValidSystemTime(queryEnd_) || CompareSystemTime(queryEnd_, queryStart_)) {
    if (pane != nullptr) pane->Invalidate();
    return false;
  }
  acceptedStart_ = queryStart_;
  acceptedEnd_ = queryEnd_;
  if (node == nullptr || node[0] == 0) return false;
  queryVehicle_ = BoundedText(node, kVehicleTextCapacity);
  // Repaints the pane without the old track while the reply is still on its way.
  if (pane != nullptr) pane->Invalidate();
  char line[kRequestLineCapacity];
  if (!FormatRouteHistoryRequest(line, kRequestLineCapacity, queryVehicle_.c_str(), queryStart_, queryEnd_,
                                 GetRouteHistoryFilter())) {
    Session::LogInfo(kSource, u"RouteHistoryDownload::Request", __LINE__, u"vehicle id refused in a request");
    return false;
  }
  // The view id and the tag travel with the request as its two identifiers; without a pane the
  // view id is 0.
  g_sender(line, Session::kKindRouteHistory, pane != nullptr ? pane->GetViewId() : 0, tag);
  return true;
}

// Asks again for the last query with tag 0. The arguments are copies because Request overwrites
// the members they come from while it runs.
bool RouteHistoryDownload::Repeat() {
  if (fromHost_ || queryVehicle_.empty() || queryStart_.wYear == 0 || queryEnd_.wYear == 0) return false;
  const std::u16string node = queryVehicle_;
  const SYSTEMTIME s = queryStart_;
  const SYSTEMTIME e = queryEnd_;
  return Request(0, node.c_str(), s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, e.wYear, e.wMonth, e.wDay, e.wHour,
                 e.wMinute, owner_);
}

void RouteHistoryDownload::GetCaption(WCHAR* title, int titleCapacity, WCHAR* name, int nameCapacity) {
  const auto put = [](WCHAR* out, int capacity, const WCHAR* text) {
    if (out == nullptr || capacity <= 0) return;
    const std::u16string bounded = BoundedText(text, capacity);
    bounded.copy(out, bounded.size());
    out[bounded.size()] = 0;
  };
  // Both outputs are emptied first, so each early return below leaves valid empty strings. The
  // heading is filled in only for a vehicle found in the tables.
  put(title, titleCapacity, u"");
  put(name, nameCapacity, u"");
  if (queryVehicle_.empty()) return;
  const VehicleTables& tables = GetVehicleTables();
  const CNode* node = tables.Nodes.Get(tables.FindNode(queryVehicle_.c_str()));
  if (node == nullptr) return;
  const WCHAR* heading = GetText(287);
  put(title, titleCapacity, heading);
  put(name, nameCapacity, node->DisplayName.c_str());
  if (owner_ != nullptr && owner_->EventSource != nullptr) {
    owner_->EventSource->FireSetVehiclesOnMapText(heading, node->DisplayName.c_str());
  }
}

void RouteHistoryDownload::ParseReply(const char* body, int length) {
  if (body == nullptr || length <= 0) return;
  // Parsing writes zeros into the text and unescapes fields in place, so it works on a copy and
  // the caller's bytes stay unchanged. The body needs no terminating zero.
  std::string copy(body, static_cast<size_t>(length));
  ParseReplyText(copy.data(), length);
}

bool RouteHistoryDownload::ParseReplyText(char* text, int length) {
  if (text == nullptr || length <= 0) return false;
  int expected = 0;
  for (int i = 0; i + 1 < length; ++i) {
    // Counts complete lines, the header included, so the number of rows reserved is at least the
    // number that can follow. Text after the last line end is not parsed.
    if (text[i] == '\r' && text[i + 1] == '\n') ++expected;
  }
  ParseState state;
  bool headerSeen = false;
  int lineStart = 0;
  for (int i = 0; i + 1 < length; ++i) {
    if (text[i] != '\r' || text[i + 1] != '\n') continue;
    text[i] = 0;
    char* line = text + lineStart;
    lineStart = i + 2;
    ++i;
    // The character after PLDA is checked as well, so a longer code that merely begins with these
    // letters is treated as a report line.
    const bool header = std::strncmp(line, "PLDA", 4) == 0 && (line[4] == ',' || line[4] == 0);
    if (header) {
      // Rows are reserved at the first header; a later one is passed over.
      if (headerSeen) continue;
      char* fields[kMaxReplyFields];
      const int count = SplitFields(fields, kMaxReplyFields, line, ',');
      if (count < 3) return false;
      if (!ReserveRows(expected, false)) return false;
      headerSeen = true;
      std::u16string title = ReadText(fields[2], kVehicleTextCapacity);
      if (title.empty()) title = ReadText(fields[1], kVehicleTextCapacity);
      titleVehicle_ = std::move(title);
      continue;
    }
    ParseLine(line, state);
    // A line that ParseLine refuses still uses up a number, so row numbers follow the lines of the
    // reply; header lines are not counted.
    ++state.RowNumber;
  }
  return stat_.NewGPSLog(rows_.data(), rowCount_);
}

bool RouteHistoryDownload::ParseLine(char* line, ParseState& state) {
  char* f[kMaxReplyFields];
  const int n = SplitFields(f, kMaxReplyFields, line, ',');
  // Tested before a row is taken, so a refused line leaves no half-filled row behind.
  if (n < 4 || rowCount_ >= capacity_) return false;
  RouteHistoryRow& row = rows_[static_cast<size_t>(rowCount_++)];
  row.SetRowNumber(state.RowNumber);
  row.Node = ReadText(f[1]);
  row.Vehicle = titleVehicle_;
  std::u16string code = ReadText(f[0]);
  // f[0] has been unescaped by ReadText just above, so like is compared with like. The first line
  // has no previous row and always looks its type up.
  if (state.Previous != nullptr && state.PreviousCode == f[0]) {
    // Runs of one packet type: the same code gives the same type and name.
    row.PacketType = state.Previous->PacketType;
    row.PacketTypeName = state.Previous->PacketTypeName;
  } else {
    row.SetPacketType(code.c_str());
    state.PreviousCode = f[0];
  }
  row.SetTimes(ReadTime(f[3]), ReadTime(f[2]));
  if (n >= 5) {
    const char first = f[4][0];
    // Only the first character counts: an empty field gives 0, "15" gives 1 and "7" gives -1.
    row.SetEventType(first == 0 || first == '0' ? 0 : first == '1' ? 1 : first == '2' ? 2 : -1);
  }
  if (n >= 7) {
    // If just one coordinate is sent, the other keeps the value the row already has; if both are
    // empty, SetPosition is not called.
    const double lon = f[5][0] != 0 ? ReadNumber(f[5]) : row.Longitude;
    const double lat = f[6][0] != 0 ? ReadNumber(f[6]) : row.Latitude;
    if (f[5][0] != 0 || f[6][0] != 0) row.SetPosition(lon, lat);
  }
  if (IsPresent(f, n, 7)) row.SetSpeed(ReadNumber(f[7]));
  if (IsPresent(f, n, 8)) row.SetCourse(ReadNumber(f[8]));
  if (IsPresent(f, n, 9)) row.SetOdometer(ReadNumber(f[9]));
  row.SetDurations(IsPresent(f, n, 12) ? ReadInteger(f[12]) : kNoIntValue,
                   IsPresent(f, n, 13) ? ReadInteger(f[13]) : kNoIntValue,
                   IsPresent(f, n, 14) ? ReadInteger(f[14]) : kNoIntValue);
  if (IsPresent(f, n, 15)) row.SetDriver(ReadText(f[15]).c_str());
  if (IsPresent(f, n, 27)) row.Route = ReadText(f[27]);
  if (IsPresent(f, n, 28)) row.RouteDeparture = ReadText(f[28]);
  if (IsPresent(f, n, 29)) row.SetBatteryCharge(ReadInteger(f[29]));
  if (IsPresent(f, n, 30)) row.SetTemperature(ReadNumber(f[30]));
  if (IsPresent(f, n, 31)) row.SetHumidity(ReadNumber(f[31]));
  row.SetFuelLevel(IsPresent(f, n, 32) ? ReadNumber(f[32]) : kNoValue, IsPresent(f, n, 33) ? ReadNumber(f[33]) : kNoValue);
  if (IsPresent(f, n, 34)) row.SetAltitude(ReadInteger(f[34]));
  if (IsPresent(f, n, 37)) row.SetEngineSpeed(ReadInteger(f[37]));
  if (IsPresent(f, n, 39)) row.SetFuelChange(ReadInteger(f[39]));
  if (IsPresent(f, n, 40)) row.CellInfo = ReadText(f[40]);
  row.SetLiquidLevel(IsPresent(f, n, 41) ? ReadNumber(f[41]) : kNoValue, IsPresent(f, n, 42) ? ReadNumber(f[42]) : kNoValue);
  if (IsPresent(f, n, 46)) row.Rfid = ReadText(f[46]);
  if (IsPresent(f, n, 47)) row.TrailerText = ReadText(f[47]);
  if (IsPresent(f, n, 48)) row.SetMixerSpeed(ReadNumber(f[48]));
  if (IsPresent(f, n, 50)) row.SetExtraValue(code.c_str(), ReadNumber(f[50]));
  if (IsPresent(f, n, 51)) row.SetRoadSpeedLimit(ReadInteger(f[51]));

  // Distance: from the odometers, or the server's own running total.
  if (n < 36) {
    // Only increases are added: odometers 1000, 1002.5 and 1004 give distances 0, 2.5 and 4. A
    // reading that falls back adds nothing and becomes the new base, and a row without a reading
    // leaves the base alone, so the next one bridges the gap.
    if (row.Odometer > 0) {
      if (state.PreviousOdometer > 0 && state.PreviousOdometer < row.Odometer) {
        state.Distance += row.Odometer - state.PreviousOdometer;
      }
      state.PreviousOdometer = row.Odometer;
    }
  } else if (f[35][0] != 0) {
    // An empty field 35 leaves the last total standing for this row.
    state.Distance = ReadNumber(f[35]);
  }
  if (state.Distance > 0 || row.Odometer > 0) {
    row.SetDistance(state.Distance);
  } else {
    row.Distance = state.Distance;
  }

  // Address parts.
  std::u16string address;
  bool full = false;
  auto part = [&](int index) { return IsPresent(f, n, index) ? ReadText(f[index], kAddressCapacity) : std::u16string(); };
  for (int index : {10, 16, 44, 45}) AppendPart(address, part(index), u", ", &full);
  // A filled field 52 takes the place of the separate parts 17 to 26 and 43. Otherwise those are
  // joined in the order written here, which differs from their order in the line; 43 follows with
  // a space and no comma.
  if (IsPresent(f, n, 52)) {
    AppendPart(address, part(52), u", ", &full);
  } else {
    for (int index : {17, 18, 19}) AppendPart(address, part(index), u", ", &full);
    AppendPart(address, part(43), u" ", &full);
    for (int index : {20, 26, 21, 22, 23, 24, 25}) AppendPart(address, part(index), u", ", &full);
  }
  row.Address = std::move(address);

  if (state.Previous != nullptr) {
    // A row's duration is known only when the next line arrives, so it is written into the
    // previous row: 10:00:00 followed by 10:01:30 sets 90. The last row of the reply gets no value
    // here, and a step back in time gives a negative one.
    const long long seconds = SecondsOf(row.LocalTime) - SecondsOf(state.Previous->LocalTime);
    state.Previous->SetSecondsToNext(static_cast<std::int32_t>(std::clamp<long long>(seconds, INT32_MIN, INT32_MAX)));
  }
  state.Previous = &row;
  return true;
}

}  // namespace RouteHistory
