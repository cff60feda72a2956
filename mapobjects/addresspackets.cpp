// Address search: the request lines for the five kinds of address question and the handlers of
// their replies, which fill the two result stores and raise the asking screen's events.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"
#include "mapobjects/packetwire.h"
#include "mapobjects/sessiontables.h"

namespace MapObjects {

namespace {

constexpr int kWordSearchLineBytes = 2200;
constexpr int kAddrSearchTextBytes = 2000;
constexpr int kAddrSearchLineBytes = 2500;
constexpr int kListLineBytes = 500;
constexpr int kReplyTextUnits = 2000;
constexpr int kMaxReplyFields = 64;

// A wide text escaped, then converted to UTF-8 within maxBytes (the order of the word and list
// requests).
std::string EscapedUtf8(const WCHAR* text, int escapedUnits, int maxBytes) {
  if (text == nullptr || text[0] == 0) return {};
  // The buffer is larger than the text and filled with zeros. Passing it on through c_str() ends
  // the text at its first null; using the string's size would include the unused rest.
  std::u16string escaped(static_cast<std::size_t>(escapedUnits), u'\0');
  EscapeFieldW(escaped.data(), escapedUnits, text);
  return Utf8Field(escaped.c_str(), maxBytes, false);
}

// maxBytes counts a terminating null, so a limit of 500 lets 499 bytes of the line through.
void SendCut(SessionPort& port, std::string line, int maxBytes, std::int32_t context, std::int32_t viewId) {
  if (line.size() > static_cast<std::size_t>(maxBytes - 1)) line.resize(static_cast<std::size_t>(maxBytes - 1));
  port.SendPacket(line.c_str(), 0, viewId, context, nullptr);
}

bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

// Lets an event tell a field that was not given (null) from a text. The pointer is borrowed, so
// the string must outlive the call it is passed to.
const WCHAR* OrNull(const std::u16string& text, bool present) { return present ? text.c_str() : nullptr; }

// The group layout of the list and search replies.
struct ListLayout {
  // Fields per result: the names plus six coordinates, hence 7 with one name and 10 with four.
  int group;
  int nameFields;  // leading texts: YOL, MAHALLE, ILCE, IL from the deepest level given
};

// Search and list replies share one level scale from 0 to 3: C681 gives 81 - 79 = 2 and C685 gives
// 85 - 83 = 2. Other codes give -1. The caller must have checked that four characters exist.
int ListLevel(const char* code) {
  // C679/C683: IL, C680/C684: ILCE, C681/C685: MAHALLE, C682/C686: YOL.
  const int n = (code[3] - '0') + 10 * (code[2] - '0');
  return n >= 79 && n <= 82 ? n - 79 : n >= 83 && n <= 86 ? n - 83 : -1;
}

}  // namespace

// Only builds and sends the line. The InFlight flag and the stored parameters are not touched
// here; SetWordSearchResults sets the flag itself after calling this.
void SessionTables::SendAddrWordSearch(const WCHAR* words, std::int32_t maxResults, double centreX, double centreY,
                                       double tolerance, bool exact, std::int32_t context, std::int32_t viewId) {
  if (IsEmpty(words)) return;
  std::string line = "U559," + EscapedUtf8(words, kWordSearchLineBytes, kWordSearchLineBytes - 1);
  line += "," + std::to_string(maxResults) + "," + FixedSixDecimals(centreX) + "," + FixedSixDecimals(centreY) + "," +
          FixedSixDecimals(tolerance) + "," + (exact ? "1" : "0");
  SendCut(port_, std::move(line), kWordSearchLineBytes, context, viewId);
}

// An empty text does not stop this request, unlike the word and list searches, since the position
// alone is a question too.
void SessionTables::SendAddrSearch(std::int32_t viewId, double longitude, double latitude, std::int32_t context,
                                   const WCHAR* text, std::int32_t mode) {
  std::string line = "U591," + FixedSixDecimals(longitude) + "," + FixedSixDecimals(latitude) + ",";
  line += Utf8Field(text, kAddrSearchTextBytes - 1, true);
  // Four empty fields follow the mode, which puts the closing 1 in field 9; dropping a comma would
  // shift it.
  line += "," + std::to_string(mode) + ",,,,,1";
  SendCut(port_, std::move(line), kAddrSearchLineBytes, context, viewId);
}

// texts and capacities run in parallel and must both hold count entries. A null or empty text
// still adds its comma, so later fields keep their positions. Each capacity bounds one escaped
// text, and the finished line is then cut to 499 bytes whatever the capacities add up to.
void SessionTables::SendListQuery(const char* code, const WCHAR* const* texts, const int* capacities, int count,
                                  std::int32_t context, std::int32_t viewId) {
  std::string line = code;
  for (int i = 0; i < count; ++i) line += "," + EscapedUtf8(texts[i], capacities[i], capacities[i] - 1);
  SendCut(port_, std::move(line), kListLineBytes, context, viewId);
}

void SessionTables::SendAddrSearchIL(const WCHAR* root, const WCHAR* word, std::int32_t context, std::int32_t viewId) {
  // The store is emptied and refilled before the checks, so even a request that is not sent
  // discards the previous results. The texts must be stored by the time the reply comes, because
  // ProcessAddrListReply takes them from here.
  ListQuery.Clear();
  ListQuery.SetQuery(root, word, nullptr, nullptr, nullptr);
  if (IsEmpty(root) || IsEmpty(word)) return;
  const WCHAR* texts[] = {root, word};
  const int sizes[] = {50, 300};
  SendListQuery("U560", texts, sizes, 2, context, viewId);
}

void SessionTables::SendAddrSearchILCE(const WCHAR* root, const WCHAR* word, const WCHAR* il, std::int32_t context,
                                       std::int32_t viewId) {
  ListQuery.Clear();
  // il goes into the line but not into the store, as the event for C680 passes back only root and
  // word.
  ListQuery.SetQuery(root, word, nullptr, nullptr, nullptr);
  if (IsEmpty(root) || IsEmpty(word)) return;
  const WCHAR* texts[] = {root, word, il};
  const int sizes[] = {50, 300, 100};
  SendListQuery("U561", texts, sizes, 3, context, viewId);
}

void SessionTables::SendAddrSearchMAHALLE(const WCHAR* root, const WCHAR* word, const WCHAR* il, const WCHAR* ilce,
                                          std::int32_t context, std::int32_t viewId) {
  ListQuery.Clear();
  ListQuery.SetQuery(root, word, nullptr, nullptr, nullptr);
  if (IsEmpty(root) || IsEmpty(word)) return;
  const WCHAR* texts[] = {root, word, il, ilce};
  const int sizes[] = {50, 300, 100, 100};
  SendListQuery("U562", texts, sizes, 4, context, viewId);
}

void SessionTables::SendAddrSearchYOL(const WCHAR* root, const WCHAR* word, const WCHAR* il, const WCHAR* ilce,
                                      const WCHAR* mahalle, std::int32_t context, std::int32_t viewId) {
  ListQuery.Clear();
  // il is kept this time because the event for C682 passes it back; ilce and mahalle are only
  // sent.
  ListQuery.SetQuery(root, word, il, nullptr, nullptr);
  if (IsEmpty(root) || IsEmpty(word)) return;
  const WCHAR* texts[] = {root, word, il, ilce, mahalle};
  const int sizes[] = {50, 300, 100, 100, 100};
  SendListQuery("U563", texts, sizes, 5, context, viewId);
}

void SessionTables::SendAddrGetListIL(const WCHAR* root, std::int32_t context, std::int32_t viewId) {
  ListQuery.Clear();
  // A list request has no search word, so root is the only text it cannot do without.
  ListQuery.SetQuery(root, nullptr, nullptr, nullptr, nullptr);
  if (IsEmpty(root)) return;
  const WCHAR* texts[] = {root};
  const int sizes[] = {50};
  SendListQuery("U564", texts, sizes, 1, context, viewId);
}

void SessionTables::SendAddrGetListILCE(const WCHAR* root, const WCHAR* il, std::int32_t context,
                                        std::int32_t viewId) {
  ListQuery.Clear();
  ListQuery.SetQuery(root, nullptr, il, nullptr, nullptr);
  if (IsEmpty(root)) return;
  const WCHAR* texts[] = {root, il};
  const int sizes[] = {50, 80};
  SendListQuery("U565", texts, sizes, 2, context, viewId);
}

void SessionTables::SendAddrGetListMAHALLE(const WCHAR* root, const WCHAR* il, const WCHAR* ilce,
                                           std::int32_t context, std::int32_t viewId) {
  ListQuery.Clear();
  // The parents are stored for the event of C685. An empty il or ilce does not stop the request;
  // it goes out as an empty field.
  ListQuery.SetQuery(root, nullptr, il, ilce, nullptr);
  if (IsEmpty(root)) return;
  const WCHAR* texts[] = {root, il, ilce};
  const int sizes[] = {50, 80, 80};
  SendListQuery("U566", texts, sizes, 3, context, viewId);
}

void SessionTables::SendAddrGetListYOL(const WCHAR* root, const WCHAR* il, const WCHAR* ilce, const WCHAR* mahalle,
                                       std::int32_t context, std::int32_t viewId) {
  ListQuery.Clear();
  ListQuery.SetQuery(root, nullptr, il, ilce, mahalle);
  if (IsEmpty(root)) return;
  const WCHAR* texts[] = {root, il, ilce, mahalle};
  const int sizes[] = {50, 80, 80, 80};
  SendListQuery("U567", texts, sizes, 4, context, viewId);
}

// Ends one word search and starts the one waiting behind it. It takes over the array, and a null
// array always gives count 0. Replies that failed must come through here too, or InFlight would
// stay set and the waiting words would never be sent.
bool SessionTables::SetWordSearchResults(std::unique_ptr<AddrPoint[], void (*)(AddrPoint*)> records,
                                         std::int32_t count) {
  WordSearch.Results = std::move(records);
  WordSearch.ResultCount = WordSearch.Results ? std::max(count, 0) : 0;
  // Taken out before sending, so the waiting words go out once. The clear() is needed because a
  // moved-from string may still hold text.
  const std::u16string pending = std::move(WordSearch.PendingWords);
  WordSearch.PendingWords.clear();
  if (!pending.empty()) {
    // The other parameters are read from the store, so whoever sets PendingWords must have set
    // them to match.
    SendAddrWordSearch(pending.c_str(), WordSearch.MaxResults, WordSearch.CentreX, WordSearch.CentreY,
                       WordSearch.Tolerance, WordSearch.Exact != 0, static_cast<std::int32_t>(WordSearch.Context),
                       static_cast<std::int32_t>(WordSearch.OwnerView));
    WordSearch.InFlight = 1;
  } else {
    WordSearch.InFlight = 0;
  }
  return true;
}

void SessionTables::ProcessAddrListReply(char* line, std::int32_t id1, std::int32_t id2) {
  // Indexed by the level from ListLevel; each step down adds one leading name.
  static constexpr ListLayout kLayouts[] = {{7, 1}, {8, 2}, {9, 3}, {10, 4}};
  if (line == nullptr || std::strlen(line) < 4) return;
  const int level = ListLevel(line);
  if (level < 0) return;
  // Without a receiver for id1 the reply is dropped before the store is touched.
  IDrovikanEventSource* source = port_.FindEventSource(id1);
  if (source == nullptr) return;
  // Copied before the line is split, as the choice of event at the end still needs it.
  const char code[5] = {line[0], line[1], line[2], line[3], 0};
  const ListLayout layout = kLayouts[level];
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = static_cast<std::int32_t>(fields.size());
  // The code plus whole groups must fill the line exactly. At level 2 a group has 9 fields: 19
  // fields give n = 2 and 1 + 2 * 9 = 19, which fits; 20 fields also give 2 but do not fit, so n
  // becomes 0.
  std::int32_t n = (count - 1) / layout.group;
  if (n < 1 || 1 + n * layout.group != count) n = 0;
  if (n > 0) {
    std::unique_ptr<AddrListResult[]> records(new (std::nothrow) AddrListResult[static_cast<std::size_t>(n)]);
    // Running out of memory is reported as no results, so the asking screen still gets its event.
    if (!records) {
      n = 0;
    } else {
      for (std::int32_t k = 0; k < n; ++k) {
        char** g = &fields[static_cast<std::size_t>(1 + k * layout.group)];
        AddrListResult& r = records[static_cast<std::size_t>(k)];
        // The names come deepest level first: YOL, MAHALLE, ILCE, IL.
        std::u16string* names[] = {&r.Yol, &r.Mahalle, &r.Ilce, &r.Il};
        for (int t = 0; t < layout.nameFields; ++t) {
          // Shifts the names to the end of the table, since upper levels lack the deeper ones.
          // With two names, t = 0 gives 2 (Ilce) and t = 1 gives 3 (Il); Yol and Mahalle stay
          // empty.
          const int which = 4 - layout.nameFields + t;
          *names[which] = WireText(g[t], which == 0 ? 101 : 81, true);
        }
        // The coordinates start right after the names: with two names they are g[2] to g[7], the
        // last of the group's 8 fields.
        const int d = layout.nameFields;
        r.CentreX = WireDouble(g[d]);
        r.CentreY = WireDouble(g[d + 1]);
        r.Left = WireDouble(g[d + 2]);
        r.Top = WireDouble(g[d + 3]);
        r.Right = WireDouble(g[d + 4]);
        r.Bottom = WireDouble(g[d + 5]);
      }
      // Stored before the event is raised, so that a host reading the results inside its handler
      // finds the new ones. With n = 0 this is skipped and the store stays as it is.
      ListQuery.SetResults(std::move(records), n);
    }
  }
  // The events read the query's own texts back, not the reply's.
  const std::u16string root = ListQuery.Root, word = ListQuery.Word, il = ListQuery.Il, ilce = ListQuery.Ilce,
                       mahalle = ListQuery.Mahalle;
  // A std::string makes the comparisons below compare characters; the array itself would compare
  // addresses.
  const std::string c = code;
  if (c == "C679") source->FireAddrSearchILResult(root.c_str(), word.c_str(), n, id2);
  if (c == "C680") source->FireAddrSearchILCEResult(root.c_str(), word.c_str(), n, id2);
  if (c == "C681") source->FireAddrSearchMAHALLEResult(root.c_str(), word.c_str(), n, id2);
  if (c == "C682") source->FireAddrSearchYOLResult(root.c_str(), word.c_str(), il.c_str(), n, id2);
  if (c == "C683") source->FireAddrGetListILResult(root.c_str(), n, id2);
  if (c == "C684") source->FireAddrGetListILCEResult(root.c_str(), il.c_str(), n, id2);
  if (c == "C685") source->FireAddrGetListMAHALLEResult(root.c_str(), il.c_str(), ilce.c_str(), n, id2);
  if (c == "C686") source->FireAddrGetListYOLResult(root.c_str(), il.c_str(), ilce.c_str(), mahalle.c_str(), n, id2);
}

void SessionTables::ProcessAddrWordSearchReply(char* line, std::int32_t id1, std::int32_t id2) {
  IDrovikanEventSource* source = port_.FindEventSource(id1);
  if (source == nullptr) return;
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = static_cast<std::int32_t>(fields.size());
  using Points = std::unique_ptr<AddrPoint[], void (*)(AddrPoint*)>;
  // The code and the words come first, then four fields per result: 10 fields hold 2 results,
  // while 7 leave 5, no multiple of 4. Such a reply still goes through SetWordSearchResults to
  // release the search, and its event carries empty words and count 0.
  if (count <= 5 || (count - 2) % 4 != 0) {
    SetWordSearchResults(Points(nullptr, FreeAddrPoints), 0);
    source->FireAddrWordSearchResult(u"", 0, id2);
    return;
  }
  const std::u16string words = WireText(fields[1], 500, true);
  const std::int32_t n = (count - 2) / 4;
  Points records(new (std::nothrow) AddrPoint[static_cast<std::size_t>(n)], FreeAddrPoints);
  if (!records) {
    SetWordSearchResults(Points(nullptr, FreeAddrPoints), 0);
    source->FireAddrWordSearchResult(words.c_str(), 0, id2);
    return;
  }
  for (std::int32_t k = 0; k < n; ++k) {
    char** g = &fields[static_cast<std::size_t>(2 + 4 * k)];
    const std::u16string first = WireText(g[0], 1000, true);
    const std::u16string second = WireText(g[1], 1000, true);
    // Both texts are joined with a slash, as in "A / B"; if one is empty the other stands alone
    // without a separator.
    std::u16string text = !first.empty() && !second.empty() ? first + u" / " + second : first.empty() ? second : first;
    // Two long texts of nearly 1000 units each plus the separator can pass the limit of 1999.
    if (text.size() > kReplyTextUnits - 1) text.resize(kReplyTextUnits - 1);
    records[static_cast<std::size_t>(k)] = {std::move(text), WireDouble(g[2]), WireDouble(g[3])};
  }
  // Must precede the event, so the host finds the records in place. A waiting search is also sent
  // here, before the host hears of this one.
  SetWordSearchResults(std::move(records), n);
  source->FireAddrWordSearchResult(words.c_str(), n, id2);
}

void SessionTables::ProcessAddrSearchReply(char* line, std::int32_t id1, std::int32_t id2) {
  std::vector<char*> fields = SplitAtMost(line, kMaxReplyFields);
  const auto count = static_cast<std::int32_t>(fields.size());
  // Nine fields are enough although the address is field 9, the tenth; without it the address is
  // empty.
  if (count < 9) return;
  const double longitude = WireDouble(fields[1]);
  const double latitude = WireDouble(fields[2]);
  const std::u16string echoed = WireText(fields[3], kReplyTextUnits, true);
  const std::int32_t mode = WireInt(fields[4]);
  const std::u16string address = count > 9 ? WireText(fields[9], kReplyTextUnits, true) : std::u16string();
  std::u16string parts[16];
  bool present[16] = {};
  for (int i = 0; i < 16; ++i) {
    const int f = 10 + i;
    // The parts are fields 10 to 25. One that is missing or empty is marked absent and reaches the
    // event as null.
    present[i] = f < count && fields[static_cast<std::size_t>(f)][0] != 0;
    if (present[i]) parts[i] = WireText(fields[static_cast<std::size_t>(f)], kReplyTextUnits, true);
  }
  // Finds the slot whose pane has view id1 and serves only that one, hence the return at the end
  // of the body. Modes 1 and 2 draw on the pane and raise no event; any other mode raises the
  // reply event with all parts.
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    IDrovikanEventSource* source = port_.GetEventSource(slot);
    IMapPaneActions* pane = port_.GetMapPane(slot);
    if (source == nullptr || pane == nullptr || pane->GetViewId() != id1) continue;
    if (mode == 1) {
      pane->ShowBalloonText(pane->LongitudeToX(longitude), pane->LatitudeToY(latitude), address.c_str());
      pane->Invalidate();
    } else if (mode == 2) {
      pane->SetMarkedAddress(longitude, latitude, address.c_str());
      pane->Invalidate();
    } else {
      const auto p = [&](int i) { return OrNull(parts[i], present[i]); };
      source->FireAddrSearchReply(id2, echoed.c_str(), longitude, latitude, address.c_str(), p(0), p(1), p(2), p(3),
                                  p(4), p(5), p(6), p(7), p(8), p(9), p(10), p(11), p(12), p(13), p(14), p(15));
    }
    return;
  }
}

