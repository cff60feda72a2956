// A data object for tests with one rendering: the bytes given, in global memory, for one format
// (any aspect, page or target device); everything else is E_NOTIMPL.
// References are not counted: it lives on the test's stack.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/com/datatransfer.h"

class GlobalDataObject : public IDataObject {
 public:
  GlobalDataObject(CLIPFORMAT format, std::vector<BYTE> bytes) : format_(format), bytes_(std::move(bytes)) {}

  HRESULT QueryInterface(REFIID iid, void** out) override { return QueryInterfaces<IDataObject>(this, iid, out); }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    *medium = STGMEDIUM{};
    if (format->cfFormat != format_) return DV_E_FORMATETC;
    if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, bytes_.size());
    std::copy(bytes_.begin(), bytes_.end(), static_cast<BYTE*>(GlobalLock(medium->hGlobal)));
    GlobalUnlock(medium->hGlobal);
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  CLIPFORMAT format_;
  std::vector<BYTE> bytes_;
};
