// The session object itself: construction, start, dispose and destruction, the screen registry
// and the notifications that fan out over it.
#include "session/connection.h"

#include <algorithm>
#include <cstring>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/global.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "session/packethandlers.h"
#include "session/vehicletables.h"
#include "platform/win/sync.h"
#include "session/sessionlog.h"

namespace {

CConnection* g_connection = nullptr;
std::atomic<bool> g_rightToLeft{false};

// "win." major "." minor "." service pack "." 32-on-64 "." server: the values of the system the
// control was written for, as this build stands in for it (a 64-bit process on a workstation).
constexpr const char* kOsText = "win.10.0.0.0.0";

}  // namespace

CConnection* GetConnection() { return g_connection; }

bool IsRightToLeftLayout() { return g_rightToLeft.load(); }

void CreateConnection() {
  if (g_connection != nullptr) return;
  g_connection = new CConnection();
  CG::SetHiddenWindowSink(g_connection);
  ProxySettings::SetStatusSink(g_connection);
}

void DestroyConnection() {
  if (g_connection == nullptr) return;
  CG::SetHiddenWindowSink(nullptr);
  ProxySettings::SetStatusSink(nullptr);
  delete g_connection;
  g_connection = nullptr;
}

void InstallSessionStartupHooks(CG::StartupHooks& hooks) {
  hooks.attach.createConnection = &CreateConnection;
  hooks.init.initConnection = [] {
    if (CConnection* connection = GetConnection()) connection->Init();
  };
  hooks.dispose.disposeConnection = [] {
    if (CConnection* connection = GetConnection()) connection->Dispose();
  };
  hooks.dispose.closeConnectionThread = [] {
    if (CConnection* connection = GetConnection()) connection->CloseConnectionThread();
  };
  hooks.dispose.resetScreensPacketData = [] {
    if (CConnection* connection = GetConnection()) connection->ResetScreensPacketData(true);
  };
  hooks.detach.destroyConnection = &DestroyConnection;
}

CConnection::CConnection() : transport_(GetSessionTransport()) {
  for (int i = 0; i < Session::kPacketTypeCount; ++i) {
    pktTypeOptions_[i] = PktTypeOption{i, 0, 0, 0, 0, 0};
    pktTypeOrder_[i] = i;
  }
  std::fill(std::begin(uiOptions_), std::end(uiOptions_), BYTE{1});
  pushSocket_ = transport_->NewPushSocket();
}

CConnection::~CConnection() {
  CloseConnectionThread();
  if (pushSocket_) pushSocket_->CloseSocket();
  for (auto& client : httpClients_) {
    if (client) client->ExitThread();
    client.reset();
  }
  push_.FreeAll();
  for (WCHAR*& url : webServiceUrls_) {
    delete[] url;
    url = nullptr;
  }
  std::lock_guard<std::mutex> guard(screensLock_);
  std::fill(std::begin(screens_), std::end(screens_), nullptr);
  screenCount_ = 0;
}

void CConnection::Init() {
  CloseConnectionThread();
  serverHost_[0] = 0;
  serverPort_ = Session::kDefaultServerPort;
  useTls_ = false;
  {
    std::lock_guard<std::mutex> guard(identityLock_);
    serverAddress_ = 0;
    std::memset(user_, 0, sizeof user_);
  }
  std::memset(pin1_, 0, sizeof pin1_);
  std::memset(pin2_, 0, sizeof pin2_);
  sessionId_[0] = 0;
  lid_[0] = 0;
  userGuid_[0] = 0;
  connectionState_ = Session::kConnectionNotConnected;
  FreeRawBuffer();
  loginRefused_[0] = loginRefused_[1] = 0;
  listBatchSent_ = 0;
  StrCopy(osText_, Session::kOsTextCapacity, kOsText);
  {
    std::lock_guard<std::mutex> guard(screensLock_);
    std::fill(std::begin(screens_), std::end(screens_), nullptr);
    screenCount_ = 0;
  }
  if (!httpClients_[0]) httpClients_[0] = transport_->NewHttpClient(this);
}

