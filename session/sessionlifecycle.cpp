// The session life cycle: switching a control's session on and off, the two login batches, the
// replies that steer the session, the connection thread and the no-data watchdog.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/global.h"
#include "core/packetfields.h"
#include "platform/win/sync.h"
#include "session/connection.h"
#include "session/dispatcher.h"
#include "session/sessionlog.h"

namespace {

constexpr const WCHAR* kSource = u"connection";
constexpr int kBalloonTextCapacity = 64;
constexpr int kCsvaHostCapacity = 300;
constexpr int kMaxPort = 65535;

// The first batch, in order; the two stamp lines take their stamp texts.
constexpr const char* kFirstBatchHead[] = {"LOGN", "U582"};
constexpr const char* kFirstBatchTail[] = {"U543", "U602", "U488", "U375", "U624", "PLO3,0,0", "U393", "U467",
                                           "U471", "U525", "U520", "U527", "U528", "U482", "U500", "U507",
                                           "U600", "U580", "U584", "U532", "U376"};
constexpr const char* kFirstBatchLists[] = {"U595", "U596", "U516", "U374"};
constexpr const char* kSecondBatchTail[] = {"U446", "U531", "U529", "U613", "U614"};

void AppendLine(std::string& batch, const char* line) {
  batch += line;
  batch += "\r\n";
}

void AppendStampLine(std::string& batch, const char* code, Packets::StampSlot slot) {
  char stamp[Packets::kStampTextCapacity] = {};
  if (const auto get = Packets::GetPacketServices().GetUpdateStampText) get(slot, stamp);
  stamp[Packets::kStampTextCapacity - 1] = 0;
  batch += code;
  batch += ',';
  batch += stamp;
  batch += "\r\n";
}

}  // namespace

WatchdogLimits WatchdogLimitsFromOption(int n) {
  WatchdogLimits limits;
  limits.NoDataLimitSeconds = n + 15;
  limits.StrikeLimit = n / 2 < Session::kDefaultStrikeLimit ? n / 2 : Session::kDefaultStrikeLimit;
  return limits;
}

WatchdogLimits& GetWatchdogLimits() {
  static WatchdogLimits limits;
  return limits;
}

// What the connection thread works from: copies made on the UI thread when it starts, so the
// thread never reads settings the UI thread may change meanwhile.
struct CConnection::ConnectionJob {
  CConnection* connection = nullptr;
  PushRequestValues values;
};

// ---- Switching a control's session on and off ------------------------------------------------

bool CConnection::StartControlSession(IDrovikanEventSource* eventSource) {
  if (eventSource == nullptr) return false;
  VisitScreens([&](ScreenLink& link) {
    if (link.EventSource != eventSource) return true;
    eventSource->SetCurrentScreenOnline(true);
    return false;
  });
  if (!IsPushSocketOpen() && connectionState_.load() == Session::kConnectionNotConnected) StartSession();
  return true;
}

void CConnection::StopControlSession(IDrovikanEventSource* eventSource) {
  if (eventSource == nullptr) return;
  bool found = false;
  VisitScreens([&](ScreenLink& link) {
    if (link.EventSource != eventSource) return true;
    eventSource->SetCurrentScreenOnline(false);
    found = true;
    return false;
  });
  if (!found) return;
  if (FirstOnlineEventSource() != nullptr) return;
  ClosePushHalf();
  FreeRawBuffer();
}

void CConnection::put_Online(bool on, IDrovikanEventSource* eventSource) {
  if (eventSource == nullptr) return;
  if (on) {
    StartControlSession(eventSource);
  } else {
    StopControlSession(eventSource);
  }
}

void CConnection::ClosePushHalf() {
  connectionThreadDeferred_ = false;  // a start asked for before going offline is not wanted now
  restartDelay_ = 0.0;                // so is a scheduled restart; a channel that ended schedules anew
  restartWanted_ = false;
  sessionStarting_ = false;
  if (pushSocket_) pushSocket_->CloseSocket();
  connectionState_ = Session::kConnectionNotConnected;
  CG::PostToHiddenWindow(HWM_NOT_CONNECTED, 0, 0);
}

void CConnection::CloseOnlineConnection() { ClosePushHalf(); }

void CConnection::FreeRawBuffer() { push_.Reset(); }

// ---- The batches -------------------------------------------------------------------------------

void CConnection::BuildFirstBatch(std::string& batch) {
  for (const char* line : kFirstBatchHead) AppendLine(batch, line);
  if (sessionId_[0] == 0) AppendLine(batch, "U461");
  listBatchSent_ = 1;  // the batch asks for the lists itself
  for (const char* line : kFirstBatchLists) AppendLine(batch, line);
  AppendStampLine(batch, "U494", Packets::StampSlot::kVehicleDefinitions);
  AppendStampLine(batch, "U510", Packets::StampSlot::kVehicleTree);
  for (const char* line : kFirstBatchTail) AppendLine(batch, line);
}

