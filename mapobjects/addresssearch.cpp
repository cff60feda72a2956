/*
 * Keeps the state of the address searches between request and reply: SetQuery stores the texts,
 * SetResults takes over the array, and Clear drops both.
 */
#include "mapobjects/addresssearch.h"

#include <algorithm>

void FreeAddrPoints(AddrPoint* points) { delete[] points; }

namespace MapObjects {

namespace {

std::u16string Cut(const WCHAR* text, int units) {
  if (text == nullptr) return {};
  std::u16string out(text);
  if (out.size() > static_cast<std::size_t>(units)) out.resize(static_cast<std::size_t>(units));
  return out;
}

}  // namespace

// Assigning a fresh value resets every member, and the old array is freed through its deleter.
void AddrWordSearchResults::Clear() { *this = AddrWordSearchResults{}; }

void AddrListQuery::Clear() {
  Results.reset();
  ResultCount = 0;
  Root.clear();
  Word.clear();
  Il.clear();
  Ilce.clear();
  Mahalle.clear();
}

void AddrListQuery::SetQuery(const WCHAR* root, const WCHAR* word, const WCHAR* il, const WCHAR* ilce,
                             const WCHAR* mahalle) {
  Root = Cut(root, kRootCapacity - 1);
  Word = Cut(word, kQueryTextCapacity - 1);
  Il = Cut(il, kQueryTextCapacity - 1);
  Ilce = Cut(ilce, kQueryTextCapacity - 1);
  Mahalle = Cut(mahalle, kQueryTextCapacity - 1);
}

void AddrListQuery::SetResults(std::unique_ptr<AddrListResult[]> results, std::int32_t count) {
  Results = std::move(results);
  // A null array or a negative count is stored as 0, so the count never promises missing records.
  ResultCount = Results ? std::max(count, 0) : 0;
}

}  // namespace MapObjects
