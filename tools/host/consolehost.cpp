#include "consolehost.h"

#include <errno.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/global.h"
#include "core/inisettings.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "map/mapmanager.h"
#include "map/tilerequests.h"
#include "mappane/mapview.h"
#include "platform/image/cximage.h"
#include "map/sessiontiles.h"
#include "net/socketex.h"
#include "platform/win/window.h"
#include "quieteventsource.h"
#include "session/alarmservices.h"
#include "session/connection.h"
#include "session/loginlink.h"
#include "session/positionreports.h"
#include "session/screenlink.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "vehicledata/cplog.h"
#include "vehicledata/packettypes.h"

namespace {

constexpr int kTextCapacity = 1024;
constexpr unsigned kPumpSliceMs = 100;
constexpr int kProbeTimeoutMs = 3000;

std::string Utf8(const WCHAR* text) {
  if (text == nullptr) return {};
  char buffer[kTextCapacity * 3];
  WideToUtf8(buffer, sizeof buffer, text);
  return buffer;
}

std::u16string Wide(const std::string& text) {
  WCHAR buffer[kTextCapacity];
  Utf8ToWide(buffer, kTextCapacity, text.c_str());
  return buffer;
}

std::string TypeName(int packetType) {
  return Utf8(PacketTypeTable::GetName(GetUserLanguage(), packetType));
}

// "V1 (06 ABC 101)": the vehicle's id and its display name.
std::string VehicleText(int nodeIndex) {
  const CNode* node = GetVehicleTables().Nodes.Get(nodeIndex);
  if (node == nullptr) return "vehicle " + std::to_string(nodeIndex);
  std::string text = Utf8(node->VehicleId.c_str());
  if (!node->DisplayName.empty() && node->DisplayName != node->VehicleId) text += " (" + Utf8(node->DisplayName.c_str()) + ")";
  return text;
}

class ConsoleEventSource final : public QuietEventSource {
 public:
  ConsoleEventSource(std::FILE* out, bool allReports) : out_(out), allReports_(allReports) {}

  bool HasOnlineScreen() override { return online_; }
  void SetCurrentScreenOnline(bool online) override { online_ = online; }
  void FireConnecting() override { PrintState("connecting"); }
  void FireConnected() override { PrintState("connected"); }
  // Also sent while an attempt is still under way: ConnectionReport says when one has failed.
  void FireNotConnected() override {}
  void FireInitLastInfo() override {
    Print("vehicles: " + std::to_string(CountVehicles()) + ", trees: " + std::to_string(GetVehicleTables().TreeCount));
  }
  void FireDefinitionsUpdatedOnline(bool byThisUser) override {
    Print(std::string("definitions updated") + (byThisUser ? " (by this user)" : ""));
  }
  void FireReceivePLOG(int nodeIndex, int packetType) override {
    const CPLOG* report = GetNodePLOG(nodeIndex, packetType);
    if (report == nullptr) report = GetNodePLOG(nodeIndex, PKT_LOCATION_MARK);
    const std::string head = "ReceivePLOG " + VehicleText(nodeIndex) + " " + TypeName(packetType);
    std::string time, rest;
    if (report != nullptr) {
      WCHAR text[64];
      report->FormatDateTime(text, 64, false, true);
      time = " " + Utf8(text);
      char position[96];
      std::snprintf(position, sizeof position, " lat %.4f lon %.4f ", report->Latitude, report->Longitude);
      rest = position + Utf8(report->SpeedText) + " km/h";
      if (report->FullAddress[0] != 0) rest += " " + Utf8(report->FullAddress);
    }
    // A parked vehicle repeats the same report with a new time: printed again only on a change.
    std::string& last = lastReports_[nodeIndex];
    if (!allReports_ && !last.empty() && last == head + rest) return;
    last = head + rest;
    Print(head + time + rest);
  }
  void FireReceiveDispTextMessage(int nodeIndex, const WCHAR* message) override {
    Print("message from " + VehicleText(nodeIndex) + ": " + Utf8(message));
  }

  void Print(const std::string& line) {
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
  }
  // The connection state, printed when it changes; detail follows the state on its line.
  void PrintState(const std::string& state, const std::string& detail = "") {
    if (state_ == state) return;
    state_ = state;
    Print(state + detail);
  }

