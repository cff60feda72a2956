#include "consolehost.h"

#include <dlfcn.h>
#include <errno.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "control/drovikanevents.h"
#include "control/idrovikan.h"
#include "platform/com/connectionpoint.h"
#include "platform/com/creation.h"
#include "platform/dialog/windowedmessagebox.h"
#include "platform/dialog/windowedsavefile.h"
#include "platform/registry/registry.h"
#include "platform/win/codepage.h"
#include "platform/win/window.h"
#include "platform/x11/presenter.h"
#include "membercall.h"
#include "windowhost.h"

namespace {

constexpr unsigned kPumpSliceMs = 100;
constexpr int kProbeTimeoutMs = 3000;
// Once the vehicles are in, the snapshot is drawn on every pump slice for this many slices (a
// drawing asks for the tiles in view, and the view may still move to its first place) and the
// last drawing is written.
constexpr int kSnapshotSettleSlices = 40;
// While the server cannot be reached, the host tries to reach it this often and logs in again as
// soon as it can.
constexpr int kLogInAgainSeconds = 2;
// The control's watchdog starts a new attempt once no data came for its limit (55 s) and its
// strikes (10 ticks of 1 s) passed; the last data came at the latest when the connection was lost.
constexpr int kWatchdogSeconds = 65;

using Clock = std::chrono::steady_clock;

std::string Utf8(const Variant& v) {
  return v.vt == VT_BSTR && v.bstrVal ? ToUtf8(std::u16string(v.bstrVal, SysStringLen(v.bstrVal))) : "";
}

// An automation object driven by member name.
class Automation {
 public:
  explicit Automation(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}

  // A member with its arguments in declared order; its result (empty when the call failed).
  Variant Call(const char16_t* member, std::vector<Variant> declared, WORD flags = DISPATCH_METHOD) {
    Variant result;
    std::u16string name = member;
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    last_ = dispatch_->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(last_)) return result;
    std::vector<Variant> reversed(declared.rbegin(), declared.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID put = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &put;
      params.cNamedArgs = 1;
    }
    last_ = dispatch_->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
    return result;
  }
  void Put(const char16_t* member, Variant value) { Call(member, {std::move(value)}, DISPATCH_PROPERTYPUT); }
  Variant Get(const char16_t* member) { return Call(member, {}, DISPATCH_PROPERTYGET); }
  HRESULT LastResult() const { return last_; }

  // Advises sink on the object's event interface; the cookie, or 0.
  DWORD Advise(REFIID events, IDispatch* sink) {
    ComPtr<IConnectionPointContainer> container = dispatch_.As<IConnectionPointContainer>();
    if (!container || FAILED(container->FindConnectionPoint(events, point_.Put()))) return 0;
    DWORD cookie = 0;
    return SUCCEEDED(point_->Advise(sink, &cookie)) ? cookie : 0;
  }
  void Unadvise(DWORD cookie) {
    if (point_ && cookie != 0) point_->Unadvise(cookie);
  }

 private:
  ComPtr<IDispatch> dispatch_;
  ComPtr<IConnectionPoint> point_;
  HRESULT last_ = S_OK;
};

// A sink that answers IDispatch and hands each event (arguments in declared order) to OnEvent.
class EventSink : public IDispatch {
 public:
  explicit EventSink(IID events) : events_(events) {}
  virtual ~EventSink() = default;
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IUnknown::kIid && iid != IDispatch::kIid && iid != events_) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    std::vector<const VARIANT*> args;
    for (UINT i = params->cArgs; i-- > 0;) args.push_back(&params->rgvarg[i]);
    OnEvent(dispid, args);
    return S_OK;
  }

 protected:
  virtual void OnEvent(DISPID dispid, const std::vector<const VARIANT*>& args) = 0;

 private:
  IID events_;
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

// The console: the connection state (printed when it changes), the login result and the events.
class Console {
 public:
  explicit Console(std::FILE* out) : out_(out) {}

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
  const std::string& State() const { return state_; }
  // Whether the session's first vehicle data came (InitLastInfo).
  bool VehiclesIn() const { return vehiclesIn_; }
  void MarkVehiclesIn() { vehiclesIn_ = true; }

