/*
 * Chooses the picture for a vehicle and, separately, the icon for a packet type. GetBmpImg first
 * tries the downloaded sets through GetDownloaded; failing that, it turns the requested name and
 * colour code into a resolved built-in name, which FindOrMakeSlot looks up in a shared slot table
 * or loads from resources once. The heading then selects one of the slot's arrows.
 * GetPacketTypeIcon uses no slots: it maps type, speed and idling time to an id or a number and
 * takes the picture from the global image set. Results are pointers into those stores, not copies.
 */
#include "vehicles/vehicleimg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/diagnosticlog.h"
#include "core/globalimageset.h"
#include "core/resourcefile.h"
#include "core/textbuilder.h"
#include "core/units.h"
#include "platform/image/resourceimage.h"
#include "vehicledata/node.h"
#include "vehicles/vehicleimages.h"
#include "vehicles/vehicleimgslots.h"

namespace {

// ---- Built-in icon names ---------------------------------------------------------------------------

// The colour variants in resource order.
enum Variant { kRed, kBlue, kBlack, kGray, kGreen, kPhgreen, kOrange, kNoVariant };
// The order must match Variant, since a variant's position here is also its offset from a family's
// firstId and its index in the dot tables.
constexpr std::array<const char16_t*, 7> kVariantWords = {u"_red", u"_blue", u"_black", u"_gray",
                                                          u"_green", u"_phgreen", u"_orange"};

// Only the dots have an orange picture, so the ignition-on colour falls back to red for the other
// shapes. A code not listed gives kNoVariant, and the requested name is then used without a colour
// word.
Variant VariantOf(COLORREF code, bool dot) {
  switch (code) {
    case kMarkerBlack: return kBlack;
    case kMarkerStopped: return kRed;
    case kMarkerIgnitionOn: return dot ? kOrange : kRed;
    case kMarkerGreen: return kGreen;
    case kMarkerGray: return kGray;
    case kMarkerMoving: return kBlue;
    case kMarkerIdlingOverLimit: return kPhgreen;
    default: return kNoVariant;
  }
}

struct Family {
  const char16_t* name;  // without extension
  int firstId;           // red; then blue, black, gray, green, phgreen
};
// Each family owns six consecutive ids: square runs from 412 to 417 and triangle starts at 418.
constexpr std::array<Family, 13> kFamilies = {{{u"square", 412}, {u"triangle", 418}, {u"arrow", 424},
                                               {u"crosscircle", 430}, {u"helicopter", 436}, {u"vhcl45", 442},
                                               {u"vhcl46", 448}, {u"vhcl47", 454}, {u"vhcl48", 460},
                                               {u"vhcl50", 466}, {u"vhcl51", 472}, {u"vhcl52", 478},
                                               {u"vhcl80", 484}}};
// In Variant order. The orange dot's id lies apart from the other six, so the dots need tables
// where the families can add an offset.
constexpr std::array<int, 7> kSmallDots = {404, 405, 406, 407, 408, 409, 411};
constexpr std::array<int, 7> kLargeDots = {398, 399, 400, 401, 402, 403, 410};

struct PlainIcon {
  const char16_t* name;
  int id;
  bool bmpToo;  // also requested with ".bmp"
};
constexpr std::array<PlainIcon, 6> kPlainIcons = {{{u"kepce", 490, true}, {u"vidanjor", 491, true},
                                                   {u"minibus", 492, true}, {u"jeep", 493, true},
                                                   {u"pool", 494, false}, {u"pool2", 495, false}}};

// The stem of a request name ending in ".png" (or ".bmp" when allowed); empty when it has neither.
std::u16string_view StemOf(std::u16string_view name, bool bmpToo) {
  // The name must be longer than its extension, so a bare ".png" gives an empty stem, which
  // matches no table entry. The comparison is case-sensitive.
  if (name.size() > 4) {
    const std::u16string_view ext = name.substr(name.size() - 4);
    if (ext == u".png" || (bmpToo && ext == u".bmp")) return name.substr(0, name.size() - 4);
  }
  return {};
}

bool IsDotRequest(std::u16string_view name) { return StemOf(name, true) == u"dot"; }

const Family* FamilyOfRequest(std::u16string_view name) {
  const std::u16string_view stem = StemOf(name, true);
  for (const Family& f : kFamilies) {
    if (stem == f.name) return &f;
  }
  return nullptr;
}

const PlainIcon* PlainOfRequest(std::u16string_view name) {
  for (const PlainIcon& p : kPlainIcons) {
    if (StemOf(name, p.bmpToo) == p.name) return &p;
  }
  return nullptr;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "vhcl" and "tryk" names longer than 8 characters: the digit run after the four letters up to
// the first '.', at most two digits (the numbered icons run from 0 to 99); -1 otherwise.
int NumberedIconId(std::u16string_view name) {
  int base = 0;
  if (StartsWith(name, u"vhcl")) base = 700;
  else if (StartsWith(name, u"tryk")) base = 900;
  else return -1;
  // Eight characters are just the prefix and an extension, as in "vhcl.png", so there is no number
  // to read.
  if (name.size() <= 8) return kDefaultIconId;
  std::u16string_view run = name.substr(4);
  run = run.substr(0, run.find(u'.'));
  // A missing, too long or non-numeric run gives the default icon, while -1 is kept for names with
  // neither prefix. "vhcl7.png" gives 707 and "tryk12.png" gives 912.
  if (run.empty() || run.size() > 2) return kDefaultIconId;
  int n = 0;
  for (char16_t c : run) {
    if (c < u'0' || c > u'9') return kDefaultIconId;
    n = n * 10 + (c - u'0');
  }
  return base + n;
}

// ---- Status pictures ---------------------------------------------------------------------------

struct StatusPicture {
  int id;        // 0: none
  bool listOnly;  // no picture in the map form
};

bool IsIn(int type, std::initializer_list<int> values) {
  for (int v : values) {
    if (type == v) return true;
  }
  return false;
}

// The tests run from top to bottom and the first match wins. Type 1 and the speed alarms do not
// get this far, as GetPacketTypeIcon handles them first.
StatusPicture StatusPictureOf(int t) {
  if (t == 2) return {1047, false};
  if (t == 3) return {1050, false};
  if (t == 4) return {1051, false};
  if (IsIn(t, {5, 44, 94, 95, 136, 137}) || (t >= 142 && t <= 144) || (t >= 340 && t <= 346)) return {1017, false};
  if (t == 6) return {1060, false};
  if (t == 7) return {1052, false};
  if (t == 8) return {1053, false};
  if (t == 20) return {1057, false};
  // Odd types from 21 to 31 belong here and even ones from 22 to 32 to the next line. From 108 on
  // it is the even types that belong here, except that 120 and 121 trade places, hence the lists.
  if ((t >= 21 && t <= 31 && t % 2 == 1) || IsIn(t, {108, 110, 112, 114, 116, 118, 121, 128, 130})) return {1046, false};
  if ((t >= 22 && t <= 32 && t % 2 == 0) || IsIn(t, {109, 111, 113, 115, 117, 119, 120, 129, 131})) return {1045, false};
  if (t == 33 || t == 45) return {1037, false};
  if (t == 39 || t == 334) return {1054, false};
  if (t == 40) return {1043, false};
  if (t == 41 || t == 333) return {1044, false};
  if (t == 42) return {1058, false};
  if (t == 43) return {1059, false};
  if (t == 46) return {1055, false};
  if (t == 47) return {1056, false};
  if (t == 48 || t == 332) return {1049, false};
  if (t == 49) return {1019, false};
  if (t == 50) return {1018, false};
  if (t == 51) return {1021, false};
  if (t == 58) return {1041, false};
  if (t == 59) return {1096, false};
  if (t == 60 || t == 62) return {1042, false};
  if (t == 61 || t == 85) return {1102, false};
  if (t == 63) return {1016, false};
  if (t == 64) return {1016, true};
  if (t >= 65 && t <= 68) return {1039, true};
  if (t >= 69 && t <= 72) return {1039, false};
  if (t == 79) return {1061, false};
  if (t == 80 || t == 82) return {1069, true};
  if (t == 81) return {1069, false};
  if (t == 83) return {1073, false};
  if (t == 84) return {1074, false};
  if (t == 86 || t == 87) return {1080, true};
  if (t >= 88 && t <= 90) return {1081, false};
  if (t >= 91 && t <= 93) return {1083, true};
  if (t == 96) return {1079, false};
  if (t == 103) return {1082, false};
  // Consecutive types map to consecutive ids: 125 gives 1084 + 3 = 1087. The range 132 to 134
  // works the same way from 1090.
  if (t >= 122 && t <= 127) return {1084 + (t - 122), false};
  if (t >= 132 && t <= 134) return {1090 + (t - 132), false};
  if (t == 138) return {1093, false};
  if (t == 139) return {1094, false};
  if ((t >= 145 && t <= 160) || (t >= 176 && t <= 263)) return {1038, true};
  if (t >= 166 && t <= 175) return {1038, false};
  if (t >= 303 && t <= 309) return {1097, false};
  if (t == 381 || t == 382) return {1098, false};
  return {0, false};
}

bool IsSpeedAlarm(int t) { return (t >= 9 && t <= 19) || t == 310 || t == 335; }

// Takes the sign for n or, if the set lacks it, the nearest lower one down to 10, so the number
// shown never exceeds n. Null when no such sign exists.
const CxImage* NumberedPicture(int n) {
  const GlobalImageSet* set = CG::GetGlobalImageSet();
  if (set == nullptr || n < 10 || n > 150) return nullptr;
  for (int k = n; k >= 10; --k) {
    if (const CxImage* sign = set->NumberedSign(k)) return sign;
  }
  return nullptr;
}

// Gives null alike for a missing set, an unknown id and a picture that is not valid, so callers
// need only one check.
const CxImage* FromSet(int id) {
  const GlobalImageSet* set = CG::GetGlobalImageSet();
  const CxImage* picture = set != nullptr ? set->Find(id) : nullptr;
  return picture != nullptr && picture->IsValid() ? picture : nullptr;
}

// ---- Slots ---------------------------------------------------------------------------------------

void LoadArrows(BuiltinIconSlot& slot, bool smallSet, COLORREF code) {
  const int first = smallSet ? 325 : 361;
  for (int k = 0; k < kVehicleHeadingArrowCount; ++k) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(first + k));
    // A missing arrow leaves its entry empty and the others still load; GetBmpImg tests for that
    // before handing an arrow out.
    if (bitmap == nullptr) continue;
    // The arrow bitmaps carry the kMarkerMoving colour, so that colour is swapped for the slot's
    // own unless it is the one wanted.
    if (code != kMarkerMoving) ReplaceBitmapColor(bitmap, kMarkerMoving, code);
    if (!slot.Arrows[static_cast<std::size_t>(k)].Init(bitmap, false, 0xFFFFFF, 0)) DeleteObject(bitmap);
  }
}

