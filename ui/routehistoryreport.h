// The route-history report: a screen's route history as its route-history list shows it (the
// same visible columns and texts, alarm rows in their colour) as an HTML page in the session's
// Temp folder ("routehistory.htm"), opened in the user's browser once it is written whole.
//
// UI thread only; nothing here keeps state between reports.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

class CListView;
namespace RouteHistory {
class RouteHistoryDownload;
}

struct RouteHistoryReportColumn {
  std::u16string Title;
  bool Visible = true;
};

// One line of the list in storage order: its text colour (0: the default) and one text per
// column, in column order; a missing cell is written empty.
struct RouteHistoryReportRow {
  COLORREF TextColor = 0;
  std::vector<std::u16string> Cells;
};

struct RouteHistoryReport {
  std::u16string TitleVehicle;  // empty for rows the host gave
  std::u16string QueryVehicle;
  SYSTEMTIME QueryStart{};
  SYSTEMTIME QueryEnd{};
  int RecordCount = 0;           // the rows of the history's statistics
  double LastDistanceKm = 0;     // the last positive row distance; 0: none
  std::vector<RouteHistoryReportColumn> Columns;
  std::vector<RouteHistoryReportRow> Rows;
};

// The report of the list's table (owner-drawn cells by the list's row text) over its history.
RouteHistoryReport ReadRouteHistoryReport(CListView& list, RouteHistory::RouteHistoryDownload& history);

// The whole page in the current language and distance unit, with the summary written over its
// placeholder. Every inserted text is escaped.
std::u16string BuildRouteHistoryReportPage(const RouteHistoryReport& report);

// Builds the page of the list and its history, writes it to the Temp folder and opens it. False
// (nothing written or opened) without a Temp folder, when memory runs out or the write fails.
bool SaveRouteHistoryReport(CListView& list, RouteHistory::RouteHistoryDownload& history);