 private:
  std::FILE* out_;
  std::string state_;
  bool vehiclesIn_ = false;
};

// The login object's answer to the host's credential check.
class LoginSink final : public EventSink {
 public:
  LoginSink() : EventSink(TypeLib::DIID__ILoginEvents) {}
  int result = -1;

 protected:
  void OnEvent(DISPID dispid, const std::vector<const VARIANT*>& args) override {
    if (dispid == 1 && !args.empty() && args[0]->vt == VT_I4) result = args[0]->lVal;  // LoginResult
  }
};

// The credential check of the login object: the LoginResult, or -1 when none came (or stop).
int CheckLogin(Automation& login, LoginSink& sink, const HostOptions& options, const std::atomic<bool>& stop) {
  login.Call(u"StartSession", {Variant::Text(FromUtf8(options.Server)), Variant::I4(options.Port),
                               Variant::Bool(options.Tls), Variant::Text(FromUtf8(options.User)),
                               Variant::Text(FromUtf8(options.Pin1)), Variant::Text(FromUtf8(options.Pin2)),
                               Variant::Bool(false)});
  for (int slices = 0; sink.result < 0 && !stop.load() && slices < 300; ++slices) PumpMessagesFor(kPumpSliceMs);
  return sink.result;
}

// The session of the map control, set up and started by member name.
void StartControlSession(Automation& control, const HostOptions& options) {
  using namespace TypeLib;
  // Every position report is announced (the MARK filter off), alarm windows and sounds are asked
  // for, texts in English.
  control.Call(u"SetBooleanValue", {Variant::I4(BV_PLOG_EVENT_FILTER_MARK), Variant::Bool(false)});
  control.Call(u"SetBooleanValue", {Variant::I4(BV_SHOW_POPUP_ALARM_WINDOWS), Variant::Bool(true)});
  control.Call(u"SetBooleanValue", {Variant::I4(BV_ALARM_SOUND), Variant::Bool(true)});
  control.Put(u"UserLanguage", Variant::I4(ENGLISH));
  const std::u16string server = FromUtf8(options.Server);
  const std::u16string user = FromUtf8(options.User);
  control.Put(u"ServerAddr", Variant::Text(server));
  control.Put(u"ServerPort", Variant::I4(options.Port));
  control.Put(u"UseSSL", Variant::Bool(options.Tls));
  control.Put(u"User", Variant::Text(user));
  control.Put(u"PIN1", Variant::Text(FromUtf8(options.Pin1)));
  control.Put(u"PIN2", Variant::Text(FromUtf8(options.Pin2)));
  control.Call(u"StartSession", {Variant::Text(server), Variant::I4(options.Port), Variant::Text(user),
                                 Variant::Text(FromUtf8(options.Pin1)), Variant::Text(FromUtf8(options.Pin2)),
                                 Variant::Bool(false)});
}

// Keeps the session up and says how it stands. After a lost connection it finds out why: when the
// server cannot be reached, the host tries again every few seconds and logs in again as soon as it
// can (a restarted server has forgotten the session, and the control's own attempt with the old
// one would be refused and forget the user and PINs); when the server refused the login or the
// session, or the host went offline on purpose, nobody tries again; otherwise the control's
// watchdog does.
class SessionKeeper {
 public:
  SessionKeeper(Console& console, Automation& login, LoginSink& loginSink, Automation& control,
                const HostOptions& options, const std::atomic<bool>& stop)
      : console_(console), login_(login), loginSink_(loginSink), control_(control), options_(options), stop_(stop) {}

