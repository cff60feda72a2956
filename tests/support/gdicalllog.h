// A recording DC for painting tests: a memory DC with a bitmap whose drawing calls are kept in
// order (name, logical rectangle, text), next to the pixels they drew.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/calllog.h"
#include "tests/support/tileimages.h"

struct GdiCallRecord {
  std::string Name;
  RECT Bounds;
  std::u16string Text;

  bool At(int left, int top) const { return Bounds.left == left && Bounds.top == top; }
};

class RecordingDc : public IGdiCallLog {
 public:
  RecordingDc(int width, int height) : canvas_(width, height) { SetGdiCallLog(canvas_.dc(), this); }
  ~RecordingDc() override { SetGdiCallLog(canvas_.dc(), nullptr); }
  RecordingDc(const RecordingDc&) = delete;
  RecordingDc& operator=(const RecordingDc&) = delete;

  void OnGdiCall(const char* name, const RECT& bounds, const std::u16string& text) override {
    Calls.push_back(GdiCallRecord{name, bounds, text});
  }

  HDC dc() const { return canvas_.dc(); }
  COLORREF At(int x, int y) const { return canvas_.At(x, y); }
  void Clear() { Calls.clear(); }

  // The index of the first call from `from` on that matches, or -1.
  int Find(const std::function<bool(const GdiCallRecord&)>& match, int from = 0) const {
    for (int i = from; i < static_cast<int>(Calls.size()); ++i) {
      if (match(Calls[static_cast<size_t>(i)])) return i;
    }
    return -1;
  }
  // The first call of that name whose rectangle starts at (left, top), or -1.
  int FindAt(const std::string& name, int left, int top) const {
    return Find([&](const GdiCallRecord& c) { return c.Name == name && c.At(left, top); });
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const GdiCallRecord& c : Calls) n += c.Name == name ? 1 : 0;
    return n;
  }

  std::vector<GdiCallRecord> Calls;

 private:
  tiles::Canvas canvas_;
};
