// Small parts shared by the tests that run a session against the stand-in application server: the
// identity of the demo account, a map pane that draws nothing, and a count over the peer's records.
#pragma once

#include <string>
#include <vector>

#include "core/pathmanager.h"
#include "session/screenlink.h"
#include "tests/support/stubmappane.h"

// The demo account on the server at 127.0.0.1.
class DemoIdentity final : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
  std::u16string GetUserName() const override { return u"demo"; }
};

// A map pane that draws nothing and keeps only the time of the last displayed report.
class QuietMapPane final : public StubMapPane {
 public:
  explicit QuietMapPane(int viewId) : StubMapPane(viewId) {}

  double GetLastDisplayPLOGTime() const override { return last_; }
  void SetLastDisplayPLOGTime(double seconds) override { last_ = seconds; }

 private:
  double last_ = 0;
};

// How many of the entries contain the text.
inline int CountContaining(const std::vector<std::string>& entries, const std::string& text) {
  int n = 0;
  for (const std::string& e : entries) n += e.find(text) != std::string::npos ? 1 : 0;
  return n;
}
