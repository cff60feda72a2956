/*
 * Turns the state of one vehicle into pictures and rectangles around an anchor point, and draws
 * them. Build picks a colour code and heading, asks VehicleImg::GetBmpImg for the icon and arrow,
 * then lays out the boxes relative to the anchor: the icon first, because the arrow is centred on
 * it, and the battery before the status picture, which may have to move past it. Draw, Prefetch
 * and GetSize only read the result, so they need a successful Build first.
 */
#include "vehicles/vehiclemarker.h"

#include <algorithm>
#include <cmath>

#include "core/gdipluscanvas.h"
#include "core/globalimageset.h"
#include "core/hiddenwindow.h"
#include "map/useroptions.h"
#include "session/connection.h"
#include "vehicledata/cplog.h"
#include "vehicledata/packettypes.h"
#include "vehicles/vehicleimg.h"

namespace {

constexpr int kSmsPicture = 1071;
constexpr int kSatellitePicture = 1070;
constexpr int kEmergencyPicture = 683;
constexpr int kBatteryPicture = 1016;
constexpr int kNoGpsPicture = 1012;
constexpr int kNetIdType = 79;
constexpr int kSpeedAlarmType = 9;
constexpr double kNetIdIconSeconds = 60;

const CxImage* Picture(int id) {
  const GlobalImageSet* set = CG::GetGlobalImageSet();
  const CxImage* picture = set != nullptr ? set->Find(id) : nullptr;
  return picture != nullptr && picture->IsValid() ? picture : nullptr;
}

void SizeOf(const CxImage* image, int* w, int* h) {
  *w = image != nullptr ? image->GetWidth() : 0;
  *h = image != nullptr ? image->GetHeight() : 0;
}

// The alarm picture of the newest stored report while it is young enough, else the channel's.
const CxImage* StatusPictureOf(const VehicleMarkerInput& in) {
  const CxImage* picture = nullptr;
  const CPLOG* report = in.NewestStored;
  if (report != nullptr && report->PacketType >= 0 && report->PacketType < kPacketTypeCount &&
      PacketTypeTable::kRows[report->PacketType].Information == 0) {
    const CConnection* connection = GetConnection();
    const SessionUserSettings settings = connection != nullptr ? connection->GetUserSettings() : SessionUserSettings{};
    double age = report->GetAge();
    // An age of 0 keeps a speed alarm under any positive limit, so its picture stays for as long
    // as it is the newest stored report.
    if (report->PacketType == kSpeedAlarmType && settings.SpeedAlarmIconsPersist != 0) age = 0;
    const double limit = report->PacketType == kNetIdType ? kNetIdIconSeconds : settings.MapAlarmIconDurationSeconds;
    if (age < limit) {
      picture = GetPacketTypeIcon(report->PacketType, report->Speed, true, report->IdlingSeconds, report->PacketValue);
    }
  }
  // Reached also when a young report has no picture of its own, so the channel's picture fills in
  // then too.
  if (picture == nullptr && in.Channel == 2) picture = Picture(kSmsPicture);
  if (picture == nullptr && in.Channel == 7) picture = Picture(kSatellitePicture);
  return picture;
}

}  // namespace

// The first matching case wins: ShortAge hides speed and ignition, and LongAge counts only
// together with it. A vehicle moving with course 0 keeps the moving colour but shows no heading.
MarkerColour MarkerColourOf(const VehicleMarkerInput& in) {
  if (in.ShortAge) return {in.LongAge ? kMarkerGray : kMarkerBlack, in.HeadingAllowed};
  if (in.Speed > 0) return {kMarkerMoving, in.Course != 0 && in.HeadingAllowed};
  if (in.IdlingOverLimit) return {kMarkerIdlingOverLimit, false};
  if (in.IgnitionOn || in.IdlingSeconds > 0) return {kMarkerIgnitionOn, false};
  return {kMarkerStopped, false};
}

int MarkerHeading(bool allowed, double course, double speed) {
  if (!allowed || course <= 0 || speed <= 0) return -1;
  int heading = static_cast<int>(std::floor(course + 0.5));
  if (heading > 360) heading %= 360;
  return heading;
}

