// What a person sees of the live map: the host program in a real X window with its tiles from
// the stand-in tile server. Real X input (xdotool) drags, turns the wheel and clicks the
// navigation panel; the window's pixels show the tiles moved or of the next zoom level, and the
// tile server's log shows the tiles newly in view asked for. A tile the server refuses leaves the
// checkerboard in its square.
//
// The stand-in's tiles carry their address in their background colour: red 40 + 8 * zoom, green
// 30 + (x * 37) % 200, blue 30 + (y * 53) % 200, so a pixel of the window tells which tile it
// shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/pathmanager.h"
#include "map/tileonscreen.h"
#include "tests/support/tileserverprocess.h"
#include "tests/support/tilezooms.h"
#include "tests/support/xvfbhost.h"

namespace {

constexpr int kLimitMs = 20000;
constexpr int kSampleStep = 8;

// The share of sampled pixels of before that after shows moved by (dx, dy), over the part of
// the window that stays in view.
double ShareMovedBy(const XvfbPixels& before, const XvfbPixels& after, int dx, int dy) {
  int same = 0, samples = 0;
  for (int y = std::max(0, -dy); y < before.Height - std::max(0, dy); y += kSampleStep) {
    for (int x = std::max(0, -dx); x < before.Width - std::max(0, dx); x += kSampleStep) {
      ++samples;
      same += before.At(x, y) == after.At(x + dx, y + dy) ? 1 : 0;
    }
  }
  return samples == 0 ? 0 : static_cast<double>(same) / samples;
}

struct TileAddress {
  int Zoom = 0, X = 0, Y = 0;
  auto operator<=>(const TileAddress&) const = default;
};

// The tiles of the request paths ("/tile/z/x/y.png", any query left out).
std::set<TileAddress> TilesOf(const std::vector<std::string>& paths) {
  std::set<TileAddress> tiles;
  for (const std::string& path : paths) {
    TileAddress tile;
    if (std::sscanf(path.c_str(), "/tile/%d/%d/%d", &tile.Zoom, &tile.X, &tile.Y) == 3) tiles.insert(tile);
  }
  return tiles;
}

// The host against a stand-in server whose map sources point at a stand-in tile server of the
// suite; each test starts with an empty request log and a fresh data folder.
class HostTilesTest : public XvfbTileHostTest {
 protected:
  static void SetUpTestSuite() { StartPeers(); }

  // Starts the host (prepare as StartHost takes it) and waits for the map of zoom 13 to be painted
  // from the tile server's tiles and settled; that picture. Every tile in view must be there: on a
  // loaded machine the picture can hold still while the last tiles are still on their way.
  XvfbPixels StartWithTiles(const XvfbHostProgram::Prepare& prepare = {}) {
    if (!server_.Running()) {
      skipped_ = true;
      return {};
    }
    EXPECT_TRUE(tiles_->Running());
    tiles_->Control("clear");
    StartHost("drovikan-xvfb-tiles", {}, prepare);
    if (host_ == nullptr || window_ == 0) return {};
    EXPECT_TRUE(host_->WaitForOutput("vehicles: 4", kLimitMs)) << host_->Output();
    return Settled([](const XvfbPixels& p) { return ShareOfZoom(p, 13) > kWholeMapShare; }, kXvfbWholeMapLimitMs);
  }
  // Whether the tile server has been asked for a tile of zoom (now, or within the limit).
  static bool HasRequestOfZoom(int zoom) {
    for (const TileAddress& tile : TilesOf(tiles_->RequestPaths())) {
      if (tile.Zoom == zoom) return true;
    }
    return false;
  }
  static bool WaitForRequestOfZoom(int zoom) {
    return XvfbProgram::WaitUntil([&] { return HasRequestOfZoom(zoom); }, kLimitMs);
  }

