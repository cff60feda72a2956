// Recording stand-ins for the map screen's owner and the map layer's transport.
#pragma once

#include <string>
#include <vector>

#include "map/mapscreen.h"
#include "map/maptransport.h"

// Keeps what the map code asks of its owner and transport in public fields for a test to read,
// while fields such as the view id and the waiting names are set by the test to steer the answers.
// No request leaves the process.
class RecordingMapOwner : public IMapScreenOwner {
 public:
  int GetViewId() const override { return viewId; }
  void Invalidate() override { ++invalidations; }
  IDrovikanEventSource* GetEventSource() override { return nullptr; }
  bool PostZoomChange(const WCHAR* text) override {
    zoomTexts.emplace_back(text);
    return true;
  }
  int viewId = 7;
  int invalidations = 0;
  std::vector<std::u16string> zoomTexts;
};

class RecordingMapTransport : public IMapTransport {
 public:
  struct Download {
    std::u16string host;
    int port;
    bool tls;
    std::string path;
    int viewId;
    std::u16string key;
    std::string referer;
  };
  // Installs itself for its lifetime and keeps the replaced transport for the destructor. Nested
  // recorders must end in reverse order, or a destroyed one would be put back.
  RecordingMapTransport() { previous_ = SetMapTransport(this); }
  ~RecordingMapTransport() override { SetMapTransport(previous_); }

  void SendRequest(const char* line) override { requests.emplace_back(line); }
  void SendTilePacket(const char* line, int viewId, const WCHAR* key) override {
    // The three lists grow together: the same index in each belongs to one packet.
    tilePackets.emplace_back(line);
    tilePacketViews.push_back(viewId);
    tilePacketKeys.emplace_back(key);
  }
  void SendTileHttpRequest(const WCHAR* host, int port, bool tls, const char* path, int viewId, const WCHAR* key,
                           const char* referer) override {
    downloads.push_back(Download{host, port, tls, path, viewId, key, referer != nullptr ? referer : ""});
  }
  bool HasWaitingRequestNamed(const WCHAR* name) override {
    for (const auto& w : waitingNames) {
      // Compares the characters, not the pointers; the whole name must match.
      if (w == name) return true;
    }
    return false;
  }
  // The flag reports a waiting request without naming one.
  bool AnyRequestWaiting() override { return !waitingNames.empty() || anyWaiting; }
  void GetSessionId(char* dest, int capacity) override { dest[0] = 0, (void)capacity, dest[0] = 0; }
  void SendMapViewCentre(double lon, double lat, int width) override {
    // Three entries per call, the width as a double: the second call fills indexes 3 to 5.
    centres.push_back(lon);
    centres.push_back(lat);
    centres.push_back(width);
  }

  std::vector<std::string> requests;
  std::vector<std::string> tilePackets;
  std::vector<int> tilePacketViews;
  std::vector<std::u16string> tilePacketKeys;
  std::vector<Download> downloads;
  std::vector<std::u16string> waitingNames;
  bool anyWaiting = false;
  std::vector<double> centres;

 private:
  IMapTransport* previous_ = nullptr;
};
