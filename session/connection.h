// CConnection: the one session object of the process. Every control and the login object share
// it. It holds the server settings and the session identity, the registry of every screen of
// every control (server events fan out over it), the push channel, up to 40 HTTP clients, and
// the tables the server fills.
//
// Files by concern: connection.cpp (object, registry, notifications), requestsending.cpp,
// dispatcher.cpp, sessionlifecycle.cpp, pushchannel.cpp and pushsession.cpp, replyrouting.cpp
// (tick, HTTP callbacks, hidden-window handlers), sessionsettings.cpp.
//
// Threads: everything runs on the UI thread except
//  - the connection thread (ConnectionThreadProc): it connects the push socket, sends the push
//    request and posts the connection state; it writes only the atomics below (state, starting,
//    last data time) and the push socket, and reads the server settings, the session id and the
//    request id, which the UI thread does not change while the thread runs (a new thread is
//    never started while the previous one still runs, and the setters wait for it);
//  - the HTTP callbacks (OnBeforeRequest, OnResponse, OnRequestFailed, OnProgress, OnEvent),
//    called on the HTTP worker threads: they post to the hidden window, write the starting flag,
//    and OnBeforeRequest reads the screen table under screensLock_.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/hiddenwindow.h"
#include "net/proxysettings.h"
#include "platform/win/wintypes.h"
#include "session/dispatcher.h"
#include "session/loginlink.h"
#include "session/pushchannel.h"
#include "session/screenlink.h"
#include "session/sessiontransport.h"

class IDrovikanEventSource;

namespace Session {

inline constexpr int kMaxScreens = 100;
inline constexpr int kMaxHttpClients = 40;
inline constexpr int kPacketTypeCount = 385;
inline constexpr int kUiOptionCount = 65;
inline constexpr int kWebServiceUrlCount = 20;
inline constexpr int kMaxPacketFields = 64;

inline constexpr int kServerHostCapacity = 128;
inline constexpr int kUserCapacity = 51;
inline constexpr int kPinCapacity = 51;
inline constexpr int kSessionIdCapacity = 64;
inline constexpr int kUserGuidCapacity = 65;
inline constexpr int kLidCapacity = 9;
inline constexpr int kOsTextCapacity = 64;
inline constexpr std::uint16_t kDefaultServerPort = 4530;

inline constexpr int kConnectionNotConnected = 0;
inline constexpr int kConnectionConnecting = 1;
inline constexpr int kConnectionConnected = 2;

// A tile download waits this long for its whole reply, then fails (and its tile is held back).
inline constexpr std::int32_t kTileReplyTimeoutMs = 15000;

// Request kinds: they travel with a request and decide where its reply goes.
enum RequestKind : std::int32_t {
  kKindDefault = 0,
  kKindTile = 1,
  kKindSessionBatch = 2,
  kKindLogin = 3,
  kKindPasswordSupport = 4,
  kKindForgotPassword = 5,
  kKindRouteHistory = 6,
  kKindRawPacket = 7,
  kKindRelogin = 8,
  kKindDefinitionsUpdatedByUser = 9,
  kKindRoadRoute = 10,
  kKindListBatch = 11,
  kKindSessionStart = 12,
};

// The request form's fixed values.
inline constexpr const char* kRequestPath = "/tesmoly";
inline constexpr const char* kAxVersion = "1.1.4.110";
inline constexpr const char* kDefaultAppName = "desktop";
inline constexpr std::size_t kMaxGetFormBytes = 4000;

// Watchdog defaults (process-wide, overridden by the user options).
inline constexpr int kDefaultNoDataLimitSeconds = 55;
inline constexpr int kDefaultStrikeLimit = 10;
// The first delay before a channel that ended or a session start that failed is started again;
// it doubles on each further failure up to the watchdog's no-data limit.
inline constexpr double kFirstRestartDelaySeconds = 5.0;

}  // namespace Session

