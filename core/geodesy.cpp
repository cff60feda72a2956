/*
 * Computes destination points on a sphere and projects latitude and longitude to UTM on an
 * ellipsoid. DestinationPoint first asks LongitudeAtDistance how far east the distance reaches,
 * scales that offset by the bearing and then solves for the latitude. LatLonToUtm wraps the
 * longitude, picks zone and band, writes the zone text and evaluates the series. The two halves
 * use separate degree and radian constants, and the only shared data is the constant ellipsoid
 * table.
 */
#include "core/geodesy.h"

#include <charconv>
#include <cmath>

// Rows are looked up by position, not by id, so inserting one in the middle would shift every
// ellipsoid after it, kEllipsoidWgs84 included.
const ReferenceEllipsoid ReferenceEllipsoids[kReferenceEllipsoidCount] = {
    {-1, u"Placeholder", 0, 0},
    {1, u"Airy", 6377563, 0.00667054},
    {2, u"Australian National", 6378160, 0.006694542},
    {3, u"Bessel 1841", 6377397, 0.006674372},
    {4, u"Bessel 1841 (Nambia) ", 6377484, 0.006674372},
    {5, u"Clarke 1866", 6378206, 0.006768658},
    {6, u"Clarke 1880", 6378249, 0.006803511},
    {7, u"Everest", 6377276, 0.006637847},
    {8, u"Fischer 1960 (Mercury) ", 6378166, 0.006693422},
    {9, u"Fischer 1968", 6378150, 0.006693422},
    {10, u"GRS 1967", 6378160, 0.006694605},
    {11, u"GRS 1980", 6378137, 0.00669438},
    {12, u"Helmert 1906", 6378200, 0.006693422},
    {13, u"Hough", 6378270, 0.00672267},
    {14, u"International", 6378388, 0.00672267},
    {15, u"Krassovsky", 6378245, 0.006693422},
    {16, u"Modified Airy", 6377340, 0.00667054},
    {17, u"Modified Everest", 6377304, 0.006637847},
    {18, u"Modified Fischer 1960", 6378155, 0.006693422},
    {19, u"South American 1969", 6378160, 0.006694542},
    {20, u"WGS 60", 6378165, 0.006693422},
    {21, u"WGS 66", 6378145, 0.006694542},
    {22, u"WGS-72", 6378135, 0.006694318},
    {23, u"WGS-84", 6378137, 0.00669438},
};

namespace {

// Bounds the wrapping loops in DestinationPoint: from 18000 degrees they need 50 turns of 360.
constexpr double kBearingLimit = 18000.0;

double ToRadiansSphere(double degrees) { return degrees / kSphereRadToDeg; }

// Longitude brought into -180..180 (180 itself becomes -180).
double NormaliseLongitude(double longitude) {
  // 190 gives 370 - 360 - 180 = -170, and -190 gives -10 + 360 - 180 = 170. The floor matters for
  // the second case: truncation would leave -190 unchanged.
  return (longitude + 180.0) - std::floor((longitude + 180.0) / 360.0) * 360.0 - 180.0;
}

}  // namespace

void LongitudeAtDistance(double longitude, double latitude, double distance, double* outLongitude,
                         double* outLatitude, int* flag) {
  *flag = 0;
  if (distance < 0) {
    *outLongitude = 0;
    *outLatitude = 0;
    return;
  }
  if (distance == 0) {
    *outLongitude = longitude;
    *outLatitude = latitude;
    return;
  }
  const double delta = distance / kSphereEarthRadius;
  const double phi = ToRadiansSphere(latitude);
  const double tanDelta = std::tan(delta);
  // The identity yields a positive root, which equals the cosine for a delta up to a quarter turn,
  // about 10,008 km.
  const double cosDelta = 1.0 / std::sqrt(1.0 + tanDelta * tanDelta);
  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  // The spherical law of cosines for two points on one latitude, solved for the longitude
  // difference. On the equator it reduces to delta itself, so about 111,202 m is one degree. At
  // latitude 60 the parallel allows about 6,672 km (cosDelta = 0.5); farther than that the
  // argument drops below -1 and acos gives NaN.
  const double deltaLambda = std::acos((cosDelta - sinPhi * sinPhi) / (cosPhi * cosPhi));
  *outLongitude = longitude + deltaLambda * kSphereRadToDeg;
  *outLatitude = latitude;
  *flag = 1;
}

