// Records the log lines written while it is installed.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/diagnosticlog.h"

// The constructor swaps this object in as the sink and keeps the one it replaced for the
// destructor to put back, so nested recorders must end in reverse order of creation.
class LogRecorder : public ILogSink {
 public:
  struct Line {
    LogLevel level;
    std::u16string header;
    std::u16string text;
  };

  LogRecorder() { previous_ = SetLogSink(GetDiagnosticLog(), this); }
  ~LogRecorder() override { SetLogSink(GetDiagnosticLog(), previous_); }

  // A null header or text is stored as an empty string, so the searches below need no null check.
  void WriteLine(LogLevel level, const WCHAR* header, const WCHAR* text) override {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.push_back({level, header ? header : u"", text ? text : u""});
  }

  // Returns a copy, so callers can loop over it without holding the lock.
  std::vector<Line> Lines() {
    std::lock_guard<std::mutex> hold(lock_);
    return lines_;
  }
  bool HasText(const std::u16string& text) {
    for (const auto& line : Lines()) {
      if (line.text == text) return true;
    }
    return false;
  }
  bool HasTextStartingWith(const std::u16string& prefix) {
    for (const auto& line : Lines()) {
      // Searching backwards from position 0 can match at index 0 alone, which makes this a prefix
      // test.
      if (line.text.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

 private:
  std::mutex lock_;
  std::vector<Line> lines_;
  ILogSink* previous_ = nullptr;
};