// The user options' alarm-icon durations and display switches, kept here for every layer that
// reads them (the vehicle marker, the balloon, the menus, the settings the host sends back). The
// idling start lives with the vehicle records (CG::IdlingStartDurationInMinutes).
struct SessionUserSettings {
  double MapAlarmIconDurationSeconds = 300.0;       // MapAlarmIconDisplayDurationInMinutes
  double BalloonAlarmIconDurationSeconds = 86400.0;  // MapBalloonAlarmIconDisplayDurationInHours
  // BV_SHOW_MENU_ITEM_RH_NO_FILTER, BV_SHOW_MENU_ITEM_RH_FILTER_STOPPING
  BYTE RouteHistoryMenuSwitches[2] = {1, 1};
  BYTE SpeedAlarmIconsPersist = 0;
};

struct PktTypeOption {
  std::int32_t PacketType = 0;
  BYTE ListAlarm = 0;
  BYTE PopupAlarm = 0;
  BYTE ReportType = 0;
  BYTE SettingsType = 0;
  std::int32_t AlarmSoundType = 0;
};

// A reply as the routing reads it: the request's kind, ids and name, and the body bytes (not
// terminated; may be null with length 0).
struct ReplyView {
  std::int32_t Kind = 0;
  std::int32_t Id1 = 0;
  std::int32_t Id2 = 0;
  const WCHAR* Name = nullptr;
  char* Body = nullptr;
  int Length = 0;
};

// The watchdog's limits from the user options' value N: the no-data limit N + 15 seconds and the
// strike limit min(N / 2, 10).
struct WatchdogLimits {
  int NoDataLimitSeconds = Session::kDefaultNoDataLimitSeconds;
  int StrikeLimit = Session::kDefaultStrikeLimit;
};
WatchdogLimits WatchdogLimitsFromOption(int n);
// Process-wide; set by the user options.
WatchdogLimits& GetWatchdogLimits();

// What the push request is made of: copies of the settings taken on the UI thread when the
// connection thread starts, so the thread reads nothing the UI thread may change meanwhile.
struct PushRequestValues {
  WCHAR host[Session::kServerHostCapacity] = {};
  int port = 0;
  bool tls = false;
  char sessionId[Session::kSessionIdCapacity] = {};
  char lid[Session::kLidCapacity] = {};
  char osText[Session::kOsTextCapacity] = {};
  char appName[64] = {};
};

// The download progress rule: the percent to show for the counters, given the last one shown;
// -1 when nothing is to be shown.
int NextProgressPercent(int requestCount, double doneCount, int lastShown);

class CConnection : public CG::IHiddenWindowSink, public IUnhandledHttpStatusSink {
 public:
  CConnection();
  ~CConnection() override;
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;

  // ---- Life cycle (process start-up and tear-down) ---------------------------------------
  // Resets the settings, the identity and the push state, builds the OS text, empties the screen
  // table and creates HTTP client 0.
  void Init();
  // Closes the push half, ends every HTTP client's worker and the connection thread, empties the
  // screen table, then frees the session's tables kept above (PacketServices::FreeSessionTables:
  // address search, vehicle image sets, link lines, driver table) and the RFID tags. The vehicle
  // table, the trees and the map-object store are emptied by the tear-down's own steps.
  void Dispose();
  // Waits for the connection thread, if one runs, and closes its handle.
  void CloseConnectionThread();

  // ---- Screen registry --------------------------------------------------------------------
  // True when the link is registered afterwards; false when all slots are taken (or null).
  bool AddScreen(ScreenLink* link);
  void RemoveScreen(ScreenLink* link);
  int GetScreenCount() const { return screenCount_; }
  ScreenLink* GetScreenSlot(int slot) const;
  bool IsEventSourceRegistered(IDrovikanEventSource* eventSource) override;
  IDrovikanEventSource* FindEventSource(int mapViewId);
  void PostConnectionState();

