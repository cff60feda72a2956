// PeerSession: the session steps the peer tests share, run on the test's thread against the
// stand-in application server on 127.0.0.1: a connection with the hidden window delivering its
// messages and the session timer ticking, the demo account at the peer's port, the login, and the
// tear-down in the reverse order.
//
// The connection is the test's own (the default), or the process's one from CreateConnection for
// code under test that reaches the session through GetConnection. Screens added through AddScreen
// are removed again by Close; the destructor closes what is still open.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/hiddenwindow.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/screenlink.h"
#include "tests/support/peerprocess.h"
#include "tests/support/recordingeventsource.h"

class PeerSession {
 public:
  enum class Connection { kOwn, kProcess };
  static constexpr DWORD kSafetyLimitMs = 20000;  // a limit against hanging only, never a timing
  static constexpr UINT kTickMs = 20;

  explicit PeerSession(Connection kind = Connection::kOwn) : kind_(kind) {}
  ~PeerSession() { Close(); }
  PeerSession(const PeerSession&) = delete;
  PeerSession& operator=(const PeerSession&) = delete;

  // Creates the connection, the hidden window and its session timer, runs Init and stores the
  // demo account (user "demo", PINs "1234" and "5678", no TLS) at the port. A failure leaves
  // what was made for Close.
  ::testing::AssertionResult Open(int port) {
    if (kind_ == Connection::kOwn) {
      owned_ = std::make_unique<CConnection>();
      connection_ = owned_.get();
      CG::SetHiddenWindowSink(connection_);
    } else {
      CreateConnection();
      connection_ = GetConnection();
    }
    if (!CG::CreateHiddenWindow(GetOwnModuleHandle())) return ::testing::AssertionFailure() << "no hidden window";
    if (SetTimer(CG::HiddenWindow, CG::kSessionTimerId, kTickMs, nullptr) == 0) {
      return ::testing::AssertionFailure() << "no session timer";
    }
    CG::OnlineConnectCount = 0;
    connection_->Init();
    connection_->put_ServerAddr(u"127.0.0.1");
    connection_->put_ServerPort(port);
    connection_->put_UseSSL(false);
    connection_->put_User(u"demo");
    connection_->put_PIN1(u"1234");
    connection_->put_PIN2(u"5678");
    return ::testing::AssertionSuccess();
  }

  // Registers the screen with the connection; Close removes it.
  void AddScreen(ScreenLink* link) {
    connection_->AddScreen(link);
    screens_.push_back(link);
  }

  // Starts the control session with the events' source and pumps until the push channel is open,
  // the start is over and the host was told twice that it is connected, and `more` holds too.
  ::testing::AssertionResult LogIn(RecordingEventSource* events, const std::function<bool()>& more = nullptr) {
    if (!connection_->StartControlSession(events)) return ::testing::AssertionFailure() << "the session did not start";
    const bool in = PumpMessagesUntil(
        [&] {
          return connection_->IsPushSocketOpen() && !connection_->IsSessionStarting() &&
                 events->Count("FireConnected") >= 2 && (more == nullptr || more());
        },
        kSafetyLimitMs);
    if (!in) return ::testing::AssertionFailure() << "not logged in: " << ::testing::PrintToString(events->Texts());
    return ::testing::AssertionSuccess();
  }

  // Removes the screens, stops the timer, disposes of the connection, delivers what is still
  // queued, then destroys the hidden window and the connection. Does nothing when not open.
  void Close() {
    if (connection_ == nullptr) return;
    for (ScreenLink* link : screens_) connection_->RemoveScreen(link);
    screens_.clear();
    if (CG::HiddenWindow != nullptr) KillTimer(CG::HiddenWindow, CG::kSessionTimerId);
    connection_->Dispose();
    connection_->CloseConnectionThread();
    PumpAvailableMessages();
    CG::DestroyHiddenWindow();
    connection_ = nullptr;
    if (kind_ == Connection::kOwn) {
      CG::SetHiddenWindowSink(nullptr);
      owned_.reset();
    } else {
      DestroyConnection();
    }
  }

  bool IsOpen() const { return connection_ != nullptr; }
  CConnection& C() const { return *connection_; }

  // The push channels the peer has open for this session: a line pushed before the channel is
  // open there would go nowhere.
  int PushChannels(const PeerProcess& peer) const {
    return PeerProcess::NumberAfter(peer.Control("channels?sid=" + std::string(connection_->GetSessionId())),
                                    "\"channels\": ");
  }

 private:
  Connection kind_;
  std::unique_ptr<CConnection> owned_;
  CConnection* connection_ = nullptr;
  std::vector<ScreenLink*> screens_;
};
