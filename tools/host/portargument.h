// The --port value of the host programs: a port number from 1 to 65535 in decimal digits, nothing
// else (no sign, no spaces, no text after it, no number past the range however long).
#pragma once

#include <string>

inline bool ParsePortArgument(const std::string& text, int& port) {
  constexpr int kHighest = 65535;
  if (text.empty()) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > kHighest) return false;
  }
  if (value < 1) return false;
  port = value;
  return true;
}

// What a program named program says of a refused --port value.
inline std::string PortArgumentProblem(const char* program, const std::string& text) {
  return std::string(program) + ": --port takes a port number from 1 to 65535, not \"" + text + "\"\n";
}
