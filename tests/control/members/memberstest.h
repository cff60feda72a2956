// A control over the process-wide session with a recording transport: the members reach the
// session, the node table and the settings as they do in the module, and the control is its own
// recording event source (as the control class is its own event source). Calls go through
// IDispatch by member name, as a scripting host makes them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/drovikan.h"
#include "core/hiddenwindow.h"
#include "platform/win/module.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/sessiontest.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"

namespace MembersTest {

class TestControl final : public CDrovikan, public RecordingEventSource {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override { return InternalQueryInterface(iid, out); }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
};

class MembersFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Packets::ResetPacketTables();
    InstallVehiclePacketHandlers();
    GetVehicleTables().Reset();
    previous_ = SetSessionTransport(&transport_);
    CreateConnection();
    ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
    CG::NowSeconds = 1000.0;
    GetConnection()->Init();
  }
  void TearDown() override {
    GetConnection()->Dispose();
    PumpAvailableMessages();
    CG::DestroyHiddenWindow();
    DestroyConnection();
    SetSessionTransport(previous_);
    GetVehicleTables().Reset();
    Packets::ResetPacketTables();
  }

  IDispatch& D() { return *static_cast<IDrovikan*>(&control_); }
  CConnection& C() { return *GetConnection(); }

  // Calls a member by name; arguments in declared order. The result, when the member gives one.
  Variant Call(const char16_t* name, std::vector<Variant> declared, WORD flags = DISPATCH_METHOD) {
    std::u16string copy(name);
    LPOLESTR names[] = {copy.data()};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(D().GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << SessionTest::Narrow(name);
    std::vector<VARIANT> reversed(declared.rbegin(), declared.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID put = DISPID_PROPERTYPUT;
    if (flags & DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &put;
      params.cNamedArgs = 1;
    }
    Variant result;
    EXPECT_EQ(D().Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr), S_OK)
        << SessionTest::Narrow(name);
    return result;
  }
  void Put(const char16_t* name, Variant value) { Call(name, {std::move(value)}, DISPATCH_PROPERTYPUT); }
  Variant Get(const char16_t* name, std::vector<Variant> args = {}) {
    return Call(name, std::move(args), DISPATCH_PROPERTYGET);
  }
  static std::u16string Text(const Variant& v) {
    return v.vt == VT_BSTR && v.bstrVal ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
  }
  static bool IsNull(const Variant& v) { return v.vt == VT_BSTR && v.bstrVal == nullptr; }

  // The packet texts queued on HTTP client 0, in order.
  std::vector<std::string> Packets() const {
    std::vector<std::string> out;
    for (const SessionTest::QueuedRequest& r : transport_.Requests) out.push_back(r.Packet());
    return out;
  }
  // One server line through the packet dispatcher.
  void Line(std::string line) {
    line.push_back(0);
    C().ProcessPacket(line.data(), true, 0, 0, 0, 0, nullptr);
  }

  SessionTest::RecordingTransport transport_;
  ISessionTransport* previous_ = nullptr;
  TestControl control_;
};

}  // namespace MembersTest