  bool skipped_ = false;
};

TEST_F(HostTilesTest, ADragMovesTheTilesWithThePointerAndAsksForTheOnesItUncovers) {
  const XvfbPixels before = StartWithTiles();
  if (skipped_) GTEST_SKIP() << server_.Problem();
  ASSERT_EQ(ZoomShown(before), 13) << "the tile server's tiles fill the window; tiles asked for: "
                                    << tiles_->RequestPaths().size();
  const std::set<TileAddress> first = TilesOf(tiles_->RequestPaths());
  ASSERT_FALSE(first.empty());
  const int leftColumn = first.begin()->X;

  // 300 px right, 40 down, in steps as a hand moves.
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", W(), "300", "300", "mousedown", "1", "mousemove", "--window",
                               W(), "400", "310", "mousemove", "--window", W(), "520", "330", "mousemove", "--window",
                               W(), "600", "340", "mouseup", "1"}));
  const XvfbPixels panned =
      Settled([&](const XvfbPixels& p) { return ShareMovedBy(before, p, 300, 40) > 0.95; }, kXvfbWholeMapLimitMs);
  EXPECT_GT(ShareMovedBy(before, panned, 300, 40), 0.95) << "what was on screen follows the drag";

  // The column west of the first ones came into view: asked for, then painted in the strip the
  // drag uncovered.
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] {
    for (const TileAddress& tile : TilesOf(tiles_->RequestPaths())) {
      if (tile.Zoom == 13 && tile.X == leftColumn - 1) return true;
    }
    return false;
  }, kLimitMs)) << "no request for the column the drag uncovered";
  const std::uint32_t newColumn = (40 + 8 * 13) << 16 | (30 + ((leftColumn - 1) * 37) % 200) << 8;
  const auto showsNewColumn = [&](const XvfbPixels& p) {
    for (int x = 0; x < 300; ++x) {
      if ((p.At(x, 500) & 0xFFFF00) == newColumn) return true;
    }
    return false;
  };
  const XvfbPixels filled = Settled(showsNewColumn, kXvfbWholeMapLimitMs);
  EXPECT_TRUE(showsNewColumn(filled)) << "the uncovered strip shows the new column's tiles";
  EXPECT_EQ(ZoomShown(filled), 13);
}

// A tile the server refuses leaves the checkerboard in its square, with the tiles around it
// painted. The refused tile is the one the first start showed at the window's centre.
TEST_F(HostTilesTest, ATileTheServerRefusesShowsTheCheckerboardInItsSquare) {
  const XvfbPixels before = StartWithTiles();
  if (skipped_) GTEST_SKIP() << server_.Problem();
  ASSERT_EQ(ZoomShown(before), 13);
  const std::uint32_t centre = before.At(before.Width / 2, before.Height / 2) & 0xFFFFFF;
  TileAddress refused{-1, 0, 0};
  for (const TileAddress& tile : TilesOf(tiles_->RequestPaths())) {
    const std::uint32_t colour = static_cast<std::uint32_t>(40 + 8 * tile.Zoom) << 16 |
                                 static_cast<std::uint32_t>(30 + (tile.X * 37) % 200) << 8 |
                                 static_cast<std::uint32_t>(30 + (tile.Y * 53) % 200);
    if (tile.Zoom == 13 && colour == centre) refused = tile;
  }
  ASSERT_EQ(refused.Zoom, 13) << "the centre shows a requested tile of zoom 13";
  // Where the tile's background shows in the first picture.
  std::vector<std::pair<int, int>> square;
  for (int y = 0; y < before.Height; y += kSampleStep) {
    for (int x = 0; x < before.Width; x += kSampleStep) {
      if ((before.At(x, y) & 0xFFFFFF) == centre) square.emplace_back(x, y);
    }
  }
  EXPECT_EQ(host_->Stop(), 0) << host_->Output();
  host_.reset();

  tiles_->Control("clear");
  const std::string path =
      "/tile/13/" + std::to_string(refused.X) + "/" + std::to_string(refused.Y) + ".";
  ASSERT_FALSE(tiles_->Control("fault?name=status&value=500&count=1000&match=" + path).empty());
  StartHost("drovikan-xvfb-tiles-refused");
  ASSERT_TRUE(host_->WaitForOutput("vehicles: 4", kLimitMs)) << host_->Output();
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] {
    for (const std::string& asked : tiles_->RequestPaths()) {
      if (asked.find(path) != std::string::npos) return true;
    }
    return false;
  }, kLimitMs)) << "the refused tile was asked for";
  const auto checkerShare = [&](const XvfbPixels& p) {
    int checker = 0;
    for (const auto& [x, y] : square) {
      const std::uint32_t c = p.At(x, y) & 0xFFFFFF;
      checker += c == kCheckerGrey || c == kCheckerWhite ? 1 : 0;
    }
    return square.empty() ? 0.0 : static_cast<double>(checker) / static_cast<double>(square.size());
  };
  const XvfbPixels after = Settled(
      [&](const XvfbPixels& p) { return ZoomShown(p) == 13 && checkerShare(p) > 0.9; }, kXvfbWholeMapLimitMs);
  EXPECT_EQ(ZoomShown(after), 13) << "the tiles around it are painted";
  EXPECT_GT(checkerShare(after), 0.9) << "the refused tile's square shows the checkerboard";
  int grey = 0, white = 0;
  for (const auto& [x, y] : square) {
    grey += (after.At(x, y) & 0xFFFFFF) == kCheckerGrey ? 1 : 0;
    white += (after.At(x, y) & 0xFFFFFF) == kCheckerWhite ? 1 : 0;
  }
  EXPECT_GT(grey, 0) << "grey cells";
  EXPECT_GT(white, 0) << "white cells";
}