  // ---- Notifications ----------------------------------------------------------------------
  void NotifyConnecting() override;
  void NotifyConnected() override;
  void NotifyNotConnected() override;
  void NotifyInitLastInfo();
  void NotifyDefinitionsUpdatedOnline(bool byThisUser);
  void ResetScreensPacketData(bool drop);
  void ShowBalloonOnOnlineScreens(int zoom, double longitude, double latitude, const WCHAR* text);
  void RedrawAllScreens();
  void RedrawChangedScreens();
  void RedrawScreensShowingNode(int nodeIndex);
  void OnTileCached(const WCHAR* mapName, int zoom, int x, int y);
  // The map-object icon list changed: every pane (all 100 slots) rebuilds its editor popup's
  // icon list with no filter.
  void ResetMapObjectPopups();
  // The host's map-cache command: the map files go, then every pane's tiles are reset.
  void DeleteMapFiles(bool removeFolders);
  // A different language is stored (with the right-to-left flag for Arabic and Persian) and
  // every screen's titles are rebuilt; the current language does nothing.
  void SetUserLanguage(int language);
  // The first registered screen (slot order) whose control has an online screen; null if none.
  IDrovikanEventSource* FirstOnlineEventSource();
  // The first screen (all 100 slots) that has an event source; null if none.
  IDrovikanEventSource* FirstEventSource();

  // ---- Login object -------------------------------------------------------------------------
  void SetLoginObject(ILoginEventSink* login) { loginObject_ = login; }
  ILoginEventSink* GetLoginObject() const { return loginObject_; }
  void ReportLoginResult(int result) override;

  // ---- Packet-type options ------------------------------------------------------------------
  // The popup-alarm byte of the type's row; 0 for type 1 and for a type outside 0 to 384.
  int GetPktTypeOptionFlags(int type) const;
  PktTypeOption* GetPktTypeOptions() { return pktTypeOptions_; }
  // The packet types in display order (385 ids), re-sorted by the packet-type options.
  std::int32_t* GetPktTypeOrder() { return pktTypeOrder_; }
  // The 20 web-service URL texts (null: empty); each is a new[] array owned by the connection.
  WCHAR** GetWebServiceUrls() { return webServiceUrls_; }
  SessionUserSettings& GetUserSettings() { return userSettings_; }
  const SessionUserSettings& GetUserSettings() const { return userSettings_; }
  BYTE GetUIOption(int option) const;
  void SetUIOption(int option, BYTE value);
  // The list menu's two route-history items: 0 without filter, 1 filtering stopping locations.
  bool GetRouteHistoryMenuSwitch(int item) const {
    return item >= 0 && item < 2 && userSettings_.RouteHistoryMenuSwitches[item] != 0;
  }
  void SetRouteHistoryMenuSwitch(int item, bool on) {
    if (item >= 0 && item < 2) userSettings_.RouteHistoryMenuSwitches[item] = on ? 1 : 0;
  }

  // ---- Request sending ----------------------------------------------------------------------
  // Queues one request to the application server on HTTP client 0. Nothing for a null or empty
  // text or without client 0. Forms that carry PINs always go as POST.
  void SendPacket(const char* packetText, std::int32_t kind, std::int32_t id1, std::int32_t id2, const WCHAR* name,
                  bool forcePost, bool secondQueue);
  // Queues one request on the client of that host (slots 1 to 39, one per host text).
  void SendHttpRequest(const WCHAR* host, int port, bool https, const char* path, std::int32_t kind,
                       std::int32_t id1, std::int32_t id2, const WCHAR* name, bool post,
                       const char* const (*parameters)[2], int parameterCount, const char* referer);
  // The 8-character request id, made on first use and kept until Init.
  const char* GetLid();
  // Builds the request of SendPacket without queueing it.
  void BuildPacketRequest(SessionRequest& request, const char* packetText, std::int32_t kind, std::int32_t id1,
                          std::int32_t id2, const WCHAR* name, bool forcePost);
  ISessionHttpClient* GetHttpClient(int slot) const;
  // A request waiting on any HTTP client carries exactly this name.
  bool IsRequestQueued(const WCHAR* name) const;
  // Drops the waiting requests of that kind on every HTTP client.
  void RemoveQueuedRequests(std::int32_t kind);

