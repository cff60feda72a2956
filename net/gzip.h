// Gzip decoding of reply bodies (RFC 1952 framing over zlib's raw inflate, CRC-32 checked).
// Concatenated members are decoded one after the other; bytes that are not gzip (a whole body,
// or what follows a complete member) are copied unchanged. A format error (bad header, corrupt
// deflate data, CRC mismatch, truncation) ends the decoding: the bytes decoded until then are
// the result, and the error is logged. Only memory failures and output past the limit fail.
// A decoder is a local object of one thread; the limit is a process-wide setting.
#pragma once

#include <cstddef>

#include <zlib.h>

#include "net/recvbuf.h"
#include "platform/win/wintypes.h"

// Decoded bytes allowed for one body; past it the decoding fails.
inline constexpr std::size_t kDefaultGzipOutputLimit = std::size_t{256} << 20;
void SetGzipOutputLimit(std::size_t bytes);
std::size_t GetGzipOutputLimit();

class GzipDecoder {
 public:
  GzipDecoder();
  ~GzipDecoder();
  GzipDecoder(const GzipDecoder&) = delete;
  GzipDecoder& operator=(const GzipDecoder&) = delete;

  // Decodes the whole source into a new output block. False only for a memory failure, a failed
  // start of inflation or output past the limit. A null source gives an empty result and true.
  bool Decode(const BYTE* source, int sourceLength);

  // The decoded block (terminated by a zero byte after length bytes), handed to the caller who
  // frees it with std::free. Null before a successful Decode.
  char* ReleaseOutput(int* capacity, int* length);
  // Z_OK, Z_STREAM_END or the format error (Z_ERRNO, Z_DATA_ERROR) that ended the decoding.
  int LastError() const { return lastError_; }

 private:
  void ReadHeader();
  int Read(BYTE* destination, int n);
  int GetByte();
  int ReadRaw(BYTE* destination, int n);
  bool SkipBytes(int n);
  bool SkipThroughZero();
  bool ReadTrailerWord(uLong* value);
  int End();
  bool GrowOutput(std::size_t limit);

  z_stream stream_{};
  bool inflateStarted_ = false;
  uLong crc_ = 0;
  int lastError_ = Z_OK;
  bool endOfSource_ = false;
  bool passThrough_ = false;
  char* output_ = nullptr;
  int outputCapacity_ = 0;
  int outputLength_ = 0;
};

// Decodes source into a new block that replaces buffer's block (capacity the decoder's, length the
// decoded length, growth count 0). On failure buffer is left unchanged and false is returned; a
// null buffer is false. source may lie inside buffer's own block.
bool GunzipToRecvBuf(RecvBuf* buffer, const void* source, int sourceLength);
