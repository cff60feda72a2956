/*
 * Tests the text side of HTTP without a socket: building requests, encoding form parameters,
 * reading reply headers and joining chunked bodies. Small helpers turn the output buffers of the
 * tested functions into values that can be compared. The reply parsers tell input that may still
 * be completed by more data from input whose framing is wrong, and the tests check that
 * distinction closely. Proxy settings and login are global, so the proxy test installs a scoped
 * source and clears the login itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/httprequest.h"
#include "net/httpresponse.h"
#include "net/proxysettings.h"
#include "support/fakeproxysource.h"

namespace {

// Returns the request text when the length is positive, otherwise the number in angle brackets, so
// that "<0>" and "<-2>" can be compared like any other result.
std::string Text(const char16_t* host, int port, bool tls, const char* path, const std::string& query, bool post,
                 bool keepAlive = true, bool gzip = true, const char* referer = "") {
  char buffer[4096];
  const int n = CHttpRequest::GetHTTPGETString(buffer, sizeof buffer, host, port, tls, path, query, post, keepAlive,
                                               gzip, referer);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "<" + std::to_string(n) + ">";
}

const std::string kAgent = "User-Agent: Mozilla/5.0 (Windows NT 10.0; Trident/7.0) like Gecko\r\n";

TEST(RequestText, DirectGet) {
  EXPECT_EQ(Text(u"h", 4530, false, "/tesmoly", "?sid=1", false),
            "GET /tesmoly?sid=1 HTTP/1.1\r\n" + kAgent +
                "Host: h:4530\r\nConnection: keep-alive\r\nAccept-Encoding: gzip\r\n\r\n");
  // A path without a leading slash gets one, and with gzip off the Accept-Encoding line is left
  // out.
  EXPECT_EQ(Text(u"h", 4530, false, "tiles/1.png", "", false, false, false, "http://r/"),
            "GET /tiles/1.png HTTP/1.1\r\n" + kAgent + "Referer: http://r/\r\nHost: h:4530\r\nConnection: close\r\n\r\n");
  // An empty path yields 0 and no request, even though there is a query.
  EXPECT_EQ(Text(u"h", 80, false, "", "?a=1", false), "<0>");
}

TEST(RequestText, PortRules) {
  // The port is left out of Host just when it is the default of the scheme: 443 with TLS, 80
  // without. The searched text includes the line end, so "Host: h" cannot match "Host: h:80" by
  // accident.
  struct Case {
    int port;
    bool tls;
    const char* host;
  } cases[] = {{443, true, "Host: h\r\n"}, {80, false, "Host: h\r\n"}, {80, true, "Host: h:80\r\n"},
               {443, false, "Host: h:443\r\n"}, {8443, true, "Host: h:8443\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    EXPECT_NE(Text(u"h", c.port, c.tls, "/x", "", false).find(c.host), std::string::npos);
  }
}

TEST(RequestText, PostCarriesTheFormAsBody) {
  // The query's leading question mark is dropped when it becomes the body: "pkt=U452&sid=9" is 14
  // bytes, the announced Content-Length.
  EXPECT_EQ(Text(u"h", 4530, false, "/tesmoly", "?pkt=U452&sid=9", true),
            "POST /tesmoly HTTP/1.1\r\n" + kAgent +
                "Host: h:4530\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 14\r\n"
                "Connection: keep-alive\r\nAccept-Encoding: gzip\r\n\r\npkt=U452&sid=9");
}

TEST(RequestText, ProxyAbsoluteFormWithCredentialsOnPlainOnly) {
  testproxy::FakeSource source;
  source.enable = 1;
  source.server = "10.9.9.9:3128";
  source.hosts[u"h"] = u"81.1.1.1";
  testproxy::ScopedSource scoped(&source);
  ProxySettings::SetLoginInfo(u"anna", u"s3cret");
  EXPECT_EQ(Text(u"h", 4530, false, "/tesmoly", "?sid=1", false),
            "GET http://h:4530/tesmoly?sid=1 HTTP/1.1\r\n" + kAgent +
                "Host: h:4530\r\nProxy-Authorization: Basic YW5uYTpzM2NyZXQ=\r\nProxy-Connection: keep-alive\r\n"
                "Accept-Encoding: gzip\r\n\r\n");
  // The login is still set here, yet the TLS request carries no Proxy-Authorization line. Port 443
  // is the default and so is absent from the absolute URL as well.
  EXPECT_EQ(Text(u"h", 443, true, "/x", "", false, false, false),
            "GET https://h/x HTTP/1.1\r\n" + kAgent + "Host: h\r\nProxy-Connection: close\r\n\r\n");
  // The login is global; clearing it covers the request without credentials and also keeps it out
  // of later tests.
  ProxySettings::SetLoginInfo(nullptr, nullptr);
  EXPECT_EQ(Text(u"h", 80, false, "/x", "", false, true, false),
            "GET http://h/x HTTP/1.1\r\n" + kAgent + "Host: h\r\nProxy-Connection: keep-alive\r\n\r\n");
}

TEST(RequestText, InjectionIsRefused) {
  // The result is -2 for a line break in any of the four text arguments, since it would start a
  // header line of its own, and for a blank in the host, path or GET query, since blanks separate
  // the parts of the request line.
  EXPECT_EQ(Text(u"h\r\nX: 1", 80, false, "/x", "", false), "<-2>");
  EXPECT_EQ(Text(u"h h", 80, false, "/x", "", false), "<-2>");
  EXPECT_EQ(Text(u"h", 80, false, "/x HTTP/1.0\r\nX: 1", "", false), "<-2>");
  EXPECT_EQ(Text(u"h", 80, false, "/x y", "", false), "<-2>");
  EXPECT_EQ(Text(u"h", 80, false, "/x", "?a=1\nX: 2", false), "<-2>");
  EXPECT_EQ(Text(u"h", 80, false, "/x", "?a=1 b", false), "<-2>");
  EXPECT_EQ(Text(u"h", 80, false, "/x", "?a=1\r\n", true), "<-2>");
  EXPECT_EQ(Text(u"h", 80, false, "/x", "", false, true, true, "http://r/\r\nX: 3"), "<-2>");
  // The explicit length of 5 keeps the zero byte and the "b" behind it in the string.
  EXPECT_EQ(Text(u"h", 80, false, "/x", std::string("?a=\0b", 5), false), "<-2>");
  // A blank in a POST body or a referer is fine.
  EXPECT_NE(Text(u"h", 80, false, "/x", "?a b", true).find("\r\n\r\na b"), std::string::npos);
  EXPECT_NE(Text(u"h", 80, false, "/x", "", false, true, true, "a b").find("Referer: a b\r\n"), std::string::npos);
}

TEST(RequestText, TooSmallABufferFails) {
  char buffer[40];
  // The request line and the agent line alone exceed 40 bytes. The buffer is left as an empty
  // string, not as a cut-off request.
  EXPECT_LT(CHttpRequest::GetHTTPGETString(buffer, sizeof buffer, u"h", 80, false, "/x", "", false, true, true, ""), 0);
  EXPECT_EQ(buffer[0], 0);
}

TEST(FormEncoding, UrlEncodeAndAddParameter) {
  char out[64];
  // The count leaves out the terminating zero. Hyphen, dot and tilde are escaped here, while
  // underscore, slash, angle brackets and question mark stay as they are.
  EXPECT_EQ(UrlEncode(out, sizeof out, "U452,a b-._/<>?~&=%"), 35);
  EXPECT_STREQ(out, "U452%2Ca%20b%2D%2E_/<>?%7E%26%3D%25");
  // A null buffer of size 0 just measures: two bytes give 6 characters. Writing them takes 7 bytes
  // with the terminating zero, so size 6 fails and size 7 succeeds.
  EXPECT_EQ(UrlEncode(nullptr, 0, "\xC3\xA7"), 6);
  EXPECT_EQ(UrlEncode(out, 6, "\xC3\xA7"), -1);
  EXPECT_EQ(UrlEncode(out, 7, "\xC3\xA7"), 6);
  EXPECT_STREQ(out, "%C3%A7");

  CHttpRequest request;
  EXPECT_TRUE(request.AddParameter("pkt", "U452,a b"));
  EXPECT_EQ(request.Query, "?pkt=U452%2Ca%20b");
  EXPECT_TRUE(request.AddParameter("sid", "x.y"));
  EXPECT_EQ(request.Query, "?pkt=U452%2Ca%20b&sid=x%2Ey");
  // An empty name or a null value is skipped: the call returns true and the query stays as it was.
  EXPECT_TRUE(request.AddParameter("", "v"));
  EXPECT_TRUE(request.AddParameter("n", nullptr));
  EXPECT_EQ(request.Query, "?pkt=U452%2Ca%20b&sid=x%2Ey");
  const std::string long_(3000, ',');
  EXPECT_TRUE(request.AddParameter("big", long_.c_str()));
  // The query so far has 27 characters, "&big=" adds 5, and 3000 commas at 3 characters each add
  // 9000.
  EXPECT_EQ(request.Query.size(), 27u + 5 + 9000);
}

TEST(RequestRecord, MovingHandsOverTheQueryAndClearEmpties) {
  CHttpRequest request;
  std::snprintf(request.Path, sizeof request.Path, "/p");
  request.Kind = 7;
  request.AddParameter("a", "1");
  CHttpRequest moved(std::move(request));
  EXPECT_STREQ(moved.Path, "/p");
  EXPECT_EQ(moved.Kind, 7);
  EXPECT_EQ(moved.Query, "?a=1");
  // The language leaves a moved-from string in an unspecified state, so the empty query is checked
  // as a promise of the move constructor.
  EXPECT_TRUE(request.Query.empty());
  moved.Clear();
  EXPECT_EQ(moved.Path[0], 0);
  EXPECT_EQ(moved.Kind, 0);
  EXPECT_TRUE(moved.Query.empty());
}

// Checks the result and hands back the header whatever it was, so callers can look at the fields
// too.
Http::ResponseHeader Parse(const std::string& text, Http::ParseResult expected = Http::ParseResult::kDone) {
  Http::ResponseHeader header;
  EXPECT_EQ(Http::ParseResponseHeader(text.data(), static_cast<int>(text.size()), &header), expected) << text;
  return header;
}

TEST(ResponseHeader, Fields) {
  Http::ResponseHeader h = Parse("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Encoding: gzip\r\n\r\nabcde");
  EXPECT_EQ(h.status, 200);
  // 17 bytes for the status line, 19 and 24 for the fields and 2 for the blank line make 62, the
  // offset at which "abcde" starts.
  EXPECT_EQ(h.headerLength, 62);
  EXPECT_EQ(h.contentLength, 5u);
  EXPECT_TRUE(h.hasContentLength);
  EXPECT_TRUE(h.gzip);
  EXPECT_FALSE(h.chunked);
  EXPECT_FALSE(h.close);

  h = Parse("HTTP/1.1 404 Not Found\r\ncontent-length: 7\r\ntransfer-encoding: Chunked\r\nconnection: Close\r\n\r\n");
  EXPECT_EQ(h.status, 404);
  EXPECT_EQ(h.contentLength, 7u);
  EXPECT_TRUE(h.chunked);
  EXPECT_TRUE(h.close);

  // Only the header is searched: a body that looks like a header changes nothing.
  h = Parse("HTTP/1.1 200 OK\r\n\r\n\r\nContent-Length: 99\r\n\r\n");
  EXPECT_FALSE(h.hasContentLength);
  EXPECT_EQ(h.contentLength, 0u);
  // A first line without a status is no framing error; the status stays 0.
  EXPECT_EQ(Parse("garbage\r\n\r\n").status, 0);

  Parse("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", Http::ParseResult::kIncomplete);
  Parse("", Http::ParseResult::kIncomplete);
}

TEST(ResponseHeader, AFieldIsFoundAtALineStartExactlyFirstElseIgnoringCase) {
  struct Case {
    const char* fields;
    bool has;
    std::uint64_t length;
  } cases[] = {
      {"content-length: 3\r\nContent-Length: 5\r\n", true, 5},  // the exact name wins over an earlier one
      {"CONTENT-LENGTH: 3\r\ncontent-length: 4\r\n", true, 3},  // else the first ignoring case
      {"X-Content-Length: 9\r\n", false, 0},                     // only at the start of a line
      {"X: a\nContent-Length: 9\r\n", false, 0},                 // a bare LF does not start a line
      {"X: a\r\nContent-Length:2\r\n", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const Http::ResponseHeader h = Parse(std::string("HTTP/1.1 200 OK\r\n") + c.fields + "\r\n");
    EXPECT_EQ(h.hasContentLength, c.has);
    EXPECT_EQ(h.contentLength, c.length);
  }
}

TEST(ResponseHeader, BadLengthsAreFramingErrors) {
  // The long run of nines overflows 64 bits, and 1073741825 is one more than 1 GiB, the largest
  // length accepted below.
  for (const char* value : {"-5", "abc", "5x", "", "99999999999999999999999", "1073741825"}) {
    SCOPED_TRACE(value);
    Parse(std::string("HTTP/1.1 200 OK\r\nContent-Length: ") + value + "\r\n\r\n", Http::ParseResult::kFramingError);
  }
  EXPECT_EQ(Parse("HTTP/1.1 200 OK\r\nContent-Length:1073741824 \r\n\r\n").contentLength, std::uint64_t{1} << 30);
}

TEST(ResponseHeader, HeaderValues) {
  const char* reply =
      "HTTP/1.1 407 Proxy Authentication Required\r\nWWW-Authenticate: Basic realm=\"w\"\r\n"
      "Proxy-Authenticate: Basic realm=\"p\"\r\n\r\nbody";
  WCHAR value[64];
  Http::GetHeaderValue(value, 64, reply, "Proxy-Authenticate:");
  EXPECT_EQ(std::u16string(value), u" Basic realm=\"p\"");
  // The name is found in the middle of "WWW-Authenticate:", so this lookup, unlike the one for the
  // parsed fields, is not tied to a line start. The blank after the colon stays in the value.
  Http::GetHeaderValue(value, 64, "HTTP/1.1 401 x\r\nWWW-Authenticate: Basic\r\n\r\n", "Authenticate:");
  EXPECT_EQ(std::u16string(value), u" Basic");
  Http::GetHeaderValue(value, 64, reply, "X-None:");
  EXPECT_EQ(value[0], 0);
  // Room for 5 characters holds 4 and the terminating zero.
  Http::GetHeaderValue(value, 5, reply, "Proxy-Authenticate:");
  EXPECT_EQ(std::u16string(value), u" Bas");
}

struct Chunked {
  Http::ParseResult result;
  std::uint64_t consumed;
  std::string body;
};

Chunked ReadChunks(const std::string& data) {
  RecvBuf body{};
  const Http::ChunkedResult r = Http::ReadChunkedBody(data.data(), static_cast<int>(data.size()), &body);
  // The body is copied into a string before the buffer is freed; data is null when nothing was
  // stored.
  Chunked out{r.result, r.consumed, body.data != nullptr ? std::string(body.data, body.length) : ""};
  body.Free();
  return out;
}

TEST(ChunkedBody, CompletesOnlyWithTheFinalEmptyLine) {
  const std::string whole = "3\r\nabc\r\n0\r\n\r\n";
  // Tries each proper prefix, from no bytes up to one byte short of the end.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(ReadChunks(whole.substr(0, cut)).result, Http::ParseResult::kIncomplete);
  }
  const Chunked done = ReadChunks(whole + "HTTP/1.1 next");
  EXPECT_EQ(done.result, Http::ParseResult::kDone);
  // The count stops at the 13 bytes of the chunked body, so the bytes of the next reply stay
  // unread.
  EXPECT_EQ(done.consumed, whole.size());
  EXPECT_EQ(done.body, "abc");
}

TEST(ChunkedBody, ExtensionsTrailersAndErrors) {
  // Sizes are hexadecimal: A announces ten characters and 1 announces one, eleven in all.
  // Extensions after a semicolon and the trailer line do not reach the body.
  Chunked c = ReadChunks("A;name=value\r\n0123456789\r\n1\r\nx\r\n0;last\r\nTrailer: t\r\n\r\n");
  EXPECT_EQ(c.result, Http::ParseResult::kDone);
  EXPECT_EQ(c.body, "0123456789x");
  // In turn: no hexadecimal digit, data not followed by a line end, one byte more than 1 GiB, a
  // size past 64 bits, and a large but valid size.
  for (const char* bad : {"xyz\r\n", "3\r\nabcXY0\r\n\r\n", "40000001\r\n", "FFFFFFFFFFFFFFFFFFFF\r\n",
                          "20000000\r\n\r\n"}) {
    SCOPED_TRACE(bad);
    const Chunked r = ReadChunks(bad);
    if (std::string(bad) == "20000000\r\n\r\n") {
      EXPECT_EQ(r.result, Http::ParseResult::kIncomplete);  // 512 MiB is allowed; it has not arrived
    } else {
      EXPECT_EQ(r.result, Http::ParseResult::kFramingError);
    }
  }
}

}  // namespace
