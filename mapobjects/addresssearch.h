// The two address-search stores of the session: the results of the last word search (with the
// search in flight and the one waiting behind it) and the last list or hierarchy search with the
// query texts its reply events read back. The host reads the stored results through its array
// members.
//
// Thread: the UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/wintypes.h"

class ISessionMapPane;

// One word-search or address-find result. Arrays of them are made with new[] and freed with
// delete[] (FreeAddrPoints); a screen that takes an array through SetAddressFindResults owns it.
struct AddrPoint {
  std::u16string Text;
  double Longitude = 0;
  double Latitude = 0;
};
void FreeAddrPoints(AddrPoint* points);

namespace MapObjects {

inline constexpr int kWordsCapacity = 200;
inline constexpr int kRootCapacity = 50;
inline constexpr int kQueryTextCapacity = 80;

// One list or hierarchy search result; texts not given stay empty.
struct AddrListResult {
  std::u16string Il;
  std::u16string Ilce;
  std::u16string Mahalle;
  std::u16string Yol;
  double CentreX = 0;
  double CentreY = 0;
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

struct AddrWordSearchResults {
  std::uint32_t OwnerView = 0;
  std::uint32_t Context = 0;
  std::unique_ptr<AddrPoint[], void (*)(AddrPoint*)> Results{nullptr, FreeAddrPoints};
  std::int32_t ResultCount = 0;
  BYTE InFlight = 0;
  std::u16string PendingWords;
  std::int32_t MaxResults = 0;
  double CentreX = 0;
  double CentreY = 0;
  double Tolerance = 0;
  BYTE Exact = 0;
  std::u16string Words;
  double ViewCentreX = 0;
  double ViewCentreY = 0;

  // Frees the results and zeroes every member.
  void Clear();
};

struct AddrListQuery {
  std::unique_ptr<AddrListResult[]> Results;
  std::int32_t ResultCount = 0;
  std::u16string Root;
  std::u16string Word;
  std::u16string Il;
  std::u16string Ilce;
  std::u16string Mahalle;

  // Frees the results, count 0, the five texts empty.
  void Clear();
  // Empties the texts, then copies each given one cut to its size (root 50, others 80 units).
  void SetQuery(const WCHAR* root, const WCHAR* word, const WCHAR* il, const WCHAR* ilce, const WCHAR* mahalle);
  void SetResults(std::unique_ptr<AddrListResult[]> results, std::int32_t count);
};

}  // namespace MapObjects
