// The login object as a host uses it: created by ProgID from the library, driven by member name
// through IDispatch, its events sunk, against the stand-in application server on 127.0.0.1.
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "control/ilogin.h"
#include "moduletest.h"
#include "platform/com/connectionpoint.h"
#include "platform/win/window.h"
#include "support/peerprocess.h"
#include "support/recordingsink.h"
#include "support/refusingport.h"
#include "support/testcerts.h"

namespace {

using namespace ModuleTest;

constexpr char kGuid[] = "{0D1E2F30-4152-6374-8596-A7B8C9DAEBFC}";
constexpr char kBertGuid[] = "{A1B2C3D4-0000-4000-8000-000000000002}";

// The stand-in server on a free port with three accounts: anna with an e-mail address, bert with
// no second PIN and no e-mail address, and a user whose name holds a comma.
std::unique_ptr<PeerProcess> StartPeer(const std::filesystem::path& folder, bool passwordSupport = true,
                                       bool tls = false) {
  const std::string scenario = (folder / "scenario.json").string();
  std::ofstream(scenario) << R"({"accounts": [)"
                          << R"({"user": "anna", "pin1": "1234", "pin2": "5678", "guid": ")" << kGuid
                          << R"(", "email": "anna@example.com"},)"
                          << R"({"user": "bert", "pin1": "4321", "pin2": "", "guid": ")" << kBertGuid << R"("},)"
                          << R"({"user": "ay,se", "pin1": "1", "pin2": "2", "email": "ayse@example.com"}],)"
                          << R"("password_support": )" << (passwordSupport ? "true" : "false")
                          << R"(, "vehicles": []})";
  std::vector<std::string> arguments{"--scenario", scenario, "--no-simulation"};
  if (tls) arguments.push_back("--tls");
  return std::make_unique<PeerProcess>(arguments);
}

// The "pkt" texts of the requests the stand-in saw, JSON escapes of backslash, CR and LF undone.
std::vector<std::string> SentPackets(const PeerProcess& peer) {
  std::vector<std::string> packets;
  for (const std::string& entry : peer.Requests()) {
    const std::string raw = PeerProcess::TextAfter(entry, "\"pkt\": \"");
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '\\' || i + 1 == raw.size()) {
        text += raw[i];
        continue;
      }
      const char escaped = raw[++i];
      text += escaped == 'r' ? '\r' : escaped == 'n' ? '\n' : escaped;
    }
    packets.push_back(text);
  }
  return packets;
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

  // A member called by its name, the arguments given in declared order.
  HRESULT CallByName(const char16_t* member, std::vector<Variant> declared) {
    std::u16string name = member;
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    HRESULT hr = login_->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;
    std::vector<Variant> reversed(declared.rbegin(), declared.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return login_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }
  HRESULT StartSession(const char16_t* server, LONG port, const char16_t* user, const char16_t* pin1,
                       const char16_t* pin2 = u"5678") {
    return CallByName(u"StartSession", {Variant::Text(server), Variant::I4(port), Variant::Bool(false),
                                        Variant::Text(user), Variant::Text(pin1), Variant::Text(pin2),
                                        Variant::Bool(false)});
  }
  HRESULT ForgotPassword(int port, const char16_t* user, const char16_t* email) {
    return CallByName(u"ForgotPassword", {Variant::Text(u"127.0.0.1"), Variant::I4(port), Variant::Bool(false),
                                          Variant::Text(user), Variant::Text(email), Variant::I4(1)});
  }

  // Pumps the UI thread's messages until the event arrives (or a generous bound passes).
  const RecordingSink::Call* AwaitEvent(DISPID dispid) {
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < deadline;) {
      for (const RecordingSink::Call& call : sink_.calls) {
        if (call.dispid == dispid) return &call;
      }
      PumpMessagesFor(20);
    }
    return nullptr;
  }
  const RecordingSink::Call* AwaitLoginResult() { return AwaitEvent(1); }

  ComPtr<IDispatch> login_;
  ComPtr<IConnectionPoint> point_;
  RecordingSink sink_{TypeLib::DIID__ILoginEvents};
  DWORD cookie_ = 0;
};