void CConnection::Dispose() {
  connectionThreadDeferred_ = false;
  sessionStarting_ = false;
  if (pushSocket_) pushSocket_->CloseSocket();
  connectionState_ = Session::kConnectionNotConnected;
  CG::PostToHiddenWindow(HWM_NOT_CONNECTED, 0, 0);
  FreeRawBuffer();
  for (auto& client : httpClients_) {
    if (client) client->ExitThread();
    client.reset();
  }
  CloseConnectionThread();
  {
    std::lock_guard<std::mutex> guard(screensLock_);
    std::fill(std::begin(screens_), std::end(screens_), nullptr);
    screenCount_ = 0;
  }
  // The tables of this session go, so that nothing of it reaches the next start-up.
  if (const auto free = Packets::GetPacketServices().FreeSessionTables) free();
  GetVehicleTables().RfidTags.reset();
}

void CConnection::CloseConnectionThread() {
  if (connectionThread_ == nullptr) return;
  WaitForSingleObject(connectionThread_, INFINITE);
  CloseHandle(connectionThread_);
  connectionThread_ = nullptr;
}

bool CConnection::IsConnectionThreadRunning() const {
  return connectionThread_ != nullptr && WaitForSingleObject(connectionThread_, 0) == WAIT_TIMEOUT;
}

bool CConnection::IsPushSocketOpen() const { return pushSocket_ && pushSocket_->IsOpen(); }

// ---- Screen registry ------------------------------------------------------------------------

bool CConnection::AddScreen(ScreenLink* link) {
  if (link == nullptr) return false;
  std::lock_guard<std::mutex> guard(screensLock_);
  for (ScreenLink* screen : screens_) {
    if (screen == link) return true;
  }
  for (ScreenLink*& slot : screens_) {
    if (slot == nullptr) {
      slot = link;
      ++screenCount_;
      return true;
    }
  }
  return false;
}

void CConnection::RemoveScreen(ScreenLink* link) {
  if (link == nullptr) return;
  std::lock_guard<std::mutex> guard(screensLock_);
  for (ScreenLink*& slot : screens_) {
    if (slot == link) {
      slot = nullptr;
      --screenCount_;
      return;
    }
  }
}

ScreenLink* CConnection::GetScreenSlot(int slot) const {
  if (slot < 0 || slot >= Session::kMaxScreens) return nullptr;
  return screens_[slot];
}

bool CConnection::IsEventSourceRegistered(IDrovikanEventSource* eventSource) {
  if (eventSource == nullptr) return false;
  bool found = false;
  VisitScreens([&](ScreenLink& link) {
    found = link.EventSource == eventSource;
    return !found;
  });
  return found;
}

IDrovikanEventSource* CConnection::FindEventSource(int mapViewId) {
  for (ScreenLink* link : screens_) {
    if (link != nullptr && link->MapPane != nullptr && link->MapPane->GetViewId() == mapViewId) {
      return link->EventSource;
    }
  }
  return nullptr;
}

IDrovikanEventSource* CConnection::FirstOnlineEventSource() {
  IDrovikanEventSource* found = nullptr;
  VisitScreens([&](ScreenLink& link) {
    if (link.EventSource != nullptr && link.EventSource->HasOnlineScreen()) found = link.EventSource;
    return found == nullptr;
  });
  return found;
}

IDrovikanEventSource* CConnection::FirstEventSource() {
  for (ScreenLink* link : screens_) {
    if (link != nullptr && link->EventSource != nullptr) return link->EventSource;
  }
  return nullptr;
}

void CConnection::PostConnectionState() {
  switch (connectionState_.load()) {
    case Session::kConnectionConnecting:
      CG::PostToHiddenWindow(HWM_CONNECTING, 0, 0);
      break;
    case Session::kConnectionConnected:
      CG::PostToHiddenWindow(HWM_CONNECTED, 0, 0);
      break;
    default:
      CG::PostToHiddenWindow(HWM_NOT_CONNECTED, 0, 0);
      break;
  }
}

// ---- Notifications --------------------------------------------------------------------------

void CConnection::NotifyConnecting() {
  VisitScreens([](ScreenLink& link) {
    if (link.EventSource != nullptr) link.EventSource->FireConnecting();
    return true;
  });
}

void CConnection::NotifyConnected() {
  VisitScreens([](ScreenLink& link) {
    if (link.EventSource != nullptr) link.EventSource->FireConnected();
    return true;
  });
}

