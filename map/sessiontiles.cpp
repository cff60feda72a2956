/*
 * Connects the map layer to the session through three sets of entry points that InstallServices
 * registers. TileServices answers the session's questions about tiles and passes replies on to the
 * request queue, ConnectionTransport turns the map's requests into packets or HTTP requests on the
 * current connection, and the packet handlers feed received lines to the map manager, the user
 * options and the connection. InstallStartupHooks separately fills the slots that create and free
 * the map's shared state.
 */
#include "map/sessiontiles.h"

#include <atomic>
#include <string>

#include "core/boundedtext.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"
#include "core/pathmanager.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "map/maptransport.h"
#include "map/projection.h"
#include "map/tilecachemanager.h"
#include "map/tilerequests.h"
#include "map/useroptions.h"
#include "core/diagnosticlog.h"
#include "session/vehicletables.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/sessiontransport.h"
#include "session/tileservices.h"

namespace MapSession {
namespace {

// Atomic, so a reply can read the handler while another thread replaces it; ProcessRoadRouteReply
// loads it once, and the null test and the call see the same pointer.
std::atomic<RoadRouteReplyHandler> g_roadRoute{nullptr};

class TileServices final : public ITileServices {
 public:
  bool ParseTileKey(const WCHAR* name, TileKey* key) override {
    if (name == nullptr || key == nullptr) return false;
    bool bundle = false;
    // The leading colons matter: inside the class the plain name finds this method, not the free
    // function that does the parsing.
    if (!::ParseTileKey(key->MapName, TileKey::kMapNameCapacity, &key->Zoom, &key->X, &key->Y, &bundle, name)) {
      return false;
    }
    key->Bundle = bundle;
    const BundleSettings b = GetBundleSettings();
    // The name tells only whether it is a bundle. Its size comes from the current bundle settings,
    // and a single tile is always 1 by 1.
    key->Columns = bundle ? b.columns : 1;
    key->Rows = bundle ? b.rows : 1;
    return true;
  }

  bool IsTileCached(const WCHAR* mapName, int zoom, int x, int y) override {
    MapManager& maps = GetMapManager();
    WCHAR version[kMapTextCapacity] = {};
    // Cache files are stored under the map's version and not its name, so a map without a known
    // version counts as not cached.
    if (!maps.CopyVersionOf(mapName, version)) return false;
    const std::u16string folder = GetPathManager().GetMapsFolder();
    if (folder.empty()) return false;
    TileCache::TileCacheManagerPartition& partition =
        TileCache::GetPartition(TileCache::TileCacheManagerPartition::GetPath(folder.c_str(), version, zoom, x, y));
    // A write lock even for a question, because GetCacheFile changes records and may open or
    // recycle one. It is held through HasTile, since another caller could otherwise reuse or
    // delete the returned record.
    WriteLockScope hold(&partition.lock, u"TileCache::TileCacheManagerPartition::TileExistsInCache");
    TileCache::TileCacheFile* file = partition.GetCacheFile(folder.c_str(), version, zoom, x, y, true);
    return file != nullptr && file->HasTile(x, y);
  }

  void CancelTileRequest(const TileKey& key) override { ::CancelTileRequest(key.MapName, key.Zoom, key.X, key.Y); }

  // The tile leaves the request queue and is then held back, whereas TileRequestDropped cancels it
  // without holding it back.
  void TileDownloadFailed(const TileKey& key) override {
    ::CancelTileRequest(key.MapName, key.Zoom, key.X, key.Y);
    ::HoldBackTile(key.MapName, key.Zoom, key.X, key.Y);
  }

  void TileRequestDropped(const WCHAR* name) override {
    TileKey key;
    if (!ParseTileKey(name, &key)) return;
    ::CancelTileRequest(key.MapName, key.Zoom, key.X, key.Y);
    // Screens are chosen by map name and zoom alone, so one that shows another part of the map is
    // repainted too.
    RepaintScreensShowing(key.MapName, key.Zoom);
  }

  void StoreReceivedTile(const WCHAR* name, int, const char* body, int length) override {
    ::StoreReceivedTile(name, nullptr, reinterpret_cast<const BYTE*>(body), length);
  }

  void AgeTileCaches(CConnection&) override { ::AgeTileCaches(); }

