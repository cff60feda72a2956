// The address search members: the address of a point, places by words, the province, district,
// quarter and road lists and searches, and free address lookups (type 5 over the local map
// objects); and the members that read the stored results back. Requests carry the asking
// screen's map-view id and, where the member has one, the host's context, so the reply reaches
// that screen and its event carries the context back. Nothing waits for a reply. UI thread only.
#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "control/drovikan.h"
#include "control/memberconventions.h"
#include "core/boundedtext.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"
#include "map/mapscreen.h"
#include "mapobjects/addresssearch.h"
#include "mapobjects/sessionbinding.h"
#include "mappane/mapview.h"
#include "mapobjects/sessiontables.h"
#include "session/connection.h"
#include "session/idrovikaneventsource.h"
#include "ui/tabmanager.h"
#include "ui/tabscreen.h"

namespace {

constexpr int kContextTextBytes = 400;
constexpr int kEscapedContextBytes = 500;
constexpr int kSearchAddressLineBytes = 600;
constexpr int kFindParamBytes = 128;
constexpr int kEscapedFindParamBytes = 140;
constexpr int kFindLineBytes = 512;
constexpr int kLocalFindType = 5;
constexpr double kDefaultTolerance = 10;

constexpr int kWordSearchAddress = 1;
constexpr int kWordSearchCenterX = 1;
constexpr int kWordSearchCenterY = 2;

MapObjects::SessionTables& Tables() { return MapObjects::GetSessionTables(); }

bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

// text as UTF-8 into sourceBytes, then escaped into escapedBytes (both with the terminator).
std::string EscapedUtf8(const WCHAR* text, int sourceBytes, int escapedBytes) {
  std::string source(static_cast<size_t>(sourceBytes), '\0');
  WideToUtf8(source.data(), sourceBytes, text);
  std::string escaped(static_cast<size_t>(escapedBytes), '\0');
  escaped.resize(static_cast<size_t>(EscapeField(escaped.data(), escapedBytes, source.c_str())));
  return escaped;
}

// line within lineBytes (with the terminator), cut at its end.
void SendLine(std::string line, int lineBytes, std::int32_t viewId, std::int32_t context) {
  if (line.size() > static_cast<size_t>(lineBytes - 1)) line.resize(static_cast<size_t>(lineBytes - 1));
  if (CConnection* connection = GetConnection()) {
    connection->SendPacket(line.c_str(), Session::kKindDefault, viewId, context, nullptr, false, false);
  }
}

// The screen's address-find result at index, or null.
const AddrPoint* AddressFindResult(TabScreen* screen, LONG index) {
  if (screen == nullptr || index < 0 || index >= screen->GetAddressFindCount()) return nullptr;
  const AddrPoint* results = screen->GetAddressFindResults();
  return results != nullptr ? &results[index] : nullptr;
}

}  // namespace

HRESULT CDrovikan::SearchAddress(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG UserContextID, BSTR UserContextString,
                                 LONG /*Priority*/) {
  std::string line = "U445,2," + FixedSixDecimals(LongitudeX) + "," + FixedSixDecimals(LatitudeY) + ",," +
                     std::to_string(UserContextID) + "," +
                     EscapedUtf8(UserContextString, kContextTextBytes, kEscapedContextBytes);
  SendLine(std::move(line), kSearchAddressLineBytes, CurrentScreenId(), 0);
  return S_OK;
}

HRESULT CDrovikan::AddrSearch(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG UserContextID, BSTR UserContextString) {
  Tables().SendAddrSearch(CurrentScreenId(), LongitudeX, LatitudeY, UserContextID, UserContextString, 0);
  return S_OK;
}

