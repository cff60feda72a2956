// A read-only view of the start of an open file, and copies out of it that survive the file being
// cut shorter under the view. A page of the view past the end of a shortened file cannot be
// read: the access raises SIGBUS, which a copy made here catches on its own thread (through a
// process-wide handler installed on first use that passes every other bus error on to the handler
// it replaced) and reports as a failed copy. A copy is only made while that handler is the one in
// place; a host that installs its own afterwards gets failed copies, and the caller reads the
// file instead.
//
// A view belongs to one thread at a time; copies from different views may run on any threads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file/file.h"

#if defined(__SANITIZE_THREAD__)
#define DROVIKAN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DROVIKAN_THREAD_SANITIZER 1
#endif
#endif

namespace platform {

class MappedView {
 public:
  // Whether views are made in this build. ThreadSanitizer's runtime does not hand a fault in a
  // copy on a second thread to the handler, so its builds read files instead.
#ifdef DROVIKAN_THREAD_SANITIZER
  static constexpr bool kAvailable = false;
#else
  static constexpr bool kAvailable = true;
#endif

  MappedView() = default;
  ~MappedView() { Unmap(); }
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;

  // Maps the first length bytes of file, dropping any earlier view. False (no view) when length
  // is 0 or too large, the file is not open, the mapping fails or views are not available.
  bool Map(const File& file, std::uint64_t length);
  void Unmap();
  bool IsMapped() const { return data_ != nullptr; }
  // The bytes the view covers (0 when there is none).
  std::uint64_t Length() const { return length_; }
  bool Covers(std::uint64_t offset, std::uint64_t count) const {
    return data_ != nullptr && offset <= length_ && count <= length_ - offset;
  }

  // Copies count bytes at offset into dest. False when the range is not inside the view, when the
  // copy cannot be guarded, or when a page of the range can no longer be read: the file is
  // shorter than the view now, and the view is dropped. dest may then be partly written.
  bool CopyOut(std::uint64_t offset, void* dest, std::size_t count);

 private:
  const std::byte* data_ = nullptr;
  std::uint64_t length_ = 0;
};

}  // namespace platform