BuiltinIconSlot* FindOrMakeSlot(std::u16string_view resolved, COLORREF code, bool large) {
  BuiltinIconSlot* slots = GetVehicleImgSlots();
  if (slots == nullptr) return nullptr;
  for (int i = 0; i < kVehicleImgSlotCount; ++i) {
    // The name alone is not enough: a square for kMarkerStopped and one for kMarkerIgnitionOn both
    // resolve to "square_red.png", but their arrows are recoloured differently.
    if (slots[i].ColourCode == code && !slots[i].IsFree() && std::u16string_view(slots[i].Name) == resolved) {
      return &slots[i];
    }
  }
  // A free slot is taken only after the whole table was searched for a match, so an icon is not
  // loaded twice. With no free slot left the result is null and GetBmpImg returns an empty result.
  for (int i = 0; i < kVehicleImgSlotCount; ++i) {
    BuiltinIconSlot& slot = slots[i];
    if (!slot.IsFree()) continue;
    const auto n = std::min<std::size_t>(resolved.size(), kBuiltinIconNameCapacity - 1);
    std::copy_n(resolved.data(), n, slot.Name);
    slot.Name[n] = 0;
    slot.ColourCode = code;
    bool known = true;
    const int id = VehicleImg::IconResourceId(resolved, &known);
    if (!known) {
      LogWriteConcat(GetDiagnosticLog(), LOG_INFO, u"vehicleimg", u"VehicleImg::GetBmpImg", __LINE__,
                     u"Unknown image ", slot.Name);
    }
    // The outcome is not checked here; GetBmpImg tests the picture's validity before handing it
    // out.
    ResourceFile::LoadPngResource(slot.Picture, id);
    // The small arrows go with ids 404 to 409 and, unless large is asked for, with the default
    // icon. Other icons get the set that starts at 361.
    const bool smallSet = !large && (id == kDefaultIconId || (id >= 404 && id <= 409));
    LoadArrows(slot, smallSet, code);
    return &slot;
  }
  return nullptr;
}

