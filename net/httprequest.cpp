/*
 * Turns request records into HTTP/1.1 request text and passes on the event that a synchronous
 * caller waits for. Parameters are escaped as they are appended to the query; GetHTTPGETString
 * later checks host, path, query and referer, asks the proxy settings for a route and assembles
 * the lines through a bounded writer, which reports an overflow once, at the end. It escapes
 * nothing itself, so its checks are what stops a part from adding lines of its own. Dropping a
 * record's event by clearing, destroying or overwriting the record signals it, while moving the
 * record hands the event on unsignalled.
 */
#include "net/httprequest.h"

#include <cstring>
#include <new>
#include <utility>

#include "core/boundedtext.h"
#include "core/packetfields.h"
#include "net/netlog.h"
#include "net/proxysettings.h"
#include "platform/win/sync.h"

namespace {

constexpr const WCHAR* kSource = u"httprequest";
constexpr const WCHAR* kTextFunction = u"CHttpRequest::GetHTTPGETString";

bool KeptByUrlEncode(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '<' ||
         c == '>' || c == '?' || c == '_';
}

// Drops one slash at most, because the writer always puts its own in front: "/a" and "a" both go
// out as "/a".
std::string_view WithoutLeadingSlash(const char* path) { return path[0] == '/' ? path + 1 : path; }

std::string_view FormBody(std::string_view query) { return query.starts_with('?') ? query.substr(1) : query; }

// Appends into a caller's buffer of fixed capacity, keeping room for the terminator; once a piece
// does not fit, nothing more is written and the text counts as too long.
class BoundedWriter {
 public:
  BoundedWriter(char* dest, int capacity) : dest_(dest), capacity_(static_cast<size_t>(capacity)) {}
  BoundedWriter& operator+=(std::string_view piece) {
    // The >= keeps one byte for the terminator: with capacity 10, nine characters fit and a tenth
    // does not. The flag stays down after a failure, so a shorter later piece cannot land behind a
    // gap.
    if (!fits_ || length_ + piece.size() >= capacity_) {
      fits_ = false;
      return *this;
    }
    std::memcpy(dest_ + length_, piece.data(), piece.size());
    length_ += piece.size();
    return *this;
  }
  BoundedWriter& operator+=(char c) { return *this += std::string_view(&c, 1); }
  // The length with the text terminated; -1 (the written part wiped, the text emptied) when it did not fit.
  int Finish() {
    if (!fits_) {
      // The written part may already hold the proxy credentials. The terminator is set separately
      // because length_ is 0 when the very first piece was too long.
      std::memset(dest_, 0, length_);
      dest_[0] = 0;
      return -1;
    }
    dest_[length_] = 0;
    return static_cast<int>(length_);
  }

 private:
  char* dest_;
  size_t capacity_;
  size_t length_ = 0;
  bool fits_ = true;
};

// "Basic " + Base64 of user:password, or empty when no credential is set or it does not fit.
std::string ProxyAuthorization() {
  char user[kProxyCredentialCapacity];
  char password[kProxyCredentialCapacity];
  if (!ProxySettings::GetLoginInfo(user, password)) return "";
  std::string pair = std::string(user) + ":" + password;
  char encoded[kProxyAuthorizationCapacity];
  Base64Coding coder;
  const bool ok = coder.Encode(reinterpret_cast<const BYTE*>(pair.data()), static_cast<int>(pair.size()), encoded,
                               sizeof encoded);
  std::memset(pair.data(), 0, pair.size());
  std::memset(password, 0, sizeof password);
  return ok ? std::string("Basic ") + encoded : "";
}

// Logs which part was refused but not its content, so the offending bytes stay out of the log.
void LogRefused(const char* what) {
  netlog::Write(LOG_ERROR, kSource, kTextFunction, __LINE__,
                u"Refused a request whose " + netlog::Widen(what) + u" holds control characters or blanks");
}

}  // namespace