  void ProcessRoadRouteReply(const char* body, int length, int mapViewId) override {
    if (RoadRouteReplyHandler handler = g_roadRoute.load()) handler(body, length, mapViewId);
  }
};

// The connection is looked up on each call and not stored. Without one, requests are dropped
// silently, the two queries answer false and the session id is an empty string.
class ConnectionTransport final : public IMapTransport {
 public:
  void SendRequest(const char* line) override {
    if (CConnection* c = GetConnection()) c->SendPacket(line, Session::kKindDefault, 0, 0, nullptr, false, false);
  }
  void SendTilePacket(const char* line, int viewId, const WCHAR* key) override {
    if (CConnection* c = GetConnection()) c->SendPacket(line, Session::kKindTile, viewId, 0, key, false, false);
  }
  void SendTileHttpRequest(const WCHAR* host, int port, bool tls, const char* path, int viewId, const WCHAR* key,
                           const char* referer) override {
    if (CConnection* c = GetConnection()) {
      c->SendHttpRequest(host, port, tls, path, Session::kKindTile, viewId, 0, key, false, nullptr, 0, referer);
    }
  }
  bool HasWaitingRequestNamed(const WCHAR* name) override {
    CConnection* c = GetConnection();
    return c != nullptr && c->IsRequestQueued(name);
  }
  bool AnyRequestWaiting() override {
    CConnection* c = GetConnection();
    if (c == nullptr) return false;
    for (int slot = 0; slot < Session::kMaxHttpClients; ++slot) {
      ISessionHttpClient* client = c->GetHttpClient(slot);
      if (client == nullptr) continue;
      int queued = 0;
      double done = 0;
      client->GetProgress(&queued, &done);
      // Only the whole part of the progress counts: with 3 queued, 2.5 done still means a request
      // is waiting, while 3.0 does not.
      if (queued > static_cast<int>(done)) return true;
    }
    return false;
  }
  void GetSessionId(char* dest, int capacity) override {
    CConnection* c = GetConnection();
    StrCopy(dest, capacity, c != nullptr ? c->GetSessionId() : "");
  }
  // Builds one comma-separated line: longitude 0, latitude 51.5 and a width of 1200 give
  // "U377,0,51.500000,1200".
  void SendMapViewCentre(double lon, double lat, int widthMeters) override {
    char line[128];
    TextBuilderA b{line, 128, 0, false};
    line[0] = 0;
    // Reals in requests carry six decimals; exactly 0 is written "0".
    auto real = [&b](double v) {
      if (v == 0) {
        b.Append("0");
      } else {
        b.AppendFixed(FixedDouble{v, 6, 0});
      }
    };
    b.Append("U377,");
    real(lon);
    b.Append(",");
    real(lat);
    b.Append(",");
    b.AppendInt(widthMeters);
    SendRequest(line);
  }
};

// Both objects have static storage because InstallServices hands out their plain addresses.
TileServices g_tileServices;
ConnectionTransport g_transport;

bool OnMapListStart(CConnection&, Packets::PacketContext& context) {
  GetMapManager().ParseMapListStart(context.line, context.live);
  return true;
}
bool OnMapLine(CConnection& connection, Packets::PacketContext& context) {
  // The manager gets this connection's host and port before each map line, so the line is parsed
  // with the current server in place.
  GetMapManager().SetApplicationServer(connection.GetServerHost(), connection.get_ServerPort());
  GetMapManager().ParseMapLine(context.line, context.live);
  return true;
}
bool OnSelectedMaps(CConnection&, Packets::PacketContext& context) {
  GetMapManager().ParseSelectedMaps(context.line, context.live);
  return true;
}
bool OnInitialScreen(CConnection&, Packets::PacketContext& context) {
  // The map sources are refreshed only when the parser reports true for the line.
  if (GetMapManager().ParseInitialScreen(context.line, context.live)) UpdateMapSources();
  return true;
}

bool OnUserOptions(CConnection& connection, Packets::PacketContext& context) {
  bool guidReceived = false;
  // A line that is not applied ends here, leaving the connection's GUID and the node names as they
  // were.
  if (!ApplyUserOptions(context.line, GetUserOptions(), connection.GetUserSettings(), &guidReceived)) return true;
  if (guidReceived) connection.SetUserGuid(GetUserOptions().UserGuid);
  // Display names are updated after the options are in place, for all nodes and not only those on
  // a map; empty table entries are skipped.
  NodeTable& nodes = GetVehicleTables().Nodes;
  for (int i = 0; i < nodes.Count(); ++i) {
    if (CNode* node = nodes.Get(i)) node->UpdateDisplayName();
  }
  return true;
}
bool OnUserRights(CConnection&, Packets::PacketContext& context) {
  ApplyUserRights(context.line, GetUserRights());
  return true;
}
// "C496": the in-stock right byte, set exactly ("C532" only ever sets it).
bool OnInStockRight(CConnection&, Packets::PacketContext& context) {
  char* f[4] = {};
  // A line without a second field leaves the right unchanged. Only the first character of that
  // field decides: "C496,1" sets the byte to 1, and "C496,0" or an empty second field sets it to
  // 0.
  if (SplitFields(f, 4, context.line, ',') < 2) return true;
  GetUserRights()[kDevicesInStockByte] = f[1][0] == '1' ? 1 : 0;
  return true;
}
bool OnPktTypeOptions(CConnection& connection, Packets::PacketContext& context) {
  ApplyPktTypeOptions(context.line, connection.GetPktTypeOptions(), connection.GetPktTypeOrder());
  return true;
}
bool OnServiceUrls(CConnection& connection, Packets::PacketContext& context) {
  ApplyServiceUrls(context.line, connection.GetWebServiceUrls());
  return true;
}
bool OnUpdatedDefinitions(CConnection& connection, Packets::PacketContext& context) {
  LogWriteData(GetDiagnosticLog(), u"sessiontiles", u"CConnection::ProcessUpdatedDefinitions", __LINE__, context.line,
               0);
  std::string batch;
  bool withRefresh = false;
  // When no batch can be built from the line, neither the batch nor the U376 request goes out.
  if (!BuildUpdatedDefinitionsBatch(context.line, &batch, &withRefresh)) return true;
  connection.SendPacket(batch.c_str(), Session::kKindSessionBatch, 0, 0, nullptr, false, false);
  // Handed over after the batch; the request kind records whether the line asked for a refresh.
  connection.SendPacket("U376", withRefresh ? Session::kKindDefinitionsUpdatedByUser : Session::kKindRelogin, 0, 0,
                        nullptr, false, false);
  return true;
}
bool OnMapDataChanged(CConnection& connection, Packets::PacketContext& context) {
  if (!IsMapDataChangedDrop(context.line)) return true;
  connection.DeleteMapFiles(true);
  // Records remember indexes and may hold open readers on the files just deleted, so they are
  // freed before the screens are reset. Otherwise a screen could be served from the old data. Each
  // partition is locked only while its own records go.
  for (int i = 0; i < TileCache::kPartitionCount; ++i) {
    TileCache::TileCacheManagerPartition& partition = TileCache::GetPartition(i);
    WriteLockScope hold(&partition.lock, u"TileCache::TileCacheManagerPartition::DeleteAllCacheFiles");
    partition.FreeFiles();
  }
  ForEachMapScreen([](MapScreen& screen, void*) { screen.ResetAllTiles(); }, nullptr);
  return true;
}

}  // namespace

void SetRoadRouteReplyHandler(RoadRouteReplyHandler handler) { g_roadRoute.store(handler); }

void InstallServices() {
  SetTileServices(&g_tileServices);
  SetMapTransport(&g_transport);
  Packets::PacketHandlers& handlers = Packets::GetPacketHandlers();
  // The handlers are captureless functions that find their state through the connection argument
  // or global accessors, so these slots need no owner or clean-up.
  handlers.ParseMapListStart = &OnMapListStart;
  handlers.ParseMapLine = &OnMapLine;
  handlers.ParseSelectedMaps = &OnSelectedMaps;
  handlers.ParseInitialScreen = &OnInitialScreen;
  handlers.ProcessUserOptions = &OnUserOptions;
  handlers.ProcessUserRights = &OnUserRights;
  handlers.ProcessInStockRight = &OnInStockRight;
  handlers.ProcessUserPktTypeOptions = &OnPktTypeOptions;
  handlers.ProcessServiceUrls = &OnServiceUrls;
  handlers.ProcessUpdatedDefinitions = &OnUpdatedDefinitions;
  handlers.ProcessMapDataChanged = &OnMapDataChanged;
}

void InstallStartupHooks(CG::StartupHooks& hooks) {
  hooks.attach.initProjectionTables = &FillZoomLevelTables;
  hooks.attach.initTileCachePartitions = &TileCache::InitTileCachePartitions;
  hooks.init.initTileRequestQueue = [](HWND window) { InitTileRequestQueue(window); };
  hooks.dispose.freeTileRequestQueue = &FreeTileRequestQueue;
  hooks.dispose.clearMapManager = [] { GetMapManager().ClearAll(); };
  // The partitions are freed here and again in the statics step. FreeFiles leaves null slots, so
  // the second pass finds no records to delete.
  hooks.detach.freeTileCachePartitions = &TileCache::FreeTileCachePartitions;
  hooks.statics.destroyTileCachePartitions = &TileCache::FreeTileCachePartitions;
  hooks.statics.destroyMapManager = [] { GetMapManager().ClearAll(); };
}

}  // namespace MapSession
