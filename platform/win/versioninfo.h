// Version resources: the fixed file information of a module (file and product version, flags,
// kind), kept as resource VS_VERSION_INFO of type RT_VERSION in the module's resource table. The
// stand-in stores only the fixed part: its 13 DWORDs in order, each little-endian (52 bytes).
// The encoder is inline so that the build's resource generator writes the same layout that
// GetModuleVersionInfo reads.
//
// Thread: any (the resource table is constant).
#pragma once

#include <cstdint>

#include "platform/win/resource.h"
#include "platform/win/wintypes.h"

inline constexpr std::uint32_t kResourceVersion = 16;
inline const WCHAR* const RT_VERSION = MAKEINTRESOURCEW(16);
inline constexpr int VS_VERSION_INFO = 1;
inline constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
inline constexpr DWORD VOS__WINDOWS32 = 0x00000004;
inline constexpr DWORD VFT_DLL = 0x00000002;
inline constexpr int kFixedFileInfoBytes = 52;

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;  // major << 16 | minor
  DWORD dwFileVersionLS;  // build << 16 | revision
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// The fixed information of a DLL whose file and product versions are a.b.c.d.
constexpr VS_FIXEDFILEINFO MakeFixedFileInfo(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  const DWORD ms = static_cast<DWORD>(a) << 16 | b;
  const DWORD ls = static_cast<DWORD>(c) << 16 | d;
  return VS_FIXEDFILEINFO{VS_FFI_SIGNATURE, VS_FFI_STRUCVERSION, ms, ls, ms, ls, 0x3F, 0, VOS__WINDOWS32, VFT_DLL, 0,
                          0, 0};
}

// The resource bytes of info.
inline void EncodeFixedFileInfo(const VS_FIXEDFILEINFO& info, std::uint8_t out[kFixedFileInfoBytes]) {
  const DWORD fields[13] = {info.dwSignature,      info.dwStrucVersion,     info.dwFileVersionMS, info.dwFileVersionLS,
                            info.dwProductVersionMS, info.dwProductVersionLS, info.dwFileFlagsMask, info.dwFileFlags,
                            info.dwFileOS,          info.dwFileType,         info.dwFileSubtype,   info.dwFileDateMS,
                            info.dwFileDateLS};
  for (int i = 0; i < 13; ++i) {
    for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<std::uint8_t>(fields[i] >> (8 * k));
  }
}

// The module's fixed version information. False (info zeroed) when the module has no version
// resource, or it is shorter than 52 bytes or lacks the signature. module is not checked (the
// system is one module).
bool GetModuleVersionInfo(HMODULE module, VS_FIXEDFILEINFO* info);