void CConnection::NotifyNotConnected() {
  VisitScreens([](ScreenLink& link) {
    if (link.EventSource != nullptr) link.EventSource->FireNotConnected();
    return true;
  });
}

void CConnection::NotifyInitLastInfo() {
  VisitScreens([](ScreenLink& link) {
    if (link.EventSource != nullptr && link.EventSource->HasOnlineScreen()) link.EventSource->FireInitLastInfo();
    return true;
  });
}

void CConnection::NotifyDefinitionsUpdatedOnline(bool byThisUser) {
  if (IDrovikanEventSource* source = FirstOnlineEventSource()) source->FireDefinitionsUpdatedOnline(byThisUser);
}

void CConnection::ResetScreensPacketData(bool drop) {
  if (IDrovikanEventSource* source = FirstOnlineEventSource()) source->ResetScreensPacketData(drop);
}

void CConnection::ShowBalloonOnOnlineScreens(int zoom, double longitude, double latitude, const WCHAR* text) {
  VisitScreens([&](ScreenLink& link) {
    if (link.EventSource != nullptr && link.EventSource->HasOnlineScreen()) {
      link.EventSource->ShowBalloonAt(zoom, longitude, latitude, text);
    }
    return true;
  });
}

void CConnection::RedrawAllScreens() {
  VisitScreens([](ScreenLink& link) {
    if (link.MapPane != nullptr) link.MapPane->Invalidate();
    return true;
  });
}

void CConnection::ResetMapObjectPopups() {
  for (ScreenLink* link : screens_) {
    if (link != nullptr && link->MapPane != nullptr) link->MapPane->ResetMapObjectPopup();
  }
}

void CConnection::RedrawChangedScreens() {
  VisitScreens([](ScreenLink& link) {
    if (link.MapPane != nullptr && link.MapPane->IsRedrawPending()) link.MapPane->Invalidate();
    return true;
  });
}

void CConnection::OnTileCached(const WCHAR* mapName, int zoom, int x, int y) {
  VisitScreens([&](ScreenLink& link) {
    ISessionMapPane* pane = link.MapPane;
    if (pane != nullptr && pane->GetZoom() == zoom && pane->IsMapSelected(mapName)) {
      pane->ResetTile(zoom, x, y);
      pane->Invalidate();
    }
    return true;
  });
}

void CConnection::RedrawScreensShowingNode(int nodeIndex) {
  VisitScreens([&](ScreenLink& link) {
    if (link.MapPane != nullptr && link.Vehicles != nullptr && link.Vehicles->IsNodeShown(nodeIndex)) {
      link.MapPane->Invalidate();
    }
    return true;
  });
}

void CConnection::DeleteMapFiles(bool removeFolders) {
  GetPathManager().DeleteMapFiles(removeFolders);
  VisitScreens([](ScreenLink& link) {
    if (link.MapPane != nullptr) link.MapPane->ResetAllTiles();
    return true;
  });
}

void CConnection::SetUserLanguage(int language) {
  if (language == ::GetUserLanguage()) return;
  ::SetUserLanguage(language);
  g_rightToLeft = language == ARABIC || language == PERSIAN;
  VisitScreens([](ScreenLink& link) {
    if (link.EventSource != nullptr) link.EventSource->UpdateScreenTitles();
    return true;
  });
}

// ---- Login object and options ---------------------------------------------------------------

void CConnection::ReportLoginResult(int result) {
  if (loginObject_ == nullptr) return;
  loginObject_->FireLoginResult(result, result == 0 ? userGuid_ : nullptr);
}

void CConnection::SetUserGuid(const WCHAR* guid) { WcsCopy(userGuid_, Session::kUserGuidCapacity, guid); }

int CConnection::GetPktTypeOptionFlags(int type) const {
  if (type == 1 || type < 0 || type >= Session::kPacketTypeCount) return 0;
  return pktTypeOptions_[type].PopupAlarm;
}

BYTE CConnection::GetUIOption(int option) const {
  if (option < 0 || option >= Session::kUiOptionCount) return 0;
  return uiOptions_[option];
}

void CConnection::SetUIOption(int option, BYTE value) {
  if (option >= 0 && option < Session::kUiOptionCount) uiOptions_[option] = value;
}
