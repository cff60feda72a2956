// The input split the packet fuzzers share: the input is cut at '\n', and each non-empty piece's
// first byte (the selector) picks the code and the options the target gives the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Calls visit(selector, rest) for each non-empty piece, in input order.
template <typename Visit>
void ForEachSelectedLine(const std::uint8_t* data, std::size_t size, Visit&& visit) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string piece = input.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    visit(static_cast<unsigned char>(piece[0]), piece.substr(1));
  }
}

// The code followed by the rest, cut at its first NUL as the C-string packet readers see it.
inline std::string CodedLine(std::string_view code, std::string_view rest) {
  std::string line(code);
  line += rest;
  if (const std::size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
  return line;
}