void SessionTables::ProcessUserAddressSearchReply(char* line, std::int32_t id1) {
  std::vector<char*> fields = SplitAtMost(line, kMaxReplyFields);
  if (fields.size() < 17) return;
  std::u16string texts[17];
  // The array is indexed by field number, so texts[f] is field f and the first five entries stay
  // empty.
  for (int f = 5; f <= 16; ++f) texts[f] = WireText(fields[static_cast<std::size_t>(f)], 300, true);
  std::u16string address;
  // Joins fields 6 to 15 and skips empty ones, so "A", "" and "B" give "A, B". Field 6 reaches the
  // event only inside this text, while 7 to 16 are also passed singly.
  for (int f = 6; f <= 15; ++f) {
    if (texts[f].empty()) continue;
    if (!address.empty()) address += u", ";
    address += texts[f];
  }
  if (address.size() > 349) address.resize(349);
  LogWrite(GetDiagnosticLog(), LOG_INFO, u"addresspackets", u"CConnection::ProcessUserAddressSearchReply", __LINE__,
           address.c_str());
  // Looked up after logging, so a reply for a view that no longer has a screen still leaves its
  // log line.
  const int slot = port_.FindScreenByViewId(id1);
  if (slot < 0) return;
  port_.GetEventSource(slot)->FireAddressSearchReply(
      WireInt(fields[4]), texts[5].c_str(), WireDouble(fields[1]), WireDouble(fields[2]), address.c_str(),
      texts[7].c_str(), texts[8].c_str(), texts[9].c_str(), texts[10].c_str(), texts[11].c_str(), texts[12].c_str(),
      texts[13].c_str(), texts[14].c_str(), texts[15].c_str(), texts[16].c_str());
}

