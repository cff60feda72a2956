#include "net/proxysettings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "support/fakeproxysource.h"
#include "tests/support/scopedenv.h"

namespace {

std::string Dotted(DWORD address) {
  in_addr a{};
  a.s_addr = address;
  return inet_ntoa(a);
}

struct Detected {
  bool configured = false;
  std::string address;
  int port = 0;
};

Detected Detect(const char16_t* host, int port = 4530) {
  DWORD address = 0;
  WORD proxyPort = 0;
  Detected d;
  d.configured = ProxySettings::DetectProxy(&address, &proxyPort, host, port);
  d.address = address == 0 ? "" : Dotted(address);
  d.port = proxyPort;
  return d;
}

TEST(ProxyServerList, ChoosesTheHttpEntryOrALonePlainOne) {
  struct Case {
    const char* list;
    bool found;
    const char* name;
    int port;
  } cases[] = {
      {"proxyhost:3128", true, "proxyhost", 3128},
      {"ftp=a:21;http=b:8080", true, "b", 8080},
      {"ftp=a:21; HTTP=b:8080", true, "b", 8080},
      {"https=a:443", false, "", 0},
      {"b", true, "b", 80},
      {"b:99999", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    char name[100];
    int port = -1;
    EXPECT_EQ(ProxySettings::ChooseServer(c.list, name, sizeof name, &port), c.found);
    if (c.found) {
      EXPECT_STREQ(name, c.name);
      EXPECT_EQ(port, c.port);
    }
  }
}

TEST(ProxyDetection, ServerListsResolvedAndTheSwitch) {
  testproxy::FakeSource source;
  source.hosts[u"proxyhost"] = u"10.9.9.9";
  source.hosts[u"b"] = u"10.8.8.8";
  source.hosts[u"server"] = u"81.2.3.4";
  testproxy::ScopedSource scoped(&source);

  source.enable = 1;
  source.server = "proxyhost:3128";
  Detected d = Detect(u"server");
  EXPECT_TRUE(d.configured);
  EXPECT_EQ(d.address, "10.9.9.9");
  EXPECT_EQ(d.port, 3128);

  source.server = "ftp=a:21;http=b:8080";
  d = Detect(u"server");
  EXPECT_EQ(d.address, "10.8.8.8");
  EXPECT_EQ(d.port, 8080);

  source.server = "https=a:443";
  EXPECT_FALSE(Detect(u"server").configured);

  source.server = "unresolvable:80";
  EXPECT_FALSE(Detect(u"server").configured);

  source.server = "proxyhost:3128";
  source.enable = 0;
  EXPECT_FALSE(Detect(u"server").configured);

  // The automatic lookup's answer replaces the lists and switches the proxy on.
  source.autoConfigUrl = "http://config/proxy.pac";
  source.autoServer = "b:81";
  d = Detect(u"server");
  EXPECT_EQ(d.address, "10.8.8.8");
  EXPECT_EQ(d.port, 81);

  ProxySettings::SetUseProxy(false);
  EXPECT_FALSE(Detect(u"server").configured);
}

TEST(ProxyDetection, LocalBypass) {
  testproxy::FakeSource source;
  source.enable = 1;
  source.server = "10.9.9.9:3128";
  source.bypass = "*.corp;<LOCAL>";
  testproxy::ScopedSource scoped(&source);
  struct Case {
    const char16_t* host;
    bool direct;
  } cases[] = {
      {u"192.168.1.5", true}, {u"172.20.0.1", true}, {u"172.16.0.1", true}, {u"172.31.9.9", true},
      {u"10.0.0.1", true},    {u"127.0.0.1", true},  {u"localhost", true},  {u"172.32.0.1", false},
      {u"172.15.0.1", false}, {u"81.2.3.4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host, c.host + std::char_traits<char16_t>::length(c.host)));
    const Detected d = Detect(c.host);
    EXPECT_TRUE(d.configured);
    EXPECT_EQ(d.address.empty(), c.direct);
  }
  // Without the override every address goes through the proxy.
  source.bypass = "";
  EXPECT_EQ(Detect(u"192.168.1.5").address, "10.9.9.9");
  // A host that cannot be resolved gets no proxy.
  EXPECT_EQ(Detect(u"nowhere").address, "");
}

class RecordingStatusSink : public IUnhandledHttpStatusSink {
 public:
  std::vector<int> statuses;
  void ReportUnhandledHttpStatus(int status, const WCHAR*, const WCHAR*) override { statuses.push_back(status); }
};

TEST(ProxyStatusReports, AtMostTwicePerKindUntilReset) {
  RecordingStatusSink sink;
  ProxySettings::SetStatusSink(&sink);
  ProxySettings::Reset();
  for (int status : {500, 500, 500, 407, 407, 407, 502}) ProxySettings::ReportHttpStatus(status, u"h", u"c");
  EXPECT_EQ(sink.statuses, (std::vector<int>{500, 500, 407, 407}));
  ProxySettings::Reset();
  ProxySettings::ReportHttpStatus(407, nullptr, nullptr);
  EXPECT_EQ(sink.statuses.size(), 5u);
  ProxySettings::SetStatusSink(nullptr);
  ProxySettings::Reset();
}

TEST(ProxyCredentials, StoredCutAndCleared) {
  char user[kProxyCredentialCapacity];
  char password[kProxyCredentialCapacity];
  ProxySettings::SetLoginInfo(u"anna", std::u16string(100, u'p').c_str());
  EXPECT_TRUE(ProxySettings::GetLoginInfo(user, password));
  EXPECT_STREQ(user, "anna");
  EXPECT_EQ(std::string(password), std::string(63, 'p'));
  ProxySettings::SetLoginInfo(nullptr, nullptr);
  EXPECT_FALSE(ProxySettings::GetLoginInfo(user, password));
  EXPECT_STREQ(user, "");
}

// The default source reads the registry stand-in, then the environment.
class DefaultSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("drovikan-proxy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    SetRegistryFileForTesting((folder_ / "registry.txt").string());
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"}) {
      proxyVariables_.emplace_back(name, nullptr);
    }
    ProxySettings::SetUseProxy(true);
  }
  void TearDown() override {
    ProxySettings::SetUseProxy(false);
    proxyVariables_.clear();
    SetRegistryFileForTesting("");
    std::filesystem::remove_all(folder_);
  }
  static void SetText(HKEY key, const WCHAR* name, const std::u16string& text) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  }
  std::filesystem::path folder_;
  std::list<ScopedEnv> proxyVariables_;  // none set while a test runs; a test may set its own
};