bool GetDownloaded(const WCHAR* iconName, bool errorState, double speed, int heading, int requestedSize, int zoom,
                   int zoomLevelCount, VehicleImgResult* out) {
  VehicleImages& images = GetVehicleImages();
  VehicleImageSet* set = nullptr;
  VehicleImage* image = nullptr;
  // The error state takes precedence over movement, so a moving vehicle in error is looked up as
  // 2, not 1.
  const int state = errorState ? 2 : (speed > 0 ? 1 : 0);
  if (!images.FindImage(iconName, state, heading, &set, &image)) return false;
  int target = requestedSize;
  // Without a requested size, the size runs linearly from SizeZero at zoom 0 to SizeTop at the
  // last level: 10 and 42 over 17 levels give 10 + 32 / 16 * 8 = 26 at zoom 8. At least two levels
  // are needed to keep the divisor above zero.
  if (target == 0 && zoomLevelCount >= 2) {
    target = static_cast<int>(set->SizeZero +
                              static_cast<double>(set->SizeTop - set->SizeZero) / (zoomLevelCount - 1) * zoom);
  }
  const int widest = images.GetSetMaxWidth(set);
  // Pictures are only ever shrunk, and by the set's widest one, so all headings share one factor:
  // target 26 with a widest of 52 gives 0.5. A width of 0 fails the test, which also rules out a
  // division by zero.
  if (target > 0 && target < widest) out->Scale = static_cast<double>(target) / widest;
  out->Downloaded = true;
  out->DownloadedImage = &image->Bitmap;
  out->Set = set;
  return true;
}

}  // namespace

