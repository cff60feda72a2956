// RecordingSessionPort: a SessionPort over up to 100 recorded screens. Each screen is a
// RecordingEventSource and a RecordingMapPane (either may be left out); requests, redraws and
// login replies are recorded in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mapobjects/sessionport.h"
#include "tests/support/recordingeventsource.h"

// Stands in for the screens, map panes and vehicle images a session talks to, turning most calls
// into short strings a test can compare. RecordingSessionPort looks up the event source or map
// pane of a slot, and the session then calls that object directly. Panes and images log to their
// own Calls, while the port keeps requests in Requests and redraws, login replies and the like in
// Events, so order is known within one list but not between lists. Public fields such as
// TemporaryRoute, SetIndex and HasLogin script the answers and have to be set before the call they
// affect. The port owns what its getters return, so those pointers must not outlive it.
class RecordingMapPane : public MapObjects::IMapPaneActions {
 public:
  explicit RecordingMapPane(int viewId) : ViewId(viewId) {}

  int GetViewId() const override { return ViewId; }
  void Invalidate() override { Calls.push_back("Invalidate"); }
  // Ten pixels per degree, with the cast cutting toward zero: 12.39 gives 123 and -0.05 gives 0.
  int LongitudeToX(double longitude) const override { return static_cast<int>(longitude * 10); }
  int LatitudeToY(double latitude) const override { return static_cast<int>(latitude * 10); }
  void ShowBalloonText(int x, int y, const WCHAR* text) override {
    Calls.push_back("Balloon " + std::to_string(x) + " " + std::to_string(y) + " " + RecordingEventSource::Utf8(text));
  }
  void SetMarkedAddress(double longitude, double latitude, const WCHAR* text) override {
    Calls.push_back("Marked " + RecordingEventSource::Format(longitude) + " " + RecordingEventSource::Format(latitude) +
                    " " + RecordingEventSource::Utf8(text));
  }
  void ZoomToFitRect(double minLongitude, double maxLongitude, double minLatitude, double maxLatitude, int margin,
                     int minZoom, int maxZoom) override {
    Calls.push_back("Zoom " + RecordingEventSource::Format(minLongitude) + " " + RecordingEventSource::Format(maxLongitude) +
                    " " + RecordingEventSource::Format(minLatitude) + " " + RecordingEventSource::Format(maxLatitude) +
                    " " + std::to_string(margin) + " " + std::to_string(minZoom) + " " + std::to_string(maxZoom));
  }
  // The log entry is the same for temporary and lasting routes; only the return value and
  // TemporaryRoute tell them apart.
  int ShowRoute(int routeIndex, bool temporary) override {
    Calls.push_back("ShowRoute " + std::to_string(routeIndex));
    if (!temporary) return -1;
    // Hands back the temporary route that the new one replaces, -1 when there was none. Starting
    // from -1, temporary routes 3 and then 5 return -1 and then 3, leaving 5 in TemporaryRoute.
    const int released = TemporaryRoute;
    TemporaryRoute = routeIndex;
    return released;
  }
  void DropRoute(int routeIndex) override { Calls.push_back("DropRoute " + std::to_string(routeIndex)); }
  void InsertMapObjectRow(int index, const MapObjects::MapObject& object) override {
    Calls.push_back("InsertRow " + std::to_string(index) + " " + RecordingEventSource::Utf8(object.Name.c_str()));
  }
  void RemoveMapObjectRow(int index) override { Calls.push_back("RemoveRow " + std::to_string(index)); }
  void RedrawMapObjectPopup() override { Calls.push_back("RedrawPopup"); }
  void ReloadCompanyLogo() override { Calls.push_back("ReloadLogo"); }
  void RemoveCompanyLogo() override { Calls.push_back("RemoveLogo"); }

  // Counts the calls that begin with the prefix, so "ShowRoute 1" also counts "ShowRoute 12", and
  // an empty prefix counts them all.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : Calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  int ViewId;
  int TemporaryRoute = -1;
  std::vector<std::string> Calls;
};

class RecordingVehicleImages : public MapObjects::IVehicleImages {
 public:
  int AddImageSet(const WCHAR* name, int value1, int value2, int imageCount) override {
    Calls.push_back("Set " + RecordingEventSource::Utf8(name) + " " + std::to_string(value1) + " " +
                    std::to_string(value2) + " " + std::to_string(imageCount));
    // Every set gets this same index until the test changes SetIndex.
    return SetIndex;
  }
  // Of the time stamp only the year is recorded, so stamps that differ in month or time look alike
  // in Calls.
  void SetImage(int set, int image, const WCHAR* fileName, int heading, int kind, const SYSTEMTIME& stamp) override {
    Calls.push_back("Image " + std::to_string(set) + " " + std::to_string(image) + " " +
                    RecordingEventSource::Utf8(fileName) + " " + std::to_string(heading) + " " + std::to_string(kind) +
                    " " + std::to_string(stamp.wYear));
  }
  void ReloadImage(const WCHAR* fileName) override { Calls.push_back("Reload " + RecordingEventSource::Utf8(fileName)); }

  int SetIndex = 0;
  std::vector<std::string> Calls;
};

