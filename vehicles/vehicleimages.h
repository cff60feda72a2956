// VehicleImages: the server's named sets of vehicle pictures (one picture per state and heading),
// kept as files in the session's vehicle-image folder. A picture counts only when its file's
// last-write time matches, to the minute, the stamp the server gave; missing or stale files are
// asked for with "U521," and the file name, at most once every 10 seconds per set and never while
// a request of that name still waits. File names that could leave the folder are refused when
// the set is defined.
//
// One process-wide instance (GetVehicleImages), made on first use; its bitmaps are freed at
// detach. Pictures handed out are borrowed until their set is redefined.
//
// Thread: the UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/bmpimg.h"
#include "platform/win/wintypes.h"

inline constexpr int kVehicleImageNameCapacity = 51;
inline constexpr double kVehicleImageRequestGapSeconds = 10.0;

// The picture sets as the session's packet handlers fill them.
class IVehicleImages {
 public:
  virtual ~IVehicleImages() = default;
  // Finds or adds the set; its index, or -1.
  virtual int AddImageSet(const WCHAR* name, int value1, int value2, int imageCount) = 0;
  virtual void SetImage(int set, int image, const WCHAR* fileName, int heading, int kind,
                        const SYSTEMTIME& stamp) = 0;
  // The file arrived: its image is loaded again.
  virtual void ReloadImage(const WCHAR* fileName) = 0;
  // Tear-down: every set freed with its images and their bitmaps.
  virtual void FreeImageSets() {}
  // The picture request of that file was dropped unsent: the sets showing the file ask for their
  // pictures again at their next paint, without waiting out the gap between requests.
  virtual void ImageRequestDropped(const WCHAR*) {}
};

// What the sets need of the session: queued request names and sending "U521".
class IVehicleImageRequests {
 public:
  virtual ~IVehicleImageRequests() = default;
  virtual bool IsQueued(const WCHAR* name) = 0;
  virtual void Send(const char* packet, const WCHAR* name) = 0;
};

struct VehicleImage {
  BmpImage Bitmap;  // empty until the file is loaded
  WCHAR FileName[kVehicleImageNameCapacity] = {};
  int Heading = 0;
  int State = 0;  // 0 stopped, 1 moving, 2 error
  SYSTEMTIME Stamp{};
};

struct VehicleImageSet {
  WCHAR Name[kVehicleImageNameCapacity] = {};  // empty: a free slot
  int SizeTop = 0;   // pixels at the top zoom level
  int SizeZero = 0;  // pixels at zoom level 0
  int MaxWidth = 0;  // 0: not yet known
  int Count = 0;
  std::unique_ptr<VehicleImage[]> Images;
  double LastRequest = 0;  // uptime seconds; 0: never
  bool Loaded = false;
};

class VehicleImages final : public IVehicleImages {
 public:
  static constexpr int kGrowth = 10;

  // The first slot with this name or a free one (growing by 10); the set, or null for an empty
  // name, n <= 0 or no memory. Its pictures are made anew; width, request time and loaded flag
  // of a reused slot stay.
  VehicleImageSet* AddSet(const WCHAR* name, int top, int zero, int n);
  void SetImageOf(VehicleImageSet* set, int i, const WCHAR* file, int heading, int state, const SYSTEMTIME& stamp);
  // The set's picture of the state nearest to the heading (135 for a heading <= 0), loading the
  // set on first use; false (and a download) when no picture of that state has a bitmap.
  bool FindImage(const WCHAR* name, int state, int heading, VehicleImageSet** set, VehicleImage** image);
  int GetSetMaxWidth(VehicleImageSet* set);
  void DownloadImages(VehicleImageSet* set);
  bool LoadImageFile(VehicleImage& image);
  void LoadSet(VehicleImageSet& set);

  // IVehicleImages.
  int AddImageSet(const WCHAR* name, int value1, int value2, int imageCount) override;
  void SetImage(int set, int image, const WCHAR* fileName, int heading, int kind, const SYSTEMTIME& stamp) override;
  void ReloadImage(const WCHAR* fileName) override;
  void ImageRequestDropped(const WCHAR* fileName) override;
  void FreeImageSets() override { Clear(); }

  int SetCount() const { return static_cast<int>(sets_.size()); }
  VehicleImageSet* GetSet(int i) { return i >= 0 && i < SetCount() ? sets_[static_cast<std::size_t>(i)].get() : nullptr; }
  // Borrowed; null (the default) sends through the session.
  void SetRequests(IVehicleImageRequests* requests) { requests_ = requests; }
  // Every set and bitmap freed (detach, tests).
  void Clear() { sets_.clear(); }

 private:
  int IndexOf(const VehicleImageSet* set) const;

  std::vector<std::unique_ptr<VehicleImageSet>> sets_;
  IVehicleImageRequests* requests_ = nullptr;
};

VehicleImages& GetVehicleImages();
// The shortest way round between two headings in degrees (0 to 180).
int HeadingDistance(int a, int b);
