// Reading of replies: the header fields the client needs, header values, the chunk chain, and
// the reply record handed to the owner.
//
// Lengths from the wire (Content-Length, chunk sizes) are read as unsigned 64-bit numbers and
// bounded by kMaxReplyBodyBytes; a value out of range or not a number is a framing error, after
// which the connection cannot be trusted and is closed.
#pragma once

#include <cstdint>

#include "net/recvbuf.h"
#include "platform/win/wintypes.h"

namespace Http {

inline constexpr std::uint64_t kMaxReplyBodyBytes = std::uint64_t{1} << 30;
inline constexpr int kContentEncodingCapacity = 64;
// Room for a tile key: an escaped map name (2 x 50 units) and four numbers.
inline constexpr int kNameCapacity = 164;

struct ResponseHeader {
  int headerLength = 0;               // through the CR LF CR LF
  std::uint64_t contentLength = 0;    // 0 when absent
  bool hasContentLength = false;
  bool gzip = false;
  bool chunked = false;
  bool close = false;
  int status = 0;                     // 0 when the status line holds no number
};

enum class ParseResult { kIncomplete, kDone, kFramingError };

// Looks for the end of the header in text[0..length) and reads the fields. Names are matched
// exactly first, else ignoring case, and only inside the header.
ParseResult ParseResponseHeader(const char* text, int length, ResponseHeader* header);

// The text after the header name up to the next CR LF (a leading blank kept), converted from the
// ANSI code page and cut to capacity; empty when the name is absent. name includes its colon and
// is found anywhere in the header ("Authenticate:" also finds "WWW-Authenticate:").
void GetHeaderValue(WCHAR* dest, int capacity, const char* text, const char* name);

// Walks the chunk chain in data[0..length) (the bytes after the header). kDone: *consumed is the
// length of the chunked part through the final CR LF CR LF, and when body is not null the chunk
// data are appended to it. Appending can fail only for memory; that is reported as kFramingError
// with *outOfMemory set.
struct ChunkedResult {
  ParseResult result = ParseResult::kIncomplete;
  std::uint64_t consumed = 0;
  bool outOfMemory = false;
};
ChunkedResult ReadChunkedBody(const char* data, int length, RecvBuf* body);

// A reply with status 200, made on the worker thread and handed to IHttpCallback::OnResponse.
class CHttpResponse {
 public:
  CHttpResponse() = default;
  CHttpResponse(const CHttpResponse&) = delete;
  CHttpResponse& operator=(const CHttpResponse&) = delete;

  std::int32_t Kind = 0;
  std::int32_t Id1 = 0;
  std::int32_t Id2 = 0;
  WCHAR Name[kNameCapacity] = {};
  RecvBuf* Body = nullptr;     // heap buffer with the decoded body and a terminator
  std::int32_t BodyOffset = 0; // the data start this many bytes into the body

  // Frees the body buffer, its block and the reply.
  void Delete();

 private:
  ~CHttpResponse() = default;
};

}  // namespace Http
