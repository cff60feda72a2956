// The module's version, 1.1.4.110: carried by its version resource (read through
// GetModuleVersionInfo) and by the shared library's file name (cmake/Drovikan.cmake sets the
// same four numbers, a test keeps them equal).
#pragma once

#include <cstdint>

inline constexpr std::uint16_t kModuleVersion[4] = {1, 1, 4, 110};
inline constexpr const char* kModuleVersionText = "1.1.4.110";