std::string GuidOf(const RecordingSink::Call& call) {
  const Variant& guid = call.args.at(1);
  return guid.vt == VT_BSTR && guid.bstrVal ? ToUtf8(std::u16string(guid.bstrVal)) : "";
}

TEST_F(LoginPeerTest, AcceptedLoginGivesResultZeroWithTheUsersGuid) {
  auto peer = StartPeer(folder_);
  ASSERT_TRUE(peer->Running());
  ASSERT_EQ(StartSession(u"127.0.0.1", peer->Port(), u"anna", u"1234"), S_OK);
  const RecordingSink::Call* result = AwaitLoginResult();
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->args.size(), 2u);
  EXPECT_EQ(result->args[0].lVal, 0);
  ASSERT_EQ(result->args[1].vt, VT_BSTR);
  EXPECT_EQ(GuidOf(*result), kGuid);
}

TEST_F(LoginPeerTest, AWrongPinGivesResultThree) {
  auto peer = StartPeer(folder_);
  ASSERT_TRUE(peer->Running());
  ASSERT_EQ(StartSession(u"127.0.0.1", peer->Port(), u"anna", u"9999"), S_OK);
  const RecordingSink::Call* result = AwaitLoginResult();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->args[0].lVal, 3);
}

TEST_F(LoginPeerTest, ABadPortGivesResultOneAtOnce) {
  ASSERT_EQ(StartSession(u"127.0.0.1", 70000, u"anna", u"1234"), S_OK);
  ASSERT_EQ(sink_.calls.size(), 1u);
  EXPECT_EQ(sink_.calls[0].args[0].lVal, 1);
}

// Invalid arguments are answered at once and never reach the server; an empty second PIN is
// valid and logs in an account that has none.
TEST_F(LoginPeerTest, StartSessionArgumentsAreCheckedBeforeTheServerIsAsked) {
  auto peer = StartPeer(folder_);
  ASSERT_TRUE(peer->Running());
  const LONG port = peer->Port();
  struct Case {
    const char16_t* server;
    LONG port;
    const char16_t* user;
    const char16_t* pin1;
  } invalid[] = {
      {u"", port, u"bert", u"4321"},          {u"127.0.0.1", 0, u"bert", u"4321"},
      {u"127.0.0.1", 70000, u"bert", u"4321"}, {u"127.0.0.1", -1, u"bert", u"4321"},
      {u"127.0.0.1", port, u"", u"4321"},      {u"127.0.0.1", port, u"bert", u""},
  };
  for (const Case& c : invalid) {
    sink_.calls.clear();
    ASSERT_EQ(StartSession(c.server, c.port, c.user, c.pin1, u""), S_OK);
    ASSERT_EQ(sink_.calls.size(), 1u) << c.port;
    EXPECT_EQ(sink_.calls[0].dispid, 1);
    EXPECT_EQ(sink_.calls[0].args[0].lVal, TypeLib::LR_INVALID_PARAMETER);
    EXPECT_EQ(sink_.calls[0].args[1].bstrVal, nullptr);
  }
  sink_.calls.clear();
  ASSERT_EQ(StartSession(u"127.0.0.1", port, u"bert", u"4321", u""), S_OK);
  const RecordingSink::Call* result = AwaitLoginResult();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->args[0].lVal, TypeLib::LR_LOGIN_SUCCESSFUL);
  EXPECT_EQ(GuidOf(*result), kBertGuid);
  EXPECT_EQ(SentPackets(*peer), (std::vector<std::string>{"U461\r\nU491\r\nLOGN"}));
}