HRESULT CDrovikan::AddrWordSearch(BSTR Words, LONG MaxNumberOfResults, DOUBLE CenterX, DOUBLE CenterY,
                                  DOUBLE Tolerance, VARIANT_BOOL SearchExactWord, LONG UserContextID) {
  if (!HasTabContainer()) return S_OK;
  MapObjects::AddrWordSearchResults& search = Tables().WordSearch;
  TabScreen* owner = nullptr;
  ForEachScreen([&](TabScreen& screen) {
    if (owner == nullptr && screen.MapPane().ViewId == static_cast<int>(search.OwnerView)) {
      owner = &screen;
    }
  });
  // Clear keeps nothing of the search in flight: remember it across.
  const BYTE inFlight = search.InFlight;
  search.Clear();
  search.InFlight = inFlight;
  if (owner != nullptr) owner->Invalidate();

  TabScreen* current = CurrentScreen();
  if (current == nullptr || IsEmpty(Words)) return S_OK;
  const MapScreen& map = current->GetMapScreen();
  if (CenterX == 0 && CenterY == 0) {
    CenterX = map.CenterLon;
    CenterY = map.CenterLat;
  }
  if (Tolerance == 0) Tolerance = kDefaultTolerance;
  const int viewId = CurrentScreenId();
  search.OwnerView = static_cast<std::uint32_t>(viewId);
  search.Context = static_cast<std::uint32_t>(UserContextID);
  search.Words.assign(Words, static_cast<size_t>(std::min(WcsLenSafe(Words), MapObjects::kWordsCapacity)));
  search.ViewCentreX = map.CenterLon;
  search.ViewCentreY = map.CenterLat;
  search.MaxResults = MaxNumberOfResults;
  search.Tolerance = Tolerance;
  search.Exact = Members::IsTrue(SearchExactWord) ? 1 : 0;
  search.CentreX = CenterX;
  search.CentreY = CenterY;
  if (search.InFlight) {
    search.PendingWords = search.Words;
    return S_OK;
  }
  Tables().SendAddrWordSearch(Words, MaxNumberOfResults, CenterX, CenterY, Tolerance, search.Exact != 0,
                              UserContextID, viewId);
  search.InFlight = 1;
  search.PendingWords.clear();
  return S_OK;
}

HRESULT CDrovikan::AddrSearchIL(BSTR strRootName, BSTR strWord, LONG UserContextID) {
  if (HasCurrentScreen()) Tables().SendAddrSearchIL(strRootName, strWord, UserContextID, CurrentScreenId());
  return S_OK;
}

HRESULT CDrovikan::AddrSearchILCE(BSTR strRootName, BSTR strWord, BSTR strIL, LONG UserContextID) {
  if (HasCurrentScreen()) Tables().SendAddrSearchILCE(strRootName, strWord, strIL, UserContextID, CurrentScreenId());
  return S_OK;
}

HRESULT CDrovikan::AddrSearchMAHALLE(BSTR strRootName, BSTR strWord, BSTR strIL, BSTR strILCE, LONG UserContextID) {
  if (HasCurrentScreen()) {
    Tables().SendAddrSearchMAHALLE(strRootName, strWord, strIL, strILCE, UserContextID, CurrentScreenId());
  }
  return S_OK;
}

HRESULT CDrovikan::AddrSearchYOL(BSTR strRootName, BSTR strWord, BSTR strIL, BSTR strILCE, BSTR strMAHALLE,
                                 LONG UserContextID) {
  if (HasCurrentScreen()) {
    Tables().SendAddrSearchYOL(strRootName, strWord, strIL, strILCE, strMAHALLE, UserContextID, CurrentScreenId());
  }
  return S_OK;
}

HRESULT CDrovikan::AddrGetListIL(BSTR strRootName, LONG UserContextID) {
  if (HasCurrentScreen()) Tables().SendAddrGetListIL(strRootName, UserContextID, CurrentScreenId());
  return S_OK;
}

HRESULT CDrovikan::AddrGetListILCE(BSTR strRootName, BSTR strIL, LONG UserContextID) {
  if (HasCurrentScreen()) Tables().SendAddrGetListILCE(strRootName, strIL, UserContextID, CurrentScreenId());
  return S_OK;
}

HRESULT CDrovikan::AddrGetListMAHALLE(BSTR strRootName, BSTR strIL, BSTR strILCE, LONG UserContextID) {
  if (HasCurrentScreen()) {
    Tables().SendAddrGetListMAHALLE(strRootName, strIL, strILCE, UserContextID, CurrentScreenId());
  }
  return S_OK;
}

HRESULT CDrovikan::AddrGetListYOL(BSTR strRootName, BSTR strIL, BSTR strILCE, BSTR strMAHALLE, LONG UserContextID) {
  if (HasCurrentScreen()) {
    Tables().SendAddrGetListYOL(strRootName, strIL, strILCE, strMAHALLE, UserContextID, CurrentScreenId());
  }
  return S_OK;
}

