// The registry stand-in: a small file-backed tree of keys and values.
//
// Keys are paths of names joined by backslashes under a few predefined roots; names of keys and
// values compare ignoring ASCII case and keep the case they were created with. Values are REG_SZ
// (UTF-16 text), REG_DWORD or REG_BINARY. The store lives in one UTF-8 text file: the path in the
// environment variable DROVIKAN_REGISTRY, else "registry.txt" in the data folder's base (see
// SetRegistryFileForTesting for tests). Every change is written through to the file at once (a
// temporary file renamed over the old one); a change that cannot be written answers
// ERROR_WRITE_FAULT. Lines of the file that cannot be read are skipped, and the file is rewritten
// whole on the next change.
//
// All calls are safe from any thread (one process-wide lock). Results are Win32 error codes.
#pragma once

#include <string>

#include "platform/win/lasterror.h"
#include "platform/win/wintypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using LSTATUS = LONG;
using REGSAM = DWORD;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(0x80000002u));

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key (subKey null or empty: a new handle to key itself). ERROR_FILE_NOT_FOUND
// when it does not exist, ERROR_INVALID_HANDLE for a bad key. The handle is closed by RegCloseKey.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Opens or creates the key and every missing key on its path; disposition (may be null) tells which.
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                        LPSECURITY_ATTRIBUTES security, PHKEY result, DWORD* disposition);
LSTATUS RegCloseKey(HKEY key);
// Reads a value (name null or empty: the key's default value). type and data may be null; with data
// null the size needed is returned in *size. ERROR_MORE_DATA (with *size set) when data is too small.
// REG_SZ data is UTF-16 with its terminator, and the size counts bytes.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some, as the system does).
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Deletes a key with everything below it.
LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey);
// The name of subkey number index in creation order; ERROR_NO_MORE_ITEMS past the last.
// *nameLength: capacity in units on entry, length without terminator on return.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR keyClass,
                      DWORD* classLength, void* lastWriteTime);

// Value number index in creation order (the default value has the empty name); ERROR_NO_MORE_ITEMS
// past the last. *nameLength as for RegEnumKeyExW; type, data and size as for RegQueryValueExW.
LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);

// Test hook: the store's file (empty: back to the default). Drops what is loaded; the next call
// reads the new file.
void SetRegistryFileForTesting(const std::string& path);