namespace Http {

CWaitEventHandle& CWaitEventHandle::operator=(CWaitEventHandle&& other) noexcept {
  // Without this test a self-move would signal the event and lose it. Otherwise the event held so
  // far is signalled before the new one is taken, so its waiter is released.
  if (this != &other) {
    CloseWaitEventHandle();
    event_ = other.event_;
    other.event_ = nullptr;
  }
  return *this;
}

void CWaitEventHandle::CloseWaitEventHandle() {
  if (event_ == nullptr) return;
  if (!SetEvent(event_)) {
    netlog::WriteError(kSource, u"Http::CWaitEventHandle::CloseWaitEventHandle", __LINE__, u"SetEvent failed",
                       GetLastError());
  }
  // Dropped even when SetEvent failed, so a later call or the destructor does not signal again.
  event_ = nullptr;
}

}  // namespace Http

// The default member initialisers run first, so the assignment finds no old event to signal.
CHttpRequest::CHttpRequest(CHttpRequest&& other) noexcept { *this = std::move(other); }

CHttpRequest& CHttpRequest::operator=(CHttpRequest&& other) noexcept {
  // A self-move would otherwise reach the clear below and empty its own query.
  if (this == &other) return *this;
  std::memcpy(Path, other.Path, sizeof Path);
  Kind = other.Kind;
  Id1 = other.Id1;
  Id2 = other.Id2;
  std::memcpy(Name, other.Name, sizeof Name);
  Post = other.Post;
  std::memcpy(Referer, other.Referer, sizeof Referer);
  ReplyTimeoutMs = other.ReplyTimeoutMs;
  Skip = other.Skip;
  Answered = other.Answered;
  WaitEvent = std::move(other.WaitEvent);
  Query = std::move(other.Query);
  // A moved-from string has unspecified content; the clear makes the source's query reliably
  // empty.
  other.Query.clear();
  return *this;
}

bool CHttpRequest::AddParameter(const char* name, const char* value) {
  if (name == nullptr || name[0] == 0 || value == nullptr || value[0] == 0) return true;
  try {
    // Adding a=1 and then b="x y" gives "?a=1&b=x%20y". A "&" or "=" inside a value is escaped, so
    // it cannot split the pair.
    Query += Query.empty() ? '?' : '&';
    AppendUrlEncoded(Query, name);
    Query += '=';
    AppendUrlEncoded(Query, value);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CHttpRequest::Clear() {
  Query.clear();
  // clear alone may keep the buffer allocated.
  Query.shrink_to_fit();
  WaitEvent.CloseWaitEventHandle();
  Path[0] = 0;
  Kind = Id1 = Id2 = 0;
  std::memset(Name, 0, sizeof Name);
  Post = false;
  Referer[0] = 0;
  ReplyTimeoutMs = 0;
  Skip = Answered = false;
}

int UrlEncode(char* dest, int capacity, const char* text) {
  static const char digits[] = "0123456789ABCDEF";
  int length = 0;
  // Read as unsigned so that bytes from 0x80 up give valid digit indexes: 0xE9 becomes "%E9".
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : ""); *p != 0; ++p) {
    const int width = KeptByUrlEncode(*p) ? 1 : 3;
    if (dest != nullptr) {
      // "a b" needs five characters plus the terminator. With capacity 5 the "b" fails (4 + 1 >=
      // 5) and the buffer keeps "a%20": the cut falls between whole units, not inside an escape.
      if (length + width >= capacity) {
        if (capacity > 0) dest[length < capacity ? length : capacity - 1] = 0;
        return -1;
      }
      if (width == 1) {
        dest[length] = static_cast<char>(*p);
      } else {
        dest[length] = '%';
        dest[length + 1] = digits[*p >> 4];
        dest[length + 2] = digits[*p & 15];
      }
    }
    length += width;
  }
  if (dest != nullptr) {
    // An empty text skips the loop and its capacity test, so the room for the terminator is
    // checked here.
    if (capacity < 1) return -1;
    dest[length] = 0;
  }
  return length;
}

void AppendUrlEncoded(std::string& out, std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (KeptByUrlEncode(u)) {
      out += c;
    } else {
      out += '%';
      out += digits[u >> 4];
      out += digits[u & 15];
    }
  }
}

bool HasControlBytes(std::string_view text, bool blankToo) {
  for (char c : text) {
    // As a signed char, a byte from 0x80 up would be negative and count as a control byte.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || (blankToo && u == ' ')) return true;
  }
  return false;
}

