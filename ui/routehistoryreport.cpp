/*
 * Turns the list's table and its history into an HTML page in three steps that run in one call: a
 * snapshot is read, the page text is built from that snapshot alone, and the finished text is
 * written and opened. The snapshot copies every text into its own strings, so building needs
 * neither the list nor the history. Labels, titles and cell texts are escaped as they are
 * appended, while the markup constants go in raw. The length limits count UTF-16 units.
 */
#include "ui/routehistoryreport.h"

#include <new>
#include <string_view>

#include "core/diagnosticlog.h"
#include "core/numbertext.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "core/units.h"
#include "platform/win/codepage.h"
#include "routehistory/routehistorydownload.h"
#include "ui/listview.h"
#include "vehicles/htmlpage.h"

namespace {

constexpr std::u16string_view kBoldStart = u"<b>";
constexpr std::u16string_view kBoldLineEnd = u"</b><br>";
constexpr std::u16string_view kLineBreak = u"<br>";
constexpr std::u16string_view kPeriodLineEnd = u"</b><br><br>";
constexpr std::u16string_view kLabelSeparator = u": ";
constexpr std::u16string_view kPeriodSeparator = u" - ";
// The two coloured forms stop inside the style attribute, right after the #; six hex digits and
// kColouredRowEnd must follow to close the tag.
constexpr std::u16string_view kColouredEvenRow = u"<tr style=\"color: #";
constexpr std::u16string_view kColouredOddRow = u"<tr bgcolor=\"#eeeeee\" style=\"color: #";
constexpr std::u16string_view kColouredRowEnd = u"\">";
constexpr std::u16string_view kFileName = u"/routehistory.htm";
constexpr int kDateTextCapacity = 64;    // 63 characters
constexpr std::size_t kCountTextLength = 127;
constexpr std::size_t kDistanceLineLength = 63;
constexpr std::size_t kSummaryLength = 149;

// An empty value drops the whole line, label included, so a report without a title vehicle starts
// with the next label.
void AppendLabelLine(std::u16string& page, const WCHAR* label, const std::u16string& value) {
  if (value.empty()) return;
  page += kBoldStart;
  AppendHtmlEscaped(page, label);
  page += kLabelSeparator;
  AppendHtmlEscaped(page, value);
  page += kBoldLineEnd;
}

void AppendDateTime(std::u16string& page, const SYSTEMTIME& time) {
  WCHAR text[kDateTextCapacity] = {};
  FormatDateTime(time, text, kDateTextCapacity, false);
  AppendHtmlEscaped(page, text);
}

// "<tr>", "<tr bgcolor=...>" or their coloured forms with the colour's digits, red first.
void AppendRowStart(std::u16string& page, COLORREF colour, bool odd) {
  using namespace ReportPageFrame;
  // Zero stands for the default colour, so such a row gets no style of its own.
  if (colour == 0) {
    page += odd ? kOddRow : kEvenRow;
    return;
  }
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  page += odd ? kColouredOddRow : kColouredEvenRow;
  // A COLORREF holds red in its lowest byte, while HTML wants red first, so the bytes are taken
  // one by one instead of printing the number. The alarm colour 0x000000FF gives ff, 00, 00 and
  // thus "ff0000".
  for (const BYTE part : {GetRValue(colour), GetGValue(colour), GetBValue(colour)}) {
    page += kDigits[part >> 4];
    page += kDigits[part & 0x0F];
  }
  page += kColouredRowEnd;
}

// The record count, "<br><br>", and the distance line when there is a distance; already escaped.
std::u16string Summary(const RouteHistoryReport& report) {
  std::u16string count;
  AppendHtmlEscaped(count, GetText(TextKey::TOPLAM_ADET_KAYIT));
  const std::u16string number = FromUtf8(std::to_string(report.RecordCount));
  // Every marker in the translated text is replaced. The search resumes behind the inserted
  // number, so the digits just written are not scanned again.
  for (std::size_t at = count.find(ReportPageFrame::kCountMarker); at != std::u16string::npos;
       at = count.find(ReportPageFrame::kCountMarker, at + number.size())) {
    count.replace(at, ReportPageFrame::kCountMarker.size(), number);
  }
  if (count.size() > kCountTextLength) count.resize(kCountTextLength);
  std::u16string summary = count + std::u16string(ReportPageFrame::kSummaryBreak);
  if (report.LastDistanceKm > 0) {
    WCHAR distance[kDistanceLineLength + 1] = {};
    FormatDistance(distance, kDistanceLineLength + 1, report.LastDistanceKm, CG::Units.distanceUnit, true, false, 2);
    std::u16string line;
    AppendHtmlEscaped(line, GetText(TextKey::TOPLAM_MESAFE));
    line += kLabelSeparator;
    AppendHtmlEscaped(line, distance);
    line += ReportPageFrame::kSummaryBreak;
    // The limit covers label, distance and break together, after escaping. A longer line is left
    // out whole rather than cut.
    if (line.size() <= kDistanceLineLength) summary += line;
  }
  if (summary.size() > kSummaryLength) summary.resize(kSummaryLength);
  return summary;
}

}  // namespace

