// A bounded UTF-16 output for the formatters: text is appended into a caller's buffer while it
// fits, and an overflow is remembered so the whole text can be refused at the end.
#pragma once

#include "platform/win/wintypes.h"

// Borrows the buffer for its lifetime; not thread-safe (one formatter call).
struct BoundedOutput {
  WCHAR* buffer;
  int capacity;  // units, terminator included
  int length = 0;
  bool full = false;

  void Put(WCHAR c) {
    if (length + 1 < capacity) {
      buffer[length++] = c;
    } else {
      full = true;
    }
  }
  // A null text puts nothing.
  void Put(const WCHAR* text) {
    for (int i = 0; text != nullptr && text[i] != 0; ++i) Put(text[i]);
  }
  // Terminates the text and gives its length with the terminator; after an overflow leaves the
  // empty text and gives 0. 0 and nothing written for no buffer or no room.
  int Finish() {
    if (capacity <= 0 || buffer == nullptr) return 0;
    if (full) {
      buffer[0] = 0;
      return 0;
    }
    buffer[length] = 0;
    return length + 1;
  }
};