bool DestinationPoint(double longitude, double latitude, double distance, double bearing, double* outLongitude,
                      double* outLatitude) {
  double startLatitude = latitude;
  double east = 0;
  // The first two branches set what LongitudeAtDistance would have written for these distances, so
  // it is called only for a positive one.
  if (distance < 0) {
    startLatitude = 0;
    east = 0;
  } else if (distance == 0) {
    east = longitude;
  } else {
    double ignoredLatitude = 0;
    int flag = 0;
    LongitudeAtDistance(longitude, latitude, distance, &east, &ignoredLatitude, &flag);
  }
  // Due east the point is already known, so no latitude has to be solved. The test sees the
  // bearing as passed, before wrapping.
  if (bearing == 90.0) {
    *outLongitude = east;
    *outLatitude = startLatitude;
    return true;
  }
  if (bearing < -kBearingLimit || bearing > kBearingLimit) return false;
  while (bearing > 180.0) bearing -= 360.0;
  while (bearing < -180.0) bearing += 360.0;

  const double b = ToRadiansSphere(bearing);
  // The sine carries the direction: with the start at 10 and east at 12, bearing 30 gives 11 and
  // bearing 270 gives 8.
  const double lambda2 = longitude + std::sin(b) * std::fabs(east - longitude);
  const double phi = ToRadiansSphere(startLatitude);
  const double delta = distance / kSphereEarthRadius;
  const double sinPhi = std::sin(phi);
  const double cosDelta = std::cos(delta);
  // The law of cosines reads cosDelta = sinPhi * x + sqrt(k) * cos(phi2). Isolating the last term
  // and squaring gives the quadratic in x below, and the squaring is why there can be two roots.
  const double k = std::pow(std::cos(phi) * std::cos(ToRadiansSphere(lambda2 - longitude)), 2);
  // (sin²φ + K) x² - 2 cos δ sin φ x + (cos²δ - K) = 0, x = sin φ2
  const double qa = sinPhi * sinPhi + k;
  const double qb = -2.0 * cosDelta * sinPhi;
  const double qc = cosDelta * cosDelta - k;
  double discriminant = qb * qb - 4.0 * qa * qc;
  // Rounding can push a double root slightly below zero, where the square root would be NaN.
  if (discriminant < 0) discriminant = 0;
  double phi2;
  if (discriminant == 0) {
    phi2 = std::asin(2.0 * cosDelta * sinPhi / (2.0 * qa));
  } else {
    const double root = std::sqrt(discriminant);
    const double first = std::asin((-qb + root) / (2.0 * qa));
    const double second = std::asin((-qb - root) / (2.0 * qa));
    // The roots are two latitudes on the same meridian; a northward bearing takes the higher, any
    // other the lower. If rounding makes one asin NaN, fmax and fmin return the other.
    const bool northward = bearing > -90.0 && bearing < 90.0;
    phi2 = northward ? std::fmax(first, second) : std::fmin(first, second);
  }
  *outLongitude = lambda2;
  *outLatitude = phi2 * kSphereRadToDeg;
  return true;
}

int UtmZone(double latitude, double longitude) {
  // Longitude 27.5 gives 207.5 / 6 = 34.58, cut to 34, so zone 35. Exactly 180 would give 61,
  // hence the limit on the next line.
  int zone = static_cast<int>(std::trunc((longitude + 180.0) / 6.0)) + 1;
  if (zone > 60) zone = 60;
  // Zone 32 regularly starts at 6 degrees; here it also takes 3 to 6 from zone 31.
  if (latitude >= 56.0 && latitude < 64.0 && longitude >= 3.0 && longitude < 12.0) zone = 32;
  // Between 0 and 42 degrees these four wider zones replace the regular seven, so 32, 34 and 36 do
  // not occur here. Other longitudes keep their regular zone.
  if (latitude >= 72.0 && latitude < 84.0) {
    if (longitude >= 0.0 && longitude < 9.0) {
      zone = 31;
    } else if (longitude >= 9.0 && longitude < 21.0) {
      zone = 33;
    } else if (longitude >= 21.0 && longitude < 33.0) {
      zone = 35;
    } else if (longitude >= 33.0 && longitude < 42.0) {
      zone = 37;
    }
  }
  return zone;
}

