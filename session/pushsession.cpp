// The session side of the push channel: the push request sent by the connection thread, and the
// tick's read that feeds the reader and dispatches its lines.
#include <string>

#include "core/diagnosticlog.h"
#include "core/global.h"
#include "session/connection.h"
#include "session/sessionlog.h"

namespace {

constexpr const WCHAR* kSource = u"connection";

}  // namespace

bool CConnection::BuildPushRequest(std::string& text, const PushRequestValues& values, int connectCount) {
  SessionRequest form;
  form.AddParameter("sid", values.sessionId);
  form.AddParameter("lid", values.lid);
  form.AddParameter("pkt", "ONLN");
  form.AddParameter("axver", Session::kAxVersion);
  form.AddParameter("osver", values.osText);
  form.AddParameter("ld", "1");
  form.AddParameter("occ", std::to_string(connectCount).c_str());
  form.AddParameter("app", values.appName);
  return transport_->BuildGetRequestText(text, values.host, values.port, values.tls, "tesmoly", form.Query);
}

bool CConnection::OnConnect(const PushRequestValues& values) {
  std::string requestText;
  const bool built = BuildPushRequest(requestText, values, ++CG::OnlineConnectCount);
  if (!built || requestText.empty() ||
      !pushSocket_->Send(requestText.data(), static_cast<int>(requestText.size()))) {
    sessionStarting_ = false;
    pushSocket_->CloseSocket();
    connectionState_ = Session::kConnectionNotConnected;
    CG::PostToHiddenWindow(HWM_NOT_CONNECTED, 0, 0);
    restartWanted_ = true;
    return false;
  }
  // The log masks the session id and every other secret of the request text.
  Session::LogData(kSource, u"CConnection::OnConnect", __LINE__, requestText.c_str());
  sessionStarting_ = false;
  lastDataTime_ = uiNow_.load();
  Session::LogInfo(kSource, u"CConnection::OnConnect", __LINE__, u"Online connection started");
  return true;
}

// A read that ends the channel (a peer close or reset, which the transport closes the socket on,
// the end chunk, a framing error) closes the push half and posts the not-connected state.
bool CConnection::Recv(bool* dataArrived) {
  bool gotData = false;
  const bool read = pushSocket_->Recv(&push_.Raw(), &gotData);
  if (dataArrived != nullptr) *dataArrived = gotData;
  Push::ReadOutcome outcome = Push::ReadOutcome::kOk;
  if (gotData) {
    lastDataTime_ = CG::NowSeconds;
    PushLineSink sink{*this};
    outcome = push_.Process(sink);
    FinishPacketBatch();
  }
  const bool lost = !read && !pushSocket_->IsOpen();
  if (outcome == Push::ReadOutcome::kOk && !lost) return gotData;
  Session::LogInfo(kSource, u"CConnection::Recv", __LINE__,
                   outcome != Push::ReadOutcome::kOk ? Push::OutcomeLogText(outcome) : u"Online connection lost");
  CloseOnlineConnection();
  FreeRawBuffer();
  ScheduleRestart();
  return false;
}