  // The login object's credential check, then the control's session.
  void LogIn() {
    // A session the server no longer knows would be refused: the login starts a new one.
    control_.Put(u"SessionId", Variant::Text(u""));
    loggingIn_ = true;
    loginSink_.result = -1;
    const int result = CheckLogin(login_, loginSink_, options_, stop_);
    loggingIn_ = false;
    if (result == TypeLib::LR_INVALID_SERVER_OR_USERNAME_OR_PASSWORD) {
      console_.PrintState("not connected", ": the server refused the login of " + options_.User +
                                               " (wrong user or PIN); not trying again");
      if (!options_.Calls.empty()) console_.Print("member calls not made: no vehicles come without a login");
      return;
    }
    if (result == TypeLib::LR_UNABLE_TO_CONNECT_TO_SERVER) {
      if (const std::string problem = ConnectionProblem(options_.Server, options_.Port); !problem.empty()) {
        Unreachable(problem);
      } else {
        // The server takes connections but not the login: trying again at once would fail the same
        // way (a certificate that is not trusted, say); the control's own restarts go on.
        console_.PrintState("not connected", ": the login could not be sent to the server" +
                                                 std::string(options_.Tls ? " (is its TLS certificate trusted? --ca-file)" : "") +
                                                 "; the control tries again within a minute");
      }
    }
    if (result == TypeLib::LR_LOGIN_SUCCESSFUL) console_.Print("login accepted");
    // Also when the server could not be reached: the control gets its settings and keeps its own
    // watchdog, which may get there before the host's next try.
    StartControlSession(control_, options_);
  }

  // The host leaves the live view on purpose: the connection it closes is not tried again.
  void GoOffline(const std::string& why) {
    offline_ = true;
    retryAt_.reset();
    console_.PrintState("offline", " " + why);
  }

  void OnConnecting() {
    retryAt_.reset();
    attempting_ = true;
    console_.PrintState("connecting");
  }
  void OnConnected() {
    retryAt_.reset();
    attempting_ = false;
    connected_ = true;
    console_.PrintState("connected");
  }
  // Also sent while a session is being set up (each setting that resets the session sends one):
  // only an attempt of the connection that failed or a connection that was lost is looked into.
  void OnNotConnected() {
    if (loggingIn_ || offline_ || !(connected_ || attempting_)) return;
    connected_ = attempting_ = false;
    if (const std::string problem = ConnectionProblem(options_.Server, options_.Port); !problem.empty()) {
      // The server may come back without the session (a restart). The next attempts, the
      // control's own and the host's, log in with the user and PINs instead: a session the server
      // refuses would make the control forget them.
      control_.Put(u"SessionId", Variant::Text(u""));
      Unreachable(problem);
    } else if (Utf8(control_.Get(u"User")).empty()) {
      // A refused session makes the control forget the user and PINs: it cannot try again.
      console_.PrintState("not connected", ": the server refused the session of " + options_.User + "; not trying again");
    } else {
      console_.PrintState("not connected", ": the server closed the connection; the control tries again within " +
                                               std::to_string(kWatchdogSeconds) + " s");
    }
  }

