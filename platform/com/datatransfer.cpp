#include "platform/com/datatransfer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace {

// An enumerator over a snapshot shared by its clones. Item is what it hands out; Out gives each
// one to the caller (taking the references the caller will own).
template <class Interface, class Item>
class SnapshotEnumerator final : public Interface {
 public:
  using Items = std::vector<Item>;
  explicit SnapshotEnumerator(std::shared_ptr<const Items> items) : items_(std::move(items)) {}

  HRESULT QueryInterface(REFIID iid, void** out) override { return QueryInterfaces<Interface>(this, iid, out); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (out == nullptr && count > 0) return E_POINTER;
    if (fetched == nullptr && count > 1) return E_INVALIDARG;  // the caller could not tell how many came
    ULONG done = 0;
    for (; done < count && next_ < items_->size(); ++done, ++next_) {
      out[done] = (*items_)[next_];
      if constexpr (std::is_same_v<Item, STATDATA>) {
        if (out[done].pAdvSink != nullptr) out[done].pAdvSink->AddRef();
      }
    }
    if (fetched) *fetched = done;
    return done == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const std::size_t left = items_->size() - next_;
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(Interface** copy) override {
    if (copy == nullptr) return E_POINTER;
    auto* clone = new (std::nothrow) SnapshotEnumerator(items_);
    if (clone != nullptr) clone->next_ = next_;
    *copy = clone;
    return clone != nullptr ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::shared_ptr<const Items> items_;
  std::size_t next_ = 0;
  ULONG refs_ = 1;
};

using FormatEnumerator = SnapshotEnumerator<IEnumFORMATETC, FORMATETC>;
using AdviseEnumerator = SnapshotEnumerator<IEnumSTATDATA, STATDATA>;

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
