// What the map-object peer tests share: a session against the stand-in application server on an
// empty data folder of their own under /tmp (the demo identity, the map objects' packet handlers,
// the process's session at the peer), optionally with what drawing the objects needs (the map's
// session services, the object icon list, the global pictures), and what the demo objects look
// like on a canvas.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/globalimageset.h"
#include "core/pathmanager.h"
#include "map/sessiontiles.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/roadroute.h"
#include "mapobjects/sessionbinding.h"
#include "platform/gdi/gdi.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "tests/support/peercanvas.h"
#include "tests/support/peerprocess.h"
#include "tests/support/peersession.h"
#include "tests/support/peertestparts.h"

class MapObjectPeerWorld {
 public:
  // Makes the folder /tmp/<prefix>XXXXXX with the data folder below it, installs the handlers and
  // opens the session at the peer; with drawing also the services and pictures. Close undoes what
  // was made, also after a failure.
  ::testing::AssertionResult Open(const PeerProcess& peer, const char* prefix, bool drawing) {
    drawing_ = drawing;
    std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return ::testing::AssertionFailure() << "no folder for " << pattern;
    root_ = pattern;
    const std::string base = root_ + "/Tesmoly";
    GetPathManager().SetBaseFolder(std::u16string(base.begin(), base.end()).c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    Packets::ResetPacketTables();
    if (drawing_) MapSession::InstallServices();
    MapObjects::InstallPacketHandlers();
    SetSessionTransport(nullptr);
    ::testing::AssertionResult opened = session_.Open(peer.Port());
    if (!opened) return opened;
    if (drawing_) {
      MapObjects::CreateMapObjectImageList();
      CG::CreateGlobalImageSet();
      CG::LoadGlobalImages();
    }
    return ::testing::AssertionSuccess();
  }

  // Closes the session, then frees the session's tables, the pictures and the folder.
  void Close() {
    session_.Close();
    Packets::ResetPacketTables();
    MapObjects::GetSessionTables().Routes.Clear();
    MapObjects::GetSessionTables().Store.FreeAll();
    if (drawing_) {
      MapObjects::FreeMapObjectImageList();
      CG::FreeGlobalImages();
      CG::DestroyGlobalImageSet();
      MapObjects::GetRoutingServices() = MapObjects::RoutingServices{};
    }
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
    if (!root_.empty()) std::filesystem::remove_all(root_);
    root_.clear();
  }

  PeerSession& Session() { return session_; }
  CConnection& C() { return session_.C(); }
  // The path of a file in a folder of the data folder.
  static std::string FileIn(PathFolder folder, const char* name) {
    const std::u16string f = GetPathManager().GetFolder(folder);
    return std::string(f.begin(), f.end()) + "/" + name;
  }

 private:
  DemoIdentity identity_;
  PeerSession session_{PeerSession::Connection::kProcess};
  std::string root_;
  bool drawing_ = false;
};

// The stand-in server's demo objects as the peer tests draw them at zoom 12 around the depot, at
// the pixels at(longitude, latitude) gives: the depot's orange icon with its teal label below, the
// yard's green icon inside its blue outline, and the saved route "North" in its red pen. Returns
// the pixel halfway along the route's first leg.
inline POINT ExpectTheDemoObjectsDrawn(const PeerCanvas& canvas, int size,
                                       const std::function<POINT(double, double)>& at) {
  const POINT depot = at(32.85, 39.92);
  EXPECT_GT(canvas.CountNear(RECT{depot.x - 4, depot.y - 4, depot.x + 4, depot.y + 4}, 200, 60, 20, 30), 30);
  int teal = 0;
  for (int y = depot.y + 8; y < depot.y + 30; ++y) {
    for (int x = depot.x - 30; x < depot.x + 30; ++x) {
      const std::uint32_t p = canvas.Pixel(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      teal += g - r > 30 && std::abs(g - b) < 12 ? 1 : 0;
    }
  }
  EXPECT_GT(teal, 10);
  const POINT yard = at(32.803, 39.897);
  EXPECT_GT(canvas.CountNear(RECT{yard.x - 8, yard.y - 8, yard.x + 8, yard.y + 8}, 20, 140, 60, 30), 20);
  EXPECT_GT(canvas.CountNear(RECT{0, 0, size, size}, 0, 0, 220, 40), 50);
  const POINT start = at(32.80, 39.90);
  const POINT bend = at(32.85, 39.95);
  const POINT middle{(start.x + bend.x) / 2, (start.y + bend.y) / 2};
  EXPECT_GT(canvas.CountNear(RECT{middle.x - 3, middle.y - 3, middle.x + 4, middle.y + 4}, 255, 0, 0, 10), 3);
  return middle;
}
