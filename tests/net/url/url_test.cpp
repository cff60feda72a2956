/*
 * Checks how ParsedUrl splits a URL into host, port, TLS flag and UTF-8 path. A table of inputs
 * and expected parts feeds one parameterised test, while separate tests cover empty or null input
 * and texts too long for the fixed-size fields.
 */
#include "net/url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first three fields are the arguments of Parse, the rest what it must yield. For a
// <<mapserver>> URL, apphost with 4530 gives that host and port, but with port 0 the scheme's port
// 80 stays.
struct UrlCase {
  const char16_t* url;
  const char16_t* serverHost;
  int serverPort;
  const char16_t* host;
  int port;
  int tls;
  const char* path;
};

class UrlTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlTable, Parses) {
  const UrlCase& c = GetParam();
  ParsedUrl parsed;
  ASSERT_TRUE(parsed.Parse(c.url, c.serverHost, c.serverPort));
  // Wrapped in strings so that the contents are compared and not the addresses.
  EXPECT_EQ(std::u16string(parsed.host), std::u16string(c.host));
  EXPECT_EQ(parsed.port, c.port);
  EXPECT_EQ(parsed.tls, c.tls);
  EXPECT_STREQ(parsed.path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlTable,
    ::testing::Values(
        UrlCase{u"https://tilehost/<<z>>/<<x>>/<<y>>.png", nullptr, 0, u"tilehost", 443, 1, "/<<z>>/<<x>>/<<y>>.png"},
        UrlCase{u"http://tilehost:8080/a?b=c", nullptr, 0, u"tilehost", 8080, 0, "/a?b=c"},
        // No path: the port after the colon is not taken, the scheme's stays.
        UrlCase{u"http://tilehost:8080", nullptr, 0, u"tilehost", 80, 0, ""},
        UrlCase{u"HTTP://Host/x", nullptr, 0, u"Host", 80, 0, "/x"},
        UrlCase{u"hTTpS://Host:8443/x", nullptr, 0, u"Host", 8443, 1, "/x"},
        UrlCase{u"http://<<mapserver>>/route/map", u"apphost", 4530, u"apphost", 4530, 0, "/route/map"},
        UrlCase{u"http://<<mapserver>>/route/map", u"", 4530, u"", 80, 0, "/route/map"},
        UrlCase{u"http://<<mapserver>>/route/map", u"apphost", 0, u"", 80, 0, "/route/map"},
        UrlCase{u"somehost/x", nullptr, 0, u"somehost", 0, 0, "/x"},
        UrlCase{u"http://h/a:b", nullptr, 0, u"h", 80, 0, "/a:b"},          // colon after the slash
        UrlCase{u"http://h:99999/x", nullptr, 0, u"h", 0, 0, "/x"},         // not a port
        UrlCase{u"http://h/\u00e7/<<z>>", nullptr, 0, u"h", 80, 0, "/\xc3\xa7/<<z>>"}));  // UTF-8 path

TEST(Url, EmptyOrNullFailsAndClears) {
  ParsedUrl parsed;
  // Fills the fields first, so the checks below show that a failed Parse clears them.
  ASSERT_TRUE(parsed.Parse(u"https://x/y", nullptr, 0));
  EXPECT_FALSE(parsed.Parse(u"", nullptr, 0));
  EXPECT_EQ(parsed.host[0], 0);
  EXPECT_EQ(parsed.port, 0);
  EXPECT_EQ(parsed.tls, 0);
  EXPECT_EQ(parsed.path[0], 0);
  EXPECT_FALSE(parsed.Parse(nullptr, nullptr, 0));
}

TEST(Url, LongTextsAreCut) {
  std::u16string url = u"http://" + std::u16string(500, u'h') + u"/" + std::u16string(5000, u'p');
  ParsedUrl parsed;
  ASSERT_TRUE(parsed.Parse(url.c_str(), nullptr, 0));
  // The capacity counts the terminator, so one character less remains. Cutting the host does not
  // disturb the path, which is still found after it.
  EXPECT_EQ(std::u16string(parsed.host), std::u16string(kParsedUrlHostCapacity - 1, u'h'));
  EXPECT_EQ(std::string(parsed.path).size(), size_t{kParsedUrlPathCapacity - 1});
}

}  // namespace