namespace VehicleImg {

// Rounds to the nearest ten and wraps: 94 gives 9, 95 gives 10 and 355 gives 0. A negative heading
// gives -1, meaning no arrow.
int ArrowIndex(int heading) {
  if (heading < 0) return -1;
  const int rounded = (heading + 5) / 10 * 10;
  return (rounded % 360) / 10;
}

// Builds the name in the caller's buffer without allocating. The returned view points into out, so
// it is valid only as long as that buffer, and capacity must be at least 1 for the terminator.
std::u16string_view ResolveIconNameInto(const WCHAR* name, COLORREF code, bool large, WCHAR* out, int capacity) {
  std::u16string_view request = name != nullptr ? std::u16string_view(name) : std::u16string_view();
  // Each table is searched once: this runs for every vehicle drawn, every frame.
  bool dot = IsDotRequest(request);
  const Family* family = dot ? nullptr : FamilyOfRequest(request);
  const bool known = dot || family != nullptr || PlainOfRequest(request) != nullptr;
  // An empty or unknown request becomes the dot. Names starting with "vhcl" or "tryk" pass even
  // when no table lists them, because IconResourceId reads their number.
  if (request.empty() || (!known && !StartsWith(request, u"vhcl") && !StartsWith(request, u"tryk"))) {
    request = u"dot.png";
    dot = true;
    family = nullptr;
  }
  const Variant v = dot || family != nullptr ? VariantOf(code, dot) : kNoVariant;
  int length = 0;
  auto append = [&](std::u16string_view piece) {
    for (char16_t c : piece) {
      if (length < capacity - 1) out[length++] = c;
    }
  };
  if (v == kNoVariant) {
    append(request);
  } else {
    // "arrow.bmp" in the moving colour becomes "arrow_blue.png", and a small dot with ignition on
    // becomes "dot11_orange.png". The extension is ".png" here whatever was asked for.
    append(dot ? (large ? u"dot13" : u"dot11") : family->name);
    append(kVariantWords[v]);
    append(u".png");
  }
  out[length] = 0;
  return {out, static_cast<std::size_t>(length)};
}

// Copies the name into a string of its own, as the view would point into a local buffer that ends
// with this call.
std::u16string ResolveIconName(const WCHAR* name, COLORREF code, bool large) {
  WCHAR out[kBuiltinIconNameCapacity];
  return std::u16string(ResolveIconNameInto(name, code, large, out, kBuiltinIconNameCapacity));
}

int IconResourceId(std::u16string_view resolved, bool* known) {
  if (known != nullptr) *known = true;
  const std::u16string_view stem = StemOf(resolved, false);
  for (int v = 0; v < 7; ++v) {
    const std::u16string_view word = kVariantWords[static_cast<std::size_t>(v)];
    // The underscore is part of the word, so "_green" does not match a name ending in "_phgreen".
    if (stem.size() <= word.size() || stem.substr(stem.size() - word.size()) != word) continue;
    const std::u16string_view familyName = stem.substr(0, stem.size() - word.size());
    if (familyName == u"dot11") return kSmallDots[static_cast<std::size_t>(v)];
    if (familyName == u"dot13") return kLargeDots[static_cast<std::size_t>(v)];
    // Families have no orange picture; adding 6 would reach the next family, as 412 + 6 is the red
    // triangle.
    if (v == kOrange) break;
    for (const Family& f : kFamilies) {
      // "arrow_green.png" has variant 4 and gives 424 + 4 = 428.
      if (familyName == f.name) return f.firstId + v;
    }
  }
  if (const PlainIcon* plain = PlainOfRequest(resolved)) return plain->id;
  const int numbered = NumberedIconId(resolved);
  if (numbered >= 0) return numbered;
  if (known != nullptr) *known = false;
  return kDefaultIconId;
}

void GetBmpImg(const WCHAR* iconName, COLORREF code, bool errorState, double speed, int heading, double /*course*/,
               int requestedSize, int zoom, int zoomLevelCount, bool large, VehicleImgResult* out) {
  *out = VehicleImgResult{};
  // A downloaded picture ends the search here, with Builtin and Arrow left as the reset above set
  // them.
  if (GetDownloaded(iconName, errorState, speed, heading, requestedSize, zoom, zoomLevelCount, out)) return;
  WCHAR name[kBuiltinIconNameCapacity];
  // The resolved view points into the local name buffer; the slot keeps its own copy, so nothing
  // refers to the buffer afterwards.
  BuiltinIconSlot* slot = FindOrMakeSlot(ResolveIconNameInto(iconName, code, large, name, kBuiltinIconNameCapacity),
                                         code, large);
  if (slot == nullptr) return;
  out->Builtin = slot->Picture.IsValid() ? &slot->Picture : nullptr;
  const int arrow = ArrowIndex(heading);
  if (arrow >= 0 && !slot->Arrows[static_cast<std::size_t>(arrow)].IsEmpty()) {
    out->Arrow = &slot->Arrows[static_cast<std::size_t>(arrow)];
  }
}

}  // namespace VehicleImg