 private:
  static int CountVehicles() {
    int count = 0;
    const NodeTable& nodes = GetVehicleTables().Nodes;
    for (int i = 0; i < nodes.Count(); ++i) count += nodes.Get(i)->VehicleId.empty() ? 0 : 1;
    return count;
  }

  std::FILE* out_;
  bool allReports_;
  bool online_ = false;
  std::string state_;
  std::map<int, std::string> lastReports_;  // node index -> its last printed report without the time
};

// Why the server cannot be reached: a plain TCP connection to it, given up after a few seconds.
// Empty when it accepts one (the failure then lies beyond the connection).
std::string ConnectionProblem(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string where = host + ":" + std::to_string(port);
  if (const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); error != 0) {
    return "cannot find " + host + ": " + gai_strerror(error);
  }
  int problem = ETIMEDOUT;
  for (addrinfo* a = found; a != nullptr && problem != 0; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    problem = connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    if (problem == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      socklen_t length = sizeof problem;
      problem = poll(&p, 1, kProbeTimeoutMs) == 1 ? 0 : ETIMEDOUT;
      if (problem == 0) getsockopt(fd, SOL_SOCKET, SO_ERROR, &problem, &length);
    }
    close(fd);
  }
  freeaddrinfo(found);
  return problem == 0 ? "" : "cannot connect to " + where + ": " + std::strerror(problem);
}

// Watches the session between message slices: a new attempt is "connecting"; an attempt that
// ended without a connection is "not connected" with its reason and, unless the server refused
// the login, when the session tries again (its watchdog restarts it).
class ConnectionReport {
 public:
  ConnectionReport(CConnection& connection, ConsoleEventSource& console, const HostOptions& options)
      : connection_(connection), console_(console), options_(options) {
  }

  void Step() {
    const bool starting = connection_.IsSessionStarting();
    if (starting) {
      console_.PrintState("connecting");
      return;
    }
    if (connection_.GetConnectionState() == Session::kConnectionConnected) return;
    console_.PrintState("not connected", ": " + Reason());
  }

 private:
  std::string Reason() {
    if (connection_.IsLoginRefused()) {
      return "the server refused the login of " + options_.User + " (wrong user or PIN); not trying again";
    }
    std::string problem = ConnectionProblem(options_.Server, options_.Port);
    if (problem.empty()) problem = "the server did not let the session start";
    const WatchdogLimits& limits = GetWatchdogLimits();
    const double next = connection_.GetLastDataTime() + limits.NoDataLimitSeconds +
                        limits.StrikeLimit * (CG::kSessionTimerPeriodMs / 1000.0);
    const long seconds = std::max(1L, std::lround(next - CG::NowSeconds));
    return problem + "; trying again in " + std::to_string(seconds) + " s";
  }

  CConnection& connection_;
  ConsoleEventSource& console_;
  const HostOptions& options_;
};

class ConsoleLogin final : public ILoginEventSink {
 public:
  explicit ConsoleLogin(ConsoleEventSource& console) : console_(console) {}
  void FireLoginResult(int code, const WCHAR*) override {
    console_.Print(code == 0 ? "login accepted" : code == 3 ? "login refused" : "unable to connect");
  }
  void FireServerAddrChanged(const WCHAR* host, int port) override {
    console_.Print("server moved to " + Utf8(host) + ":" + std::to_string(port));
  }
  void FireUnhandledHttpStatus(int status, const WCHAR*, const WCHAR*) override {
    console_.Print("HTTP status " + std::to_string(status));
  }

 private:
  ConsoleEventSource& console_;
};

class ConsoleAlarms final : public IAlarmServices {
 public:
  explicit ConsoleAlarms(ConsoleEventSource& console) : console_(console) {}
  bool ShowPopupAlarmWindow(int nodeIndex, const CPLOG& report) override {
    console_.Print("ALARM " + VehicleText(nodeIndex) + " - " + TypeName(report.PacketType));
    return true;
  }
  void PlayAlarmWave(bool loop) override {
    if (looping_) return;
    looping_ = loop;
    console_.Print(loop ? "alarm sound (looping)" : "alarm sound");
  }
  void StopAlarmWave() override { looping_ = false; }
  bool IsAlarmSoundLooping() const override { return looping_; }

 private:
  ConsoleEventSource& console_;
  bool looping_ = false;
};

