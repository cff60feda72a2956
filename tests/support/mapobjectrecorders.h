// Recording stand-ins for the map-object store's outward seams: the announcements to the screens
// and the requests to the server.
#pragma once

#include <string>
#include <vector>

#include "mapobjects/mapobjectstore.h"

// Turns store callbacks into short texts in one list, in call order, and outgoing requests into
// structs holding their own string copies, so a test can compare whole sequences afterwards.
// Nothing is drawn or sent, and nothing here empties the lists, so entries add up until the test
// clears them.
class RecordingStoreListener : public MapObjects::IMapObjectStoreListener {
 public:
  void OnMapObjectAdded(std::int32_t index, bool replaced) override {
    Events.push_back((replaced ? "replaced " : "added ") + std::to_string(index));
  }
  // Logged apart from the deleted call, so a test can check what falls between the two.
  void OnMapObjectDeleting(std::int32_t index) override { Events.push_back("deleting " + std::to_string(index)); }
  void OnMapObjectDeleted(std::int32_t index) override { Events.push_back("deleted " + std::to_string(index)); }
  void RedrawAllScreens() override { Events.push_back("redraw"); }
  void ResetImageList() override { Events.push_back("reset images"); }

  std::vector<std::string> Events;
};

class RecordingPacketSender : public MapObjects::IPacketSender {
 public:
  struct Request {
    std::string Text;
    std::int32_t Kind;
    std::int32_t Id1;
    std::int32_t Id2;
    std::u16string Name;
  };
  void SendPacket(const char* text, std::int32_t kind, std::int32_t id1, std::int32_t id2,
                  const WCHAR* name) override {
    // Null is stored as empty, because a string cannot be built from a null pointer.
    Requests.push_back({text != nullptr ? text : "", kind, id1, id2, name != nullptr ? name : u""});
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Request& r : Requests) texts.push_back(r.Text);
    return texts;
  }

  std::vector<Request> Requests;
};
