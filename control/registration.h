// What the server writes into the registry: the module's script (AppID), the control's and the
// login object's class scripts, and the type library's registration. modulePath is the full path
// of the shared library (the %MODULE% replacement and the type library's file).
// Both run under LOCALE_SYSTEM_DEFAULT and give the calling thread's locale back in every case.
// The first failure ends the run with its HRESULT; earlier steps are not undone. Unregistration
// removes the module's AppID entries only when everything before succeeded, and keeps the AppID
// and CLSID keys themselves.
#pragma once

#include <string>

#include "platform/com/registrar.h"

HRESULT DrovikanRegisterServer(const std::u16string& modulePath);
HRESULT DrovikanUnregisterServer(const std::u16string& modulePath);

// The scripts, for tests and for the host's own registry.
RegistryScript ModuleRegistryScript();
RegistryScript ControlRegistryScript();
RegistryScript LoginRegistryScript();
TypeLibRegistration TypeLibraryRegistration(const std::u16string& modulePath);