void InstallHooks() {
  CG::StartupHooks& hooks = CG::GetStartupHooks();
  InstallSettingsStartupHooks(hooks);
  InstallSessionStartupHooks(hooks);
  MapSession::InstallStartupHooks(hooks);
  MapSession::InstallServices();
  InstallVehicleStartupHooks(hooks);
  InstallVehiclePacketHandlers();
}

// No tile request is waiting in the tile queue.
bool TilesSettled() {
  for (const TileRequest& entry : SnapshotTileQueue()) {
    if (entry.used) return false;
  }
  return true;
}

// Writes the map pane once the server's map list has arrived and every tile the pane asked for
// is in (or refused): two paints with sources and a settled tile queue. The pane paints into a
// bitmap of its own size, which is written as a PNG file.
class Snapshot {
 public:
  Snapshot(const std::string& path, ConsoleEventSource& console, int width, int height)
      : path_(path), console_(console) {
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ != nullptr) bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    if (bitmap_ != nullptr) old_ = SelectObject(dc_, bitmap_);
  }
  ~Snapshot() {
    if (old_ != nullptr) SelectObject(dc_, old_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  bool Wanted() const { return !path_.empty() && !written_; }
  void Step(CMapView& pane) {
    if (!Wanted() || GetMapManager().Count() == 0 || old_ == nullptr) return;
    pane.Paint(dc_);
    if (++paints_ < 2 || !TilesSettled()) return;
    pane.Paint(dc_);
    CxImage image;
    written_ = image.CreateFromHBITMAP(bitmap_) && image.Save(Wide(path_).c_str(), CXIMAGE_FORMAT_PNG);
    console_.Print(written_ ? "map snapshot written to " + path_ : "map snapshot could not be written to " + path_);
    if (!written_) path_.clear();
  }

 private:
  std::string path_;
  ConsoleEventSource& console_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int paints_ = 0;
  bool written_ = false;
};

}  // namespace

int RunHost(const HostOptions& options, const std::atomic<bool>& stop, std::FILE* out) {
  InstallHooks();
  if (!options.DataFolder.empty()) GetPathManager().SetBaseFolder(Wide(options.DataFolder).c_str());
  InitProcessGlobals(nullptr);
  if (!options.CaFile.empty()) SetTlsCaFile(options.CaFile);
  CG::GlobalInit();
  CConnection* connection = GetConnection();
  if (connection == nullptr) {
    std::fprintf(stderr, "host: the session could not be made\n");
    CG::GlobalDispose();
    FreeProcessGlobals();
    return 1;
  }
  ConsoleEventSource console(out, options.AllReports);
  ConsoleLogin login(console);
  ConsoleAlarms alarms(console);
  IAlarmServices* previousAlarms = SetAlarmServices(&alarms);
  // The host's switches: every position report is announced (the MARK filter off), alarm windows
  // and sounds are asked for, texts in English.
  GetVehicleTables().Switches.FilterMark = false;
  GetVehicleTables().Switches.ShowPopupAlarmWindows = true;
  GetIniSettings().AlarmSound = 1;
  SetUserLanguage(ENGLISH);

  connection->SetLoginObject(&login);
  connection->put_ServerAddr(Wide(options.Server).c_str());
  connection->put_ServerPort(options.Port);
  connection->put_UseSSL(options.Tls);
  connection->put_User(Wide(options.User).c_str());
  connection->put_PIN1(Wide(options.Pin1).c_str());
  connection->put_PIN2(Wide(options.Pin2).c_str());

  Snapshot snapshot(options.Snapshot, console, 1024, 768);
  ScreenLink link;
  link.EventSource = &console;
  CMapView pane;
  pane.Init(&link);
  pane.SetRect(RECT{0, 0, 1024, 768});
  pane.Show(true);
  connection->AddScreen(&link);
  ConnectionReport report(*connection, console, options);
  console.PrintState("connecting", " to " + options.Server + ":" + std::to_string(options.Port) +
                                       (options.Tls ? " (TLS)" : "") + " as " + options.User);
  connection->put_Online(true, &console);
  while (!stop.load()) {
    PumpMessagesFor(kPumpSliceMs);
    report.Step();
    snapshot.Step(pane);
  }

  console.Print("stopping");
  connection->put_Online(false, &console);
  connection->RemoveScreen(&link);
  pane.Dispose();
  connection->SetLoginObject(nullptr);
  CG::GlobalDispose();
  FreeProcessGlobals();
  SetAlarmServices(previousAlarms);
  return 0;
}
