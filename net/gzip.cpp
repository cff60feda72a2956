/*
 * Turns a gzip-framed body held in memory into one growing, zero-terminated output block. Decode
 * sets zlib up for raw deflate, lets ReadHeader judge the first bytes and then calls Read until it
 * yields nothing more; Read walks from member to member, checks the trailer's CRC and calls
 * ReadHeader again for what follows. lastError_ steers it all: Z_OK means more may come,
 * Z_STREAM_END is a regular end, and any other value stops the reading. GunzipToRecvBuf runs a
 * local decoder and moves its block into a receive buffer once decoding has succeeded.
 */
#include "net/gzip.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/diagnosticlog.h"

namespace {

constexpr int kGzipId1 = 31;
constexpr int kGzipId2 = 139;
constexpr int kMethodDeflate = 8;
constexpr int kFlagHeaderCrc = 0x02;
constexpr int kFlagExtra = 0x04;
constexpr int kFlagName = 0x08;
constexpr int kFlagComment = 0x10;
constexpr int kFlagsReserved = 0xE0;
constexpr int kHeaderFixedSkip = 6;  // modification time, extra flags, operating system
// The negative value tells zlib to expect bare deflate data with a window of up to 2^15 bytes; the
// gzip header and trailer are parsed here instead.
constexpr int kRawDeflateWindowBits = -15;
constexpr int kOutputStep = 32768;
// Capacities and lengths are kept as int, so no block may grow beyond INT_MAX bytes.
constexpr std::size_t kMaxOutputCapacity = INT_MAX;

// Atomic, so it may be set while another thread decodes. Decode reads it once at its start; a
// later change counts from the next body on.
std::atomic<std::size_t> g_outputLimit{kDefaultGzipOutputLimit};

void LogGzip(const WCHAR* function, int line, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_ERROR, u"gzip", function, line, text);
}

}  // namespace

void SetGzipOutputLimit(std::size_t bytes) { g_outputLimit.store(bytes); }
std::size_t GetGzipOutputLimit() { return g_outputLimit.load(); }

GzipDecoder::GzipDecoder() = default;

GzipDecoder::~GzipDecoder() {
  End();
  std::free(output_);
}

int GzipDecoder::GetByte() {
  if (stream_.avail_in == 0) {
    endOfSource_ = true;
    return -1;
  }
  --stream_.avail_in;
  return *stream_.next_in++;
}

int GzipDecoder::ReadRaw(BYTE* destination, int n) {
  const int count = std::min<uInt>(stream_.avail_in, static_cast<uInt>(n));
  std::memcpy(destination, stream_.next_in, static_cast<size_t>(count));
  stream_.next_in += count;
  stream_.avail_in -= count;
  return count;
}

bool GzipDecoder::SkipBytes(int n) {
  for (int i = 0; i < n; ++i) {
    if (GetByte() < 0) return false;
  }
  return true;
}

bool GzipDecoder::SkipThroughZero() {
  for (;;) {
    const int c = GetByte();
    if (c < 0) return false;
    if (c == 0) return true;
  }
}

// Leaves one of four states: Z_OK with the input at the first deflate byte, Z_OK with passThrough_
// set for foreign bytes, Z_STREAM_END when no input is left, or Z_DATA_ERROR for a gzip header
// that is malformed or cut short.
void GzipDecoder::ReadHeader() {
  // Counts the bytes really taken, so that the give-back is exact: a lone last byte 31 gives taken
  // = 1 and is then copied as plain data.
  int taken = 0;
  const int id1 = GetByte();
  if (id1 >= 0) ++taken;
  const int id2 = id1 == kGzipId1 ? GetByte() : -1;
  if (id2 >= 0) ++taken;
  if (id1 != kGzipId1 || id2 != kGzipId2) {
    // Not gzip: give the bytes back; what remains is copied unchanged.
    stream_.next_in -= taken;
    stream_.avail_in += taken;
    endOfSource_ = false;
    passThrough_ = stream_.avail_in > 0;
    lastError_ = passThrough_ ? Z_OK : Z_STREAM_END;
    return;
  }
  const int method = GetByte();
  const int flags = GetByte();
  if (method != kMethodDeflate || flags < 0 || (flags & kFlagsReserved) != 0) {
    lastError_ = Z_DATA_ERROR;
    return;
  }
  bool ok = SkipBytes(kHeaderFixedSkip);
  // The optional fields carry no tags, so they must be passed over in exactly this order: extra
  // field, name, comment, header CRC.
  if (ok && (flags & kFlagExtra) != 0) {
    const int low = GetByte();
    const int high = GetByte();
    // The length is stored low byte first: low = 5 and high = 1 skip 5 + 256 = 261 bytes. If low
    // hit the end of the source, high did too, so testing high is enough.
    ok = high >= 0 && SkipBytes(low | (high << 8));
  }
  if (ok && (flags & kFlagName) != 0) ok = SkipThroughZero();
  if (ok && (flags & kFlagComment) != 0) ok = SkipThroughZero();
  if (ok && (flags & kFlagHeaderCrc) != 0) ok = SkipBytes(2);
  lastError_ = ok ? Z_OK : Z_DATA_ERROR;
}