  // On every pump slice: once the time has come, reaches for the server again and logs in when it
  // answers.
  void Step() {
    if (probe_.valid()) {
      if (probe_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      const std::string problem = probe_.get();
      if (!retryAt_) return;  // the control's own attempt got there meanwhile
      if (!problem.empty()) {
        retryAt_ = Clock::now() + std::chrono::seconds(kLogInAgainSeconds);
        return;
      }
      retryAt_.reset();
      console_.PrintState("connecting", " again to " + options_.Server + ":" + std::to_string(options_.Port) +
                                            " as " + options_.User);
      LogIn();
      return;
    }
    if (!retryAt_ || Clock::now() < *retryAt_) return;
    // On a thread of its own: a server whose network drops the attempt would hold up the window
    // for the probe's whole time limit on every try.
    probe_ = std::async(std::launch::async, ConnectionProblem, options_.Server, options_.Port);
  }

 private:
  void Unreachable(const std::string& problem) {
    retryAt_ = Clock::now() + std::chrono::seconds(kLogInAgainSeconds);
    console_.PrintState("not connected",
                        ": " + problem + "; trying again every " + std::to_string(kLogInAgainSeconds) + " s");
  }

  Console& console_;
  Automation& login_;
  LoginSink& loginSink_;
  Automation& control_;
  const HostOptions& options_;
  const std::atomic<bool>& stop_;
  std::future<std::string> probe_;  // the reach for the server under way
  std::optional<Clock::time_point> retryAt_;  // when the host reaches for the server again; none: it does not
  bool loggingIn_ = false;   // the host's own login is under way
  bool offline_ = false;     // the host went offline on purpose
  bool attempting_ = false;  // the control's connection attempt is under way
  bool connected_ = false;
};

// The names of the control's events by DISPID, from the event list itself.
std::string EventName(DISPID dispid) {
#define HOST_EVENT_NAME(id, event, declaration, arguments) \
  if (dispid == id) return #event;
  DROVIKAN_EVENTS(HOST_EVENT_NAME)
#undef HOST_EVENT_NAME
  return "event";
}

LONGLONG Integer(const VARIANT* value) {
  if (value->vt == VT_I8) return value->llVal;
  return value->vt == VT_I4 ? value->lVal : 0;
}

// What the control asks of its host with ShowInNewWindow: a window of its own showing the
// vehicles of that selection (a VEHICLES_ON_MAP kind with its parameters).
struct NewWindowRequest {
  LONG Kind = 0;
  LONGLONG Param1 = 0;
  LONG Param2 = 0;
  LONG Param3 = 0;
};

// Queues the control's ShowInNewWindow requests, which the host's loop serves (the window is not
// made inside the control's own menu handling); false when the event is another one.
bool QueueNewWindow(const std::string& name, const std::vector<const VARIANT*>& args, Console& console,
                    std::vector<NewWindowRequest>& requests) {
  if (name != "ShowInNewWindow" || args.size() != 4) return false;
  const NewWindowRequest request{static_cast<LONG>(Integer(args[0])), Integer(args[1]),
                                 static_cast<LONG>(Integer(args[2])), static_cast<LONG>(Integer(args[3]))};
  console.Print("ShowInNewWindow " + std::to_string(request.Kind) + " " + std::to_string(request.Param1) + " " +
                std::to_string(request.Param2) + " " + std::to_string(request.Param3));
  requests.push_back(request);
  return true;
}

// The sink of a control in a window the host opened for it: how many vehicles its map shows, and
// its requests for more windows (its reports and state are those of the first control's session,
// printed once).
class NewWindowSink final : public EventSink {
 public:
  NewWindowSink(const std::string& title, Console& console, std::vector<NewWindowRequest>& requests)
      : EventSink(TypeLib::DIID__IDrovikanEvents), title_(title), console_(console), requests_(requests) {}

 protected:
  void OnEvent(DISPID dispid, const std::vector<const VARIANT*>& args) override {
    const std::string name = EventName(dispid);
    if (QueueNewWindow(name, args, console_, requests_)) return;
    if (name == "NumberOfVehiclesOnMapChanged" && args.size() == 1) {
      console_.Print("window \"" + title_ + "\": vehicles on the map: " + std::to_string(Integer(args[0])));
    }
  }

 private:
  std::string title_;
  Console& console_;
  std::vector<NewWindowRequest>& requests_;
};

// Prints the control's events; a report is completed with its fields, read back from the control
// by member name.
class ControlSink final : public EventSink {
 public:
  ControlSink(Automation& control, Console& console, SessionKeeper& session, bool allReports,
              std::vector<NewWindowRequest>& newWindows)
      : EventSink(TypeLib::DIID__IDrovikanEvents),
        control_(control),
        console_(console),
        session_(session),
        allReports_(allReports),
        newWindows_(newWindows) {}

 protected:
  void OnEvent(DISPID dispid, const std::vector<const VARIANT*>& args) override {
    const std::string name = EventName(dispid);
    if (QueueNewWindow(name, args, console_, newWindows_)) return;
    if (name == "Connecting") {
      session_.OnConnecting();
    } else if (name == "Connected") {
      session_.OnConnected();
    } else if (name == "NotConnected") {
      session_.OnNotConnected();
    } else if (name == "InitLastInfo") {
      console_.Print("vehicles: " + std::to_string(CountVehicles()));
      console_.MarkVehiclesIn();
    } else if (name == "PastLocationDownloadComplete") {
      console_.Print("route history: " + std::to_string(control_.Get(u"NumberOfPastLocationPackets").lVal) + " rows");
    } else if (name == "DefinitionsUpdatedOnline") {
      console_.Print("definitions updated");
    } else if (name == "ReceivePLOG" && args.size() == 2) {
      PrintReport(args[0]->lVal, args[1]->lVal);
    } else if (name == "ReceiveDispTextMessage" && args.size() == 2 && args[1]->vt == VT_BSTR) {
      const BSTR text = args[1]->bstrVal;
      console_.Print("message from " + VehicleText(args[0]->lVal) + ": " +
                     ToUtf8(text ? std::u16string(text, SysStringLen(text)) : std::u16string()));
    }
  }

