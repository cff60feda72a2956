// The pickers of a vehicle marker's pictures: VehicleImg::GetBmpImg turns a vehicle's icon name,
// marker colour code and heading into its pictures (a downloaded set's picture, or a built-in
// icon with its tinted heading arrow from the 64-slot cache), and GetPacketTypeIcon gives the
// status picture of a packet type from the process-wide picture set.
//
// Every picture handed out is borrowed: the built-in ones live in the slots until detach, the
// downloaded ones until their set is redefined, the status pictures until the tear-down.
//
// Thread: the UI thread only.
#pragma once

#include <string>
#include <string_view>

#include "core/bmpimg.h"
#include "platform/image/cximage.h"
#include "platform/win/wintypes.h"

// Marker colour codes (COLORREF 0x00BBGGRR): they pick the variant of a built-in icon.
inline constexpr COLORREF kMarkerGray = 0x646464;
inline constexpr COLORREF kMarkerBlack = 0x000000;
inline constexpr COLORREF kMarkerMoving = 0xFF0000;
inline constexpr COLORREF kMarkerIgnitionOn = 0x4080FF;
inline constexpr COLORREF kMarkerStopped = 0x0000FF;
inline constexpr COLORREF kMarkerIdlingOverLimit = 0xFFFF00;
inline constexpr COLORREF kMarkerGreen = 0x46F500;

inline constexpr int kDefaultIconId = 397;

struct VehicleImage;
struct VehicleImageSet;

struct VehicleImgResult {
  bool Downloaded = false;
  double Scale = 1.0;
  const BmpImage* DownloadedImage = nullptr;
  const VehicleImageSet* Set = nullptr;
  const CxImage* Builtin = nullptr;
  const BmpImage* Arrow = nullptr;
};

namespace VehicleImg {

// The arrow of a heading: rounded to the nearest ten (5 rounds up), modulo 360, over 10; -1 for a
// negative heading.
int ArrowIndex(int heading);
// The name a built-in request resolves to for the colour code: "dot.png" for an empty or unknown
// name, the family's colour variant, other names unchanged.
std::u16string ResolveIconName(const WCHAR* name, COLORREF code, bool large);
// The same into out (capacity units with the terminator; a longer name is cut), without
// allocating; a view of out.
std::u16string_view ResolveIconNameInto(const WCHAR* name, COLORREF code, bool large, WCHAR* out, int capacity);
// The PNG resource id of a resolved name; unknown names give 397 (*known false when given).
int IconResourceId(std::u16string_view resolved, bool* known);

// The marker's pictures. A vehicle whose icon name is a downloaded set's name gets that set's
// picture for its state and heading, scaled with the zoom; any other name a built-in icon and,
// when heading is not -1, its arrow.
void GetBmpImg(const WCHAR* iconName, COLORREF code, bool errorState, double speed, int heading, double course,
               int requestedSize, int zoom, int zoomLevelCount, bool large, VehicleImgResult* out);

}  // namespace VehicleImg

// The status picture of a packet type (map: the marker's form), or null.
const CxImage* GetPacketTypeIcon(int packetType, double speedKmh, bool mapForm, int idlingSeconds, double value);
