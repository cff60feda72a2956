#include "net/httpresponse.h"

#include <cstring>
#include <string_view>

#include "core/boundedtext.h"

namespace {

using Http::ParseResult;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const char* Find(std::string_view text, std::string_view pattern) {
  const size_t at = text.find(pattern);
  return at == std::string_view::npos ? nullptr : text.data() + at;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const char* FindIgnoringCase(std::string_view text, std::string_view pattern) {
  if (pattern.size() > text.size()) return nullptr;
  for (size_t i = 0; i + pattern.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < pattern.size() && Lower(text[i + j]) == Lower(pattern[j])) ++j;
    if (j == pattern.size()) return text.data() + i;
  }
  return nullptr;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Where name begins a line of the header (right after a CR LF): the first exact match, else the
// first ignoring case; null when absent.
const char* FindAtLineStart(std::string_view header, std::string_view name) {
  const char* ignoringCase = nullptr;
  for (size_t at = header.find("\r\n"); at != std::string_view::npos; at = header.find("\r\n", at + 2)) {
    const std::string_view candidate = header.substr(at + 2, name.size());
    if (candidate.size() < name.size()) break;
    if (candidate == name) return candidate.data();
    if (ignoringCase == nullptr && EqualIgnoringCase(candidate, name)) ignoringCase = candidate.data();
  }
  return ignoringCase;
}

// The value after name inside the header, up to its CR LF; false when absent. atLineStart: the
// name must begin a line (the field lookups); else it may end a longer name (header values).
// Either way an exact match comes first, else one ignoring case.
bool HeaderValue(std::string_view header, std::string_view name, std::string_view* value, bool atLineStart = true) {
  const char* at = nullptr;
  if (atLineStart) {
    at = FindAtLineStart(header, name);
  } else {
    at = Find(header, name);
    if (at == nullptr) at = FindIgnoringCase(header, name);
  }
  if (at == nullptr) return false;
  const char* start = at + name.size();
  const char* end = header.data() + header.size();
  const char* lineEnd = start;
  while (lineEnd < end && *lineEnd != '\r') ++lineEnd;
  *value = std::string_view(start, static_cast<size_t>(lineEnd - start));
  return true;
}

bool Contains(std::string_view value, std::string_view word) { return FindIgnoringCase(value, word) != nullptr; }

// An unsigned decimal number after optional blanks, to the end of the value or trailing blanks.
bool ParseLength(std::string_view value, std::uint64_t* out) {
  size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;
  std::uint64_t number = 0;
  size_t digits = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i, ++digits) {
    number = number * 10 + static_cast<unsigned>(value[i] - '0');
    if (number > Http::kMaxReplyBodyBytes) return false;
  }
  while (i < value.size() && IsBlank(value[i])) ++i;
  if (digits == 0 || i != value.size()) return false;
  *out = number;
  return true;
}

int StatusOf(std::string_view header) {
  const size_t lineEnd = header.find("\r\n");
  const std::string_view line = header.substr(0, lineEnd);
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return 0;
  int status = 0;
  for (size_t i = blank + 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    status = status * 10 + (line[i] - '0');
    if (status > 999) return 0;
  }
  return status;
}

}  // namespace

namespace Http {

ParseResult ParseResponseHeader(const char* text, int length, ResponseHeader* header) {
  *header = ResponseHeader{};
  if (text == nullptr || length < 4) return ParseResult::kIncomplete;
  const std::string_view received(text, static_cast<size_t>(length));
  const size_t end = received.find("\r\n\r\n");
  if (end == std::string_view::npos) return ParseResult::kIncomplete;
  header->headerLength = static_cast<int>(end + 4);
  // The lookups see the header only, with its last line break, so the body is never searched.
  const std::string_view fields = received.substr(0, end + 2);

  std::string_view value;
  if (HeaderValue(fields, "Content-Length:", &value)) {
    if (!ParseLength(value, &header->contentLength)) return ParseResult::kFramingError;
    header->hasContentLength = true;
  }
  if (HeaderValue(fields, "Content-Encoding:", &value)) {
    header->gzip = Contains(value.substr(0, kContentEncodingCapacity - 1), "gzip");
  }
  if (HeaderValue(fields, "Transfer-Encoding:", &value)) header->chunked = Contains(value, "chunked");
  if (HeaderValue(fields, "Connection:", &value)) header->close = Contains(value, "close");
  header->status = StatusOf(fields);
  return ParseResult::kDone;
}

void GetHeaderValue(WCHAR* dest, int capacity, const char* text, const char* name) {
  if (dest == nullptr || capacity < 1) return;
  dest[0] = 0;
  if (text == nullptr || name == nullptr) return;
  const std::string_view received(text);
  const size_t end = received.find("\r\n\r\n");
  const std::string_view fields = received.substr(0, end == std::string_view::npos ? received.size() : end + 2);
  std::string_view value;
  if (!HeaderValue(fields, name, &value, false)) return;
  const int count = value.size() < static_cast<size_t>(capacity) ? static_cast<int>(value.size()) : capacity - 1;
  AnsiToWide(dest, capacity, value.data(), count);
}

ChunkedResult ReadChunkedBody(const char* data, int length, RecvBuf* body) {
  ChunkedResult out;
  const std::uint64_t size = length > 0 ? static_cast<std::uint64_t>(length) : 0;
  std::uint64_t at = 0;
  std::uint64_t total = 0;
  for (;;) {
    // Size line: hexadecimal digits, anything after them (extensions) ignored up to CR LF.
    std::uint64_t chunk = 0;
    std::uint64_t i = at;
    for (; i < size && HexValue(data[i]) >= 0; ++i) {
      chunk = chunk * 16 + static_cast<unsigned>(HexValue(data[i]));
      if (chunk > kMaxReplyBodyBytes) {
        out.result = ParseResult::kFramingError;
        return out;
      }
    }
    if (i == size) return out;  // the size line is not complete yet
    if (i == at) {
      out.result = ParseResult::kFramingError;
      return out;
    }
    const void* lineEnd = memmem(data + i, size - i, "\r\n", 2);
    if (lineEnd == nullptr) return out;
    const std::uint64_t dataStart = static_cast<std::uint64_t>(static_cast<const char*>(lineEnd) - data) + 2;
    if (chunk == 0) {
      // The chain ends at the CR LF CR LF that follows the size line (after any trailers).
      const void* final = memmem(data + i, size - i, "\r\n\r\n", 4);
      if (final == nullptr) return out;
      out.consumed = static_cast<std::uint64_t>(static_cast<const char*>(final) - data) + 4;
      out.result = ParseResult::kDone;
      return out;
    }
    total += chunk;
    if (total > kMaxReplyBodyBytes) {
      out.result = ParseResult::kFramingError;
      return out;
    }
    const std::uint64_t dataEnd = dataStart + chunk;
    if (dataEnd + 2 > size) return out;  // the chunk and its CR LF have not all arrived
    if (data[dataEnd] != '\r' || data[dataEnd + 1] != '\n') {
      out.result = ParseResult::kFramingError;
      return out;
    }
    if (body != nullptr && !body->Append(data + dataStart, static_cast<int>(chunk))) {
      out.result = ParseResult::kFramingError;
      out.outOfMemory = true;
      return out;
    }
    at = dataEnd + 2;
  }
}

void CHttpResponse::Delete() {
  if (Body != nullptr) Body->Delete();
  Body = nullptr;
  delete this;
}

}  // namespace Http
