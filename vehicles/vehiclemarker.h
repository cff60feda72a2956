// VehicleMarker: the composed picture of one vehicle on the map (its icon, heading arrow, status
// icon, emergency and battery overlays), laid out around an anchor point. Built afresh for every
// vehicle drawn; it borrows every picture (the icon caches and the process-wide picture set own
// them) and owns nothing.
//
// Thread: the UI thread only.
#pragma once

#include "core/bmpimg.h"
#include "platform/gdi/gdi.h"
#include "platform/image/cximage.h"
#include "platform/win/wintypes.h"

class CPLOG;

struct VehicleMarkerInput {
  bool HeadingAllowed = false;
  bool ShortAge = false;  // A
  bool LongAge = false;   // B
  bool StatusIcons = false;
  bool StatusIconLeft = false;
  int RequestedSize = 0;  // 0: by zoom
  bool CentreAnchor = false;
  bool Large = false;
  double Speed = 0;
  int IdlingSeconds = 0;
  bool IgnitionOn = false;
  double Course = 0;
  int Channel = 0;  // 2 SMS, 7 satellite
  int BatteryCharge = 0;
  bool Emergency = false;
  bool IdlingOverLimit = false;
  const WCHAR* IconName = nullptr;
  const CPLOG* NewestStored = nullptr;
  int Zoom = 0;
  int ZoomLevelCount = 0;
  int* OutWidth = nullptr;
  int* OutHeight = nullptr;
};

// The colour code of a marker and whether its heading may be shown.
struct MarkerColour {
  COLORREF Code = 0;
  bool HeadingAllowed = false;
};
MarkerColour MarkerColourOf(const VehicleMarkerInput& in);
// The course as a heading (rounded half up, modulo 360 above 360), or -1 when none is shown.
int MarkerHeading(bool allowed, double course, double speed);

class VehicleMarker {
 public:
  // Chooses the pictures and lays them out; false when the marker has no picture at all. A
  // second Build does nothing and succeeds.
  bool Build(const VehicleMarkerInput& in);
  void Draw(HDC dc, COLORREF highlight, bool large, int x, int y, bool noGpsAllowed, bool noGps) const;
  // Fetches the pixels under the icon and arrow drawn at (x, y) into the processor's caches, a
  // little ahead of Draw; draws nothing.
  void Prefetch(HDC dc, int x, int y) const;
  void GetSize(int* width, int* height) const;

  RECT Icon{};
  RECT Arrow{};
  RECT Status{};
  RECT EmergencyBox{};
  RECT BatteryBox{};
  bool EmergencyShown = false;
  bool BatteryShown = false;
  const BmpImage* DownloadedImage = nullptr;
  const CxImage* BuiltinImage = nullptr;
  const BmpImage* ArrowImage = nullptr;
  const CxImage* StatusImage = nullptr;
  const CxImage* EmergencyImage = nullptr;
  const CxImage* BatteryImage = nullptr;
  bool Stretched = false;
  bool Built = false;
  COLORREF ColourCode = 0;
};

// Build, then Draw at (x, y); false when Build fails.
bool BuildAndPlace(VehicleMarker& marker, HDC dc, const VehicleMarkerInput& in, COLORREF highlight, bool large, int x,
                   int y, bool noGpsAllowed, bool noGps);