 private:
  int CountVehicles() {
    const LONG count = control_.Get(u"NodeCount").lVal;
    int vehicles = 0;
    for (LONG i = 0; i < count; ++i) vehicles += Utf8(control_.Call(u"GetNode", {Variant::I4(i)})).empty() ? 0 : 1;
    return vehicles;
  }
  // "V1 (06 ABC 101)": the vehicle's id and its display name.
  std::string VehicleText(LONG index) {
    const std::string id = Utf8(control_.Call(u"GetNode", {Variant::I4(index)}));
    const std::string name = Utf8(control_.Call(u"GetVehicle", {Variant::I4(index)}));
    return name.empty() || name == id ? id : id + " (" + name + ")";
  }
  double LatestField(LONG index, TypeLib::PLOG_FIELD_DBL field) {
    return control_
        .Call(u"GetPLOGDbl", {Variant::I4(index), Variant::I4(TypeLib::PKT_LOCATION_MARK), Variant::I4(field)})
        .dblVal;
  }
  void PrintReport(LONG index, LONG type) {
    const std::string head = "ReceivePLOG " + VehicleText(index) + " " +
                             Utf8(control_.Call(u"GetPktTypeDescription", {Variant::I4(type)}));
    const std::string time =
        " " + Utf8(control_.Call(u"GetPLOGStr", {Variant::I4(index), Variant::I4(TypeLib::PKT_LOCATION_MARK),
                                                 Variant::I4(TypeLib::PF_STR_LOCALDATETIME_STRING_SMART)}));
    char position[96];
    std::snprintf(position, sizeof position, " lat %.4f lon %.4f %g ", LatestField(index, TypeLib::PF_DBL_LATITUDE_Y),
                  LatestField(index, TypeLib::PF_DBL_LONGITUDE_X), LatestField(index, TypeLib::PF_DBL_SPEED));
    std::string rest = position + Utf8(control_.Get(u"SpeedUnitString"));
    const std::string address = Utf8(control_.Call(u"GetAddress", {Variant::I4(index)}));
    if (!address.empty()) rest += " " + address;
    // A parked vehicle repeats the same report with a new time: printed again only on a change.
    std::string& last = lastReports_[index];
    if (!allReports_ && !last.empty() && last == head + rest) return;
    last = head + rest;
    console_.Print(head + time + rest);
  }

