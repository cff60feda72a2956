// Arbitrary bytes as the server's "PLDA" route-history reply block: parsed into rows, ordered and
// cut into segments as a reply to a query is; then every row and segment is read back, and a
// host update over the same history follows. Nothing may crash, hang or leak; the counts agree.
#include <cstddef>
#include <cstdint>

#include "routehistory/routehistorydownload.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  RouteHistory::RouteHistoryDownload history;
  history.ParseReply(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const RouteHistory::T_STAT& stat = history.GetStat();
  Check(stat.RowCount == 0 || stat.RowCount == history.GetRowCount());
  for (int i = 0; i < history.GetRowCount(); ++i) Check(history.GetRow(i) != nullptr);
  Check(history.GetRow(history.GetRowCount()) == nullptr);
  for (const RouteHistory::RouteHistorySegment& segment : stat.Segments) {
    Check(segment.FirstRow >= 0 && segment.FirstRow <= segment.LastRow && segment.LastRow < stat.RowCount);
  }
  history.GetStat().GetAnimationTime();
  // A second reply replaces the first.
  history.ParseReply(reinterpret_cast<const char*>(data), static_cast<int>(size));
  history.Clear();
  Check(history.GetRowCount() == 0);
  return 0;
}
