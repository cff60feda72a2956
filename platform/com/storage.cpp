#include "platform/com/storage.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/enumerator.h"
#include "platform/com/memory.h"

namespace {

constexpr std::size_t kMaxNameLength = 31;
constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kShareMask = 0x70;

struct Node;
using NodePtr = std::shared_ptr<Node>;

// One element: a stream's bytes or a storage's children (keyed by the folded name).
struct Node {
  std::u16string name;
  DWORD type = STGTY_STREAM;
  std::vector<BYTE> bytes;
  std::map<std::u16string, NodePtr> children;
  CLSID clsid;
  DWORD stateBits = 0;
};

NodePtr DeepCopy(const Node& node) {
  auto copy = std::make_shared<Node>(node);
  for (auto& [key, child] : copy->children) child = DeepCopy(*child);
  return copy;
}

// What every element opened from one root shares: the tree and its transaction.
struct Root {
  NodePtr current;
  NodePtr committed;  // the tree as last committed; null without a transaction
  unsigned generation = 0;  // counts the reverts: an element opened before one is stale
};
using RootPtr = std::shared_ptr<Root>;

std::u16string Fold(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return folded;
}

bool ValidName(const OLECHAR* name) {
  if (name == nullptr || name[0] == 0) return false;
  const std::u16string_view text(name);
  return text.size() <= kMaxNameLength && text.find_first_of(u"/\\:!") == std::u16string_view::npos;
}

bool CanRead(DWORD mode) { return (mode & kAccessMask) != STGM_WRITE; }
bool CanWrite(DWORD mode) { return (mode & kAccessMask) != STGM_READ; }

// The flags an element inside a storage may be opened with; S_OK or why not.
HRESULT CheckChildMode(DWORD parentMode, DWORD mode) {
  if ((mode & kAccessMask) == kAccessMask || (mode & kShareMask) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
  if ((mode & STGM_TRANSACTED) != 0) return STG_E_INVALIDFLAG;
  if (CanWrite(mode) && !CanWrite(parentMode)) return STG_E_ACCESSDENIED;
  return S_OK;
}

LPOLESTR CopyName(const std::u16string& name) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
  if (copy != nullptr) std::copy(name.c_str(), name.c_str() + name.size() + 1, copy);
  return copy;
}

// A root storage and a stream of its own have no name (null).
HRESULT FillStat(const Node& node, DWORD mode, DWORD flags, STATSTG* stat) {
  if (stat == nullptr) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  stat->type = node.type;
  stat->cbSize = node.type == STGTY_STREAM ? node.bytes.size() : 0;
  stat->grfMode = mode;
  stat->clsid = node.clsid;
  stat->grfStateBits = node.stateBits;
  if (!node.name.empty() && (flags & STATFLAG_NONAME) == 0) {
    stat->pwcsName = CopyName(node.name);
    if (stat->pwcsName == nullptr) return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}

// The part every opened element has: the root it belongs to and whether a revert made it stale.
class Element {
 protected:
  Element(RootPtr root, NodePtr node, DWORD mode)
      : root_(std::move(root)), node_(std::move(node)), mode_(mode), generation_(root_->generation) {}
  bool Stale() const { return root_->generation != generation_; }

  RootPtr root_;
  NodePtr node_;
  DWORD mode_;
  unsigned generation_;
  ULONG refs_ = 1;
};

class StorageStream final : public IStream, Element {
 public:
  StorageStream(RootPtr root, NodePtr node, DWORD mode) : Element(std::move(root), std::move(node), mode) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    return QueryInterfaces<IStream, ISequentialStream>(this, iid, out);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read) *read = 0;
    if (Stale()) return STG_E_REVERTED;
    if (!CanRead(mode_)) return STG_E_ACCESSDENIED;
    if (!buffer && size > 0) return STG_E_INVALIDPOINTER;
    const std::vector<BYTE>& bytes = node_->bytes;
    const std::size_t available = position_ < bytes.size() ? bytes.size() - position_ : 0;
    const std::size_t n = std::min<std::size_t>(size, available);
    std::copy_n(bytes.data() + std::min(position_, bytes.size()), n, static_cast<BYTE*>(buffer));
    position_ += n;
    if (read) *read = static_cast<ULONG>(n);
    return n == size ? S_OK : S_FALSE;
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (Stale()) return STG_E_REVERTED;
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    if (!buffer && size > 0) return STG_E_INVALIDPOINTER;
    std::vector<BYTE>& bytes = node_->bytes;
    if (bytes.size() < position_ + size && !Resize(position_ + size)) return STG_E_MEDIUMFULL;
    std::copy_n(static_cast<const BYTE*>(buffer), size, bytes.data() + position_);
    position_ += size;
    if (written) *written = size;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    if (Stale()) return STG_E_REVERTED;
    LARGE_INTEGER base = 0;
    if (origin == STREAM_SEEK_CUR) base = static_cast<LARGE_INTEGER>(position_);
    else if (origin == STREAM_SEEK_END) base = static_cast<LARGE_INTEGER>(node_->bytes.size());
    else if (origin != STREAM_SEEK_SET) return STG_E_INVALIDFUNCTION;
    if (move < -base || (move > 0 && base > INT64_MAX - move)) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<std::size_t>(base + move);
    if (position) *position = position_;
    return S_OK;
  }
  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (Stale()) return STG_E_REVERTED;
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    return Resize(size) ? S_OK : STG_E_MEDIUMFULL;
  }
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
    if (read) *read = 0;
    if (written) *written = 0;
    if (Stale()) return STG_E_REVERTED;
    if (target == nullptr) return STG_E_INVALIDPOINTER;
    const std::vector<BYTE>& bytes = node_->bytes;
    const std::size_t available = position_ < bytes.size() ? bytes.size() - position_ : 0;
    // Written in pieces a ULONG can count.
    std::size_t left = static_cast<std::size_t>(std::min<ULARGE_INTEGER>(size, available));
    while (left > 0) {
      const auto piece = static_cast<ULONG>(std::min<std::size_t>(left, 1u << 20));
      ULONG done = 0;
      const HRESULT hr = target->Write(node_->bytes.data() + position_, piece, &done);
      position_ += piece;
      left -= piece;
      if (read) *read += piece;
      if (written) *written += done;
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }
  HRESULT Commit(DWORD) override { return Stale() ? STG_E_REVERTED : S_OK; }
  HRESULT Revert() override { return Stale() ? STG_E_REVERTED : S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (Stale()) return STG_E_REVERTED;
    return FillStat(*node_, mode_, flags, stat);
  }
  HRESULT Clone(IStream** copy) override {
    if (copy == nullptr) return STG_E_INVALIDPOINTER;
    *copy = nullptr;
    if (Stale()) return STG_E_REVERTED;
    auto* clone = new (std::nothrow) StorageStream(root_, node_, mode_);
    if (clone == nullptr) return STG_E_INSUFFICIENTMEMORY;
    clone->position_ = position_;
    *copy = clone;
    return S_OK;
  }

 private:
  bool Resize(std::size_t size) {
    try {
      node_->bytes.resize(size);
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {
      return false;
    }
    return true;
  }

  std::size_t position_ = 0;
};

