// The shown-vehicles page: the online list's table at one moment (its visible columns with
// their widths and titles, every row's cell texts) as an HTML page for the user's browser.
#pragma once

#include <string>
#include <vector>

struct VehicleListColumn {
  int Width = 0;
  std::u16string Title;
  bool Visible = true;
};

// Rows hold one text per column, in column order; a missing cell is written empty.
struct VehicleListTable {
  std::vector<VehicleListColumn> Columns;
  std::vector<std::vector<std::u16string>> Rows;
};

// The whole page, with the count sentence written over its placeholder. title and countText
// (holding "%1" for the row count) are the language's texts.
std::u16string BuildShownVehiclesPage(const VehicleListTable& table, const std::u16string& title,
                                      const std::u16string& countText);