void CConnection::BuildSecondBatch(std::string& batch) const {
  AppendStampLine(batch, "U512", Packets::StampSlot::kMapObjectList);
  for (const char* line : kSecondBatchTail) AppendLine(batch, line);
}

void CConnection::StartSession() {
  if (serverHost_[0] == 0 || sessionStarting_.load()) return;
  sessionStarting_ = true;
  lastDataTime_ = CG::NowSeconds;
  Session::LogInfo(kSource, u"CConnection::StartSession", __LINE__, u"Session starting");
  SendPacket("U452", Session::kKindSessionStart, 0, 0, nullptr, false, false);
  std::string first;
  BuildFirstBatch(first);
  SendPacket(first.c_str(), Session::kKindSessionBatch, 0, 0, nullptr, false, false);
  std::string second;
  BuildSecondBatch(second);
  SendPacket(second.c_str(), Session::kKindSessionBatch, 0, 0, nullptr, false, false);
}

// ---- The connection thread ---------------------------------------------------------------------

void CConnection::StartConnectionThread() {
  FreeRawBuffer();
  if (IsConnectionThreadRunning()) {
    // Two threads would connect and close the same socket: start once the old one has ended.
    connectionThreadDeferred_ = true;
    return;
  }
  connectionThreadDeferred_ = false;
  if (connectionThread_ != nullptr) {
    CloseHandle(connectionThread_);
    connectionThread_ = nullptr;
  }
  if (serverAddress_ == 0 || (sessionId_[0] == 0 && user_[0] == 0) || IsLoginRefused()) {
    CG::PostToHiddenWindow(HWM_NOT_CONNECTED, 0, 0);
    return;
  }
  uiNow_ = CG::NowSeconds;
  auto job = std::make_unique<ConnectionJob>();
  job->connection = this;
  WcsCopy(job->values.host, Session::kServerHostCapacity, serverHost_);
  job->values.port = serverPort_;
  job->values.tls = useTls_;
  StrCopy(job->values.sessionId, Session::kSessionIdCapacity, sessionId_);
  StrCopy(job->values.lid, Session::kLidCapacity, GetLid());
  StrCopy(job->values.osText, Session::kOsTextCapacity, osText_);
  StrCopy(job->values.appName, CG::kAppNameCapacity, CG::AppName[0] != 0 ? CG::AppName : Session::kDefaultAppName);
  connectionThread_ = CreateThread(nullptr, 0, &CConnection::ConnectionThreadProc, job.get(), 0, nullptr);
  if (connectionThread_ != nullptr) {
    job.release();  // the thread owns it now
  } else {
    CG::PostToHiddenWindow(HWM_NOT_CONNECTED, 0, 0);
  }
}

DWORD CConnection::ConnectionThreadProc(LPVOID parameter) {
  std::unique_ptr<ConnectionJob> job(static_cast<ConnectionJob*>(parameter));
  try {
    job->connection->ConnectOnline(job->values);
  } catch (const std::exception&) {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, kSource, u"CConnection::ConnectionThreadProc", __LINE__,
             u"An internal error occurred in connection thread proc.");
  }
  return 0;
}

void CConnection::ConnectOnline(const PushRequestValues& values) {
  pushSocket_->CloseSocket();
  connectionState_ = Session::kConnectionConnecting;
  CG::PostToHiddenWindow(HWM_CONNECTING, 0, 0);
  if (pushSocket_->ConnectBlocking(values.host, values.port, false, values.tls)) {
    connectionState_ = Session::kConnectionConnected;
    CG::PostToHiddenWindow(HWM_CONNECTED, 0, 0);
    OnConnect(values);
  } else {
    connectionState_ = Session::kConnectionNotConnected;
    CG::PostToHiddenWindow(HWM_NOT_CONNECTED, 0, 0);
    restartWanted_ = true;
  }
  sessionStarting_ = false;
}

// ---- Replies that steer the session -------------------------------------------------------------

void CConnection::ProcessLoginReply(char* line, std::int32_t kind) {
  char* fields[Session::kMaxPacketFields];
  const int count = SplitFields(fields, Session::kMaxPacketFields, line, ',');
  if (count < 2) return;
  const bool isOnln = std::strcmp(fields[0], "ONLN") == 0;
  if (std::strcmp(fields[1], "OK") == 0) {
    loginRefused_[0] = loginRefused_[1] = 0;
    if (isOnln) {
      nextRestartDelay_ = Session::kFirstRestartDelaySeconds;  // the channel works again
      CG::PostToHiddenWindow(HWM_CONNECTED, 0, 0);
    } else if (kind == Session::kKindLogin && loginObject_ != nullptr) {
      loginObject_->FireLoginResult(0, userGuid_);
    }
    return;
  }
  if (std::strcmp(fields[1], "NOK") != 0) return;
  loginRefused_[0] = loginRefused_[1] = 1;
  sessionId_[0] = 0;
  std::memset(pin1_, 0, sizeof pin1_);
  std::memset(pin2_, 0, sizeof pin2_);
  {
    std::lock_guard<std::mutex> guard(identityLock_);
    user_[0] = 0;
  }
  CloseOnlineConnection();
  if (!isOnln && kind == Session::kKindLogin && loginObject_ != nullptr) loginObject_->FireLoginResult(3, nullptr);
  if (count >= 4 && std::strcmp(fields[3], "DBL") == 0) {
    WCHAR text[kBalloonTextCapacity] = {};
    if (count >= 5) Utf8ToWide(text, kBalloonTextCapacity, fields[4]);
    if (IDrovikanEventSource* source = FirstEventSource()) source->SetCurrentScreenBalloonText(text);
  }
}