  // ---- Session life cycle -------------------------------------------------------------------
  bool StartControlSession(IDrovikanEventSource* eventSource);
  void StopControlSession(IDrovikanEventSource* eventSource);
  void put_Online(bool on, IDrovikanEventSource* eventSource);
  void StartSession();
  void StartConnectionThread();
  void CloseOnlineConnection();
  void FreeRawBuffer();
  // The batches StartSession sends, each line followed by CR LF.
  void BuildFirstBatch(std::string& batch);
  void BuildSecondBatch(std::string& batch) const;

  // ---- Packet dispatcher ----------------------------------------------------------------------
  // Dispatches one server line (writable; handlers split it in place). False when no handler
  // took the line: an unknown code, or a line its handler refused.
  bool ProcessPacket(char* line, bool live, int bodyLength, std::int32_t kind, std::int32_t id1, std::int32_t id2,
                     BYTE* continueFlag);
  // A line read from the push channel: a report goes straight to the report handler (as
  // ProcessPacket runs it: no cache file, the result unused), any other line through
  // ProcessPacket.
  void ProcessPushLine(char* line) {
    if (Packets::IsReportLine(line)) {
      Packets::PacketContext context{line, true, 0, Session::kKindDefault, 0, 0, nullptr};
      Packets::GetPacketHandlers().ProcessPLOGPacket(*this, context);
      return;
    }
    ProcessPacket(line, true, 0, Session::kKindDefault, 0, 0, nullptr);
  }
  // The end of a batch of live lines (a reply, a read of the push channel, a host's line): the
  // cache files written by the batch go in place, then their stamps are stored.
  void FinishPacketBatch();
  // Reply handlers of the session's own packets (called by the dispatcher).
  void ProcessLoginReply(char* line, std::int32_t kind);
  void ProcessSessionId(char* line);
  void ProcessServerAddressChange(char* line);
  void ProcessRelogin();
  void ProcessBatchEcho(std::int32_t kind);
  void ProcessUnhandledPacket(const char* line);

  // ---- Push channel -------------------------------------------------------------------------
  // Connection thread: sends the push request text; true when it was sent.
  bool OnConnect(const PushRequestValues& values);
  // UI thread, from the tick: reads and processes; true when data arrived and the channel stays
  // open. *dataArrived (when given) tells whether bytes arrived, also when they ended the channel.
  bool Recv(bool* dataArrived = nullptr);
  // The push request text (GET, kept alive, no gzip, no referer) with "occ" = connectCount.
  bool BuildPushRequest(std::string& text, const PushRequestValues& values, int connectCount);

