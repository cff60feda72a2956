/*
 * Describes the server's registry entries as script data and runs them through the registrar. The
 * script builders return trees of keys with %NAME% placeholders, and Replacements supplies the
 * texts that fill them. Registration writes the module, the control, the login class and then the
 * type library; unregistration takes the module last. Both directions use the same scripts and
 * replacements, so what is removed matches what was written.
 */
#include "control/registration.h"

#include "control/typelib.h"
#include "platform/com/dispatch.h"
#include "platform/com/threadlocale.h"

namespace {

// The AppID as the module gives it to the registrar (its third group in lower case).
constexpr char16_t kAppId[] = u"{4AF0F0F6-DC61-4f57-BB67-CF024C92D626}";
// OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
// OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST
constexpr char16_t kOleMisc[] = u"131473";
// These identifiers repeat, as braced text, the GUIDs declared in control/typelib.h; change both
// together, or the registered classes will not be the ones in the object map. Differences in
// letter case do not matter.
constexpr char16_t kControlClsid[] = u"{26947EDC-16DD-47d9-B4B9-226C80D4E07D}";
constexpr char16_t kLoginClsid[] = u"{B56E65F4-5BF1-4A0B-9AB3-33EB130E6BED}";
constexpr char16_t kLibId[] = u"{16366AB0-2E1C-4130-9B05-123F72275137}";

constexpr char16_t kControlDescription[] = u"Drovikan Desktop Control";
constexpr char16_t kLoginDescription[] = u"Drovikan Desktop Login";

using K = RegistryScriptKey;
constexpr auto kNormal = KeyRemoval::Normal;
// For keys shared with other servers: AppID and CLSID under HKEY_CLASSES_ROOT hold entries of
// other software, so they must outlast unregistration.
constexpr auto kNoRemove = KeyRemoval::NoRemove;
constexpr auto kForceRemove = KeyRemoval::ForceRemove;

K Leaf(std::u16string name, std::u16string value) { return K{std::move(name), kNormal, std::move(value), {}, {}}; }
// std::nullopt means that the key has no default value, which is not the same as an empty text;
// Leaf is the form that sets one.
K Empty(std::u16string name, KeyRemoval removal) { return K{std::move(name), removal, std::nullopt, {}, {}}; }

RegistryReplacements Replacements(const std::u16string& modulePath, bool control) {
  RegistryReplacements r{{u"MODULE", modulePath}, {u"APPID", kAppId}};
  // Just the control's script contains %OLEMISC%, so the other scripts get no such entry. The
  // value is 0x1 + 0x10 + 0x80 + 0x100 + 0x20000 = 0x20191, or 131473 in decimal.
  if (control) r.push_back({u"OLEMISC", kOleMisc});
  return r;
}

}  // namespace

RegistryScript ModuleRegistryScript() {
  return {HKEY_CLASSES_ROOT,
          {K{u"AppID",
             kNoRemove,
             std::nullopt,
             {},
             {Leaf(u"%APPID%", u"tesmoly"), K{u"tesmoly.DLL", kNormal, std::nullopt, {{u"AppID", u"%APPID%"}}, {}}}}}};
}

RegistryScript ControlRegistryScript() {
  K clsid{kControlClsid, kForceRemove, kControlDescription, {{u"AppID", u"%APPID%"}}, {}};
  // Under MiscStatus the default is 0 for every drawing aspect, and subkey 1 (the content aspect)
  // overrides it with the control's flags. The Apartment model makes COM create the object in a
  // single-threaded apartment, which the UI-thread rule of the code depends on.
  clsid.children = {
      Leaf(u"ProgID", u"tesmolyDesktop.Drovikan.1"),
      Leaf(u"VersionIndependentProgID", u"tesmolyDesktop.Drovikan"),
      Empty(u"Programmable", kForceRemove),
      K{u"InprocServer32", kNormal, u"%MODULE%", {{u"ThreadingModel", u"Apartment"}}, {}},
      Empty(u"Control", kForceRemove),
      K{u"ToolboxBitmap32", kForceRemove, u"%MODULE%, 102", {}, {}},
      K{u"MiscStatus", kNormal, u"0", {}, {Leaf(u"1", u"%OLEMISC%")}},
      Leaf(u"TypeLib", kLibId),
      Leaf(u"Version", u"1.0"),
  };
  // The versioned ProgID leads straight to the class; the version-independent one also names the
  // current version in CurVer. A new version number has to change here and in the ProgID child
  // above.
  return {HKEY_CLASSES_ROOT,
          {K{u"tesmolyDesktop.Drovikan.1", kNormal, kControlDescription, {}, {Leaf(u"CLSID", kControlClsid)}},
           K{u"tesmolyDesktop.Drovikan",
             kNormal,
             kControlDescription,
             {},
             {Leaf(u"CLSID", kControlClsid), Leaf(u"CurVer", u"tesmolyDesktop.Drovikan.1")}},
           K{u"CLSID", kNoRemove, std::nullopt, {}, {std::move(clsid)}}}};
}