// The lines, each ending in CR LF:
//   request line: direct "GET /path?query HTTP/1.1" (POST without the query); through a proxy the
//     absolute form "GET http://host[:port]/path?query HTTP/1.1"
//   User-Agent; Referer when given (left out past 300 bytes); "Host: host[:port]"
//   POST: Content-Type and Content-Length
//   through a proxy on a plain connection with credentials set: Proxy-Authorization
//   "Connection:" (direct) or "Proxy-Connection:" (proxy) keep-alive or close
//   with gzip: "Accept-Encoding: gzip"
//   an empty line, then for POST the body (the query without its "?")
// The port is written unless it is the scheme's default (443 with TLS, 80 without).
int CHttpRequest::GetHTTPGETString(char* dest, int capacity, const WCHAR* host, int port, bool tls, const char* path,
                                   std::string_view query, bool post, bool keepAlive, bool gzip, const char* referer) {
  // Emptied first, so the early returns below leave no stale text in a usable buffer.
  if (dest != nullptr && capacity > 0) dest[0] = 0;
  if (path == nullptr || path[0] == 0) return 0;
  if (dest == nullptr || capacity < 1) return -1;
  char hostText[kRequestHostCapacity];
  if (WideToAnsi(hostText, sizeof hostText, host != nullptr ? host : u"") < 0) return -1;
  const std::string_view target = WithoutLeadingSlash(path);
  const std::string_view body = FormBody(query);
  if (hostText[0] == 0 || HasControlBytes(hostText, true)) {
    LogRefused("host");
    return -2;
  }
  if (HasControlBytes(target, true)) {
    LogRefused("path");
    return -2;
  }
  // A GET query becomes part of the request line, where a blank would end the target; a POST query
  // travels in the body, so only control bytes are refused there.
  if (HasControlBytes(query, !post)) {
    LogRefused("query");
    return -2;
  }
  if (referer != nullptr && HasControlBytes(referer, false)) {
    LogRefused("referer");
    return -2;
  }

  DWORD proxyAddress = 0;
  WORD proxyPort = 0;
  ProxySettings::DetectProxy(&proxyAddress, &proxyPort, host, port);
  // The address alone decides between the direct and the proxy form; the proxy's port does not
  // appear in the text.
  const bool viaProxy = proxyAddress != 0;
  // Port 443 without TLS is not a default, so ":443" is written.
  const bool defaultPort = (tls && port == 443) || (!tls && port == 80);
  const std::string portText = defaultPort ? "" : ":" + std::to_string(port);

  BoundedWriter text(dest, capacity);
  text += post ? "POST " : "GET ";
  if (viaProxy) {
    text += tls ? "https://" : "http://";
    text += hostText;
    text += portText;
  }
  text += '/';
  text += target;
  if (!post) text += query;
  text += " HTTP/1.1\r\nUser-Agent: ";
  text += kHttpUserAgent;
  text += "\r\n";
  if (referer != nullptr && referer[0] != 0) {
    constexpr std::string_view kReferer = "Referer: ";
    // Counts the label (9) and CR LF (2), so the longest referer sent has 288 bytes. A longer one
    // loses only this line, but it has already passed the control-byte check.
    if (kReferer.size() + std::strlen(referer) + 2 < static_cast<size_t>(kRefererLineCapacity)) {
      text += kReferer;
      text += referer;
      text += "\r\n";
    }
  }
  text += "Host: ";
  text += hostText;
  text += portText;
  text += "\r\n";
  if (post) {
    text += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: ";
    // Counts the body without its "?": "?a=1&b=2" gives 7. It must match the bytes appended at the
    // end, or the server misjudges where the request stops.
    text += std::to_string(body.size());
    text += "\r\n";
  }
  if (viaProxy && !tls) {
    std::string authorization = ProxyAuthorization();
    if (!authorization.empty()) {
      text += "Proxy-Authorization: ";
      text += authorization;
      text += "\r\n";
    }
    std::memset(authorization.data(), 0, authorization.size());
  }
  text += viaProxy ? "Proxy-Connection: " : "Connection: ";
  text += keepAlive ? "keep-alive\r\n" : "close\r\n";
  if (gzip) text += "Accept-Encoding: gzip\r\n";
  text += "\r\n";
  if (post) text += body;

  return text.Finish();
}
