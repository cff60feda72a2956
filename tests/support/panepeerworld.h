// The process-wide objects a map pane needs against the stand-in server (the drawing lock, the
// vehicle pictures, fonts, map sources, tile queue, packet handlers, vehicle tables and a data
// folder of its own), set up and torn down in one place for the pane's peer tests, and the
// 800 x 600 bitmap they paint into.
#pragma once

#include <filesystem>
#include <string>

#include "core/bmpimg.h"
#include "core/global.h"
#include "core/globalimageset.h"
#include "core/inisettings.h"
#include "core/pathmanager.h"
#include "core/uifonts.h"
#include "map/mapmanager.h"
#include "map/tilerequests.h"
#include "mapobjects/sessionbinding.h"
#include "mappane/mappaneoptions.h"
#include "platform/gdi/gdi.h"
#include "session/packethandlers.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "vehicles/vehicleimages.h"
#include "vehicles/vehicleimgslots.h"

// Starts the pane's world on an empty data folder at `data`, with `identity` as the session's.
inline void SetUpPaneWorld(const std::string& data, ISessionIdentity* identity) {
  std::filesystem::remove_all(data);
  InitGdiLock();
  CreateVehicleImgSlots();
  CG::CreateGlobalImageSet();
  CG::LoadGlobalImages();
  CG::CreateUiFonts();
  GetMapManager().ClearAll();
  InitTileRequestQueue(nullptr);
  GetMapPaneOptions() = MapPaneOptions{};
  GetIniSettings().MapLabelColumns = {};
  Packets::ResetPacketTables();
  InstallVehiclePacketHandlers();
  MapObjects::InstallPacketHandlers();
  MapObjects::SetVehicleImages(&GetVehicleImages());
  GetVehicleTables().Reset();
  GetPathManager().SetBaseFolder(std::u16string(data.begin(), data.end()).c_str());
  GetPathManager().SetSessionIdentity(identity);
  SetSessionTransport(nullptr);
}

// Ends what SetUpPaneWorld started and removes the data folder.
inline void TearDownPaneWorld(const std::string& data) {
  GetVehicleImages().Clear();
  GetVehicleImages().SetRequests(nullptr);
  MapObjects::SetVehicleImages(nullptr);
  GetVehicleTables().Reset();
  Packets::ResetPacketTables();
  GetPathManager().SetSessionIdentity(nullptr);
  GetPathManager().SetBaseFolder(nullptr);
  FreeTileRequestQueue();
  CG::DeleteUiFonts();
  CG::FreeGlobalImages();
  CG::DestroyGlobalImageSet();
  DestroyVehicleImgSlots();
  DeleteGdiLock();
  std::filesystem::remove_all(data);
}

// A memory DC with an 800 x 600 colour bitmap selected; FreePaneBitmap undoes it.
struct PaneBitmap {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void Create() {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 800, -600, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  void Free() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};
