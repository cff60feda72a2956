// Earth geometry for the map and the coordinate texts: points at a distance on a sphere of radius
// 6371393 m, and latitude/longitude to UTM on a reference ellipsoid (the USGS forward series).
// All functions are pure and safe from any thread.
#pragma once

#include "platform/win/wintypes.h"

inline constexpr double kSphereEarthRadius = 6371393.0;  // metres
inline constexpr double kSphereRadToDeg = 57.2957795;
inline constexpr double kUtmDegToRad = 0.0174532925;
inline constexpr double kUtmScaleFactor = 0.9996;
inline constexpr double kUtmFalseEasting = 500000.0;
inline constexpr double kUtmFalseNorthingSouth = 10000000.0;

struct ReferenceEllipsoid {
  int id;
  const WCHAR* name;
  double equatorialRadius;      // metres
  double eccentricitySquared;
};

inline constexpr int kReferenceEllipsoidCount = 24;
inline constexpr int kEllipsoidWgs84 = 23;
// Row i has id i; row 0 is a placeholder (id -1, both values 0).
extern const ReferenceEllipsoid ReferenceEllipsoids[kReferenceEllipsoidCount];

// The point the distance (metres) due east of (longitude, latitude) on the same latitude. *flag is
// 1 only when a point was computed: a negative distance gives (0, 0), 0 the start point. A distance
// beyond what the parallel allows gives NaN as the longitude (flag 1).
void LongitudeAtDistance(double longitude, double latitude, double distance, double* outLongitude,
                         double* outLatitude, int* flag);
// The destination from a start, a distance (metres) and a bearing (degrees). False, writing
// nothing, for a bearing below -18000 or above 18000.
bool DestinationPoint(double longitude, double latitude, double distance, double bearing, double* outLongitude,
                      double* outLatitude);
// UTM easting and northing (metres) and the zone text ("35 S") on the ellipsoid of the row,
// with the Norway (32V) and Svalbard (31X to 37X) zones and the southern false northing. Longitudes
// are brought into -180..180 first. False for a row other than 1..23 (outputs 0, empty zone).
bool LatLonToUtm(int ellipsoidRow, double latitude, double longitude, double* northing, double* easting,
                 WCHAR* zoneText, int zoneCapacity);
// The UTM zone number, exceptions included, for a longitude in -180..180.
int UtmZone(double latitude, double longitude);
// 'C' .. 'X' (I and O skipped); 'Z' outside -80..84.
WCHAR UtmBandLetter(double latitude);
// The integer in decimal, then the text unless empty, then the character; stops at the first
// piece that does not fit whole (the character needs room for itself and the terminator).
// Returns the length.
int FormatIntTextChar(WCHAR* output, int capacity, int value, const WCHAR* text, WCHAR character);
