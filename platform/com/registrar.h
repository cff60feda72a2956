// The registrar: registration scripts as data, run against the registry stand-in, and the
// registration of a type library.
//
// A script is a tree of keys under one root. Register creates every key (a ForceRemove key is
// first deleted with everything below it), sets its default value and named values (REG_SZ).
// Unregister walks the same tree: a NoRemove key is kept and only its listed subkeys are visited;
// a ForceRemove key is deleted with everything below it; any other key has its listed subkeys
// visited and is then deleted when nothing else is left below it. Missing keys are skipped.
// Every text (key names and values) has its %NAME% placeholders replaced ("%%" is a percent sign);
// an unknown placeholder fails the run with E_INVALIDARG. Registry failures come back as
// HRESULT_FROM_WIN32; steps done before a failure are not undone.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/registry/registry.h"

enum class KeyRemoval { Normal, NoRemove, ForceRemove };

struct RegistryScriptValue {
  std::u16string name;
  std::u16string text;
};

struct RegistryScriptKey {
  std::u16string name;
  KeyRemoval removal = KeyRemoval::Normal;
  std::optional<std::u16string> defaultValue;
  std::vector<RegistryScriptValue> values;
  std::vector<RegistryScriptKey> children;
};

struct RegistryScript {
  HKEY root;
  std::vector<RegistryScriptKey> keys;
};

// Placeholder name (without the percent signs) and its text.
using RegistryReplacements = std::vector<std::pair<std::u16string, std::u16string>>;

HRESULT RegisterScript(const RegistryScript& script, const RegistryReplacements& replacements);
HRESULT UnregisterScript(const RegistryScript& script, const RegistryReplacements& replacements);

// The replaced text; nullopt for an unknown placeholder or a lone percent sign.
std::optional<std::u16string> ReplacePlaceholders(std::u16string_view text, const RegistryReplacements& replacements);

// What RegisterTypeLib writes under HKEY_CLASSES_ROOT:
//   TypeLib\{LIBID}\<major>.<minor>           default = help text; FLAGS = "0"; HELPDIR = folder
//   TypeLib\{LIBID}\<major>.<minor>\<lcid>\win64   default = path of the file holding the library
//   Interface\{IID}                            default = name; ProxyStubClsid32 and ProxyStubClsid;
//                                              TypeLib default = {LIBID}, Version = "<major>.<minor>"
struct TypeLibInterface {
  std::u16string name;
  IID iid;
  bool dispatchOnly;  // a dispinterface (else a dual interface)
};

struct TypeLibRegistration {
  GUID libid;
  WORD majorVersion;
  WORD minorVersion;
  DWORD lcid;
  std::u16string helpText;
  std::u16string path;
  std::vector<TypeLibInterface> interfaces;
};

HRESULT RegisterTypeLib(const TypeLibRegistration& library);
// Removes the version key (and the library key when no other version is left) and the interfaces.
HRESULT UnRegisterTypeLib(const TypeLibRegistration& library);
