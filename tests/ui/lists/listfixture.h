// A list pane under test: records what the base asks of its owner, paints into a recording DC,
// and lives in a real parent window (its scroll bars are child windows of it).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hiddenwindow.h"
#include "platform/win/window.h"
#include "support/gdicalllog.h"
#include "ui/listview.h"

class RecordingList : public CListView {
 public:
  bool IsRowShown(int row) override {
    ++shownAsks;
    return hiddenRows.empty() || !hiddenRows[static_cast<size_t>(row)];
  }
  void OnColumnClick(int column) override { columnClicks.push_back(column); }
  void OnRowClick(int row, int column) override { rowClicks.push_back({row, column}); }
  void OnRowDoubleClick(int row, int column) override { doubleClicks.push_back({row, column}); }
  void OnShownRowCountChanged(int count) override { shownCounts.push_back(count); }
  void Invalidate(const RECT&) override { ++invalidations; }
  bool OnKey(int, int) override { return false; }
  void OnMapButton() override { ++mapButtons; }
  void OnToggleMapButton() override { ++toggleButtons; }
  void OnListAlignChanged(int alignment) override { alignments.push_back(alignment); }
  bool DrawCell(HDC, int parameter, RECT* rect, bool measure) override {
    if (measure) {
      rect->right = rect->left + ownerWidth;
      rect->bottom = rect->top + ownerHeight;
    } else {
      drawnCells.push_back(parameter);
    }
    return true;
  }
  const WCHAR* GetRowText(int) override { return u""; }

  int ownerWidth = 30;
  int ownerHeight = 16;
  std::vector<bool> hiddenRows;
  int shownAsks = 0;
  std::vector<int> columnClicks;
  std::vector<std::pair<int, int>> rowClicks;
  std::vector<std::pair<int, int>> doubleClicks;
  std::vector<int> shownCounts;
  std::vector<int> alignments;
  std::vector<int> drawnCells;
  int invalidations = 0;
  int mapButtons = 0;
  int toggleButtons = 0;
};

class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ListTestParent";
    RegisterClassW(&wc);
    parent = CreateWindowExW(0, u"ListTestParent", u"", 0, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
  }
  void TearDown() override {
    list.Release();
    DestroyWindow(parent);
    UnregisterClassW(u"ListTestParent", nullptr);
  }

  // Creates the pane at the rectangle with a table of rows x columns.
  void Make(const RECT& rect, int rows, int columns) {
    list.CreateListPane(parent, rect);
    list.SetRect(rect);
    list.Show(true);
    ASSERT_EQ(list.Table.Create(rows, columns), columns > 0);
  }
  // Every cell owner-drawn with its row as parameter, so each row measures ownerHeight + 2.
  void OwnerDrawAll() {
    for (int r = 0; r < list.Table.RowCount; ++r) {
      for (int c = 0; c < list.Table.ColumnCount; ++c) {
        list.Table.GetCell(r, c)->OwnerDrawn = true;
        list.Table.GetCell(r, c)->Parameter = r;
      }
    }
  }
  void Paint() { list.Paint(dc.dc()); }

  HWND parent = nullptr;
  RecordingList list;
  RecordingDc dc{800, 600};
};