bool VehicleMarker::Build(const VehicleMarkerInput& in) {
  if (Built) return true;
  const MarkerColour colour = MarkerColourOf(in);
  ColourCode = colour.Code;
  const int heading = MarkerHeading(colour.HeadingAllowed, in.Course, in.Speed);
  VehicleImgResult images;
  VehicleImg::GetBmpImg(in.IconName, colour.Code, in.ShortAge || in.LongAge, in.Speed, heading, in.Course,
                        in.RequestedSize, in.Zoom, in.ZoomLevelCount, in.Large, &images);
  DownloadedImage = images.DownloadedImage;
  BuiltinImage = images.Builtin;
  ArrowImage = images.Arrow;
  if (DownloadedImage == nullptr && BuiltinImage == nullptr && ArrowImage == nullptr) return false;
  Stretched = images.Scale != 1.0;

  int w = 0, h = 0;
  if (DownloadedImage != nullptr) {
    DownloadedImage->GetSize(&w, &h);
    w = static_cast<int>(w * images.Scale);
    h = static_cast<int>(h * images.Scale);
  } else {
    SizeOf(BuiltinImage, &w, &h);
  }
  // A downloaded picture has the anchor near its foot: with h = 50, t is 40 and the box runs from
  // -40 to 10. Otherwise it is centred, from -25 to 25. Taking the half from the full size keeps
  // odd sizes whole: w = 33 gives -16 to 17.
  const int t = DownloadedImage != nullptr && !in.CentreAnchor ? static_cast<int>(0.8 * h) : h / 2;
  Icon = {-(w / 2), -t, w - w / 2, h - t};

  StatusImage = in.StatusIcons ? StatusPictureOf(in) : nullptr;
  if (in.Emergency) {
    EmergencyShown = true;
    EmergencyImage = Picture(kEmergencyPicture);
    int ew = 0, eh = 0;
    SizeOf(EmergencyImage, &ew, &eh);
    const int v = ew / 2;
    EmergencyBox = {-v, -v, ew - v, eh - v};
  }
  const CxImage* battery = Picture(kBatteryPicture);
  // A charge of 0 shows nothing, and neither does one at or above the user's level. The comparison
  // with StatusImage keeps the same picture from being drawn twice.
  if (in.BatteryCharge > 0 && in.BatteryCharge < GetUserOptions().MinBatteryChargeLevel &&
      (StatusImage == nullptr || StatusImage != battery)) {
    BatteryShown = true;
    BatteryImage = battery;
    int bw = 0, bh = 0;
    SizeOf(battery, &bw, &bh);
    BatteryBox = {8, -10, bw + 8, bh - 10};
  }
  if (ArrowImage != nullptr) {
    int aw = 0, ah = 0;
    ArrowImage->GetSize(&aw, &ah);
    // Icon edges of -16 and 17 with an arrow 21 wide give (1 - 21) / 2 = -10, so the arrow spans
    // -10 to 11.
    Arrow.left = (Icon.left + Icon.right - aw) / 2;
    Arrow.top = (Icon.top + Icon.bottom - ah) / 2;
    Arrow.right = Arrow.left + aw;
    Arrow.bottom = Arrow.top + ah;
  }
  if (StatusImage != nullptr) {
    int sw = 0, sh = 0;
    SizeOf(StatusImage, &sw, &sh);
    if (in.StatusIconLeft) {
      // With a course strictly between 250 and 340 the arrow points to the left, so the picture is
      // set 1 unit off the arrow's box instead of 3 off the icon's. The right-hand case does the
      // same for courses between 20 and 110.
      Status.right = (ArrowImage != nullptr && in.Course > 250 && in.Course < 340) ? Arrow.left - 1 : Icon.left - 3;
      Status.left = Status.right - sw;
      Status.bottom = 5;
      Status.top = 5 - sh;
    } else {
      Status.left = (ArrowImage != nullptr && Arrow.right > 0 && in.Course > 20 && in.Course < 110) ? Arrow.right + 1
                                                                                                 : Icon.right + 3;
      Status.right = Status.left + sw;
      Status.bottom = 1;
      Status.top = 1 - sh;
      if (BatteryShown) {
        // The battery box starts right of the anchor, so only the right-hand status picture has to
        // make room: a battery 12 wide moves it by 14.
        const int shift = BatteryBox.right - BatteryBox.left + 2;
        Status.left += shift;
        Status.right += shift;
      }
    }
  }
  // Measured last, when all boxes are known. A failed or repeated Build returns earlier and leaves
  // both outputs as they were.
  if (in.OutWidth != nullptr || in.OutHeight != nullptr) {
    int gw = 0, gh = 0;
    GetSize(&gw, &gh);
    if (in.OutWidth != nullptr) *in.OutWidth = gw;
    if (in.OutHeight != nullptr) *in.OutHeight = gh;
  }
  Built = true;
  return true;
}

