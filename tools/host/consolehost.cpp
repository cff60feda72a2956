#include "consolehost.h"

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
  explicit ConsoleEventSource(std::FILE* out) : out_(out) {}

  bool HasOnlineScreen() override { return online_; }
  void SetCurrentScreenOnline(bool online) override { online_ = online; }
  void FireConnecting() override { PrintState("connecting"); }
  void FireConnected() override { PrintState("connected"); }
  void FireNotConnected() override { PrintState("not connected"); }
  void FireInitLastInfo() override {
    Print("vehicles: " + std::to_string(CountVehicles()) + ", trees: " + std::to_string(GetVehicleTables().TreeCount));
  }
  void FireDefinitionsUpdatedOnline(bool byThisUser) override {
    Print(std::string("definitions updated") + (byThisUser ? " (by this user)" : ""));
  }
  void FireReceivePLOG(int nodeIndex, int packetType) override {
    const CPLOG* report = GetNodePLOG(nodeIndex, packetType);
    if (report == nullptr) report = GetNodePLOG(nodeIndex, PKT_LOCATION_MARK);
    std::string line = "ReceivePLOG " + VehicleText(nodeIndex) + " " + TypeName(packetType);
    if (report != nullptr) {
      WCHAR time[64];
      report->FormatDateTime(time, 64, false, true);
      char position[96];
      std::snprintf(position, sizeof position, " %.6f, %.6f ", report->Longitude, report->Latitude);
      line += " " + Utf8(time) + position + Utf8(report->SpeedText) + " km/h";
      if (report->FullAddress[0] != 0) line += " " + Utf8(report->FullAddress);
    }
    Print(line);
  }
  void FireReceiveDispTextMessage(int nodeIndex, const WCHAR* message) override {
    Print("message from " + VehicleText(nodeIndex) + ": " + Utf8(message));
  }

  void Print(const std::string& line) {
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
  }
  // The connection state, printed when it changes.
  void PrintState(const char* state) {
    if (state_ == state) return;
    state_ = state;
    Print(state);
  }

 private:
  static int CountVehicles() {
    int count = 0;
    const NodeTable& nodes = GetVehicleTables().Nodes;
    for (int i = 0; i < nodes.Count(); ++i) count += nodes.Get(i)->VehicleId.empty() ? 0 : 1;
    return count;
  }

  std::FILE* out_;
  bool online_ = false;
  std::string state_;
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
  ConsoleEventSource console(out);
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
  console.Print("logging in to " + options.Server + ":" + std::to_string(options.Port) + (options.Tls ? " (TLS)" : "") +
                " as " + options.User);
  connection->put_Online(true, &console);
  while (!stop.load()) {
    PumpMessagesFor(kPumpSliceMs);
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
