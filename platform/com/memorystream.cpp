/*
 * Implements a growable IStream over a byte vector. Read, Write and Seek share one position, which
 * may lie past the end of the data. Neither the data nor the reference count is synchronised, so a
 * stream must not be used by two threads at once.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/com/persist.h"

namespace {

class MemoryStream final : public IStream {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return QueryInterfaces<IStream, ISequentialStream>(this, iid, out);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is copied first because refs_ is gone once the object deletes itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer && size > 0) return E_POINTER;
    // Seek, or a SetSize that shrinks the data, can leave position_ past the end; a plain
    // subtraction would then wrap to a huge count.
    const std::size_t available = position_ < data_.size() ? data_.size() - position_ : 0;
    const std::size_t n = std::min<std::size_t>(size, available);
    if (n > 0) std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    if (read) *read = static_cast<ULONG>(n);
    // With 4 bytes left, a request for 10 copies 4, reports 4 and returns S_FALSE.
    return n == size ? S_OK : S_FALSE;
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && size > 0) return E_POINTER;
    try {
      // Growing before copying leaves data and position unchanged when memory runs out. Any gap is
      // filled with zeros: 4 bytes of data and a 2-byte write at position 10 give 12 bytes, with 4
      // to 9 zero.
      if (data_.size() < position_ + size) data_.resize(position_ + size);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    if (size > 0) std::memcpy(data_.data() + position_, buffer, size);
    position_ += size;
    if (written) *written = size;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    LARGE_INTEGER base = 0;
    if (origin == STREAM_SEEK_CUR) base = static_cast<LARGE_INTEGER>(position_);
    else if (origin == STREAM_SEEK_END) base = static_cast<LARGE_INTEGER>(data_.size());
    else if (origin != STREAM_SEEK_SET) return STG_E_INVALIDFUNCTION;
    // Tested before position_ is assigned, so a refused seek moves nothing: with 8 bytes, -3 from
    // the end gives 5 and -9 is refused.
    if (base + move < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<std::size_t>(base + move);
    if (position) *position = position_;
    return S_OK;
  }
  HRESULT SetSize(ULARGE_INTEGER size) override {
    try {
      data_.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT Clone(IStream** copy) override {
    if (copy) *copy = nullptr;
    return E_NOTIMPL;
  }

 private:
  // Starts at the reference CreateMemoryStream hands its caller, which is why no AddRef is made
  // there.
  ULONG refs_ = 1;
  std::vector<BYTE> data_;
  std::size_t position_ = 0;
};

}  // namespace

HRESULT CreateMemoryStream(IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = new (std::nothrow) MemoryStream();
  return *stream ? S_OK : E_OUTOFMEMORY;
}