HRESULT CDrovikan::FindAddress(LONG nType, BSTR Param1, BSTR Param2, BSTR Param3, VARIANT_BOOL FullSelection) {
  if (nType != kLocalFindType) {
    std::string line = "U472," + std::to_string(nType);
    for (BSTR param : {Param1, Param2, Param3}) {
      line += "," + EscapedUtf8(param, kFindParamBytes, kEscapedFindParamBytes);
    }
    line += Members::IsTrue(FullSelection) ? ",1" : ",0";
    SendLine(std::move(line), kFindLineBytes, CurrentScreenId(), 0);
    return S_OK;
  }
  IDrovikanEventSource* source = OwnEventSource();
  if (source == nullptr) return S_OK;
  const MapObjects::MapObjectStore& store = Tables().Store;
  int count = 0;
  for (std::int32_t i = 0; i < store.SlotCount(); ++i) count += store.NameStartsWith(i, Param1) ? 1 : 0;
  // No match is handed over too (no results, count 0): the earlier results go and the host hears
  // that this search found nothing.
  AddrPoint* results = nullptr;
  if (count > 0) {
    results = new (std::nothrow) AddrPoint[static_cast<size_t>(count)];
    if (results == nullptr) return S_OK;
  }
  int filled = 0;
  for (std::int32_t i = 0; i < store.SlotCount() && filled < count; ++i) {
    if (!store.NameStartsWith(i, Param1)) continue;
    const MapObjects::MapObject* record = store.GetAt(i);
    AddrPoint& result = results[filled++];
    result.Text = record->Name;
    if (const MapObjects::MapObjectPoints* first = record->Points.First()) {
      result.Longitude = first->CentreLongitude;
      result.Latitude = first->CentreLatitude;
    }
  }
  if (!source->SetAddressFindResults(results, count)) {
    FreeAddrPoints(results);
    return S_OK;
  }
  source->FireAddressFindReply(kLocalFindType, Param1, Param2, Param3, count);
  return S_OK;
}

HRESULT CDrovikan::AFName(LONG AFIndex, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  Members::StoreText(pVal, nullptr);
  if (const AddrPoint* result = AddressFindResult(CurrentScreen(), AFIndex)) {
    Members::StoreText(pVal, result->Text.c_str(), static_cast<int>(result->Text.size()));
  }
  return S_OK;
}

HRESULT CDrovikan::AFCenterX(LONG AFIndex, DOUBLE* pVal) {
  const AddrPoint* result = AddressFindResult(CurrentScreen(), AFIndex);
  if (pVal != nullptr && result != nullptr) *pVal = result->Longitude;
  return S_OK;
}

HRESULT CDrovikan::AFCenterY(LONG AFIndex, DOUBLE* pVal) {
  const AddrPoint* result = AddressFindResult(CurrentScreen(), AFIndex);
  if (pVal != nullptr && result != nullptr) *pVal = result->Latitude;
  return S_OK;
}

HRESULT CDrovikan::GetArrayItemStringValue(TypeLib::ARRAY_STRING_ELEMENT nElement, LONG nArrayIndex, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  Members::StoreText(pVal, nullptr);
  const int element = static_cast<int>(nElement);
  if (element == kWordSearchAddress) {
    const MapObjects::AddrWordSearchResults& search = Tables().WordSearch;
    if (nArrayIndex >= 0 && nArrayIndex < search.ResultCount && search.Results) {
      const std::u16string& text = search.Results[nArrayIndex].Text;
      Members::StoreText(pVal, text.c_str(), static_cast<int>(text.size()));
    }
    return S_OK;
  }
  const MapObjects::AddrListQuery& list = Tables().ListQuery;
  if (nArrayIndex < 0 || nArrayIndex >= list.ResultCount || !list.Results) return S_OK;
  const MapObjects::AddrListResult& result = list.Results[nArrayIndex];
  const std::u16string* texts[] = {&result.Il, &result.Ilce, &result.Mahalle, &result.Yol};
  if (element >= 2 && element <= 5) {
    const std::u16string& text = *texts[element - 2];
    Members::StoreText(pVal, text.c_str(), static_cast<int>(text.size()));
  }
  return S_OK;
}

HRESULT CDrovikan::GetArrayItemDoubleValue(TypeLib::ARRAY_DOUBLE_ELEMENT nElement, LONG nArrayIndex, DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  const int element = static_cast<int>(nElement);
  if (element == kWordSearchCenterX || element == kWordSearchCenterY) {
    const MapObjects::AddrWordSearchResults& search = Tables().WordSearch;
    if (nArrayIndex >= 0 && nArrayIndex < search.ResultCount && search.Results) {
      const AddrPoint& point = search.Results[nArrayIndex];
      *pVal = element == kWordSearchCenterX ? point.Longitude : point.Latitude;
    }
    return S_OK;
  }
  const MapObjects::AddrListQuery& list = Tables().ListQuery;
  if (nArrayIndex < 0 || nArrayIndex >= list.ResultCount || !list.Results) return S_OK;
  const MapObjects::AddrListResult& r = list.Results[nArrayIndex];
  const double values[] = {r.CentreX, r.CentreY, r.Left, r.Top, r.Right, r.Bottom};
  if (element >= 3 && element <= 8) *pVal = values[element - 3];
  return S_OK;
}