const CxImage* GetPacketTypeIcon(int type, double speedKmh, bool mapForm, int idlingSeconds, double value) {
  if (type == 1) {
    if (mapForm) return nullptr;
    // Movement is judged on the speed after conversion to the display unit, not on the raw km/h
    // value.
    if (ConvertSpeed(speedKmh, CG::Units.speedUnit) > 0) return FromSet(1064);
    if (idlingSeconds < 1) return FromSet(1063);
    const int limit = CG::IdlingStartDurationInMinutes * 60;
    // With a limit of 5 minutes, 299 seconds give 1075 and 300 give 1076. A limit of 0 or less
    // never counts as exceeded.
    return FromSet(limit > 0 && idlingSeconds >= limit ? 1076 : 1075);
  }
  if (IsSpeedAlarm(type)) {
    double v = ConvertSpeed(value, CG::Units.speedUnit);
    // An alarm value that converts to 0 is replaced by the vehicle's current speed.
    if (v == 0) v = ConvertSpeed(speedKmh, CG::Units.speedUnit);
    const LONGLONG n = RoundHalfAwayFromZero(v);
    // The range is checked on the wide integer before it is narrowed to int. A speed of 82.5
    // rounds to 83, while 9 or 151 yields no picture.
    return n >= 10 && n <= 150 ? NumberedPicture(static_cast<int>(n)) : nullptr;
  }
  const StatusPicture picture = StatusPictureOf(type);
  if (picture.id == 0 || (mapForm && picture.listOnly)) return nullptr;
  return FromSet(picture.id);
}
