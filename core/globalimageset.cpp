/*
 * Decodes the pictures from resources into one heap-allocated set and lends out pointers to them.
 * Tables pair a resource id with the member it fills, and loading, freeing and lookup walk the
 * same tables. The functions in CG guard their steps with g_set and its Loaded flag, so a repeated
 * step, or a load before the set is created, does nothing.
 */
#include "core/globalimageset.h"

#include "core/resourcefile.h"
#include "platform/image/resourceimage.h"

namespace {

constexpr int kRouteHistoryPointId = 204;
constexpr int kRouteHistoryDotId = 203;
constexpr int kFirstHeadingId = 205;  // north; +1 for every 10 degrees clockwise

// A row added to one of the tables below is loaded, freed and found by id without further code;
// its place also fixes when it is loaded.
struct IdMember {
  int id;
  CxImage GlobalImageSet::*member;
};

constexpr IdMember kSigns[] = {
    {241, &GlobalImageSet::MarkedCoordinate}, {683, &GlobalImageSet::VehicleEmergencyRings},
    {1011, &GlobalImageSet::RouteHistoryHighlight}, {1012, &GlobalImageSet::NoGpsMark},
    {1017, &GlobalImageSet::WarningYellow}, {1018, &GlobalImageSet::WarningCyan},
    {1019, &GlobalImageSet::WarningWhite}, {1021, &GlobalImageSet::ParkingSign},
};
constexpr IdMember kMarkers[] = {
    {1078, &GlobalImageSet::MapPin}, {1015, &GlobalImageSet::RouteFlag}, {1016, &GlobalImageSet::Battery}};
constexpr IdMember kClusters[] = {
    {1099, &GlobalImageSet::ClusterLarge}, {1100, &GlobalImageSet::ClusterMedium},
    {1101, &GlobalImageSet::ClusterSmall}};
constexpr IdMember kBalloonPictures[] = {
    {1110, &GlobalImageSet::BalloonTyre},        {1111, &GlobalImageSet::BalloonCard},
    {1112, &GlobalImageSet::BalloonCardError},   {1113, &GlobalImageSet::BalloonCanBus},
    {1114, &GlobalImageSet::BalloonTemperature}, {1115, &GlobalImageSet::BalloonIdling},
    {1116, &GlobalImageSet::BalloonNoLocation}};
// Status icons loaded before the markers; the rest come after them.
constexpr int kStatusIconsBeforeMarkers = 36;

// A plain pointer: the set is made and destroyed by the attach and detach slots, which may run
// after the runtime has destroyed the C++ statics of the library.
GlobalImageSet* g_set = nullptr;

}  // namespace

void GlobalImageSet::LoadFromResources() {
  ResourceFile::LoadPngResource(RouteHistoryPoint, kRouteHistoryPointId);
  RouteHistoryDot.InitFromResource(kRouteHistoryDotId, true, 0);
  // The last slot wraps to the first id: i = 35 loads 240, while i = 36 gives 36 % 36 = 0 and
  // loads 205 again.
  for (int i = 0; i < kHeadingArrowCount; ++i) {
    RouteHistoryHeading[i].InitFromResource(kFirstHeadingId + (i % (kHeadingArrowCount - 1)), true, 0);
  }
  for (const IdMember& m : kSigns) ResourceFile::LoadPngResource(this->*m.member, m.id);
  for (int n = 0; n < kNumberedSignCount; ++n) {
    // Numbers without a sign keep an empty slot, so the number itself stays the index: 110 loads
    // resource 2110, 107 is skipped.
    if (HasNumberedSign(n)) ResourceFile::LoadPngResource(NumberedSigns[n], kNumberedSignBase + n);
  }
  for (int i = 0; i < kStatusIconsBeforeMarkers; ++i) ResourceFile::LoadPngResource(StatusIcons[i], kStatusIconIds[i]);
  for (const IdMember& m : kMarkers) ResourceFile::LoadPngResource(this->*m.member, m.id);
  for (int i = kStatusIconsBeforeMarkers; i < kStatusIconCount; ++i) {
    ResourceFile::LoadPngResource(StatusIcons[i], kStatusIconIds[i]);
  }
  for (const IdMember& m : kClusters) {
    LoadResourceImage(this->*m.member, FindResourceW(nullptr, MAKEINTRESOURCEW(m.id), RT_RCDATA), CXIMAGE_FORMAT_PNG);
  }
  for (const IdMember& m : kBalloonPictures) ResourceFile::LoadPngResource(this->*m.member, m.id);
}

// Leaves Loaded unchanged; FreeGlobalImages clears it.
void GlobalImageSet::FreeImages() {
  RouteHistoryPoint.Destroy();
  RouteHistoryDot.Destroy();
  for (BmpImage& arrow : RouteHistoryHeading) arrow.Destroy();
  for (const IdMember& m : kSigns) (this->*m.member).Destroy();
  for (const IdMember& m : kMarkers) (this->*m.member).Destroy();
  for (const IdMember& m : kClusters) (this->*m.member).Destroy();
  for (const IdMember& m : kBalloonPictures) (this->*m.member).Destroy();
  for (CxImage& sign : NumberedSigns) sign.Destroy();
  for (CxImage& icon : StatusIcons) icon.Destroy();
}

// Matches by id alone, so a member whose picture failed to load is still returned, empty;
// NumberedSign checks IsValid instead. The ids of the BmpImage members give null.
const CxImage* GlobalImageSet::Find(int id) const {
  if (id == kRouteHistoryPointId) return &RouteHistoryPoint;
  for (const IdMember& m : kSigns) {
    if (m.id == id) return &(this->*m.member);
  }
  for (const IdMember& m : kMarkers) {
    if (m.id == id) return &(this->*m.member);
  }
  for (const IdMember& m : kClusters) {
    if (m.id == id) return &(this->*m.member);
  }
  for (const IdMember& m : kBalloonPictures) {
    if (m.id == id) return &(this->*m.member);
  }
  for (int i = 0; i < kStatusIconCount; ++i) {
    if (kStatusIconIds[i] == id) return &StatusIcons[i];
  }
  // Ids below 2000 make n negative, hence the range test first. 2045 gives sign 45; 2107 gives
  // 107, which has no sign, so null.
  const int n = id - kNumberedSignBase;
  if (n >= 0 && n < kNumberedSignCount && HasNumberedSign(n)) return &NumberedSigns[n];
  return nullptr;
}

const CxImage* GlobalImageSet::NumberedSign(int n) const {
  if (n < 0 || n >= kNumberedSignCount || !NumberedSigns[n].IsValid()) return nullptr;
  return &NumberedSigns[n];
}

namespace CG {

GlobalImageSet* GetGlobalImageSet() { return g_set; }

void CreateGlobalImageSet() {
  if (g_set == nullptr) g_set = new GlobalImageSet();
}

void LoadGlobalImages() {
  if (g_set != nullptr && !g_set->Loaded) {
    g_set->LoadFromResources();
    // Set even when single pictures failed, so those are not tried again until FreeGlobalImages
    // has cleared the flag.
    g_set->Loaded = true;
  }
}

void FreeGlobalImages() {
  if (g_set != nullptr && g_set->Loaded) {
    g_set->FreeImages();
    g_set->Loaded = false;
  }
}

void DestroyGlobalImageSet() {
  delete g_set;
  // Cleared so that a late load or free finds no set and returns.
  g_set = nullptr;
}

}  // namespace CG
