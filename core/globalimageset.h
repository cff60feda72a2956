// The built-in pictures, decoded once per start-up from the module's resources and borrowed
// (never freed) by the drawing code. Loaded and freed on the UI thread, only read while drawing.
#pragma once

#include <array>

#include "core/bmpimg.h"
#include "platform/image/cximage.h"

inline constexpr int kHeadingArrowCount = 37;   // every 10 degrees from north, 360 again last
inline constexpr int kNumberedSignCount = 151;  // indexed by the number on the sign, 0 to 150
inline constexpr int kNumberedSignBase = 2000;  // resource id = base + number

// The status icons, in load order (resource ids).
inline constexpr std::array<int, 56> kStatusIconIds = {
    1037, 1039, 1068, 1069, 1070, 1071, 1041, 1042, 1096, 1102, 1043, 1044, 1045, 1046, 1047,
    1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1067, 1058, 1059, 1060, 1061, 1073,
    1074, 1062, 1063, 1064, 1075, 1076, 1038, 1097, 1079, 1080, 1081, 1082, 1083, 1084, 1085,
    1086, 1087, 1088, 1089, 1090, 1091, 1092, 1093, 1094, 1095, 1098};
inline constexpr int kStatusIconCount = static_cast<int>(kStatusIconIds.size());
// The numbers that have a sign: 10 to 105, then every fifth up to 150.
constexpr bool HasNumberedSign(int n) { return (n >= 10 && n <= 105) || (n > 105 && n <= 150 && n % 5 == 0); }

struct GlobalImageSet {
  CxImage RouteHistoryPoint;                           // PNG 204, red dot 7 x 7
  BmpImage RouteHistoryDot;                            // bitmap 203, blue dot 7 x 7
  std::array<BmpImage, kHeadingArrowCount> RouteHistoryHeading;  // bitmaps 205..240, 205
  CxImage MarkedCoordinate;                            // PNG 241, red cross 17 x 14
  CxImage VehicleEmergencyRings;                       // PNG 683, 25 x 25
  CxImage RouteHistoryHighlight;                       // PNG 1011, orange ring 25 x 25
  CxImage NoGpsMark;                                   // PNG 1012, 3 x 9
  CxImage WarningYellow;                               // PNG 1017
  CxImage WarningCyan;                                 // PNG 1018
  CxImage WarningWhite;                                // PNG 1019
  CxImage ParkingSign;                                 // PNG 1021
  std::array<CxImage, kNumberedSignCount> NumberedSigns;  // PNG 2000 + n
  std::array<CxImage, kStatusIconCount> StatusIcons;   // kStatusIconIds
  CxImage MapPin;                                      // PNG 1078, 12 x 28
  CxImage RouteFlag;                                   // PNG 1015, 25 x 32
  CxImage Battery;                                     // PNG 1016
  CxImage ClusterLarge;                                // PNG 1099, orange 72 x 72
  CxImage ClusterMedium;                               // PNG 1100, blue 60 x 60
  CxImage ClusterSmall;                                // PNG 1101, green 48 x 48
  // The information balloon's row pictures, 18 x 18.
  CxImage BalloonTyre;                                 // PNG 1110
  CxImage BalloonCard;                                 // PNG 1111
  CxImage BalloonCardError;                            // PNG 1112
  CxImage BalloonCanBus;                               // PNG 1113
  CxImage BalloonTemperature;                          // PNG 1114, a sensor not heard from
  CxImage BalloonIdling;                               // PNG 1115
  CxImage BalloonNoLocation;                           // PNG 1116
  bool Loaded = false;

  // Loads every member in its fixed order; a picture that fails leaves its member empty
  // (logged by the loader) and the others still load. The caller sets Loaded.
  void LoadFromResources();
  // Frees every picture and destroys every BmpImage; the members stay and can be loaded again.
  void FreeImages();
  // The decoded picture of an RCDATA resource id held by the set (any member), or null.
  const CxImage* Find(int resourceId) const;
  // The numbered sign n when it is loaded, else null.
  const CxImage* NumberedSign(int n) const;
};

namespace CG {
// The one set: made at attach, destroyed at detach; null outside.
GlobalImageSet* GetGlobalImageSet();
// Start-up slots: attach (create), start-up (load when not loaded, then set the flag), tear-down
// (free when loaded, clear the flag), detach (destroy).
void CreateGlobalImageSet();
void LoadGlobalImages();
void FreeGlobalImages();
void DestroyGlobalImageSet();
}  // namespace CG