// Least significant byte first: 78 56 34 12 (hex) gives 0x12345678. The value is stored only when
// all four bytes were there.
bool GzipDecoder::ReadTrailerWord(uLong* value) {
  uLong word = 0;
  for (int i = 0; i < 4; ++i) {
    const int c = GetByte();
    if (c < 0) return false;
    word |= static_cast<uLong>(c) << (8 * i);
  }
  *value = word;
  return true;
}

// Returns the bytes written, 0 at the regular end, -1 after an earlier error. An error met after
// some output still returns that count; the next call then gives -1.
int GzipDecoder::Read(BYTE* destination, int n) {
  if (lastError_ == Z_STREAM_END) return 0;
  if (lastError_ != Z_OK) return -1;
  stream_.next_out = destination;
  stream_.avail_out = static_cast<uInt>(n);
  BYTE* memberStart = destination;  // first byte of this call produced by the current member
  while (stream_.avail_out > 0 && lastError_ == Z_OK) {
    if (passThrough_) {
      const int copied = ReadRaw(stream_.next_out, static_cast<int>(stream_.avail_out));
      if (copied == 0) {
        endOfSource_ = true;
        lastError_ = Z_STREAM_END;
      }
      stream_.next_out += copied;
      stream_.avail_out -= copied;
      return n - static_cast<int>(stream_.avail_out);
    }
    const int result = inflate(&stream_, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      // Adds just this call's bytes; a member that spans several calls had its earlier parts added
      // at the end of each of them.
      crc_ = crc32(crc_, memberStart, static_cast<uInt>(stream_.next_out - memberStart));
      memberStart = stream_.next_out;
      uLong trailerCrc = 0;
      uLong trailerLength = 0;
      if (!ReadTrailerWord(&trailerCrc) || trailerCrc != crc_ || !ReadTrailerWord(&trailerLength)) {
        lastError_ = Z_DATA_ERROR;
        break;
      }
      ReadHeader();
      if (lastError_ == Z_OK && !passThrough_) {
        // Without the reset inflate would stay at the end of the finished member. The input and
        // output positions in stream_ are kept.
        inflateReset(&stream_);
        crc_ = crc32(0L, Z_NULL, 0);
      }
    } else if (result == Z_BUF_ERROR || (result == Z_OK && stream_.avail_in == 0 && stream_.avail_out > 0)) {
      endOfSource_ = true;
      lastError_ = Z_DATA_ERROR;  // the source ended inside a member
    } else if (result == Z_MEM_ERROR) {
      lastError_ = Z_MEM_ERROR;
    } else if (result != Z_OK) {
      lastError_ = Z_DATA_ERROR;
    }
  }
  if (!passThrough_) crc_ = crc32(crc_, memberStart, static_cast<uInt>(stream_.next_out - memberStart));
  return n - static_cast<int>(stream_.avail_out);
}

int GzipDecoder::End() {
  if (inflateStarted_) {
    inflateEnd(&stream_);
    inflateStarted_ = false;
  }
  return lastError_ < 0 ? lastError_ : 0;
}

