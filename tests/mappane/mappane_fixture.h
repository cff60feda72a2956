// The map pane under test: a pane of 800 x 600 at (0, 0) on a screen link with a recording event
// source, the built-in images loaded, no map source (20 zoom levels), no tile server.
#pragma once

#include <gtest/gtest.h>

#include "core/globalimageset.h"
#include "core/inisettings.h"
#include "map/mapmanager.h"
#include "map/tilerequests.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/mappaneoptions.h"
#include "mappane/mapview.h"
#include "support/gdicalllog.h"
#include "support/maprecorders.h"
#include "support/recordingeventsource.h"

class MapPaneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CG::CreateGlobalImageSet();
    CG::LoadGlobalImages();
  }
  static void TearDownTestSuite() {
    CG::FreeGlobalImages();
    CG::DestroyGlobalImageSet();
  }
  void SetUp() override {
    GetMapManager().ClearAll();
    InitTileRequestQueue(nullptr);
    GetMapPaneOptions() = MapPaneOptions{};
    GetIniSettings().NavigationBar = 0;
    link_.EventSource = &events_;
    events_.CurrentTabScreenCount = 1;
    pane_.Init(&link_);
    const BYTE none[kMapSourceCount] = {};
    pane_.Screen.SetSelectedMaps(none);  // the pane was made before the sources were cleared
    pane_.SetRect(RECT{0, 0, 800, 600});
    pane_.Screen.SetView(10, 29.0, 41.0);
    events_.Clear();
  }
  void TearDown() override {
    pane_.Dispose();
    FreeTileRequestQueue();
    GetIniSettings().NavigationBar = 0;
    GetMapPaneOptions() = MapPaneOptions{};
    MapObjects::GetSessionTables().WordSearch.Clear();
    GetMapManager().ClearAll();
  }

  RecordingMapTransport transport_;
  RecordingEventSource events_;
  ScreenLink link_;
  CMapView pane_;
};
