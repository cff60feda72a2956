/*
 * Saves the online list's table as an HTML page in the temporary folder and opens it. ExportHtml
 * takes the table from the screen, clears earlier pages away and has BuildShownVehiclesPage
 * compose the text in one pass. The count sentence stands above the table but is known only after
 * the rows, so a placeholder keeps its room until then.
 */
#include "vehicles/vehicleshtmlexport.h"

#include <string_view>

#include "core/diagnosticlog.h"
#include "core/hiddenwindow.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "platform/file/file.h"
#include "platform/win/codepage.h"
#include "vehicles/htmlpage.h"
#include "vehicles/vehiclesonmap.h"

namespace {

constexpr std::u16string_view kFilePrefix = u"vehicles";
constexpr std::u16string_view kFileSuffix = u".htm";

// The text is escaped first and the marker replaced afterwards, wherever it occurs: "%1 vehicles"
// with 12 rows becomes "12 vehicles", followed by the break.
std::u16string CountSentence(const std::u16string& countText, int count) {
  std::u16string escaped;
  AppendHtmlEscaped(escaped, countText);
  const std::u16string number = FromUtf8(std::to_string(count));
  std::u16string sentence;
  for (std::size_t i = 0; i < escaped.size();) {
    if (escaped.compare(i, ReportPageFrame::kCountMarker.size(), ReportPageFrame::kCountMarker) == 0) {
      sentence += number;
      i += ReportPageFrame::kCountMarker.size();
    } else {
      sentence += escaped[i++];
    }
  }
  return sentence + std::u16string(ReportPageFrame::kSummaryBreak);
}

bool EndsWith(const std::u16string& text, std::u16string_view end) {
  // The length test keeps the subtraction from wrapping around for a shorter name.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Removes the earlier pages of this kind from the folder.
void DeleteOldPages(const std::u16string& folder) {
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(folder.c_str(), &entries).ok()) return;
  for (const platform::FolderEntry& entry : entries) {
    if (entry.kind != platform::FileKind::File) continue;
    if (entry.name.rfind(kFilePrefix, 0) != 0 || !EndsWith(entry.name, kFileSuffix)) continue;
    const std::u16string path = folder + u"/" + entry.name;
    // The result is not looked at: a page that cannot be deleted stays, and the export goes on.
    platform::DeleteFile(path.c_str());
  }
}

}  // namespace

std::u16string BuildShownVehiclesPage(const VehicleListTable& table, const std::u16string& title,
                                      const std::u16string& countText) {
  using namespace ReportPageFrame;
  std::u16string page(kPageStart);
  AppendHtmlEscaped(page, title);
  page += kTitleEndMetaAndStyle;
  page += kBodyStart;
  page += Placeholder();
  page += kTableHead;
  for (const VehicleListColumn& column : table.Columns) {
    if (!column.Visible) continue;
    page += u"<td nowrap width=\"";
    page += FromUtf8(std::to_string(column.Width));
    page += u"\">";
    AppendHtmlEscaped(page, column.Title);
    page += kCellEnd;
  }
  page += kRowEnd;
  int count = 0;
  for (const std::vector<std::u16string>& row : table.Rows) {
    // count gives both the row's shade and the total for the sentence; the first row has count 0
    // and is even.
    page += count % 2 == 0 ? kEvenRow : kOddRow;
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
      if (!table.Columns[c].Visible) continue;
      page += kCellStart;
      // A short row still gets its empty cells, so it has as many as the heading.
      if (c < row.size()) AppendHtmlEscaped(page, row[c]);
      page += kCellEnd;
    }
    page += kRowEnd;
    ++count;
  }
  page += kPageEnd;
  FillPlaceholder(page, CountSentence(countText, count));
  return page;
}

void VehiclesOnMap::ExportHtml() {
  VehicleListTable table;
  if (screen_ == nullptr || !screen_->GetOnlineListTable(&table)) return;
  const std::u16string folder = GetPathManager().GetFolder(PathFolder::Temp);
  if (folder.empty()) return;
  // Must come before the new page is written, whose name has the same prefix and suffix and would
  // be deleted with the rest.
  DeleteOldPages(folder);
  const auto seconds = static_cast<long long>(GetUptimeSeconds());
  const std::u16string path =
      folder + u"/" + std::u16string(kFilePrefix) + FromUtf8(std::to_string(seconds)) + std::u16string(kFileSuffix);
  const std::u16string page = BuildShownVehiclesPage(table, GetText(TextKey::HARITADAKI_ARACLAR),
                                                     GetText(TextKey::TOPLAM_ADET_ARAC));
  WriteAndOpenHtmlPage(path, page);
}
