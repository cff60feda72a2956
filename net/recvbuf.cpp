/*
 * Manages one realloc-made block with spare room, so that readers can add bytes in place. Append
 * and AppendSpace grow it by a step that rises with growthCount, Reserve grows it to an exact
 * size, and both ways go through Regrow. A writer calls AppendSpace, fills the room, then calls
 * Commit, which moves length and the terminator. A growth may move the block, so pointers into
 * data must be taken again after it.
 */
#include "net/recvbuf.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/diagnosticlog.h"

namespace {

// Reallocates to newCapacity; on failure frees everything and empties the buffer.
bool Regrow(RecvBuf* buffer, long long newCapacity) {
  if (newCapacity > INT_MAX) {
    buffer->Free();
    return false;
  }
  void* block = std::realloc(buffer->data, static_cast<size_t>(newCapacity));
  if (block == nullptr) {
    // realloc leaves the old block allocated when it fails, so it is freed here; the bytes already
    // held are lost with it.
    buffer->Free();
    return false;
  }
  buffer->data = static_cast<char*>(block);
  buffer->capacity = static_cast<int>(newCapacity);
  ++buffer->growthCount;
  return true;
}

}  // namespace

bool RecvBuf::Append(const void* bytes, int count) {
  if (count == 0) return true;
  if (count < 0 || bytes == nullptr) return false;
  char* room = AppendSpace(count);
  if (room == nullptr) return false;
  std::memcpy(room, bytes, static_cast<size_t>(count));
  Commit(count);
  return true;
}

char* RecvBuf::AppendSpace(int count) {
  if (count < 1) return nullptr;
  const long long needed = static_cast<long long>(length) + count + 1;
  if (data == nullptr || needed > capacity) {
    const bool wasEmpty = data == nullptr;
    // An empty buffer asked for 10 bytes needs 11 with the terminator and gets 11 + 5000 = 5011.
    // The next growth comes once length + count passes 5010.
    if (!Regrow(this, needed + RecvBufGrowthStep(growthCount))) return nullptr;
    if (wasEmpty) {
      length = 0;
      data[0] = 0;
    }
  }
  return data + length;
}

void RecvBuf::Commit(int n) {
  if (data == nullptr || n < 0 || static_cast<long long>(length) + n + 1 > capacity) return;
  length += n;
  data[length] = 0;
}

bool RecvBuf::Reserve(int n) {
  if (n < 0) return false;
  if (data != nullptr && capacity >= static_cast<long long>(n) + 1) return true;
  const bool wasEmpty = data == nullptr;
  if (!Regrow(this, static_cast<long long>(n) + 1)) return false;
  if (wasEmpty) {
    length = 0;
    data[0] = 0;
  }
  return true;
}

void RecvBuf::ShiftLeft(int n, int shrinkSize) {
  if (data == nullptr || n < 1 || n > length) return;
  std::memmove(data, data + n, static_cast<size_t>(length - n));
  length -= n;
  data[length] = 0;
  if (length != 0) return;
  growthCount = 0;
  // The terminator written above is the block's first byte, so it survives a cut to any shrinkSize
  // of 1 or more.
  if (shrinkSize > 0 && capacity > shrinkSize) {
    void* block = std::realloc(data, static_cast<size_t>(shrinkSize));
    if (block == nullptr) {
      std::free(data);
      data = nullptr;
      capacity = 0;
      length = 0;
      LogWrite(GetDiagnosticLog(), LOG_ERROR, u"recvbuf", u"RecvBuf::ShiftLeft", __LINE__, u"NOT ENOUGH MEMORY");
      return;
    }
    data = static_cast<char*>(block);
    capacity = shrinkSize;
  }
}

void RecvBuf::Free() {
  std::free(data);
  data = nullptr;
  capacity = 0;
  length = 0;
  growthCount = 0;
}

RecvBuf* RecvBuf::New() { return static_cast<RecvBuf*>(std::calloc(1, sizeof(RecvBuf))); }

void RecvBuf::Delete() {
  Free();
  std::free(this);
}