RouteHistoryReport ReadRouteHistoryReport(CListView& list, RouteHistory::RouteHistoryDownload& history) {
  RouteHistoryReport report;
  report.TitleVehicle = history.GetTitleVehicle();
  report.QueryVehicle = history.GetQueryVehicle();
  report.QueryStart = history.GetQueryStart();
  report.QueryEnd = history.GetQueryEnd();
  report.RecordCount = history.GetStat().RowCount;
  // Walks back from the highest storage index and stops at the first row with a positive distance.
  // With distances 5, 12, 0 the result is 12; when no row qualifies the field stays 0 and the
  // summary has no distance line.
  for (int i = history.GetRowCount() - 1; i >= 0; --i) {
    if (const RouteHistory::RouteHistoryRow* row = history.GetRow(i); row != nullptr && row->Distance > 0) {
      report.LastDistanceKm = row->Distance;
      break;
    }
  }
  const ListViewTable& table = list.Table;
  // Hidden columns are copied too, with their flag, so that a column's index here equals its cell
  // index in each row.
  for (const ListViewColumn& column : table.Columns) {
    report.Columns.push_back({column.Title != nullptr ? column.Title : u"", column.Visible});
  }
  for (int r = 0; r < table.RowCount; ++r) {
    RouteHistoryReportRow row;
    // The row records may be fewer than RowCount; a line without one takes the default colour.
    row.TextColor = static_cast<std::size_t>(r) < table.Rows.size() ? table.Rows[static_cast<std::size_t>(r)].TextColor : 0;
    for (int c = 0; c < table.ColumnCount; ++c) {
      const ListViewCell* cell = table.GetCell(r, c);
      // An owner-drawn cell's text comes from the list by row, not from the cell. A missing cell
      // or null text becomes an empty string, which keeps the later cells of the row in their
      // columns.
      const WCHAR* text = cell == nullptr ? nullptr : cell->OwnerDrawn ? list.GetRowText(r) : cell->Text;
      row.Cells.emplace_back(text != nullptr ? text : u"");
    }
    report.Rows.push_back(std::move(row));
  }
  return report;
}

std::u16string BuildRouteHistoryReportPage(const RouteHistoryReport& report) {
  using namespace ReportPageFrame;
  // 100 rows reserve 24000 characters. This is an estimate and not a limit: longer texts make the
  // string grow.
  std::u16string page;
  // The page is sized from the rows before the first append.
  page.reserve(report.Rows.size() * 200 + 4000);
  page += kPageStart;
  AppendHtmlEscaped(page, GetText(TextKey::GECMIS_IZLEME));
  page += kTitleEndMetaAndStyle;
  page += kBodyStart;
  AppendLabelLine(page, GetText(TextKey::PLAKA), report.TitleVehicle);
  AppendLabelLine(page, GetText(TextKey::CIHAZ_NO), report.QueryVehicle);
  page += kLineBreak;
  page += kBoldStart;
  AppendDateTime(page, report.QueryStart);
  page += kPeriodSeparator;
  AppendDateTime(page, report.QueryEnd);
  page += kPeriodLineEnd;
  // The summary goes into the placeholder before any row text follows it, so no text of the data
  // can be taken for the placeholder.
  std::u16string summary = Placeholder();
  FillPlaceholder(summary, Summary(report));
  page += summary;
  page += kTableHead;
  for (const RouteHistoryReportColumn& column : report.Columns) {
    if (!column.Visible) continue;
    page += kCellStart;
    AppendHtmlEscaped(page, column.Title);
    page += kCellEnd;
  }
  page += kRowEnd;
  for (std::size_t i = 0; i < report.Rows.size(); ++i) {
    const RouteHistoryReportRow& row = report.Rows[i];
    // Shading follows the storage index from 0, so the first line is plain and the second shaded.
    AppendRowStart(page, row.TextColor, i % 2 == 1);
    for (std::size_t c = 0; c < report.Columns.size(); ++c) {
      // The same flags filter the heading and each row, which keeps cells under their titles.
      if (!report.Columns[c].Visible) continue;
      page += kCellStart;
      if (c < row.Cells.size()) AppendHtmlEscaped(page, row.Cells[c]);
      page += kCellEnd;
    }
    page += kRowEnd;
  }
  page += kPageEnd;
  return page;
}

bool SaveRouteHistoryReport(CListView& list, RouteHistory::RouteHistoryDownload& history) {
  const std::u16string temp = GetPathManager().GetFolder(PathFolder::Temp);
  if (temp.empty()) return false;
  // Reading, building and writing all allocate, so all three sit inside the try; only running out
  // of memory is turned into false here.
  try {
    const std::u16string page = BuildRouteHistoryReportPage(ReadRouteHistoryReport(list, history));
    return WriteAndOpenHtmlPage(temp + std::u16string(kFileName), page);
  } catch (const std::bad_alloc&) {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, u"routehistoryreport", u"RouteHistoryDC::SaveHtmlReport", __LINE__,
             u"NOT ENOUGH MEMORY");
    return false;
  }
}
