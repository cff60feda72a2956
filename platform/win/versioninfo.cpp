#include "platform/win/versioninfo.h"

bool GetModuleVersionInfo(HMODULE module, VS_FIXEDFILEINFO* info) {
  if (info == nullptr) return false;
  *info = VS_FIXEDFILEINFO{};
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  if (bytes == nullptr || SizeofResource(module, found) < static_cast<DWORD>(kFixedFileInfoBytes)) return false;
  DWORD fields[13];
  for (int i = 0; i < 13; ++i) {
    fields[i] = 0;
    for (int k = 0; k < 4; ++k) fields[i] |= static_cast<DWORD>(bytes[4 * i + k]) << (8 * k);
  }
  if (fields[0] != VS_FFI_SIGNATURE) return false;
  *info = VS_FIXEDFILEINFO{fields[0], fields[1], fields[2],  fields[3],  fields[4],  fields[5], fields[6],
                           fields[7], fields[8], fields[9], fields[10], fields[11], fields[12]};
  return true;
}
