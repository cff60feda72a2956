/*
 * Keeps vehicle pictures in slots filled in two steps: AddSet claims a slot with empty pictures,
 * then SetImageOf gives a picture its file, heading, state and stamp. Bitmaps come later, when
 * FindImage first needs a set and LoadImageFile accepts its files. If no picture fits,
 * DownloadImages sends requests through the session or through the object given to SetRequests.
 * ReloadImage picks up a file once it is on disk, and ImageRequestDropped lifts the wait between
 * requests. The sets live behind pointers, so growing the list moves none of them.
 */
#include "vehicles/vehicleimages.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/file.h"
#include "core/hiddenwindow.h"
#include "core/packetfields.h"
#include "core/pathmanager.h"
#include "platform/image/cximage.h"
#include "session/connection.h"

namespace {

constexpr const WCHAR* kSource = u"vehicleimages";
constexpr int kDefaultHeading = 135;
// The span of 2^32 milliseconds, after which a 32-bit millisecond counter starts again at zero.
constexpr double kTickWrapSeconds = 4294967.296;
constexpr int kMaxPathUnits = 260;

void Log(const WCHAR* function, int line, const WCHAR* first, const WCHAR* second) {
  LogWriteConcat(GetDiagnosticLog(), LOG_INFO, kSource, function, line, first, second);
}

bool SameName(const WCHAR* a, const WCHAR* b) { return std::u16string_view(a) == std::u16string_view(b); }

// Cuts the text to the 50 characters that fit before the terminator; a null source gives an empty
// name.
void CopyName(WCHAR* dest, const WCHAR* source) {
  const std::u16string_view text(source != nullptr ? source : u"");
  const auto n = std::min<std::size_t>(text.size(), kVehicleImageNameCapacity - 1);
  std::copy_n(text.data(), n, dest);
  dest[n] = 0;
}

// A negative difference means the clock wrapped in between: from 4294960 to 5 gives -4294955, and
// adding the wrap span makes it 12.296 seconds.
double SecondsSince(double then) {
  double elapsed = CG::NowSeconds - then;
  if (elapsed < 0) elapsed += kTickWrapSeconds;
  return elapsed;
}

// The session's queues and its application-server request.
class SessionRequests final : public IVehicleImageRequests {
 public:
  // Without a connection no name counts as queued and Send does nothing; DownloadImages still
  // notes the time and so tries again only after its gap.
  bool IsQueued(const WCHAR* name) override {
    CConnection* connection = GetConnection();
    return connection != nullptr && connection->IsRequestQueued(name);
  }
  void Send(const char* packet, const WCHAR* name) override {
    if (CConnection* connection = GetConnection()) connection->SendPacket(packet, 0, 0, 0, name, false, false);
  }
};

SessionRequests& DefaultRequests() {
  static SessionRequests requests;
  return requests;
}

}  // namespace

// For 350 and 10 the difference is 340, which is over 180, so the result is 360 - 340 = 20.
int HeadingDistance(int a, int b) {
  int d = std::abs(a - b) % 360;
  return d > 180 ? 360 - d : d;
}

// ---- Definitions -----------------------------------------------------------------------------------

VehicleImageSet* VehicleImages::AddSet(const WCHAR* name, int top, int zero, int n) {
  if (name == nullptr || name[0] == 0 || n <= 0) return nullptr;
  VehicleImageSet* slot = nullptr;
  for (auto& set : sets_) {  // the set of this name first, so a set is never held twice
    if (SameName(set->Name, name)) {
      slot = set.get();
      break;
    }
  }
  if (slot == nullptr) {
    for (auto& set : sets_) {
      if (set->Name[0] == 0) {
        slot = set.get();
        break;
      }
    }
  }
  try {
    if (slot == nullptr) {
      const std::size_t first = sets_.size();
      // The first of the new slots is taken at once; the others keep an empty name and serve later
      // sets.
      for (int i = 0; i < kGrowth; ++i) sets_.push_back(std::make_unique<VehicleImageSet>());
      slot = sets_[first].get();
    }
    slot->Images.reset();
    // Count drops to 0 before the allocation, so if that throws, loops over this slot's pictures
    // do nothing. The handler then empties the name, which makes the slot free again.
    slot->Count = 0;
    slot->Images.reset(new VehicleImage[static_cast<std::size_t>(n)]);
  } catch (const std::bad_alloc&) {
    if (slot != nullptr) slot->Name[0] = 0;
    return nullptr;
  }
  CopyName(slot->Name, name);
  slot->SizeTop = top;
  slot->SizeZero = zero;
  slot->Count = n;
  return slot;
}

