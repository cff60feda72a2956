// The request record that callers fill and queue, the form-field encoding of its query and the
// exact request text that goes on the wire (direct or through a proxy, GET or POST).
//
// A request whose host, path, query or referer holds a control byte, or whose request line would
// hold a blank, is refused (the text is not built) and logged: nothing of it reaches the wire.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/wintypes.h"

namespace Http {

// The event of a synchronous caller, or none. Move-only: exactly one record refers to an event.
// The event is made and closed by the synchronous caller; records only signal it.
class CWaitEventHandle {
 public:
  CWaitEventHandle() = default;
  explicit CWaitEventHandle(HANDLE event) : event_(event) {}
  CWaitEventHandle(CWaitEventHandle&& other) noexcept : event_(other.event_) { other.event_ = nullptr; }
  CWaitEventHandle& operator=(CWaitEventHandle&& other) noexcept;
  CWaitEventHandle(const CWaitEventHandle&) = delete;
  CWaitEventHandle& operator=(const CWaitEventHandle&) = delete;
  ~CWaitEventHandle() { CloseWaitEventHandle(); }

  // Signals the event (a failure is logged) and drops the reference. Nothing when there is none.
  void CloseWaitEventHandle();
  bool HasEvent() const { return event_ != nullptr; }

 private:
  HANDLE event_ = nullptr;
};

}  // namespace Http

// One request. Moving a record into a queue moves its query and wait event with it; the source
// keeps its other fields and loses those two.
struct CHttpRequest {
  static constexpr int kPathCapacity = 2000;
  // Room for a tile key: an escaped map name (2 x 50 units) and four numbers.
  static constexpr int kNameCapacity = 164;
  static constexpr int kRefererCapacity = 200;

  char Path[kPathCapacity] = {};  // a leading "/" is optional; empty marks an empty record
  std::int32_t Kind = 0;
  std::int32_t Id1 = 0;
  std::int32_t Id2 = 0;
  WCHAR Name[kNameCapacity] = {};
  bool Post = false;
  char Referer[kRefererCapacity] = {};
  std::int32_t ReplyTimeoutMs = 0;  // the whole reply's limit once sent (0: the client's read time-out only)
  bool Skip = false;      // set by the worker: not sent
  bool Answered = false;  // a reply was handed over, or the owner refused the request
  Http::CWaitEventHandle WaitEvent;
  std::string Query;  // "?" then name=value pairs joined by "&"; for POST the form body

  CHttpRequest() = default;
  CHttpRequest(CHttpRequest&& other) noexcept;
  CHttpRequest& operator=(CHttpRequest&& other) noexcept;
  CHttpRequest(const CHttpRequest&) = delete;
  CHttpRequest& operator=(const CHttpRequest&) = delete;

  // Appends "?" (empty query) or "&", the encoded name, "=" and the encoded value. A null or
  // empty name or value appends nothing. True unless memory runs out.
  bool AddParameter(const char* name, const char* value);
  // Frees the query, signals and drops the wait event, zeroes every other field.
  void Clear();

  // Writes the request text for this host and port (see the .cpp for the lines). Returns the
  // length; 0 for an empty path; below 0 when it does not fit capacity (with its terminator) or
  // when a part would inject header or request-line text.
  static int GetHTTPGETString(char* dest, int capacity, const WCHAR* host, int port, bool tls, const char* path,
                              std::string_view query, bool post, bool keepAlive, bool gzip, const char* referer);
};

// A request that a reset of its client took back before it was answered: its owner asks again.
struct DroppedRequest {
  std::int32_t Kind = 0;
  std::u16string Name;
};

// Form-field encoding: A-Z, a-z, 0-9 and "/<>?_" are kept, every other byte becomes "%" and two
// upper-case hexadecimal digits. With a null destination returns the encoded length only; -1 when
// it does not fit capacity with its terminator.
int UrlEncode(char* dest, int capacity, const char* text);
void AppendUrlEncoded(std::string& out, std::string_view text);

inline constexpr char kHttpUserAgent[] = "Mozilla/5.0 (Windows NT 10.0; Trident/7.0) like Gecko";
inline constexpr int kRequestHostCapacity = 300;   // ANSI bytes of the host
inline constexpr int kRefererLineCapacity = 300;   // a longer Referer line is left out
inline constexpr int kProxyAuthorizationCapacity = 512;

// True when text holds a byte below 0x20 or DEL, or (with blankToo) a blank.
bool HasControlBytes(std::string_view text, bool blankToo);
