// The enumerators the component model hands out (IEnumFORMATETC, IEnumSTATDATA, IEnumSTATSTG, ...)
// written once: a snapshot of items taken when the enumeration starts, shared with its clones.
//
// Traits say how one item reaches the caller: Give(const Item&, Out&) fills the caller's entry,
// taking what the caller will own (a reference, a copied name), false when it cannot;
// Drop(Out&) undoes one Give when a later one fails, so a failed Next hands out nothing.
// UI thread only, like every apartment object.
#pragma once

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/com/unknown.h"

template <class Interface, class Item, class Out, class Traits>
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
  // Up to count entries; S_FALSE when fewer were left. Without fetched only one may be asked for.
  HRESULT Next(ULONG count, Out* out, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (out == nullptr && count > 0) return E_POINTER;
    if (fetched == nullptr && count > 1) return E_INVALIDARG;
    ULONG done = 0;
    for (; done < count && next_ < items_->size(); ++done, ++next_) {
      out[done] = Out{};
      if (!Traits::Give((*items_)[next_], out[done])) {
        for (ULONG i = 0; i < done; ++i) Traits::Drop(out[i]);
        next_ -= done;
        return E_OUTOFMEMORY;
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
  ~SnapshotEnumerator() = default;

  std::shared_ptr<const Items> items_;
  std::size_t next_ = 0;
  ULONG refs_ = 1;
};

// Items handed out as plain copies.
template <class Item>
struct CopyItems {
  static bool Give(const Item& item, Item& out) {
    out = item;
    return true;
  }
  static void Drop(Item&) {}
};