void VehicleImages::SetImageOf(VehicleImageSet* set, int i, const WCHAR* file, int heading, int state,
                               const SYSTEMTIME& stamp) {
  if (set == nullptr || i < 0 || i >= set->Count || file == nullptr || file[0] == 0) return;
  VehicleImage& image = set->Images[static_cast<std::size_t>(i)];
  // The old bitmap goes before the new name is checked, so a refused name leaves no earlier
  // picture behind; the empty name then keeps the entry out of loading and downloading.
  image.Bitmap.Destroy();
  if (!_File::IsValidFileName(file)) {
    // Every picture stays inside the vehicle-image folder: such a name is never stored or asked for.
    Log(u"VehicleImages::SetImage", __LINE__, u"Refused vehicle image file name ", file);
    image.FileName[0] = 0;
    return;
  }
  CopyName(image.FileName, file);
  image.Heading = heading;
  // Any state other than 1 or 2 is stored as 0, so a 7 is found as a stopped vehicle.
  image.State = state == 1 || state == 2 ? state : 0;
  image.Stamp = stamp;
}

// A null from AddSet becomes -1 here, and GetSet turns -1 back into null, so a SetImage call with
// that index has no effect.
int VehicleImages::AddImageSet(const WCHAR* name, int value1, int value2, int imageCount) {
  return IndexOf(AddSet(name, value1, value2, imageCount));
}

void VehicleImages::SetImage(int set, int image, const WCHAR* fileName, int heading, int kind,
                             const SYSTEMTIME& stamp) {
  SetImageOf(GetSet(set), image, fileName, heading, kind, stamp);
}

int VehicleImages::IndexOf(const VehicleImageSet* set) const {
  if (set == nullptr) return -1;
  for (std::size_t i = 0; i < sets_.size(); ++i) {
    if (sets_[i].get() == set) return static_cast<int>(i);
  }
  return -1;
}

// ---- Lookup --------------------------------------------------------------------------------------

bool VehicleImages::FindImage(const WCHAR* name, int state, int heading, VehicleImageSet** outSet,
                              VehicleImage** outImage) {
  if (outSet != nullptr) *outSet = nullptr;
  if (outImage != nullptr) *outImage = nullptr;
  if (name == nullptr || name[0] == 0) return false;
  VehicleImageSet* set = nullptr;
  for (auto& s : sets_) {
    if (s->Name[0] != 0 && SameName(s->Name, name)) {
      set = s.get();
      break;
    }
  }
  if (set == nullptr) return false;
  // Heading 0 counts as not given too, so it selects the picture nearest to 135.
  const int wanted = heading <= 0 ? kDefaultHeading : heading;
  VehicleImage* best = nullptr;
  // Larger than the greatest possible distance of 180, so the first usable picture is accepted. On
  // a tie the earlier one stays: for 90, pictures at 45 and 135 are both 45 away.
  int bestDistance = 1000;
  for (int i = 0; i < set->Count; ++i) {
    VehicleImage& image = set->Images[static_cast<std::size_t>(i)];
    if (image.State != state) continue;
    // Loading waits until a picture of the wanted state turns up, then covers the whole set, so
    // the bitmap test below already sees the result. The flag is set even if files were missing;
    // those come in through DownloadImages or ReloadImage.
    if (!set->Loaded) {
      LoadSet(*set);
      set->Loaded = true;
    }
    if (image.Bitmap.IsEmpty()) continue;
    const int distance = HeadingDistance(image.Heading, wanted);
    if (distance < bestDistance) {
      best = &image;
      bestDistance = distance;
    }
  }
  if (best == nullptr) {
    // This call fails even if DownloadImages finds and loads a file on the way; the picture is
    // then available to the next call.
    DownloadImages(set);
    return false;
  }
  if (outSet != nullptr) *outSet = set;
  if (outImage != nullptr) *outImage = best;
  return true;
}

int VehicleImages::GetSetMaxWidth(VehicleImageSet* set) {
  if (set == nullptr || set->Count == 0) return 0;
  if (set->MaxWidth != 0) return set->MaxWidth;
  int widest = 0;
  bool all = true;
  for (int i = 0; i < set->Count; ++i) {
    const BmpImage& bitmap = set->Images[static_cast<std::size_t>(i)].Bitmap;
    if (bitmap.IsEmpty()) {
      all = false;
      continue;
    }
    int w = 0, h = 0;
    bitmap.GetSize(&w, &h);
    widest = std::max(widest, w);
  }
  // The width is kept only once every picture has a bitmap. Until then it is measured on each
  // call, since a wider picture may still arrive.
  if (all) set->MaxWidth = widest;
  return widest;
}

// ---- Files ---------------------------------------------------------------------------------------