WCHAR UtmBandLetter(double latitude) {
  // X spans 12 degrees instead of 8 and includes 84 itself, so it is handled apart from the table.
  if (latitude >= 72.0 && latitude <= 84.0) return u'X';
  // Written as a negation so that NaN also ends here and never reaches the cast and index below.
  if (!(latitude >= -80.0 && latitude < 72.0)) return u'Z';
  static constexpr char kBands[] = "CDEFGHJKLMNPQRSTUVW";  // 8 degrees each from -80
  // Latitude 38 gives 118 / 8 = 14.75, so index 14, which is 'S'. Anything just under 72 gives 18,
  // the last letter.
  const int band = static_cast<int>(std::floor((latitude + 80.0) / 8.0));
  return static_cast<WCHAR>(kBands[band]);
}

int FormatIntTextChar(WCHAR* output, int capacity, int value, const WCHAR* text, WCHAR character) {
  // Accepting a null output lets LatLonToUtm pass on a caller's missing zone text unchecked.
  if (output == nullptr || capacity <= 0) return 0;
  output[0] = 0;
  // A 32-bit int takes at most 11 characters, so the conversion cannot run out of room.
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), value);
  (void)ec;
  const int digitCount = static_cast<int>(end - digits);
  if (digitCount + 1 > capacity) return 0;
  int length = 0;
  for (int i = 0; i < digitCount; ++i) output[length++] = static_cast<WCHAR>(digits[i]);
  output[length] = 0;
  int textLength = 0;
  while (text != nullptr && text[textLength] != 0) ++textLength;
  if (textLength > 0) {
    if (length + textLength + 1 > capacity) return length;
    for (int i = 0; i < textLength; ++i) output[length++] = text[i];
    output[length] = 0;
  }
  // "35 S" needs a capacity of 5; with 4 the result is "35 " and the length 3.
  if (length + 2 > capacity) return length;
  output[length++] = character;
  output[length] = 0;
  return length;
}

bool LatLonToUtm(int ellipsoidRow, double latitude, double longitude, double* northing, double* easting,
                 WCHAR* zoneText, int zoneCapacity) {
  *northing = 0;
  *easting = 0;
  if (zoneText != nullptr && zoneCapacity > 0) zoneText[0] = 0;
  // Row 0 is refused along with the out-of-range ones because its radius is 0. The outputs were
  // cleared above, so a refusal leaves no old values in them.
  if (ellipsoidRow < 1 || ellipsoidRow >= kReferenceEllipsoidCount) return false;
  const double a = ReferenceEllipsoids[ellipsoidRow].equatorialRadius;
  const double e2 = ReferenceEllipsoids[ellipsoidRow].eccentricitySquared;
  const double ep2 = e2 / (1.0 - e2);

  const double lambda = NormaliseLongitude(longitude);
  const int zone = UtmZone(latitude, lambda);
  const WCHAR band[2] = {UtmBandLetter(latitude), 0};
  FormatIntTextChar(zoneText, zoneCapacity, zone, u" ", band[0]);

  const double phi = latitude * kUtmDegToRad;
  // The zone's central meridian: zone 35 gives 35 * 6 - 183 = 27 degrees.
  const double lambda0 = (zone * 6 - 183) * kUtmDegToRad;
  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  const double tanPhi = std::tan(phi);
  const double n = a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
  const double t = tanPhi * tanPhi;
  const double c = ep2 * cosPhi * cosPhi;
  // The offset from the central meridian, scaled by the cosine of the latitude. On the meridian it
  // is 0, so the easting is exactly 500000.
  const double A = cosPhi * (lambda * kUtmDegToRad - lambda0);
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;
  // Distance along the meridian from the equator to phi, negative in the south.
  const double m = a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
                        (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * phi) +
                        (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * phi) - (35 * e6 / 3072) * std::sin(6 * phi));
  const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
  *easting = kUtmScaleFactor * n * (A + (1 - t + c) * A3 / 6 + (5 - 18 * t + t * t + 72 * c - 58 * ep2) * A5 / 120) +
             kUtmFalseEasting;
  *northing = kUtmScaleFactor *
              (m + n * tanPhi *
                       (A2 / 2 + (5 - t + 9 * c + 4 * c * c) * A4 / 24 +
                        (61 - 58 * t + t * t + 600 * c - 330 * ep2) * A6 / 720));
  // Keeps southern northings positive: at latitude -1 about -110.5 km becomes about 9,889.5 km.
  // The equator itself counts as north.
  if (latitude < 0) *northing += kUtmFalseNorthingSouth;
  return true;
}
