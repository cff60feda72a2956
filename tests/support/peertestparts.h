// Small parts shared by the tests that run a session against the stand-in application server: the
// identity of the demo account, a map pane that draws nothing, and a count over the peer's records.
#pragma once

#include <string>
#include <vector>

#include "core/pathmanager.h"
#include "session/screenlink.h"

// The demo account on the server at 127.0.0.1.
class DemoIdentity final : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
  std::u16string GetUserName() const override { return u"demo"; }
};

// A map pane that draws nothing and keeps only the time of the last displayed report.
class QuietMapPane final : public ISessionMapPane {
 public:
  explicit QuietMapPane(int viewId) : viewId_(viewId) {}

  int GetViewId() const override { return viewId_; }
  void Invalidate() override {}
  bool IsRedrawPending() const override { return false; }
  void SetRedrawPending() override {}
  double GetLastDisplayPLOGTime() const override { return last_; }
  void SetLastDisplayPLOGTime(double seconds) override { last_ = seconds; }
  void SetProgress(int) override {}
  void InitRouteHistoryColumns() override {}
  IRouteHistoryDrawing* GetRouteHistoryDrawing() override { return nullptr; }
  bool IsTileVisible(const WCHAR*, int, int, int) const override { return false; }
  bool IsMapSelected(const WCHAR*) const override { return false; }
  int GetZoom() const override { return 10; }
  void ResetTile(int, int, int) override {}
  void ResetAllTiles() override {}

 private:
  int viewId_;
  double last_ = 0;
};

// How many of the entries contain the text.
inline int CountContaining(const std::vector<std::string>& entries, const std::string& text) {
  int n = 0;
  for (const std::string& e : entries) n += e.find(text) != std::string::npos ? 1 : 0;
  return n;
}