  Automation& control_;
  Console& console_;
  SessionKeeper& session_;
  bool allReports_;
  std::vector<NewWindowRequest>& newWindows_;
  std::map<LONG, std::string> lastReports_;  // node index -> its last printed report without the time
};

// A registry of our own unless DROVIKAN_REGISTRY names one; removed at the end.
class OwnRegistry {
 public:
  OwnRegistry() {
    if (const char* named = std::getenv("DROVIKAN_REGISTRY"); named != nullptr && named[0] != 0) return;
    folder_ = std::filesystem::temp_directory_path() / ("drovikan-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    SetRegistryFileForTesting((folder_ / "registry.txt").string());
  }
  ~OwnRegistry() {
    if (folder_.empty()) return;
    SetRegistryFileForTesting("");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

HRESULT Create(const char16_t* progId, ComPtr<IDispatch>& object) {
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(progId, &clsid);
  if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::kIid, object.PutVoid());
  return hr;
}

// Once the vehicles are in: the screen leaves the live view for the vehicle's route history of
// today (00:00 to 23:59 local time), shown with its list beside the map.
class RouteHistoryView {
 public:
  RouteHistoryView(const std::string& vehicle, Console& console, SessionKeeper& session)
      : vehicle_(vehicle), console_(console), session_(session) {}
  void Step(Automation& control) {
    if (vehicle_.empty() || done_ || control.Get(u"NodeCount").lVal == 0) return;
    done_ = true;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    const LONG year = today.tm_year + 1900, month = today.tm_mon + 1, day = today.tm_mday;
    session_.GoOffline("while the route history of " + vehicle_ + " is shown");
    control.Put(u"Online", Variant::Bool(false));
    control.Put(u"ViewMode", Variant::I4(TypeLib::VM_HYBRID));
    control.Call(u"NodeRouteHistory", {Variant::Text(FromUtf8(vehicle_)), Variant::I4(year), Variant::I4(month),
                                       Variant::I4(day), Variant::I4(0), Variant::I4(0), Variant::I4(year),
                                       Variant::I4(month), Variant::I4(day), Variant::I4(23), Variant::I4(59)});
    console_.Print("route history asked for " + vehicle_);
  }

 private:
  std::string vehicle_;
  Console& console_;
  SessionKeeper& session_;
  bool done_ = false;
};

// Once the vehicle's position is known: the map is centred on it, 500 m across, through the
// control's members.
class CentreOnVehicle {
 public:
  CentreOnVehicle(const std::string& vehicle, Console& console) : vehicle_(vehicle), console_(console) {}
  void Step(Automation& control) {
    if (vehicle_.empty() || done_) return;
    const LONG index = control.Call(u"GetNodeIndex", {Variant::Text(FromUtf8(vehicle_))}).lVal;
    if (index < 0) return;
    const double lon = control.Call(u"GetLongitudeX", {Variant::I4(index)}).dblVal;
    const double lat = control.Call(u"GetLatitudeY", {Variant::I4(index)}).dblVal;
    if (lon == 0 && lat == 0) return;
    done_ = true;
    control.Call(u"ZoomTo", {Variant::R8(lon), Variant::R8(lat), Variant::I4(kWidthMetres)});
    char text[96];
    std::snprintf(text, sizeof text, " at lon %.4f lat %.4f", lon, lat);
    console_.Print("map centred on " + vehicle_ + text);
  }

 private:
  static constexpr LONG kWidthMetres = 500;
  std::string vehicle_;
  Console& console_;
  bool done_ = false;
};

// The member calls of the command line, made in their order once the vehicles are in, each with
// its result or failure printed.
class MemberCalls {
 public:
  MemberCalls(const std::vector<MemberCall>& calls, Console& console) : calls_(calls), console_(console) {}
  void Step(IDispatch* control) {
    if (done_ || calls_.empty() || !console_.VehiclesIn()) return;
    done_ = true;
    for (const MemberCall& call : calls_) console_.Print("call " + RunMemberCall(control, call));
  }

 private:
  const std::vector<MemberCall>& calls_;
  Console& console_;
  bool done_ = false;
};

// The windows the control asked for (ShowInNewWindow): each holds a new control of its own, shown
// in a window titled "Drovikan host 2", "Drovikan host 3", ... with the vehicles of the selection
// it was asked for, until that window is closed. Without a display none is opened.
class NewWindows {
 public:
  explicit NewWindows(Console& console) : console_(console) {}
  ~NewWindows() { CloseAll(); }
  NewWindows(const NewWindows&) = delete;
  NewWindows& operator=(const NewWindows&) = delete;

  std::vector<NewWindowRequest>& Requests() { return requests_; }

  // Opens the windows asked for since the last step (when the host shows windows) and lets go of
  // those that were closed.
  void Step(bool windowed) {
    const std::vector<NewWindowRequest> asked = std::move(requests_);
    requests_.clear();
    for (const NewWindowRequest& request : asked) Open(request, windowed);
    for (std::size_t i = windows_.size(); i-- > 0;) {
      if (windows_[i]->Window->Window() != nullptr) continue;
      console_.Print("window \"" + windows_[i]->Title + "\" closed");
      Close(i);
    }
  }
  // Before the presenter goes: every window opened here, with its control.
  void CloseAll() {
    while (!windows_.empty()) Close(windows_.size() - 1);
  }

 private:
  struct Shown {
    std::string Title;
    ComPtr<IDispatch> Object;
    std::unique_ptr<Automation> Control;
    std::unique_ptr<NewWindowSink> Sink;
    DWORD Cookie = 0;
    std::unique_ptr<HostWindow> Window;
  };

  void Open(const NewWindowRequest& request, bool windowed) {
    if (!windowed) {
      console_.Print("no display: the new window is not shown");
      return;
    }
    auto shown = std::make_unique<Shown>();
    shown->Title = "Drovikan host " + std::to_string(++opened_ + 1);
    if (FAILED(Create(u"tesmolyDesktop.Drovikan", shown->Object))) {
      console_.Print("the control for a new window could not be created");
      return;
    }
    shown->Control = std::make_unique<Automation>(shown->Object);
    shown->Sink = std::make_unique<NewWindowSink>(shown->Title, console_, requests_);
    shown->Cookie = shown->Control->Advise(TypeLib::DIID__IDrovikanEvents, shown->Sink.get());
    shown->Window = std::make_unique<HostWindow>(shown->Object.Get(), FromUtf8(shown->Title));
    if (!shown->Window->Open()) {
      console_.Print("the new window could not be shown");
      windows_.push_back(std::move(shown));
      Close(windows_.size() - 1);
      return;
    }
    shown->Control->Call(u"ShowVehicles", {Variant::I4(request.Kind), Variant::I8(request.Param1),
                                           Variant::I4(request.Param2), Variant::I4(request.Param3),
                                           Variant::Bool(true)});
    console_.Print("window \"" + shown->Title + "\" shows the selection");
    windows_.push_back(std::move(shown));
  }
  // The control goes before its window, its sink after both.
  void Close(std::size_t index) {
    Shown& shown = *windows_[index];
    shown.Control->Unadvise(shown.Cookie);
    shown.Window.reset();
    shown.Control.reset();
    shown.Object.Reset();
    windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  Console& console_;
  int opened_ = 0;
  std::vector<NewWindowRequest> requests_;
  std::vector<std::unique_ptr<Shown>> windows_;
};

// Draws the control through IViewObject::Draw once the vehicles are in and the map had time to
// fetch its tiles, and writes the PNG file. Without a window the control is given the window's
// size first, as a container would place it.
class Snapshot {
 public:
  Snapshot(const std::string& path, Console& console, IUnknown* control, HostWindow* window)
      : path_(path), console_(console), control_(control), window_(window) {}
  void Step(Automation& automation) {
    if (path_.empty() || done_ || automation.Get(u"NodeCount").lVal == 0) return;
    int width = HostWindow::kWidth;
    int height = HostWindow::kHeight;
    if (window_ != nullptr && window_->Window() != nullptr) {
      RECT client{};
      GetClientRect(window_->Window(), &client);
      width = client.right;
      height = client.bottom;
    } else if (slices_ == 0) {
      automation.Call(u"SetPosition", {Variant::I4(0), Variant::I4(0), Variant::I4(width), Variant::I4(height)});
    }
    std::string why;
    if (++slices_ < kSnapshotSettleSlices) {
      // Without a window nothing else paints the control: these drawings ask for the tiles.
      if (window_ == nullptr) DrawSnapshot(control_, width, height, "", why);
      return;
    }
    done_ = true;
    if (DrawSnapshot(control_, width, height, path_, why)) {
      console_.Print("map snapshot written to " + path_);
    } else {
      console_.Print("map snapshot could not be written to " + path_ + ": " + why);
    }
  }

 private:
  std::string path_;
  Console& console_;
  IUnknown* control_;
  HostWindow* window_;
  int slices_ = 0;
  bool done_ = false;
};

}  // namespace

int RunHost(const HostOptions& options, const std::atomic<bool>& stop, std::FILE* out) {
  OwnRegistry registry;
  void* library = ::dlopen(DROVIKAN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  auto registerServer = library ? reinterpret_cast<HRESULT (*)()>(::dlsym(library, "DllRegisterServer")) : nullptr;
  HRESULT hr = registerServer ? registerServer() : E_FAIL;
  ComPtr<IDispatch> loginObject;
  ComPtr<IDispatch> controlObject;
  if (SUCCEEDED(hr)) hr = Create(u"TesmolyDesktop.Login", loginObject);
  if (SUCCEEDED(hr)) hr = Create(u"tesmolyDesktop.Drovikan", controlObject);
  if (FAILED(hr)) {
    std::fprintf(stderr, "host: the control could not be created (0x%08X)\n", static_cast<unsigned>(hr));
    loginObject.Reset();
    if (library) ::dlclose(library);
    return 1;
  }
  {
    Console console(out);
    Automation login(loginObject);
    Automation control(controlObject);
    LoginSink loginSink;
    NewWindows newWindows(console);
    SessionKeeper session(console, login, loginSink, control, options, stop);
    ControlSink controlSink(control, console, session, options.AllReports, newWindows.Requests());
    const DWORD loginCookie = login.Advise(TypeLib::DIID__ILoginEvents, &loginSink);
    const DWORD controlCookie = control.Advise(TypeLib::DIID__IDrovikanEvents, &controlSink);
    // Windowed: the presenter shows the host's window with the control in place.
    std::unique_ptr<X11Presenter> presenter;
    std::unique_ptr<HostWindow> window;
    // With a window, the control's questions, warnings and Save-As boxes come up on the display.
    platform::WindowedMessageBox messageBox;
    platform::WindowedSaveFileBox saveFileBox;
    platform::IMessageBoxService* previousMessageBox = nullptr;
    platform::ISaveFileService* previousSaveFileBox = nullptr;
    bool messageBoxInstalled = false;
    if (options.Windowed) {
      presenter = X11Presenter::Open(nullptr);
      if (presenter) window = std::make_unique<HostWindow>(controlObject.Get());
      if (window && window->Open()) {
        console.Print("window shown on display " + std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""));
        previousMessageBox = platform::SetMessageBoxService(&messageBox);
        previousSaveFileBox = platform::SetSaveFileService(&saveFileBox);
        messageBoxInstalled = true;
      } else {
        console.Print("no window could be shown; running without one");
        window.reset();
        presenter.reset();
      }
    }
    console.PrintState("connecting", " to " + options.Server + ":" + std::to_string(options.Port) +
                                         (options.Tls ? " (TLS)" : "") + " as " + options.User);
    // The data folder comes first: the login's session already brings the map list and the first
    // tiles, which must be read from and stored in this folder, not the user's default one.
    if (!options.DataFolder.empty()) {
      control.Call(u"SetStringValue",
                   {Variant::I4(TypeLib::SV_ROOT_PATH), Variant::Text(FromUtf8(options.DataFolder))});
    }
    session.LogIn();
    Snapshot snapshot(options.Snapshot, console, controlObject.Get(), window.get());
    RouteHistoryView routeHistory(options.RouteHistory, console, session);
    CentreOnVehicle centre(options.CentreOn, console);
    MemberCalls calls(options.Calls, console);
    while (!stop.load() && (!window || window->Window() != nullptr)) {
      PumpMessagesFor(kPumpSliceMs);
      session.Step();
      calls.Step(controlObject.Get());
      newWindows.Step(window != nullptr);
      routeHistory.Step(control);
      centre.Step(control);
      snapshot.Step(control);
    }
    if (messageBoxInstalled) {
      platform::SetMessageBoxService(previousMessageBox);
      platform::SetSaveFileService(previousSaveFileBox);
    }
    console.Print("stopping");
    // No StopSession: the control's release ends its session itself, after it has kept the
    // current screen's list alignment for the settings file. Going offline first would switch the
    // screen to its route-history list, whose alignment would be saved instead.
    control.Unadvise(controlCookie);
    login.Unadvise(loginCookie);
    newWindows.CloseAll();
    window.reset();
    presenter.reset();
  }
  controlObject.Reset();
  loginObject.Reset();
  if (library) ::dlclose(library);
  return 0;
}