TEST_F(DefaultSourceTest, RegistryValuesOfTheCurrentUser) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kInternetSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            static_cast<LSTATUS>(ERROR_SUCCESS));
  const DWORD one = 1;
  RegSetValueExW(key, u"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  SetText(key, u"ProxyServer", u"ftp=1.1.1.1:21;http=10.7.7.7:8080");
  SetText(key, u"ProxyOverride", u"<local>");
  RegCloseKey(key);
  EXPECT_EQ(Detect(u"81.2.3.4").address, "10.7.7.7");
  EXPECT_EQ(Detect(u"81.2.3.4").port, 8080);
  EXPECT_EQ(Detect(u"192.168.0.1").address, "");
}

TEST_F(DefaultSourceTest, EnvironmentWhenTheRegistryNamesNoServer) {
  EXPECT_FALSE(Detect(u"81.2.3.4").configured);
  ::setenv("http_proxy", "http://user:secret@10.6.6.6:3129/", 1);
  ::setenv("no_proxy", "example.org, localhost", 1);
  EXPECT_EQ(Detect(u"81.2.3.4").address, "10.6.6.6");
  EXPECT_EQ(Detect(u"81.2.3.4").port, 3129);
  EXPECT_EQ(Detect(u"127.0.0.1").address, "");
  ::setenv("no_proxy", "*", 1);
  EXPECT_FALSE(Detect(u"81.2.3.4").configured);
}

}  // namespace