TEST_F(LoginPeerTest, TheServersPasswordSupportComesBackAsItsEvent) {
  for (bool supported : {true, false}) {
    auto peer = StartPeer(folder_, supported);
    ASSERT_TRUE(peer->Running());
    sink_.calls.clear();
    ASSERT_EQ(CallByName(u"GetServerPasswordSupportStatus",
                         {Variant::Text(u"127.0.0.1"), Variant::I4(peer->Port()), Variant::Bool(false)}),
              S_OK);
    const RecordingSink::Call* reply = AwaitEvent(4);
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->args.size(), 1u);
    EXPECT_EQ(reply->args[0].boolVal, supported ? VARIANT_TRUE : VARIANT_FALSE);
    EXPECT_EQ(sink_.calls.size(), 1u);
  }
}

TEST_F(LoginPeerTest, ForgotPasswordAgainstTheStandIn) {
  auto peer = StartPeer(folder_);
  ASSERT_TRUE(peer->Running());
  struct Case {
    const char16_t* user;
    const char16_t* email;
    const char* sent;  // null: nothing is sent and no event follows
    VARIANT_BOOL success;
  } cases[] = {
      {u"anna", u"", "U508,anna,,1", VARIANT_TRUE},
      {u"", u"ANNA@example.com", "U508,,ANNA@example.com,1", VARIANT_TRUE},
      {u"anna", u"someone@example.com", "U508,anna,,1", VARIANT_TRUE},  // the user name wins
      {u"ay,se", u"", "U508,ay\\vse,,1", VARIANT_TRUE},                  // escaped on the way, found
      {u"bert", u"", "U508,bert,,1", VARIANT_FALSE},                     // no e-mail address
      {u"nobody", u"", "U508,nobody,,1", VARIANT_FALSE},
      {u"", u"nobody@example.com", "U508,,nobody@example.com,1", VARIANT_FALSE},
      {u"o'brien", u"anna@example.com", nullptr, 0},
      {u"", u"", nullptr, 0},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    sink_.calls.clear();
    ASSERT_EQ(ForgotPassword(peer->Port(), c.user, c.email), S_OK);
    if (c.sent == nullptr) {
      EXPECT_TRUE(sink_.calls.empty());
      continue;
    }
    expected.push_back(c.sent);
    const RecordingSink::Call* reply = AwaitEvent(5);
    ASSERT_NE(reply, nullptr) << c.sent;
    ASSERT_EQ(reply->args.size(), 2u);
    EXPECT_EQ(reply->args[0].boolVal, c.success) << c.sent;
    ASSERT_EQ(reply->args[1].vt, VT_BSTR);
    const std::string description = reply->args[1].bstrVal ? ToUtf8(std::u16string(reply->args[1].bstrVal)) : "";
    if (c.success) {
      EXPECT_EQ(description, "A new PIN was sent to the e-mail address of the account.");
    } else {
      EXPECT_FALSE(description.empty()) << c.sent;
    }
    EXPECT_EQ(sink_.calls.size(), 1u) << c.sent;
  }
  // Exactly the requests above reached the server, the refused ones none.
  EXPECT_EQ(SentPackets(*peer), expected);
}

TEST_F(LoginPeerTest, AServerThatIsDownGivesResultTwo) {
  const TestSupport::RefusingPort down;
  ASSERT_NE(down.Port(), 0);
  ASSERT_EQ(StartSession(u"127.0.0.1", down.Port(), u"anna", u"1234"), S_OK);
  const RecordingSink::Call* result = AwaitLoginResult();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->args[0].lVal, 2);
  EXPECT_EQ(result->args[1].bstrVal, nullptr);
}

// Where the host program's standard error goes: beside its printed output.
std::filesystem::path ErrorsOf(const std::filesystem::path& output) { return output.string() + ".err"; }

