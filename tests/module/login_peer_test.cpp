// The login object as a host uses it: created by ProgID from the library, driven by member name
// through IDispatch, its events sunk, against the stand-in application server on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "control/ilogin.h"
#include "moduletest.h"
#include "platform/com/connectionpoint.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "support/recordingsink.h"

extern char** environ;

namespace {

using namespace ModuleTest;

constexpr char kGuid[] = "{0D1E2F30-4152-6374-8596-A7B8C9DAEBFC}";

// The stand-in server on a free port, stopped with the object.
class Peer {
 public:
  explicit Peer(const std::filesystem::path& folder) {
    const std::string scenario = (folder / "scenario.json").string();
    std::ofstream(scenario) << R"({"accounts": [{"user": "anna", "pin1": "1234", "pin2": "5678", "guid": ")" << kGuid
                            << R"("}], "replies": {"U491": ["C564,{guid}"]}, "vehicles": []})";
    const std::string ready = (folder / "ready.json").string();
    const std::string script = std::string(DROVIKAN_SOURCE_DIR) + "/tools/peers/peer.py";
    std::vector<std::string> args{"python3", script, "--scenario", scenario, "--port", "0", "--no-simulation",
                                  "--ready-file", ready};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    for (auto deadline = Clock::now() + std::chrono::seconds(20); pid_ > 0 && Clock::now() < deadline;) {
      std::ifstream file(ready);
      std::stringstream text;
      text << file.rdbuf();
      std::size_t at = text.str().find("\"port\": ");
      if (at != std::string::npos && text.str().find('}') != std::string::npos) {
        port_ = std::stoi(text.str().substr(at + 8));
        break;
      }
      PumpMessagesFor(20);  // the peer writes the file once it listens
    }
  }
  ~Peer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  int Port() const { return port_; }

 private:
  using Clock = std::chrono::steady_clock;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(s);
  return ntohs(address.sin_port);
}

class LoginPeerTest : public RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    ASSERT_EQ(exports_.registerServer(), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"TesmolyDesktop.Login", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::kIid, login_.PutVoid()), S_OK);
    ComPtr<IConnectionPointContainer> container = login_.As<IConnectionPointContainer>();
    ASSERT_EQ(container->FindConnectionPoint(TypeLib::DIID__ILoginEvents, point_.Put()), S_OK);
    ASSERT_EQ(point_->Advise(&sink_, &cookie_), S_OK);
  }
  void TearDown() override {
    if (point_) point_->Unadvise(cookie_);
    point_.Reset();
    login_.Reset();
    RegistryFixture::TearDown();
  }

  // StartSession by member name, arguments given in declared order.
  HRESULT StartSession(const char16_t* server, LONG port, const char16_t* user, const char16_t* pin1,
                       const char16_t* pin2 = u"5678") {
    std::u16string name = u"StartSession";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    HRESULT hr = login_->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;
    Variant args[7];  // reversed
    args[6] = Variant::Text(server);
    args[5] = Variant::I4(port);
    args[4] = Variant::Bool(false);
    args[3] = Variant::Text(user);
    args[2] = Variant::Text(pin1);
    args[1] = Variant::Text(pin2);
    args[0] = Variant::Bool(false);
    DISPPARAMS params{args, nullptr, 7, 0};
    return login_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }

  // Pumps the UI thread's messages until LoginResult arrives (or a generous bound passes).
  const RecordingSink::Call* AwaitLoginResult() {
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < deadline;) {
      for (const RecordingSink::Call& call : sink_.calls) {
        if (call.dispid == 1) return &call;
      }
      PumpMessagesFor(20);
    }
    return nullptr;
  }

  // Whether the library's session has a client that reaches a server at all.
  static bool HasTransport() { return GetConnection() && GetConnection()->GetHttpClient(0); }

  ComPtr<IDispatch> login_;
  ComPtr<IConnectionPoint> point_;
  RecordingSink sink_{TypeLib::DIID__ILoginEvents};
  DWORD cookie_ = 0;
};

TEST_F(LoginPeerTest, AcceptedLoginGivesResultZeroWithTheUsersGuid) {
  if (!HasTransport()) GTEST_SKIP() << "this build's session has no network transport";
  Peer peer(folder_);
  ASSERT_NE(peer.Port(), 0);
  ASSERT_EQ(StartSession(u"127.0.0.1", peer.Port(), u"anna", u"1234"), S_OK);
  const RecordingSink::Call* result = AwaitLoginResult();
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->args.size(), 2u);
  EXPECT_EQ(result->args[0].lVal, 0);
  ASSERT_EQ(result->args[1].vt, VT_BSTR);
  EXPECT_EQ(ToUtf8(std::u16string(result->args[1].bstrVal ? result->args[1].bstrVal : u"")), kGuid);
}

TEST_F(LoginPeerTest, AWrongPinGivesResultThree) {
  if (!HasTransport()) GTEST_SKIP() << "this build's session has no network transport";
  Peer peer(folder_);
  ASSERT_NE(peer.Port(), 0);
  ASSERT_EQ(StartSession(u"127.0.0.1", peer.Port(), u"anna", u"9999"), S_OK);
  const RecordingSink::Call* result = AwaitLoginResult();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->args[0].lVal, 3);
}

TEST_F(LoginPeerTest, ABadPortGivesResultOneAtOnce) {
  ASSERT_EQ(StartSession(u"127.0.0.1", 70000, u"anna", u"1234"), S_OK);
  ASSERT_EQ(sink_.calls.size(), 1u);
  EXPECT_EQ(sink_.calls[0].args[0].lVal, 1);
}

TEST_F(LoginPeerTest, AServerThatIsDownGivesResultTwo) {
  ASSERT_EQ(StartSession(u"127.0.0.1", ClosedPort(), u"anna", u"1234"), S_OK);
  const RecordingSink::Call* result = AwaitLoginResult();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->args[0].lVal, 2);
  EXPECT_EQ(result->args[1].bstrVal, nullptr);
}

// The host program's login step: its own registry, the login object by ProgID, the result as its
// exit status.
int RunHostLogin(int port, const char* pin1) {
  std::string command = "DROVIKAN_REGISTRY= DROVIKAN_PIN1=" + std::string(pin1) + " DROVIKAN_PIN2=5678 " +
                        DROVIKAN_BINARY_DIR + "/tools/host/host-login --server 127.0.0.1 --port " +
                        std::to_string(port) + " --user anna >/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LoginPeerTest, TheHostProgramLogsInThroughTheLoginObject) {
  if (!HasTransport()) GTEST_SKIP() << "this build's session has no network transport";
  Peer peer(folder_);
  ASSERT_NE(peer.Port(), 0);
  EXPECT_EQ(RunHostLogin(peer.Port(), "1234"), 0);
  EXPECT_EQ(RunHostLogin(peer.Port(), "0000"), 1);
}

}  // namespace
