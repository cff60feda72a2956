// What the map-object peer tests share: a session against the stand-in application server on an
// empty data folder of their own under /tmp (the demo identity, the map objects' packet handlers,
// the process's session at the peer), optionally with what drawing the objects needs (the map's
// session services, the object icon list, the global pictures), and a square canvas whose pixels
// are read back.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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
#include "support/peerprocess.h"
#include "support/peersession.h"
#include "support/peertestparts.h"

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

// A memory DC with a size x size bitmap selected, its pixels read back.
class PeerCanvas {
 public:
  explicit PeerCanvas(int size) : size_(size) {}
  void Create() {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(nullptr, size_, size_);
    old_ = SelectObject(dc_, bitmap_);
  }
  void Free() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  void FillWhite() {
    const RECT all{0, 0, size_, size_};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  std::uint32_t Pixel(int x, int y) const {
    int w = 0, h = 0, stride = 0;
    return GetBitmapPixels(bitmap_, &w, &h, &stride)[y * stride + x];
  }
  // Pixels of the box (clipped to the canvas) within the tolerance of the colour in every channel.
  int CountNear(const RECT& box, int r, int g, int b, int tolerance) const {
    int n = 0;
    for (int y = std::max<int>(0, box.top); y < std::min<int>(size_, box.bottom); ++y) {
      for (int x = std::max<int>(0, box.left); x < std::min<int>(size_, box.right); ++x) {
        const std::uint32_t p = Pixel(x, y);
        const int pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
        n += std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance ? 1 : 0;
      }
    }
    return n;
  }

 private:
  int size_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};
