// A list view whose owner decides nothing: every row is shown; clicks, keys, alignment changes and
// repaint requests are ignored; no cell is drawn by the owner and row texts are empty. A test
// derives from it and overrides the one or two calls it watches.
#pragma once

#include "ui/listview.h"

class QuietList : public CListView {
 public:
  bool IsRowShown(int) override { return true; }
  void OnColumnClick(int) override {}
  void OnRowClick(int, int) override {}
  void OnRowDoubleClick(int, int) override {}
  void OnShownRowCountChanged(int) override {}
  void Invalidate(const RECT&) override {}
  bool OnKey(int, int) override { return false; }
  void OnMapButton() override {}
  void OnToggleMapButton() override {}
  void OnListAlignChanged(int) override {}
  bool DrawCell(HDC, int, RECT*, bool) override { return false; }
  const WCHAR* GetRowText(int) override { return u""; }
};