void VehicleImages::DownloadImages(VehicleImageSet* set) {
  if (set == nullptr || set->Count == 0) return;
  if (set->LastRequest > 0 && SecondsSince(set->LastRequest) < kVehicleImageRequestGapSeconds) return;
  IVehicleImageRequests& requests = requests_ != nullptr ? *requests_ : DefaultRequests();
  for (int i = 0; i < set->Count; ++i) {
    VehicleImage& image = set->Images[static_cast<std::size_t>(i)];
    // LoadImageFile does real work in this test: a file already on disk with the right stamp is
    // loaded instead of requested.
    if (image.FileName[0] == 0 || LoadImageFile(image) || requests.IsQueued(image.FileName)) continue;
    // One UTF-16 unit needs at most three bytes in UTF-8, hence the factor 3; the escaped copy
    // gets twice that size and some room to spare.
    char narrow[kVehicleImageNameCapacity * 3 + 1] = {};
    WideToUtf8(narrow, static_cast<int>(sizeof narrow), image.FileName);
    char escaped[sizeof narrow * 2 + 8] = {};
    EscapeField(escaped, static_cast<int>(sizeof escaped), narrow);
    const std::string packet = std::string("U521,") + escaped;
    requests.Send(packet.c_str(), image.FileName);
    Log(u"VehicleImages::DownloadImages", __LINE__, u"Downloading ", image.FileName);
  }
  // The time is noted even when nothing was sent, so the files on disk are also checked no more
  // than once per gap.
  set->LastRequest = CG::NowSeconds;
}

bool VehicleImages::LoadImageFile(VehicleImage& image) {
  if (image.FileName[0] == 0) return false;
  PathManager& paths = GetPathManager();
  // The folder paths must be current before the file path is made from them.
  if (paths.IsDirty()) paths.BuildPaths();
  const std::u16string path = paths.MakeFilePath(PathFolder::VehicleImg, image.FileName);
  if (path.empty() || path.size() > kMaxPathUnits) return false;
  platform::FileFindData info;
  if (!_File::FileExists(path.c_str(), &info)) return false;
  const SYSTEMTIME& t = info.lastWriteTime;
  const SYSTEMTIME& s = image.Stamp;
  // Seconds are left out: a file of 10:15:58 matches a stamp of 10:15:02, while one of 10:16:00
  // does not.
  if (t.wYear != s.wYear || t.wMonth != s.wMonth || t.wDay != s.wDay || t.wHour != s.wHour || t.wMinute != s.wMinute) {
    return false;
  }
  CxImage decoded;
  if (!decoded.Load(path.c_str(), CXIMAGE_FORMAT_UNKNOWN) || !decoded.IsValid()) {
    // A picture that does not decode is never drawn half: the file goes, so that the next
    // download asks for it again.
    Log(u"VehicleImages::LoadImageFile", __LINE__, u"Unable to decode vehicle image ", image.FileName);
    platform::DeleteFile(path.c_str());
    return false;
  }
  // A bitmap already held is kept; SetImageOf empties it when the picture is defined anew.
  if (!image.Bitmap.IsEmpty()) return true;
  HBITMAP bitmap = decoded.MakeBitmap();
  if (bitmap == nullptr) return false;
  if (!image.Bitmap.Init(bitmap, true, 0, 0)) {
    // When Init fails the handle still belongs to this function and must be freed here.
    DeleteObject(bitmap);
    return false;
  }
  return true;
}

void VehicleImages::LoadSet(VehicleImageSet& set) {
  for (int i = 0; i < set.Count; ++i) LoadImageFile(set.Images[static_cast<std::size_t>(i)]);
}

// Goes through all sets without stopping at the first match, because several pictures may share
// one file.
void VehicleImages::ReloadImage(const WCHAR* fileName) {
  if (fileName == nullptr || fileName[0] == 0) return;
  for (auto& set : sets_) {
    for (int i = 0; i < set->Count; ++i) {
      VehicleImage& image = set->Images[static_cast<std::size_t>(i)];
      if (SameName(image.FileName, fileName)) LoadImageFile(image);
    }
  }
}

// A request time of 0 means never asked, which lets DownloadImages pass its gap check at once.
void VehicleImages::ImageRequestDropped(const WCHAR* fileName) {
  if (fileName == nullptr || fileName[0] == 0) return;
  for (auto& set : sets_) {
    for (int i = 0; i < set->Count; ++i) {
      if (SameName(set->Images[static_cast<std::size_t>(i)].FileName, fileName)) set->LastRequest = 0;
    }
  }
}

VehicleImages& GetVehicleImages() {
  // Made on first use and never destroyed by the runtime: the detach slot frees its bitmaps after
  // the C++ statics are gone.
  static auto* images = new VehicleImages();
  return *images;
}
