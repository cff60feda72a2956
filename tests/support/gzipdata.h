// Builds gzip members by hand (raw deflate from zlib, framing written here) for tests of the
// gzip decoder and of servers that send gzip bodies.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace testgzip {

inline constexpr int kFlagHeaderCrc = 0x02;
inline constexpr int kFlagExtra = 0x04;
inline constexpr int kFlagName = 0x08;
inline constexpr int kFlagComment = 0x10;

inline std::string RawDeflate(const std::string& content) {
  z_stream s{};
  // Negative window bits make zlib write bare deflate data, without its own header and checksum,
  // since Member writes the gzip framing.
  if (deflateInit2(&s, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  // deflateBound leaves room for the whole result, so the single Z_FINISH call below can reach
  // Z_STREAM_END.
  std::string out(deflateBound(&s, content.size()) + 16, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  s.avail_in = static_cast<uInt>(content.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  if (deflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// Lowest byte first, whatever the host's byte order: 0x01020304 is appended as 04 03 02 01.
inline void PutLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct MemberOptions {
  // The kFlag bits, combined with OR; a text below is written only when its bit is set.
  int flags = 0;
  std::string extra = "xtra";
  std::string name = "file.txt";
  std::string comment = "a comment";
  int64_t crcDelta = 0;       // added to the trailer CRC (non-zero: a wrong CRC)
  int64_t lengthDelta = 0;    // added to the trailer length
};

inline std::string Member(const std::string& content, const MemberOptions& o = {}) {
  std::string out;
  out += static_cast<char>(31);
  out += static_cast<char>(139);
  out += static_cast<char>(8);
  out += static_cast<char>(o.flags);
  // The explicit length keeps the zero byte, where a plain C string would end.
  out += std::string("\x01\x02\x03\x04\x00\x03", 6);
  // The optional fields follow in the order the gzip format fixes, whatever bits are combined.
  if (o.flags & kFlagExtra) {
    // Two-byte length, low byte first: the default "xtra" gives 4, 0.
    out += static_cast<char>(o.extra.size() & 0xFF);
    out += static_cast<char>(o.extra.size() >> 8);
    out += o.extra;
  }
  if (o.flags & kFlagName) out += o.name + std::string(1, '\0');
  if (o.flags & kFlagComment) out += o.comment + std::string(1, '\0');
  if (o.flags & kFlagHeaderCrc) out += "\x12\x34";
  out += RawDeflate(content);
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
  PutLe32(out, static_cast<uint32_t>(crc + o.crcDelta));
  // The length is that of the uncompressed content, modulo 2^32; five bytes with a lengthDelta of
  // -1 are recorded as 4.
  PutLe32(out, static_cast<uint32_t>(content.size() + o.lengthDelta));
  return out;
}

}  // namespace testgzip