  // ---- Tick and reply routing -----------------------------------------------------------------
  void ProcessEvents() override;
  void ProcessDrovikanTimer(UINT_PTR timerId) override;
  void OnDownloadProgress() override;
  void NotifyImageRequestComplete(WPARAM value) override;
  void OnHttpReply(Http::CHttpResponse* response) override;
  void FreeHttpResponse(Http::CHttpResponse* response) override;
  void ReportHttpStatus(int status, const WCHAR* header, const WCHAR* content) override;
  void FireNumberOfVehiclesOnMapChanged(IDrovikanEventSource* source, int count) override;
  void FireZoomChange(IDrovikanEventSource* source, const WCHAR* text) override;
  void FreeZoomText(WCHAR* text) override;
  // Routes one reply by its request kind.
  void RouteReply(const ReplyView& reply);
  // The statuses ProxySettings::ReportHttpStatus passes on (at most twice per kind).
  void ReportUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) override;
  // The watchdog step of the tick.
  void RunWatchdog();
  // The restart step of the tick: a restart asked for by another thread is scheduled, and a due
  // one starts the session again.
  void RunRestart();
  // Schedules the session to start again after the current restart delay, which then doubles (at
  // most the watchdog's no-data limit). Nothing after a login refusal or while one is scheduled.
  void ScheduleRestart();
  // The seconds until the scheduled restart is due counted from its scheduling; 0 when none is.
  double GetScheduledRestartDelay() const { return restartDelay_; }

  // HTTP callbacks (worker threads).
  bool OnBeforeRequest(std::int32_t kind, std::int32_t id1, std::int32_t id2, const WCHAR* name);
  // Takes the response when it returns true.
  bool OnResponse(Http::CHttpResponse* response);
  void OnRequestFailed(std::int32_t kind, std::int32_t id1, std::int32_t id2, const WCHAR* name);
  void OnProgress();
  bool OnEvent(WPARAM value);

  // ---- Session settings ---------------------------------------------------------------------
  void put_ServerAddr(const WCHAR* text);
  void put_ServerPort(int port);
  void put_UseSSL(bool on);
  void put_User(const WCHAR* text);
  void put_PIN1(const WCHAR* text);
  void put_PIN2(const WCHAR* text);
  void put_SessionId(const WCHAR* text);
  // Proxy use for every later connection (the proxy is detected per connection, so switching it
  // off leaves nothing detected behind).
  void put_UseProxy(bool on);
  bool get_UseProxy() const;
  // The resolved address as dotted text (capacity in units).
  void get_ServerAddr(WCHAR* dest, int capacity) const;
  int get_ServerPort() const { return serverPort_; }
  bool get_UseSSL() const { return useTls_; }
  const WCHAR* get_User() const { return user_; }
  // The account the data folders are named after, copied under the identity lock: any thread
  // (the HTTP workers rebuild the folder paths).
  void CopyAccountIdentity(std::u16string* serverAddress, std::u16string* user) const;
  const WCHAR* get_PIN1() const { return pin1_; }
  const WCHAR* get_PIN2() const { return pin2_; }
  void get_SessionId(WCHAR* dest, int capacity) const;
  bool get_Online(IDrovikanEventSource* eventSource) const;

  // ---- State readers (tests, upper layers) ----------------------------------------------------
  const WCHAR* GetServerHost() const { return serverHost_; }
  std::uint32_t GetServerAddress() const { return serverAddress_; }
  const char* GetSessionId() const { return sessionId_; }
  const WCHAR* GetUserGuid() const { return userGuid_; }
  void SetUserGuid(const WCHAR* guid);
  int GetConnectionState() const { return connectionState_.load(); }
  bool IsSessionStarting() const { return sessionStarting_.load(); }
  bool IsLoginRefused() const { return loginRefused_[0] != 0 || loginRefused_[1] != 0; }
  double GetLastDataTime() const { return lastDataTime_.load(); }
  int GetWatchdogStrikes() const { return watchdogStrikes_; }
  bool IsListBatchSent() const { return listBatchSent_ != 0; }
  void SetListBatchSent(bool sent) { listBatchSent_ = sent ? 1 : 0; }
  bool IsBlockingDownload() const { return blockingDownload_ != 0; }
  void SetBlockingDownload(bool on) { blockingDownload_ = on ? 1 : 0; }
  void ResetStateMessageTicks() { stateMessageTicks_ = 0; }
  const char* GetOsText() const { return osText_; }
  bool IsPushSocketOpen() const;
  const Push::PushChannelReader& GetPushReader() const { return push_; }

 private:
  // ---- Line sink of the push reader ----
  struct PushLineSink {
    CConnection& connection;
    void OnLine(char* line) { connection.ProcessPushLine(line); }
  };

  // ---- Helpers ----
  void ClosePushHalf();
  void DisposeHttpClient0();
  void ForgetSession();
  void ProcessReplyLines(const ReplyView& reply);
  bool ApplyServerAddr(const WCHAR* text);
  struct ConnectionJob;
  static DWORD ConnectionThreadProc(LPVOID parameter);
  void ConnectOnline(const PushRequestValues& values);
  bool IsConnectionThreadRunning() const;
  template <typename Visit>
  void VisitScreens(Visit visit);

  ISessionTransport* transport_;

  HANDLE connectionThread_ = nullptr;
  // A start asked for while the previous connection thread still ran; the tick retries it.
  bool connectionThreadDeferred_ = false;
  ScreenLink* screens_[Session::kMaxScreens] = {};
  int screenCount_ = 0;
  // Guards the screen table against the HTTP workers' walk (OnBeforeRequest).
  mutable std::mutex screensLock_;
  WCHAR* webServiceUrls_[Session::kWebServiceUrlCount] = {};
  ILoginEventSink* loginObject_ = nullptr;
  PktTypeOption pktTypeOptions_[Session::kPacketTypeCount];
  std::int32_t pktTypeOrder_[Session::kPacketTypeCount];
  BYTE listBatchSent_ = 0;
  BYTE uiOptions_[Session::kUiOptionCount];
  SessionUserSettings userSettings_;
  int stateMessageTicks_ = 0;
  BYTE blockingDownload_ = 0;
  std::atomic<bool> sessionStarting_{false};
  WCHAR serverHost_[Session::kServerHostCapacity] = {};
  // Guards the stores of serverAddress_ and user_ against CopyAccountIdentity on other threads.
  mutable std::mutex identityLock_;
  std::uint32_t serverAddress_ = 0;
  std::uint16_t serverPort_ = Session::kDefaultServerPort;
  bool useTls_ = false;
  WCHAR user_[Session::kUserCapacity] = {};
  WCHAR pin1_[Session::kPinCapacity] = {};
  WCHAR pin2_[Session::kPinCapacity] = {};
  char sessionId_[Session::kSessionIdCapacity] = {};
  WCHAR userGuid_[Session::kUserGuidCapacity] = {};
  char lid_[Session::kLidCapacity] = {};
  std::unique_ptr<IPushSocket> pushSocket_;
  std::atomic<int> connectionState_{Session::kConnectionNotConnected};
  Push::PushChannelReader push_;
  std::atomic<double> lastDataTime_{0.0};
  // CG::NowSeconds as the UI thread last read it, for the connection thread.
  std::atomic<double> uiNow_{0.0};
  BYTE loginRefused_[2] = {0, 0};
  int watchdogStrikes_ = 0;
  // The scheduled restart: due restartDelay_ seconds after restartFrom_ (UI thread); none at 0.
  double restartFrom_ = 0.0;
  double restartDelay_ = 0.0;
  double nextRestartDelay_ = Session::kFirstRestartDelaySeconds;
  // Set by the connection thread and the HTTP workers when a connect or a session start failed.
  std::atomic<bool> restartWanted_{false};
  int tick15Counter_ = 0;
  int tick10Counter_ = 0;
  char osText_[Session::kOsTextCapacity] = {};
  std::unique_ptr<ISessionHttpClient> httpClients_[Session::kMaxHttpClients];
  int lastProgress_ = 0;
};

// The visiting rule: slots in order, null slots skipped, stop after as many filled slots as the
// count says. visit returns false to stop early. The walk reads each slot afresh, so a screen
// removed by a host event handler during the walk is not visited.
template <typename Visit>
void CConnection::VisitScreens(Visit visit) {
  int visited = 0;
  for (int slot = 0; slot < Session::kMaxScreens && visited < screenCount_; ++slot) {
    ScreenLink* link = screens_[slot];
    if (link == nullptr) continue;
    ++visited;
    if (!visit(*link)) return;
  }
}

// The process-wide right-to-left flag: set with Arabic and Persian as the user language.
bool IsRightToLeftLayout();

// The process-wide session object: made at attach and destroyed at detach. Null outside.
// CreateConnection also connects the hidden window's message handling and the proxy settings'
// status reports to it; DestroyConnection disconnects both.
CConnection* GetConnection();
void CreateConnection();
void DestroyConnection();

namespace CG {
struct StartupHooks;
}
// Fills the session's start-up slots: create, Init, Dispose, the connection thread's handle,
// the screens' packet data and destroy.
void InstallSessionStartupHooks(CG::StartupHooks& hooks);
