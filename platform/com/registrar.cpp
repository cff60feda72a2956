#include "platform/com/registrar.h"

#include <cstdio>

namespace {

HRESULT FromStatus(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

class Key {
 public:
  Key() = default;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY* Put() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

HRESULT SetText(HKEY key, const std::u16string* name, const std::u16string& text) {
  return FromStatus(RegSetValueExW(key, name ? name->c_str() : nullptr, 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))));
}

bool HasSubkeys(HKEY key) {
  WCHAR name[2];
  DWORD length = 2;
  LSTATUS status = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
  return status == ERROR_SUCCESS || status == ERROR_MORE_DATA;
}

HRESULT RegisterKey(HKEY parent, const RegistryScriptKey& entry, const RegistryReplacements& replacements) {
  std::optional<std::u16string> name = ReplacePlaceholders(entry.name, replacements);
  if (!name) return E_INVALIDARG;
  if (entry.removal == KeyRemoval::ForceRemove) {
    LSTATUS status = RegDeleteTreeW(parent, name->c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return FromStatus(status);
  }
  Key key;
  HRESULT hr = FromStatus(
      RegCreateKeyExW(parent, name->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Put(),
                      nullptr));
  if (FAILED(hr)) return hr;
  if (entry.defaultValue) {
    std::optional<std::u16string> text = ReplacePlaceholders(*entry.defaultValue, replacements);
    if (!text) return E_INVALIDARG;
    if (FAILED(hr = SetText(key.Get(), nullptr, *text))) return hr;
  }
  for (const RegistryScriptValue& value : entry.values) {
    std::optional<std::u16string> valueName = ReplacePlaceholders(value.name, replacements);
    std::optional<std::u16string> text = ReplacePlaceholders(value.text, replacements);
    if (!valueName || !text) return E_INVALIDARG;
    if (FAILED(hr = SetText(key.Get(), &*valueName, *text))) return hr;
  }
  for (const RegistryScriptKey& child : entry.children) {
    if (FAILED(hr = RegisterKey(key.Get(), child, replacements))) return hr;
  }
  return S_OK;
}

HRESULT UnregisterKey(HKEY parent, const RegistryScriptKey& entry, const RegistryReplacements& replacements) {
  std::optional<std::u16string> name = ReplacePlaceholders(entry.name, replacements);
  if (!name) return E_INVALIDARG;
  if (entry.removal == KeyRemoval::ForceRemove) {
    LSTATUS status = RegDeleteTreeW(parent, name->c_str());
    return status == ERROR_FILE_NOT_FOUND ? S_OK : FromStatus(status);
  }
  bool empty = false;
  {
    Key key;
    LSTATUS status = RegOpenKeyExW(parent, name->c_str(), 0, KEY_ALL_ACCESS, key.Put());
    if (status == ERROR_FILE_NOT_FOUND) return S_OK;
    if (status != ERROR_SUCCESS) return FromStatus(status);
    for (const RegistryScriptKey& child : entry.children) {
      HRESULT hr = UnregisterKey(key.Get(), child, replacements);
      if (FAILED(hr)) return hr;
    }
    empty = !HasSubkeys(key.Get());
  }
  if (entry.removal == KeyRemoval::NoRemove || !empty) return S_OK;
  return FromStatus(RegDeleteKeyW(parent, name->c_str()));
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string VersionText(const TypeLibRegistration& library) {
  return Widen(std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion));
}

std::u16string HexText(DWORD value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(value));
  return Widen(buffer);
}

std::u16string FolderOf(const std::u16string& path) {
  std::size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// Proxy/stub classes of automation interfaces, as the system registers them.
constexpr GUID kDispatchProxy = MakeGuid("00020420-0000-0000-C000-000000000046");
constexpr GUID kDualProxy = MakeGuid("00020424-0000-0000-C000-000000000046");

// Texts that must come out as they are: percent signs doubled.
std::u16string Literal(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    out.push_back(c);
    if (c == u'%') out.push_back(u'%');
  }
  return out;
}

RegistryScript TypeLibScript(const TypeLibRegistration& library) {
  const std::u16string libid = FormatGuid(library.libid);
  RegistryScriptKey version{VersionText(library), KeyRemoval::ForceRemove, Literal(library.helpText), {}, {}};
  version.children.push_back({HexText(library.lcid), KeyRemoval::Normal, std::nullopt, {},
                              {{u"win64", KeyRemoval::Normal, Literal(library.path), {}, {}}}});
  version.children.push_back({u"FLAGS", KeyRemoval::Normal, u"0", {}, {}});
  version.children.push_back({u"HELPDIR", KeyRemoval::Normal, Literal(FolderOf(library.path)), {}, {}});
  RegistryScript script{HKEY_CLASSES_ROOT, {}};
  script.keys.push_back({u"TypeLib", KeyRemoval::NoRemove, std::nullopt, {},
                         {{libid, KeyRemoval::Normal, std::nullopt, {}, {std::move(version)}}}});
  RegistryScriptKey interfaces{u"Interface", KeyRemoval::NoRemove, std::nullopt, {}, {}};
  for (const TypeLibInterface& i : library.interfaces) {
    const std::u16string proxy = FormatGuid(i.dispatchOnly ? kDispatchProxy : kDualProxy);
    interfaces.children.push_back(
        {FormatGuid(i.iid),
         KeyRemoval::ForceRemove,
         Literal(i.name),
         {},
         {{u"ProxyStubClsid", KeyRemoval::Normal, proxy, {}, {}},
          {u"ProxyStubClsid32", KeyRemoval::Normal, proxy, {}, {}},
          {u"TypeLib", KeyRemoval::Normal, libid, {{u"Version", VersionText(library)}}, {}}}});
  }
  script.keys.push_back(std::move(interfaces));
  return script;
}

}  // namespace

std::optional<std::u16string> ReplacePlaceholders(std::u16string_view text, const RegistryReplacements& replacements) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') {
      out.push_back(text[i]);
      continue;
    }
    std::size_t end = text.find(u'%', i + 1);
    if (end == std::u16string_view::npos) return std::nullopt;
    std::u16string_view name = text.substr(i + 1, end - i - 1);
    if (name.empty()) {
      out.push_back(u'%');
    } else {
      bool found = false;
      for (const auto& [key, value] : replacements) {
        if (key == name) {
          out += value;
          found = true;
          break;
        }
      }
      if (!found) return std::nullopt;
    }
    i = end;
  }
  return out;
}

HRESULT RegisterScript(const RegistryScript& script, const RegistryReplacements& replacements) {
  for (const RegistryScriptKey& key : script.keys) {
    HRESULT hr = RegisterKey(script.root, key, replacements);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT UnregisterScript(const RegistryScript& script, const RegistryReplacements& replacements) {
  for (const RegistryScriptKey& key : script.keys) {
    HRESULT hr = UnregisterKey(script.root, key, replacements);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT RegisterTypeLib(const TypeLibRegistration& library) {
  HRESULT hr = RegisterScript(TypeLibScript(library), {});
  return FAILED(hr) ? TYPE_E_REGISTRYACCESS : S_OK;
}

HRESULT UnRegisterTypeLib(const TypeLibRegistration& library) {
  HRESULT hr = UnregisterScript(TypeLibScript(library), {});
  return FAILED(hr) ? TYPE_E_REGISTRYACCESS : S_OK;
}
