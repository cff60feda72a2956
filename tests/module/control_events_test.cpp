// The control as a host uses it: created by ProgID from the library, its events sunk, its session
// started by member name against the stand-in application server on 127.0.0.1. What the first
// screen learns of the session comes back as host events.
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "control/idrovikan.h"
#include "moduletest.h"
#include "platform/com/connectionpoint.h"
#include "platform/win/window.h"
#include "support/peerprocess.h"
#include "support/recordingsink.h"

namespace {

using namespace ModuleTest;

constexpr DISPID kConnecting = 1;
constexpr DISPID kConnected = 2;
constexpr DISPID kInitLastInfo = 4;
constexpr DISPID kReceivePLOG = 30;

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", std::localtime(&now));
  return text;
}

class ControlEventsPeerTest : public RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    ASSERT_EQ(exports_.registerServer(), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"tesmolyDesktop.Drovikan", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::kIid, control_.PutVoid()), S_OK);
    ComPtr<IConnectionPointContainer> container = control_.As<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ASSERT_EQ(container->FindConnectionPoint(TypeLib::DIID__IDrovikanEvents, point_.Put()), S_OK);
    ASSERT_EQ(point_->Advise(&sink_, &cookie_), S_OK);
  }
  void TearDown() override {
    if (control_) CallByName(u"StopSession", {});
    PumpMessagesFor(50);
    if (point_) point_->Unadvise(cookie_);
    point_.Reset();
    control_.Reset();
    RegistryFixture::TearDown();
  }

  HRESULT CallByName(const char16_t* member, std::vector<Variant> declared) {
    std::u16string name = member;
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    HRESULT hr = control_->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;
    std::vector<Variant> reversed(declared.rbegin(), declared.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return control_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }

  bool Seen(DISPID dispid) const {
    for (const RecordingSink::Call& call : sink_.calls) {
      if (call.dispid == dispid) return true;
    }
    return false;
  }
  // Pumps the UI thread's messages until the event arrives (or a generous bound passes).
  bool AwaitEvent(DISPID dispid) {
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < deadline;) {
      if (Seen(dispid)) return true;
      PumpMessagesFor(20);
    }
    return false;
  }

  ComPtr<IDispatch> control_;
  ComPtr<IConnectionPoint> point_;
  RecordingSink sink_{TypeLib::DIID__IDrovikanEvents};
  DWORD cookie_ = 0;
};

TEST_F(ControlEventsPeerTest, TheFirstScreenHearsTheConnectionAndThePushedReports) {
  PeerProcess peer({"--no-simulation"});
  ASSERT_TRUE(peer.Running());
  ASSERT_EQ(CallByName(u"StartSession", {Variant::Text(u"127.0.0.1"), Variant::I4(peer.Port()), Variant::Text(u"demo"),
                                         Variant::Text(u"1234"), Variant::Text(u"5678"), Variant::Bool(false)}),
            S_OK);
  ASSERT_TRUE(AwaitEvent(kConnected));
  EXPECT_TRUE(Seen(kConnecting));
  ASSERT_TRUE(AwaitEvent(kInitLastInfo));

  // A report pushed once the push channel is open at the server reaches the host.
  const std::string line = "PLOG,V1,SPD2," + NowText() + ",32.900000,39.950000,88,10\r\n";
  bool pushed = false;
  for (int tries = 0; tries < 1500 && !pushed; ++tries) {
    pushed = peer.Control("push", line).find("\"channels\": 0") == std::string::npos;
    if (!pushed) PumpMessagesFor(20);
  }
  ASSERT_TRUE(pushed);
  ASSERT_TRUE(AwaitEvent(kReceivePLOG));
  for (const RecordingSink::Call& call : sink_.calls) {
    if (call.dispid != kReceivePLOG) continue;
    ASSERT_EQ(call.args.size(), 2u);
    EXPECT_GE(call.args[0].lVal, 0);  // the vehicle's position in the vehicle table
  }
}

}  // namespace