TEST_F(HostTilesTest, AWheelNotchShowsAndAsksForTheTilesOfTheNextZoomLevel) {
  StartWithTiles();
  if (skipped_) GTEST_SKIP() << server_.Problem();
  ASSERT_FALSE(HasRequestOfZoom(14));
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", W(), "512", "384", "click", "4"}));
  EXPECT_TRUE(WaitForRequestOfZoom(14)) << "no tile of zoom 14 asked for";
  const XvfbPixels zoomed = Settled([](const XvfbPixels& p) { return ZoomShown(p) == 14; }, kXvfbWholeMapLimitMs);
  EXPECT_EQ(ZoomShown(zoomed), 14) << "the window shows the tiles of zoom 14";
}

TEST_F(HostTilesTest, AClickOnTheNavigationPanelsZoomInButtonShowsTheNextZoomLevel) {
  // The navigation panel is shown by the user's saved setting.
  StartWithTiles([](const std::filesystem::path& data) {
    WCHAR session[kSessionFolderNameCapacity];
    ASSERT_GT(MakeSessionFolderName(session, kSessionFolderNameCapacity, u"127.0.0.1", u"demo"), 0);
    const std::filesystem::path folder =
        data / "Desktop" / std::string(session, session + std::char_traits<char16_t>::length(session)) / "Data";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "drovikan.ini") << "[Settings]\nNavigationBar=1\n";
  });
  if (skipped_) GTEST_SKIP() << server_.Problem();
  ASSERT_FALSE(HasRequestOfZoom(14));
  // The zoom-in button: 36 px from the pane's left edge, 75 px from its top.
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", W(), "44", "83", "click", "1"}));
  EXPECT_TRUE(WaitForRequestOfZoom(14)) << "no tile of zoom 14 asked for";
  const XvfbPixels zoomed = Settled([](const XvfbPixels& p) { return ZoomShown(p) == 14; }, kXvfbWholeMapLimitMs);
  EXPECT_EQ(ZoomShown(zoomed), 14) << "the window shows the tiles of zoom 14";
}