// One element as an enumeration of a storage lists it.
struct ListedElement {
  std::u16string name;
  DWORD type;
  ULARGE_INTEGER size;
  CLSID clsid;
  DWORD stateBits;
};

// Each entry handed out with a copy of its name for the caller to free.
struct GiveElements {
  static bool Give(const ListedElement& item, STATSTG& out) {
    out.pwcsName = CopyName(item.name);
    out.type = item.type;
    out.cbSize = item.size;
    out.clsid = item.clsid;
    out.grfStateBits = item.stateBits;
    return out.pwcsName != nullptr;
  }
  static void Drop(STATSTG& out) { CoTaskMemFree(std::exchange(out.pwcsName, nullptr)); }
};

using ElementEnumerator = SnapshotEnumerator<IEnumSTATSTG, ListedElement, STATSTG, GiveElements>;

class MemoryStorage final : public IStorage, Element {
 public:
  // node null: the root storage itself, which always works on the root's current tree.
  MemoryStorage(RootPtr root, NodePtr node, DWORD mode) : Element(std::move(root), std::move(node), mode) {}

  HRESULT QueryInterface(REFIID iid, void** out) override { return QueryInterfaces<IStorage>(this, iid, out); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStream** stream) override {
    return Create(name, mode, STGTY_STREAM, reinterpret_cast<void**>(stream));
  }
  HRESULT OpenStream(const OLECHAR* name, void*, DWORD mode, DWORD, IStream** stream) override {
    return Open(name, mode, STGTY_STREAM, reinterpret_cast<void**>(stream));
  }
  HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStorage** storage) override {
    return Create(name, mode, STGTY_STORAGE, reinterpret_cast<void**>(storage));
  }
  HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD,
                      IStorage** storage) override {
    if (priority != nullptr || exclude != nullptr) {
      if (storage) *storage = nullptr;
      return STG_E_INVALIDPARAMETER;
    }
    return Open(name, mode, STGTY_STORAGE, reinterpret_cast<void**>(storage));
  }
  HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return STG_E_UNIMPLEMENTEDFUNCTION; }
  HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override {
    return STG_E_UNIMPLEMENTEDFUNCTION;
  }
  HRESULT Commit(DWORD) override {
    if (Stale()) return STG_E_REVERTED;
    if (!IsRoot() || root_->committed == nullptr) return S_OK;
    NodePtr copy;
    try {
      copy = DeepCopy(*root_->current);
    } catch (const std::bad_alloc&) {
      return STG_E_MEDIUMFULL;  // the last commit stays
    }
    root_->committed = std::move(copy);
    return S_OK;
  }
  HRESULT Revert() override {
    if (Stale()) return STG_E_REVERTED;
    if (!IsRoot() || root_->committed == nullptr) return S_OK;
    NodePtr copy;
    try {
      copy = DeepCopy(*root_->committed);
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    root_->current = std::move(copy);
    // Every element opened so far belongs to the tree just dropped; the root moves on with it.
    generation_ = ++root_->generation;
    return S_OK;
  }
  HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** elements) override {
    if (elements == nullptr) return STG_E_INVALIDPOINTER;
    *elements = nullptr;
    if (Stale()) return STG_E_REVERTED;
    auto entries = std::make_shared<ElementEnumerator::Items>();
    for (const auto& [key, child] : Tree().children) {
      entries->push_back({child->name, child->type, child->type == STGTY_STREAM ? child->bytes.size() : 0,
                          child->clsid, child->stateBits});
    }
    *elements = new (std::nothrow) ElementEnumerator(std::move(entries));
    return *elements != nullptr ? S_OK : STG_E_INSUFFICIENTMEMORY;
  }
  HRESULT DestroyElement(const OLECHAR* name) override {
    if (Stale()) return STG_E_REVERTED;
    if (!ValidName(name)) return STG_E_INVALIDNAME;
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    return Tree().children.erase(Fold(name)) == 1 ? S_OK : STG_E_FILENOTFOUND;
  }
  HRESULT RenameElement(const OLECHAR* oldName, const OLECHAR* newName) override {
    if (Stale()) return STG_E_REVERTED;
    if (!ValidName(oldName) || !ValidName(newName)) return STG_E_INVALIDNAME;
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    auto& children = Tree().children;
    const auto found = children.find(Fold(oldName));
    if (found == children.end()) return STG_E_FILENOTFOUND;
    const std::u16string newKey = Fold(newName);
    if (newKey != found->first && children.count(newKey) != 0) return STG_E_FILEALREADYEXISTS;
    NodePtr node = found->second;
    children.erase(found);
    node->name = newName;
    children.emplace(newKey, std::move(node));
    return S_OK;
  }
  HRESULT SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*, const FILETIME*) override {
    return STG_E_UNIMPLEMENTEDFUNCTION;
  }
  HRESULT SetClass(REFCLSID clsid) override {
    if (Stale()) return STG_E_REVERTED;
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    Tree().clsid = clsid;
    return S_OK;
  }
  HRESULT SetStateBits(DWORD bits, DWORD mask) override {
    if (Stale()) return STG_E_REVERTED;
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    Node& tree = Tree();
    tree.stateBits = (tree.stateBits & ~mask) | (bits & mask);
    return S_OK;
  }
  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (Stale()) return STG_E_REVERTED;
    return FillStat(Tree(), mode_, flags, stat);
  }

 private:
  bool IsRoot() const { return node_ == nullptr; }
  Node& Tree() { return IsRoot() ? *root_->current : *node_; }

  HRESULT Create(const OLECHAR* name, DWORD mode, DWORD type, void** out) {
    if (out == nullptr) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (Stale()) return STG_E_REVERTED;
    if (!ValidName(name)) return STG_E_INVALIDNAME;
    if (const HRESULT hr = CheckChildMode(mode_, mode); FAILED(hr)) return hr;
    if (!CanWrite(mode)) return STG_E_INVALIDFLAG;
    auto& children = Tree().children;
    const std::u16string key = Fold(name);
    if (children.count(key) != 0 && (mode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;
    try {
      auto node = std::make_shared<Node>();
      node->name = name;
      node->type = type;
      children[key] = node;
      return Hand(std::move(node), mode, out);
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
  }
  HRESULT Open(const OLECHAR* name, DWORD mode, DWORD type, void** out) {
    if (out == nullptr) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (Stale()) return STG_E_REVERTED;
    if (!ValidName(name)) return STG_E_INVALIDNAME;
    if (const HRESULT hr = CheckChildMode(mode_, mode); FAILED(hr)) return hr;
    if ((mode & STGM_CREATE) != 0) return STG_E_INVALIDFLAG;
    const auto& children = Tree().children;
    const auto found = children.find(Fold(name));
    if (found == children.end() || found->second->type != type) return STG_E_FILENOTFOUND;
    return Hand(found->second, mode, out);
  }
  HRESULT Hand(NodePtr node, DWORD mode, void** out) {
    if (node->type == STGTY_STREAM) {
      *out = static_cast<IStream*>(new (std::nothrow) StorageStream(root_, std::move(node), mode));
    } else {
      *out = static_cast<IStorage*>(new (std::nothrow) MemoryStorage(root_, std::move(node), mode));
    }
    return *out != nullptr ? S_OK : STG_E_INSUFFICIENTMEMORY;
  }
};

}  // namespace

HRESULT CreateMemoryStorage(DWORD mode, IStorage** storage) {
  if (storage == nullptr) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if ((mode & kAccessMask) == kAccessMask || !CanWrite(mode)) return STG_E_INVALIDFLAG;
  try {
    auto root = std::make_shared<Root>();
    root->current = std::make_shared<Node>();
    root->current->type = STGTY_STORAGE;
    if ((mode & STGM_TRANSACTED) != 0) root->committed = DeepCopy(*root->current);
    *storage = new MemoryStorage(std::move(root), nullptr, mode);
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}

HRESULT CreateMemoryStream(IStream** stream) {
  if (stream == nullptr) return E_POINTER;
  *stream = nullptr;
  try {
    // A stream of its own: the only element of a root no storage was made for.
    auto root = std::make_shared<Root>();
    root->current = std::make_shared<Node>();
    *stream = new StorageStream(std::move(root), std::make_shared<Node>(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
