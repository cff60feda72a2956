#include "platform/com/datatransfer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/com/enumerator.h"

namespace {

// Advises handed out with a reference on each sink for the caller.
struct GiveAdvises {
  static bool Give(const STATDATA& item, STATDATA& out) {
    out = item;
    out.pAdvSink->AddRef();
    return true;
  }
  static void Drop(STATDATA& out) { out.pAdvSink->Release(); }
};

using FormatEnumerator = SnapshotEnumerator<IEnumFORMATETC, FORMATETC, FORMATETC, CopyItems<FORMATETC>>;
using AdviseEnumerator = SnapshotEnumerator<IEnumSTATDATA, STATDATA, STATDATA, GiveAdvises>;

FORMATETC WithoutDevice(const FORMATETC& format) {
  FORMATETC copy = format;
  copy.ptd = nullptr;
  return copy;
}

class DataAdviseHolder final : public IDataAdviseHolder {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override { return QueryInterfaces<IDataAdviseHolder>(this, iid, out); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Advise(IDataObject* data, FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override {
    if (connection == nullptr) return E_POINTER;
    *connection = 0;
    if (format == nullptr || sink == nullptr) return E_INVALIDARG;
    Connection added{WithoutDevice(*format), advf, sink, next_++};
    try {
      connections_.push_back(added);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    *connection = added.cookie;
    if ((advf & ADVF_PRIMEFIRST) != 0 && data != nullptr) Tell(data, added.cookie, 0);
    return S_OK;
  }
  HRESULT Unadvise(DWORD connection) override {
    const auto found = Find(connection);
    if (found == connections_.end()) return OLE_E_NOCONNECTION;
    connections_.erase(found);  // the erased entry's ComPtr lets the sink go
    return S_OK;
  }
  HRESULT EnumAdvise(IEnumSTATDATA** advises) override {
    if (advises == nullptr) return E_POINTER;
    *advises = nullptr;
    try {
      // The snapshot holds a reference on each sink, let go with its last enumerator.
      std::shared_ptr<AdviseEnumerator::Items> items(new AdviseEnumerator::Items, [](AdviseEnumerator::Items* list) {
        for (const STATDATA& advise : *list) advise.pAdvSink->Release();
        delete list;
      });
      items->reserve(connections_.size());
      for (const Connection& c : connections_) {
        items->push_back(STATDATA{c.format, c.advf, c.sink.Get(), c.cookie});
        c.sink->AddRef();
      }
      *advises = new AdviseEnumerator(std::move(items));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  HRESULT SendOnDataChange(IDataObject* data, DWORD, DWORD advf) override {
    // The cookies of this moment: a sink advised while the others are told waits for the next one.
    std::vector<DWORD> cookies;
    for (const Connection& c : connections_) cookies.push_back(c.cookie);
    for (DWORD cookie : cookies) Tell(data, cookie, advf);
    return S_OK;
  }

 private:
  struct Connection {
    FORMATETC format;
    DWORD advf;
    ComPtr<IAdviseSink> sink;
    DWORD cookie;
  };

  std::vector<Connection>::iterator Find(DWORD cookie) {
    return std::find_if(connections_.begin(), connections_.end(), [&](const Connection& c) { return c.cookie == cookie; });
  }

  // Tells the sink of cookie, when it is still advised.
  void Tell(IDataObject* data, DWORD cookie, DWORD reason) {
    const auto found = Find(cookie);
    if (found == connections_.end()) return;
    // Copies: the sink may unadvise itself or others while it is told.
    FORMATETC format = found->format;
    ComPtr<IAdviseSink> sink = found->sink;
    const DWORD advf = found->advf;
    if ((advf & ADVF_ONLYONCE) != 0) connections_.erase(found);
    const bool withData = (advf & ADVF_NODATA) == 0 || ((advf & ADVF_DATAONSTOP) != 0 && (reason & ADVF_DATAONSTOP) != 0);
    STGMEDIUM medium;
    if (withData && data != nullptr && FAILED(data->GetData(&format, &medium))) medium = STGMEDIUM{};
    sink->OnDataChange(&format, &medium);
    ReleaseStgMedium(&medium);
  }

  std::vector<Connection> connections_;
  DWORD next_ = 1;
  ULONG refs_ = 1;
};

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (medium == nullptr) return;
  if (medium->pUnkForRelease != nullptr) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL:
        if (medium->hGlobal != nullptr) GlobalFree(medium->hGlobal);
        break;
      case TYMED_ISTREAM:
        if (medium->pstm != nullptr) medium->pstm->Release();
        break;
      case TYMED_ISTORAGE:
        if (medium->pstg != nullptr) medium->pstg->Release();
        break;
      case TYMED_GDI:
        if (medium->hBitmap != nullptr) DeleteObject(medium->hBitmap);
        break;
      case TYMED_FILE: CoTaskMemFree(medium->lpszFileName); break;
      default: break;
    }
  }
  *medium = STGMEDIUM{};
}

HRESULT CreateFormatEnumerator(std::span<const FORMATETC> formats, IEnumFORMATETC** enumerator) {
  if (enumerator == nullptr) return E_POINTER;
  *enumerator = nullptr;
  try {
    auto items = std::make_shared<FormatEnumerator::Items>();
    for (const FORMATETC& format : formats) items->push_back(WithoutDevice(format));
    *enumerator = new FormatEnumerator(std::move(items));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CreateDataAdviseHolder(IDataAdviseHolder** holder) {
  if (holder == nullptr) return E_POINTER;
  *holder = new (std::nothrow) DataAdviseHolder();
  return *holder != nullptr ? S_OK : E_OUTOFMEMORY;
}