void SessionTables::ProcessAddressFindReply(char* line, std::int32_t id1) {
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = static_cast<std::int32_t>(fields.size());
  if (count < 6) return;
  const std::int32_t n = WireInt(fields[5]);
  // The announced count is checked against the line: never more records than it has fields.
  if (n < 0 || n > count) return;
  const std::int32_t type = WireInt(fields[1]);
  const std::u16string p1 = WireText(fields[2], 128, true);
  const std::u16string p2 = WireText(fields[3], 128, true);
  const std::u16string p3 = WireText(fields[4], 128, true);
  // A raw pointer, because ownership depends on what SetAddressFindResults answers below. It stays
  // null for n = 0, which is still offered to the screen as an empty result.
  AddrPoint* records = nullptr;
  if (n > 0) {
    records = new (std::nothrow) AddrPoint[static_cast<std::size_t>(n)];
    if (records == nullptr) return;
    // Kept in 64 bits, because the extra count comes from the line and adding a value near the
    // 32-bit maximum would overflow.
    std::int64_t i = 6;
    // A record is text, longitude, latitude and a count of extra fields, which are skipped: a
    // record at 6 with 2 extras puts the next at 12. The test on i + 3 keeps all four reads inside
    // the line. Records not reached keep an empty text and zero coordinates.
    for (std::int32_t k = 0; k < n && i + 3 < count; ++k) {
      char** g = &fields[static_cast<std::size_t>(i)];
      records[k] = {WireText(g[0], 300, true), WireDouble(g[1]), WireDouble(g[2])};
      const std::int32_t extra = WireInt(g[3]);
      // A negative count would move the index backwards; the record just read is kept and reading
      // stops.
      if (extra < 0) break;
      i += static_cast<std::int64_t>(extra) + 4;
    }
  }
  const int slot = port_.FindScreenByViewId(id1);
  IDrovikanEventSource* source = slot >= 0 ? port_.GetEventSource(slot) : nullptr;
  // True means the screen now owns the array, so it must not be freed here.
  if (source != nullptr && source->SetAddressFindResults(records, n)) {
    source->FireAddressFindReply(type, p1.c_str(), p2.c_str(), p3.c_str(), n);
    return;
  }
  // Reached when there is no screen or it declined the array, which then still belongs to this
  // method. A null array is fine, as delete[] ignores it.
  FreeAddrPoints(records);
}

}  // namespace MapObjects