void VehicleMarker::Draw(HDC dc, COLORREF highlight, bool large, int x, int y, bool noGpsAllowed, bool noGps) const {
  if (DownloadedImage != nullptr) {
    if (Stretched) {
      DownloadedImage->DrawTransparentStretched(dc, x + Icon.left, y + Icon.top, Icon.right - Icon.left,
                                                Icon.bottom - Icon.top);
    } else {
      DownloadedImage->DrawTransparent(dc, x + Icon.left, y + Icon.top);
    }
  } else if (BuiltinImage != nullptr) {
    BuiltinImage->Draw(dc, x + Icon.left, y + Icon.top);
  }
  // The ring goes over the icon but under the arrow. A highlight of 0, which is also black, means
  // no ring.
  if (highlight > 0) {
    GdiPlusCanvas canvas{};
    canvas.DrawCircle(dc, x, y, large ? 12 : 11, 210, GetRValue(highlight), GetGValue(highlight), GetBValue(highlight),
                      5.0f);
  }
  if (ArrowImage != nullptr) ArrowImage->DrawTransparent(dc, x + Arrow.left, y + Arrow.top);
  if (EmergencyShown && EmergencyImage != nullptr) EmergencyImage->Draw(dc, x + EmergencyBox.left, y + EmergencyBox.top);
  // The mark is looked up here and not in Build, so GetSize does not count it. It is left out when
  // its top left corner would have a negative coordinate.
  if (noGpsAllowed && noGps && x - 1 >= 0 && y - 4 >= 0) {
    if (const CxImage* mark = Picture(kNoGpsPicture)) mark->Draw(dc, x - 1, y - 4);
  }
  if (BatteryShown && BatteryImage != nullptr) BatteryImage->Draw(dc, x + BatteryBox.left, y + BatteryBox.top);
  if (StatusImage != nullptr) StatusImage->Draw(dc, x + Status.left, y + Status.top);
}

void VehicleMarker::Prefetch(HDC dc, int x, int y) const {
  RECT area = Icon;
  if (ArrowImage != nullptr) {
    area = RECT{std::min(Icon.left, Arrow.left), std::min(Icon.top, Arrow.top), std::max(Icon.right, Arrow.right),
                std::max(Icon.bottom, Arrow.bottom)};
  }
  PrefetchDrawArea(dc, RECT{x + area.left, y + area.top, x + area.right, y + area.bottom});
}

void VehicleMarker::GetSize(int* width, int* height) const {
  int l = Icon.left, r = Icon.right, t = Icon.top, b = Icon.bottom;
  auto take = [&](const RECT& box, bool present) {
    if (!present) return;
    l = std::min<int>(l, box.left);
    r = std::max<int>(r, box.right);
    t = std::min<int>(t, box.top);
    b = std::max<int>(b, box.bottom);
  };
  take(Status, StatusImage != nullptr);
  take(Arrow, ArrowImage != nullptr);
  take(EmergencyBox, EmergencyShown);
  take(BatteryBox, BatteryShown);
  const int spanX = r - l;
  // An icon from -16 to 16 with a status picture ending at 35 has a span of 51 and a width of 51 +
  // 25 - 16 + 2 = 62; the icon alone gives 34.
  if (width != nullptr) *width = spanX + (spanX >> 1) - ((Icon.right - Icon.left) >> 1) + 2;
  if (height != nullptr) *height = (b - t) + 2;
}

bool BuildAndPlace(VehicleMarker& marker, HDC dc, const VehicleMarkerInput& in, COLORREF highlight, bool large, int x,
                   int y, bool noGpsAllowed, bool noGps) {
  if (!marker.Build(in)) return false;
  marker.Draw(dc, highlight, large, x, y, noGpsAllowed, noGps);
  return true;
}
