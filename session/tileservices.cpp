#include "session/tileservices.h"

namespace {

class NoTileServices final : public ITileServices {
 public:
  bool ParseTileKey(const WCHAR*, TileKey*) override { return false; }
  bool IsTileCached(const WCHAR*, int, int, int) override { return false; }
  void CancelTileRequest(const TileKey&) override {}
  void TileDownloadFailed(const TileKey&) override {}
  void TileRequestDropped(const WCHAR*) override {}
  void StoreReceivedTile(const WCHAR*, int, const char*, int) override {}
  void AgeTileCaches(CConnection&) override {}
  void ProcessRoadRouteReply(const char*, int, int) override {}
};

NoTileServices g_noTileServices;
ITileServices* g_tileServices = nullptr;

}  // namespace

ITileServices* SetTileServices(ITileServices* services) {
  ITileServices* previous = g_tileServices;
  g_tileServices = services;
  return previous;
}

ITileServices& GetTileServices() { return g_tileServices != nullptr ? *g_tileServices : g_noTileServices; }
