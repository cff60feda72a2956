// What the control tests share: the process as the library sets it up over a recording
// transport, the control's events connected to a test sink, and members called by name through
// IDispatch as a script host calls them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global.h"
#include "mapobjects/sessionbinding.h"
#include "platform/com/connectionpoint.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "platform/win/module.h"
#include "session/connection.h"
#include "session/sessiontest.h"

namespace ControlFixture {

// The process start-up of the library (session and map-object hooks, process globals) with the
// session's transport replaced by a recording one. The settings file is never written: the
// dispose hook's save runs `saveSettings` instead (by default nothing). Tear-down frees the globals
// and puts the previous transport back.
class Environment : public ::testing::Environment {
 public:
  using SaveHook = void (*)();
  explicit Environment(SaveHook saveSettings = [] {}) : saveSettings_(saveSettings) {}

  void SetUp() override {
    previous_ = SetSessionTransport(&transport);
    CG::StartupHooks& hooks = CG::GetStartupHooks();
    InstallSessionStartupHooks(hooks);
    MapObjects::InstallPacketHandlers();
    hooks.dispose.saveSettings = saveSettings_;
    InitProcessGlobals(GetOwnModuleHandle());
  }
  void TearDown() override {
    FreeProcessGlobals();
    SetSessionTransport(previous_);
  }

  SessionTest::RecordingTransport transport;

 private:
  SaveHook saveSettings_;
  ISessionTransport* previous_ = nullptr;
};

// Registers an environment for the whole test program; GoogleTest owns it, the pointer stays
// valid until the program ends.
inline Environment* AddEnvironment(Environment::SaveHook saveSettings = [] {}) {
  return static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment(saveSettings)));
}

// One advise of a sink on an object's connection point. The sink is borrowed and must outlive the
// connection; Disconnect (or the destructor) unadvises, and does nothing when not connected.
class EventConnection {
 public:
  EventConnection() = default;
  EventConnection(const EventConnection&) = delete;
  EventConnection& operator=(const EventConnection&) = delete;
  ~EventConnection() { Disconnect(); }

  void Connect(IUnknown& object, REFIID events, IDispatch& sink) {
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(object.QueryInterface(IConnectionPointContainer::kIid, container.PutVoid()), S_OK);
    ASSERT_EQ(container->FindConnectionPoint(events, point_.Put()), S_OK);
    ASSERT_EQ(point_->Advise(&sink, &cookie_), S_OK);
  }
  void Disconnect() {
    if (!point_) return;
    point_->Unadvise(cookie_);
    point_.Reset();
  }

 private:
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

// The DISPID of a member by its name; a name the object does not know fails the test.
inline DISPID IdOf(IDispatch& object, std::u16string name) {
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  EXPECT_EQ(object.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  return id;
}

// Calls a member by name with its arguments in declared order (they travel reversed); a property
// put names its one argument DISPID_PROPERTYPUT. Answers what Invoke answers.
inline HRESULT CallByName(IDispatch& object, const char16_t* name, WORD flags, std::vector<Variant> declared,
                          VARIANT* result = nullptr) {
  std::vector<VARIANT> reversed(declared.rbegin(), declared.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  DISPID put = DISPID_PROPERTYPUT;
  if ((flags & DISPATCH_PROPERTYPUT) != 0) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  return object.Invoke(IdOf(object, name), IID_NULL, 0, flags, &params, result, nullptr, nullptr);
}

}  // namespace ControlFixture