bool GzipDecoder::GrowOutput(std::size_t limit) {
  // One byte above the limit makes an overrun visible, the other holds the final zero. With a
  // limit of 1000 the block has 1002 bytes: a body of 1000 leaves one usable byte free, a body of
  // 1001 fills the block and counts as too long.
  const std::size_t hardCap = std::min(limit + 2, kMaxOutputCapacity);
  // Doubles, but adds at least one output step: a full block of 400 bytes holding 399 grows to
  // max(800, 399 + 32769) = 33168.
  std::size_t wanted = std::max<std::size_t>(static_cast<std::size_t>(outputCapacity_) * 2,
                                             static_cast<std::size_t>(outputLength_) + kOutputStep + 1);
  wanted = std::min(wanted, hardCap);
  if (wanted <= static_cast<std::size_t>(outputCapacity_)) return false;
  void* block = std::realloc(output_, wanted);
  if (block == nullptr) return false;
  output_ = static_cast<char*>(block);
  outputCapacity_ = static_cast<int>(wanted);
  return true;
}

bool GzipDecoder::Decode(const BYTE* source, int sourceLength) {
  if (sourceLength < 0) return false;
  if (source == nullptr) sourceLength = 0;
  const std::size_t limit = GetGzipOutputLimit();
  const std::size_t firstCapacity =
      std::min<std::size_t>(2 * static_cast<std::size_t>(sourceLength) + 200, std::min(limit + 2, kMaxOutputCapacity));
  output_ = static_cast<char*>(std::malloc(firstCapacity));
  if (output_ == nullptr) return false;
  outputCapacity_ = static_cast<int>(firstCapacity);
  outputLength_ = 0;
  output_[0] = 0;

  stream_ = z_stream{};
  if (inflateInit2(&stream_, kRawDeflateWindowBits) != Z_OK) return false;
  inflateStarted_ = true;
  crc_ = crc32(0L, Z_NULL, 0);
  lastError_ = Z_OK;
  endOfSource_ = false;
  passThrough_ = false;
  stream_.next_in = const_cast<Bytef*>(source);
  stream_.avail_in = static_cast<uInt>(sourceLength);

  ReadHeader();
  for (;;) {
    // The last byte of the block is held back for the terminating zero.
    if (outputCapacity_ - 1 - outputLength_ <= 0 && !GrowOutput(limit)) break;
    const int got = Read(reinterpret_cast<BYTE*>(output_) + outputLength_, outputCapacity_ - 1 - outputLength_);
    if (got <= 0) break;
    outputLength_ += got;
  }
  // A block still full after the loop means that GrowOutput refused, so the data may be
  // incomplete.
  const bool tooLong = static_cast<std::size_t>(outputLength_) > limit || outputCapacity_ - 1 - outputLength_ <= 0;
  const bool memoryFailed = lastError_ == Z_MEM_ERROR;
  if (tooLong || memoryFailed) {
    LogGzip(u"GzipDecoder::Decode", __LINE__, tooLong ? u"gzip body exceeds the output limit" : u"NOT ENOUGH MEMORY");
    End();
    std::free(output_);
    output_ = nullptr;
    return false;
  }
  output_[outputLength_] = 0;
  if (lastError_ != Z_OK && lastError_ != Z_STREAM_END) LogGzip(u"GzipDecoder::Decode", __LINE__, u"gzip data ended by a format error");
  End();
  return true;
}

char* GzipDecoder::ReleaseOutput(int* capacity, int* length) {
  *capacity = outputCapacity_;
  *length = outputLength_;
  char* block = output_;
  // Forgotten here, so that the destructor does not free the block the caller now owns.
  output_ = nullptr;
  outputCapacity_ = 0;
  outputLength_ = 0;
  return block;
}

bool GunzipToRecvBuf(RecvBuf* buffer, const void* source, int sourceLength) {
  if (buffer == nullptr) return false;
  GzipDecoder decoder;
  if (!decoder.Decode(static_cast<const BYTE*>(source), sourceLength)) return false;
  int capacity = 0;
  int length = 0;
  char* block = decoder.ReleaseOutput(&capacity, &length);
  // Freed only after decoding: source may point into this very block, and a failed decode must
  // leave it as it was.
  buffer->Free();
  buffer->data = block;
  buffer->capacity = capacity;
  buffer->length = length;
  buffer->growthCount = 0;
  return true;
}