class RecordingSessionPort : public MapObjects::SessionPort {
 public:
  struct Screen {
    std::unique_ptr<RecordingEventSource> Source;
    std::unique_ptr<RecordingMapPane> Pane;
  };
  // Holds its own copies of the strings, so a test can read it after the caller's buffers are
  // gone.
  struct Request {
    std::string Text;
    std::int32_t Kind;
    std::int32_t Id1;
    std::int32_t Id2;
    std::u16string Name;
  };

  // A screen in the slot; viewId < 0 leaves out the map pane, withSource false the event source.
  Screen& AddScreen(int slot, int viewId, bool withSource = true) {
    // The slot is not checked here, unlike in the getters: it must be from 0 to kScreenSlots - 1.
    Screen& s = Screens[static_cast<size_t>(slot)];
    // Filling a slot again destroys its former source and pane, so pointers fetched from it
    // earlier dangle.
    s.Source = withSource ? std::make_unique<RecordingEventSource>() : nullptr;
    s.Pane = viewId >= 0 ? std::make_unique<RecordingMapPane>(viewId) : nullptr;
    return s;
  }

  void SendPacket(const char* text, std::int32_t kind, std::int32_t id1, std::int32_t id2,
                  const WCHAR* name) override {
    // A null text or name is stored as an empty string, since a string cannot be built from null;
    // the record does not tell the two apart.
    Requests.push_back({text != nullptr ? text : "", kind, id1, id2, name != nullptr ? name : u""});
  }
  IDrovikanEventSource* GetEventSource(int slot) override {
    // Null means either a slot out of range or a screen added without a source.
    return slot >= 0 && slot < MapObjects::kScreenSlots ? Screens[static_cast<size_t>(slot)].Source.get() : nullptr;
  }
  MapObjects::IMapPaneActions* GetMapPane(int slot) override {
    return slot >= 0 && slot < MapObjects::kScreenSlots ? Screens[static_cast<size_t>(slot)].Pane.get() : nullptr;
  }
  void RedrawAllScreens() override { Events.push_back("RedrawAll"); }
  void RedrawScreensShowingNode(int nodeIndex) override { Events.push_back("RedrawNode " + std::to_string(nodeIndex)); }
  bool ReportPasswordSupport(bool supported) override {
    // Without a login the reply is refused and leaves no trace in Events.
    if (!HasLogin) return false;
    Events.push_back(std::string("PasswordSupport ") + (supported ? "true" : "false"));
    return true;
  }
  bool ReportForgotPassword(bool success, const WCHAR* description) override {
    if (!HasLogin) return false;
    Events.push_back(std::string("ForgotPassword ") + (success ? "true " : "false ") +
                     RecordingEventSource::Utf8(description != nullptr ? description : u""));
    return true;
  }
  void SetUserGuid(const WCHAR* guid) override { UserGuid = guid != nullptr ? guid : u""; }
  // An empty table is reported as no table, so a test has to fill Nodes before the session can see
  // it.
  NodeTable* GetNodeTable() override { return Nodes.Count() > 0 ? &Nodes : nullptr; }
  void SetUiOption(int option, BYTE value) override {
    // An option outside 0 to 64 is dropped silently, which keeps the write inside the array.
    if (option >= 0 && option < 65) UiOptions[option] = value;
  }
  MapObjects::IVehicleImages* GetVehicleImages() override { return &Images; }
  int FindNodeIndex(const char* vehicleId) override {
    for (size_t i = 0; i < Vehicles.size(); ++i) {
      // Compares the text, not the pointer; with duplicate ids the lowest index wins.
      if (Vehicles[i] == vehicleId) return static_cast<int>(i);
    }
    return -1;
  }
  bool IsRequestQueued(const WCHAR* name) override {
    for (const Request& r : Requests) {
      // A name counts as queued only if a request with exactly that name was sent and
      // QueueKeepsRequests is set. Clearing the flag makes every name read as answered, while
      // Requests keeps its full history. A null name never matches.
      if (name != nullptr && r.Name == name) return QueueKeepsRequests;
    }
    return false;
  }
  void RetryMapObjectImage(const WCHAR* path) override {
    Events.push_back("RetryImage " + RecordingEventSource::Utf8(path));
  }

  void SaveMapObjectListLine(const char* line) override { Events.push_back(std::string("SaveList ") + line); }

  // Copies only the texts, in sending order, for comparing a whole exchange at once.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Request& r : Requests) texts.push_back(r.Text);
    return texts;
  }

  // A fixed array, so the reference AddScreen returns stays valid while other slots are filled.
  Screen Screens[MapObjects::kScreenSlots];
  std::vector<Request> Requests;
  std::vector<std::string> Events;
  std::u16string UserGuid;
  bool HasLogin = false;
  // Known vehicle ids; the index is the node index.
  std::vector<std::string> Vehicles;
  // The vehicle records (as many as Vehicles when a test needs them).
  NodeTable Nodes;
  // Starts zeroed, so an option never set reads the same as one set to 0.
  BYTE UiOptions[65] = {};
  RecordingVehicleImages Images;
  // Requests already sent stay queued (no answer yet).
  bool QueueKeepsRequests = true;
};