// The stand-in server's demo scenario with the base maps' tile addresses taken out and its
// tile-server layers selected: the base map's tiles then come from the application server
// ("U535") on the session's HTTP client 0, the layers' from the tile server. The file's path, or
// empty (with the reason in *problem) when the scenario holds no such base map and layer.
std::string WriteScenarioWithServerBaseMap(std::string* problem) {
  std::ifstream in(std::string(DROVIKAN_SOURCE_DIR) + "/tools/peers/scenarios/demo.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  cJSON* scenario = cJSON_Parse(text.c_str());
  cJSON* profile = scenario != nullptr ? cJSON_GetObjectItemCaseSensitive(scenario, "profile") : nullptr;
  int bases = 0;
  std::string layers;  // ",id" for each
  cJSON* selection = nullptr;
  cJSON* line = nullptr;
  cJSON_ArrayForEach(line, profile) {
    if (cJSON_IsString(line) && std::string(line->valuestring).rfind("C722,", 0) == 0) selection = line;
    if (!cJSON_IsString(line) || std::string(line->valuestring).rfind("C721,", 0) != 0) continue;
    // C721,id,version,name,type,referer,url1,url2,url3,url4,layer,min zoom,max zoom
    std::vector<std::string> fields;
    std::stringstream split(line->valuestring);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    if (fields.size() < 13) continue;
    if (fields[10] != "0") {
      if (fields[6].find("{tiles}") != std::string::npos) layers += "," + fields[1];
      continue;
    }
    ++bases;
    for (int url = 6; url <= 9; ++url) fields[url].clear();
    std::string joined;
    for (const std::string& field : fields) joined += (joined.empty() ? "" : ",") + field;
    cJSON_SetValuestring(line, joined.c_str());
  }
  std::string path;
  if (bases == 0 || layers.empty() || selection == nullptr) {
    *problem = "the demo scenario has no base map, tile-server layer and selection to start from";
  } else {
    cJSON_SetValuestring(selection, (std::string(selection->valuestring) + layers).c_str());
    char* written = cJSON_Print(scenario);
    path = (std::filesystem::temp_directory_path() / ("drovikan-server-tiles-" + std::to_string(::getpid()) + ".json"))
               .string();
    std::ofstream(path) << written;
    cJSON_free(written);
  }
  cJSON_Delete(scenario);
  return path;
}

// The host against a stand-in server whose base map has no tile addresses, so its tiles come from
// the application server on the session's HTTP client 0, which the host's session settings reset
// right after the login. The labels layer comes from the suite's tile server, which holds every
// layer request: some request then waits all along, and a tile whose request a reset lost could
// only come back through the prompt request again, never through the late restart of its entry.
class HostServerTilesTest : public XvfbTileHostTest {
 protected:
  static void SetUpTestSuite() {
    scenario_ = WriteScenarioWithServerBaseMap(&problem_);
    if (scenario_.empty()) return;
    StartPeers({}, {"--scenario", scenario_});
  }
  static void TearDownTestSuite() {
    XvfbTileHostTest::TearDownTestSuite();
    if (!scenario_.empty()) std::filesystem::remove(scenario_);
  }
  void TearDown() override {
    // The held requests go on, so the host ends at once.
    if (tiles_ != nullptr) {
      tiles_->Control("clear");
      tiles_->Control("release");
    }
    XvfbHostTest::TearDown();
  }

  inline static std::string scenario_;
  inline static std::string problem_;
};

TEST_F(HostServerTilesTest, EveryTileInViewIsPaintedRightAfterTheLogin) {
  if (!server_.Running()) GTEST_SKIP() << server_.Problem();
  ASSERT_TRUE(problem_.empty()) << problem_;
  ASSERT_TRUE(tiles_->Running());
  tiles_->Control("clear");
  ASSERT_FALSE(tiles_->Control("fault?name=hold&count=1000000&match=layer%3D1").empty());
  ASSERT_NO_FATAL_FAILURE(StartHost("drovikan-xvfb-server-tiles"));
  ASSERT_TRUE(host_->WaitForOutput("login accepted", kLimitMs)) << host_->Output();
  const XvfbPixels shown =
      Settled([](const XvfbPixels& p) { return ShareOfZoom(p, 13) > kWholeMapShare; }, kXvfbWholeMapLimitMs);
  EXPECT_GT(ShareOfZoom(shown, 13), kWholeMapShare) << "every tile in view is painted";
  EXPECT_TRUE(XvfbProgram::WaitUntil([] { return !tiles_->RequestPaths().empty(); }, kLimitMs))
      << "the layer's tiles were asked of the tile server (and held there)";
}

}  // namespace
