// Creating objects the way a host does: a ProgID resolves to a CLSID through the registry stand-in
// (following CurVer to the versioned ProgID), the CLSID's InprocServer32 names the shared library,
// which is opened with dlopen and asked for its class object through DllGetClassObject.
// Opened libraries stay loaded until CoFreeUnusedLibraries finds that their DllCanUnloadNow
// answers S_OK. Safe from any thread; the objects made are apartment objects of the caller's
// thread.
#pragma once

#include "platform/com/classfactory.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

// CO_E_CLASSSTRING for an unknown ProgID or one without a CLSID.
HRESULT CLSIDFromProgID(const WCHAR* progId, CLSID* clsid);
// REGDB_E_CLASSNOTREG without InprocServer32, CO_E_DLLNOTFOUND when the library does not open,
// CO_E_ERRORINDLL without the export; else what DllGetClassObject answers.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** out);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);
// Closes every opened library whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// The entry points of an in-process server.
using DllGetClassObjectProc = HRESULT (*)(REFCLSID clsid, REFIID iid, void** out);
using DllCanUnloadNowProc = HRESULT (*)();