// The host program's login step: its own registry, the login object by ProgID, the result as its
// exit status; what it printed goes to the given file, its standard error beside it.
int RunHostLogin(const std::string& port, const char* pin1, const std::filesystem::path& output,
                 const std::string& tlsCaFile = "") {
  std::string command = "DROVIKAN_REGISTRY= DROVIKAN_CA_FILE= DROVIKAN_PIN1=" + std::string(pin1) +
                        " DROVIKAN_PIN2=5678 " + DROVIKAN_BINARY_DIR + "/tools/host/host-login --server 127.0.0.1 --port '" +
                        port + "' --user anna" +
                        (tlsCaFile.empty() ? "" : " --tls --ca-file '" + tlsCaFile + "'") + " >" + output.string() +
                        " 2>" + ErrorsOf(output).string();
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
int RunHostLogin(int port, const char* pin1, const std::filesystem::path& output, const std::string& tlsCaFile = "") {
  return RunHostLogin(std::to_string(port), pin1, output, tlsCaFile);
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// For a failure message: what the host program printed and, when there is any, its standard error.
std::string HostSaid(const std::filesystem::path& output) {
  const std::string errors = ReadText(ErrorsOf(output));
  return ReadText(output) + (errors.empty() ? "" : "standard error: " + errors);
}

TEST_F(LoginPeerTest, TheHostProgramLogsInThroughTheLoginObjectAndShowsTheUsersGuid) {
  auto peer = StartPeer(folder_);
  ASSERT_TRUE(peer->Running());
  const std::filesystem::path output = folder_ / "host-login.txt";
  EXPECT_EQ(RunHostLogin(peer->Port(), "1234", output), 0) << HostSaid(output);
  EXPECT_EQ(ReadText(output), std::string("host-login: login accepted (LoginResult 0), user GUID ") + kGuid + "\n");
  EXPECT_EQ(RunHostLogin(peer->Port(), "0000", output), 1) << HostSaid(output);
  EXPECT_NE(ReadText(output).find("login refused (LoginResult 3)"), std::string::npos) << HostSaid(output);
}

// Over TLS the stand-in's certificate is trusted through the CA file given with --ca-file.
TEST_F(LoginPeerTest, TheHostProgramLogsInOverTlsWithTheCaFileItIsGiven) {
  auto peer = StartPeer(folder_, true, true);
  ASSERT_TRUE(peer->Running());
  ASSERT_GT(peer->TlsPort(), 0);
  const std::filesystem::path output = folder_ / "host-login.txt";
  EXPECT_EQ(RunHostLogin(peer->TlsPort(), "1234", output, peer->CaFile()), 0)
      << HostSaid(output) << "the stand-in saw: " << peer->Control("requests");
  // With another CA's file the server's certificate is not trusted and nothing is sent.
  const testcerts::Folder certificates;
  EXPECT_EQ(RunHostLogin(peer->TlsPort(), "1234", output, certificates.File("otherca.pem")), 1) << HostSaid(output);
  EXPECT_NE(ReadText(output).find("LoginResult 2"), std::string::npos)
      << HostSaid(output) << "the stand-in saw: " << peer->Control("requests");
  // An empty CA file is no CA at all: refused before any connection.
  const std::filesystem::path empty = folder_ / "empty.pem";
  std::ofstream(empty) << "";
  EXPECT_EQ(RunHostLogin(peer->TlsPort(), "1234", output, empty.string()), 2) << HostSaid(output);
  EXPECT_EQ(ReadText(ErrorsOf(output)), "host-login: cannot read the CA file " + empty.string() + ": the file is empty\n")
      << HostSaid(output);
}

// A port that is no port number is refused with the reason before anything is started; a number
// that does not fit an int is not wrapped round into one.
TEST_F(LoginPeerTest, TheHostProgramRefusesAPortOutsideOneTo65535) {
  const std::filesystem::path output = folder_ / "host-login.txt";
  for (const char* port : {"0", "65536", "4294971826", "-1", "80x", "", " 80", "+80"}) {
    EXPECT_EQ(RunHostLogin(port, "1234", output), 2) << port << ": " << HostSaid(output);
    EXPECT_EQ(ReadText(ErrorsOf(output)),
              "host-login: --port takes a port number from 1 to 65535, not \"" + std::string(port) + "\"\n");
    EXPECT_EQ(ReadText(output), "") << port;
  }
}

}  // namespace