RegistryScript LoginRegistryScript() {
  K clsid{kLoginClsid, kForceRemove, kLoginDescription, {{u"AppID", u"%APPID%"}}, {}};
  // No Control, MiscStatus or ToolboxBitmap32 key here, so hosts do not list this class as an
  // insertable control. ProgID texts differ from the key names below in letter case alone, which
  // registry lookup ignores.
  clsid.children = {
      Leaf(u"ProgID", u"TesmolyDesktop.Login.1"),
      Leaf(u"VersionIndependentProgID", u"TesmolyDesktop.Login"),
      Empty(u"Programmable", kForceRemove),
      K{u"InprocServer32", kNormal, u"%MODULE%", {{u"ThreadingModel", u"Apartment"}}, {}},
      Leaf(u"TypeLib", kLibId),
  };
  return {HKEY_CLASSES_ROOT,
          {K{u"tesmolyDesktop.Login.1", kNormal, kLoginDescription, {}, {Leaf(u"CLSID", kLoginClsid)}},
           K{u"tesmolyDesktop.Login",
             kNormal,
             kLoginDescription,
             {},
             {Leaf(u"CLSID", kLoginClsid), Leaf(u"CurVer", u"TesmolyDesktop.Login.1")}},
           K{u"CLSID", kNoRemove, std::nullopt, {}, {std::move(clsid)}}}};
}

TypeLibRegistration TypeLibraryRegistration(const std::u16string& modulePath) {
  using namespace TypeLib;
  // The flag is true for the two event interfaces, which are dispatch-only, and false for the dual
  // ones.
  return {LIBID_TesmolyDesLib,
          kMajorVersion,
          kMinorVersion,
          kLocale,
          u"TesmolyDesLib: Drovikan Desktop map and vehicle control",
          modulePath,
          {{u"_IDrovikanEvents", DIID__IDrovikanEvents, true},
           {u"IDrovikan", IID_IDrovikan, false},
           {u"_ILoginEvents", DIID__ILoginEvents, true},
           {u"ILogin", IID_ILogin, false}}};
}

HRESULT DrovikanRegisterServer(const std::u16string& modulePath) {
  ScopedThreadLocale locale(LOCALE_SYSTEM_DEFAULT);
  // The module's AppID entry goes first because both class scripts refer to it through their AppID
  // value.
  HRESULT hr = RegisterScript(ModuleRegistryScript(), Replacements(modulePath, false));
  if (FAILED(hr)) return hr;
  if (FAILED(hr = RegisterScript(ControlRegistryScript(), Replacements(modulePath, true)))) return hr;
  if (FAILED(hr = RegisterScript(LoginRegistryScript(), Replacements(modulePath, false)))) return hr;
  return RegisterTypeLib(TypeLibraryRegistration(modulePath));
}

HRESULT DrovikanUnregisterServer(const std::u16string& modulePath) {
  ScopedThreadLocale locale(LOCALE_SYSTEM_DEFAULT);
  HRESULT hr = UnregisterScript(ControlRegistryScript(), Replacements(modulePath, true));
  if (FAILED(hr)) return hr;
  if (FAILED(hr = UnregisterScript(LoginRegistryScript(), Replacements(modulePath, false)))) return hr;
  if (FAILED(hr = UnRegisterTypeLib(TypeLibraryRegistration(modulePath)))) return hr;
  return UnregisterScript(ModuleRegistryScript(), Replacements(modulePath, false));
}