void CConnection::ProcessSessionId(char* line) {
  char* fields[Session::kMaxPacketFields];
  if (SplitFields(fields, Session::kMaxPacketFields, line, ',') < 2) return;
  StrCopy(sessionId_, Session::kSessionIdCapacity, fields[1]);
}

void CConnection::ProcessRelogin() {
  // The session id is kept: the new batches log in with the session the server named (a host may
  // have given nothing else). A server that refuses it answers "LOGN,NOK", which ends the session.
  StartSession();
  SendPacket("U376", Session::kKindRelogin, 0, 0, nullptr, false, false);
}

void CConnection::ProcessBatchEcho(std::int32_t kind) {
  switch (kind) {
    case Session::kKindSessionBatch:
      NotifyInitLastInfo();
      StartConnectionThread();
      break;
    case Session::kKindRelogin:
      NotifyDefinitionsUpdatedOnline(false);
      break;
    case Session::kKindDefinitionsUpdatedByUser:
      NotifyDefinitionsUpdatedOnline(true);
      break;
    default:
      break;
  }
}

void CConnection::ProcessServerAddressChange(char* line) {
  char* fields[Session::kMaxPacketFields];
  if (SplitFields(fields, Session::kMaxPacketFields, line, ',') < 3) return;
  if (!Packets::IsAllDigits(fields[2]) || std::strlen(fields[2]) > 5 || std::atoi(fields[2]) > kMaxPort) {
    Session::LogInfo(kSource, u"CConnection::ProcessServerAddressChange", __LINE__, u"Invalid port in CSVA");
    return;
  }
  WCHAR host[kCsvaHostCapacity];
  Utf8ToWide(host, kCsvaHostCapacity, fields[1]);
  const int port = std::atoi(fields[2]);
  if (port != serverPort_) {
    serverPort_ = static_cast<std::uint16_t>(port);
    DisposeHttpClient0();
    ClosePushHalf();
  }
  put_ServerAddr(host);  // an empty host forgets the server and its session
  if (host[0] != 0 && port > 0) {
    if (loginObject_ != nullptr) loginObject_->FireServerAddrChanged(host, port);
    if (IDrovikanEventSource* source = FirstEventSource()) source->FireServerAddrChanged(host, port);
  }
}

// ---- The watchdog ----------------------------------------------------------------------------------

void CConnection::RunWatchdog() {
  if (IsLoginRefused()) return;  // a refused login is started again only by the host
  const WatchdogLimits& limits = GetWatchdogLimits();
  const double age = ElapsedSeconds(CG::NowSeconds, lastDataTime_.load());
  if (age <= limits.NoDataLimitSeconds) return;
  ++watchdogStrikes_;
  if (watchdogStrikes_ < limits.StrikeLimit) return;
  watchdogStrikes_ = 0;
  Session::LogInfo(kSource, u"CConnection::ProcessEvents", __LINE__, u"No data from MapServer");
  CloseOnlineConnection();
  StartSession();
}

// ---- Restarts after a fault -----------------------------------------------------------------------

void CConnection::ScheduleRestart() {
  if (IsLoginRefused() || restartDelay_ > 0.0) return;
  restartDelay_ = nextRestartDelay_;
  restartFrom_ = CG::NowSeconds;
  const double limit = std::max<double>(GetWatchdogLimits().NoDataLimitSeconds, Session::kFirstRestartDelaySeconds);
  nextRestartDelay_ = std::min(nextRestartDelay_ * 2.0, limit);
  const std::string seconds = std::to_string(static_cast<int>(restartDelay_));
  std::u16string text = u"Starting the session again in ";
  text.append(seconds.begin(), seconds.end());
  text += u" s";
  Session::LogInfo(kSource, u"CConnection::ScheduleRestart", __LINE__, text.c_str());
}

void CConnection::RunRestart() {
  if (restartWanted_.exchange(false)) ScheduleRestart();
  if (restartDelay_ <= 0.0 || ElapsedSeconds(CG::NowSeconds, restartFrom_) < restartDelay_) return;
  restartDelay_ = 0.0;
  // A start under way, or a channel that came back meanwhile, needs no restart.
  if (IsLoginRefused() || sessionStarting_.load() || IsPushSocketOpen() || IsConnectionThreadRunning()) return;
  StartSession();
}
