// The map image members: the host asks for the current screen's map (or a vehicle's route history
// drawn on it) as an image file and the call waits, pumping the thread's messages, until the image
// request has been handled (the map's tiles and the history arrive asynchronously) or 50 seconds
// have passed. Also the map saved through the save dialog and the printable map page.
#include <atomic>
#include <chrono>
#include <string>

#include "control/drovikan.h"
#include "control/memberconventions.h"
#include "core/boundedtext.h"
#include "core/numbertext.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "mappane/mapview.h"
#include "platform/image/cximage.h"
#include "platform/win/clock.h"
#include "vehicles/htmlpage.h"
#include "platform/win/sync.h"
#include "platform/win/window.h"
#include "session/connection.h"

namespace {

constexpr int kFormatPng = 4;
constexpr DWORD kImageWaitStepMs = 5000;
constexpr DWORD kImageWaitLimitMs = 50000;
constexpr int kLargestRequestId = 0x7FFFFFFF;
constexpr std::size_t kPrintTextLength = 63;
constexpr std::size_t kPrintImageUrlLength = 259;

// The printable page's fixed pieces, between the texts put into it.
constexpr std::u16string_view kPrintPageStart = u"<html>\r\n<title>";
constexpr std::u16string_view kPrintStyleAndHead =
    u"</title>\r\n<style>\r\ntd\r\n{\r\n\tfont-family: Verdana;\r\n\tfont-size: 11px;\r\n}\r\n.bttn1\r\n{\r\n"
    u"\tfont-family: tahoma,sans-serif;\r\n\tfont-size: 11px;\r\n\tbackground: #ddddff;\r\n"
    u"\tborder-bottom: 1px solid #104a7b;\r\n\tborder-right: 1px solid #104a7b;\r\n"
    u"\tborder-left: 1px solid #afc4d5;\r\n\tborder-top: 1px solid #afc4d5;\r\n\tcolor: #000066;\r\n"
    u"\theight: 19px;\r\n\ttext-decoration: none;\r\n\tcursor: hand;\r\n}\r\n</style>\r\n<body>\r\n"
    u"    <table width=\"100%\">\r\n        <tr>\r\n            <td style=\"font-weight: bold\">";
constexpr std::u16string_view kPrintAfterDate =
    u"\r\n            </td>\r\n        </tr>\r\n        <tr>\r\n            <td>\r\n                <img src=\"";
constexpr std::u16string_view kPrintAfterImage =
    u"\" />\r\n            </td>\r\n        </tr>\r\n        <tr>\r\n            <td>\r\n"
    u"                <button class=\"bttn1\" onclick=\"javascript:window.print()\">";
constexpr std::u16string_view kPrintPageEnd =
    u"</button>\r\n            </td>\r\n        </tr>\r\n    </table>\r\n</body>\r\n</html>\r\n";

// Process-wide: 1, 2, ... 0x7FFFFFFF, then 1 again.
int NextImageRequestId() {
  static std::atomic<int> last{0};
  int current = last.load();
  int next = 0;
  do {
    next = current >= kLargestRequestId ? 1 : current + 1;
  } while (!last.compare_exchange_weak(current, next));
  return next;
}

// The extension of the printable page's image: 1 BMP, 3 JPEG, anything else PNG.
const char16_t* PrintImageExtension(int format) {
  if (format == CXIMAGE_FORMAT_BMP) return u"bmp";
  if (format == CXIMAGE_FORMAT_JPG) return u"jpg";
  return u"png";
}

// Appends the text escaped when it holds at most limit characters; a longer text is left out.
void AppendBounded(std::u16string& page, std::u16string_view text, std::size_t limit) {
  if (text.size() <= limit) AppendHtmlEscaped(page, text);
}

// The time one second earlier (months and years roll back with the days).
SYSTEMTIME OneSecondEarlier(const SYSTEMTIME& t) {
  using namespace std::chrono;
  const sys_days day{year{t.wYear} / month{t.wMonth} / static_cast<unsigned>(t.wDay)};
  const sys_seconds moment = day + hours{t.wHour} + minutes{t.wMinute} + seconds{t.wSecond} - seconds{1};
  const sys_days earlierDay = floor<days>(moment);
  const year_month_day ymd{earlierDay};
  const hh_mm_ss<seconds> clock{moment - earlierDay};
  SYSTEMTIME out{};
  out.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
  out.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
  out.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
  out.wHour = static_cast<WORD>(clock.hours().count());
  out.wMinute = static_cast<WORD>(clock.minutes().count());
  out.wSecond = static_cast<WORD>(clock.seconds().count());
  return out;
}

// A host period bound: a date text of 14 or 17 characters that reads as a real date.
bool ReadPeriodBound(BSTR text, SYSTEMTIME* time) {
  const std::size_t length = text != nullptr ? WcsLenSafe(text) : 0;
  if (length != 14 && length != 17) return false;
  *time = Members::ReadHostDateTime(text);
  return time->wYear > 1 && time->wMonth >= 1 && time->wMonth <= 12 && time->wDay >= 1;
}

}  // namespace

void CDrovikan::WaitForImage() {
  PendingImageRequest& pending = pendingImage_;
  const DWORD start = GetTickCount();
  while (MsgWaitForMultipleObjects(0, nullptr, FALSE, kImageWaitStepMs, QS_ALLINPUT) != WAIT_FAILED) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      if (pending.Done || pending.Failed) break;
    }
    if (pending.Done || pending.Failed) return;
    if (static_cast<DWORD>(GetTickCount() - start) > kImageWaitLimitMs) {
      pending.Failed = true;
      return;
    }
  }
  pending.Failed = true;
}

HRESULT CDrovikan::SaveImage(BSTR ImagePath, VARIANT_BOOL* pVal) {
  if (pVal != nullptr) *pVal = VARIANT_FALSE;
  if (ImagePath == nullptr || ImagePath[0] == 0 || GetTabContainer() == nullptr) return S_OK;
  PendingImageRequest& pending = pendingImage_;
  pending = PendingImageRequest{};
  // A path longer than the request holds is refused, never cut (a cut name points elsewhere).
  if (WcsLenSafe(ImagePath) >= kImagePathCapacity) return S_OK;
  WcsCopy(pending.Path, kImagePathCapacity, ImagePath);
  pending.RequestId = NextImageRequestId();
  CConnection* connection = GetConnection();
  if (TabScreen* screen = CurrentScreen(); screen != nullptr && connection != nullptr) {
    // One rendering with the downloads made synchronous fetches the tiles the image needs.
    connection->SetBlockingDownload(true);
    screen->SaveMapImage(pending.Path, kFormatPng, false);
    connection->SetBlockingDownload(false);
  }
  if (connection == nullptr || !connection->OnEvent(static_cast<WPARAM>(pending.RequestId))) pending.Failed = true;
  if (!pending.Failed) WaitForImage();
  if (pVal != nullptr && !pending.Failed && pending.Done) *pVal = VARIANT_TRUE;
  pending = PendingImageRequest{};
  return S_OK;
}

HRESULT CDrovikan::SaveRouteHistoryImage(BSTR ImagePath, BSTR Node, BSTR StartDate, BSTR EndDate, LONG* ItemCount,
                                         DOUBLE* Distance, VARIANT_BOOL* pVal) {
  if (pVal != nullptr) *pVal = VARIANT_FALSE;
  if (ItemCount != nullptr) *ItemCount = 0;
  if (Distance != nullptr) *Distance = 0;
  if (ImagePath == nullptr || ImagePath[0] == 0 || GetTabContainer() == nullptr) return S_OK;
  SYSTEMTIME start{};
  SYSTEMTIME end{};
  if (!ReadPeriodBound(StartDate, &start) || !ReadPeriodBound(EndDate, &end)) return S_OK;
  end = OneSecondEarlier(end);
  // A path longer than the request holds is refused, never cut (a cut name points elsewhere).
  if (WcsLenSafe(ImagePath) >= kImagePathCapacity) return S_OK;
  PendingImageRequest& pending = pendingImage_;
  pending = PendingImageRequest{};
  WcsCopy(pending.Path, kImagePathCapacity, ImagePath);
  pending.RequestId = NextImageRequestId();
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr || Node == nullptr ||
      !screen->RequestRouteHistory(pending.RequestId, Node, start.wYear, start.wMonth, start.wDay, start.wHour,
                                   start.wMinute, end.wYear, end.wMonth, end.wDay, end.wHour, end.wMinute)) {
    pending.Failed = true;
  }
  if (!pending.Failed) WaitForImage();
  if (!pending.Failed && pending.Done) {
    if (pVal != nullptr) *pVal = VARIANT_TRUE;
    if (ItemCount != nullptr) *ItemCount = pending.ItemCount;
    if (Distance != nullptr) *Distance = pending.Distance;
  }
  pending = PendingImageRequest{};
  return S_OK;
}

HRESULT CDrovikan::SaveMapImageAs() {
  if (CMapView* view = CurrentMapView()) view->SaveImageAs();
  return S_OK;
}

HRESULT CDrovikan::WritePrintPage(LONG format, BSTR* path) {
  TabScreen* screen = CurrentScreen();
  if (GetTabContainer() == nullptr || screen == nullptr) return S_OK;
  const int imageFormat =
      format == CXIMAGE_FORMAT_BMP || format == CXIMAGE_FORMAT_JPG ? static_cast<int>(format) : static_cast<int>(CXIMAGE_FORMAT_PNG);
  const std::u16string temp = GetPathManager().GetFolder(PathFolder::Temp);
  if (temp.empty()) return S_OK;
  const std::u16string image = temp + u"/tesmolymap." + PrintImageExtension(imageFormat);
  if (image.size() < kImagePathCapacity) screen->SaveMapImage(image.c_str(), imageFormat, true);

  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR stamp[kPrintTextLength + 2] = {};
  FormatDateTime(now, stamp, static_cast<int>(kPrintTextLength) + 1, false);
  const std::u16string_view print = GetText(TextKey::YAZDIR);
  const std::string url = FileUrlForPath(image);

  std::u16string page(kPrintPageStart);
  AppendBounded(page, print, kPrintTextLength);
  page += kPrintStyleAndHead;
  AppendBounded(page, stamp, kPrintTextLength);
  page += kPrintAfterDate;
  AppendBounded(page, std::u16string(url.begin(), url.end()), kPrintImageUrlLength);
  page += kPrintAfterImage;
  AppendBounded(page, print, kPrintTextLength);
  page += kPrintPageEnd;

  // The page names no character set: it is written in the system code page, as its reader
  // expects of a page without one.
  std::string bytes(page.size() * 3 + 1, '\0');
  const int length = WideToAnsi(bytes.data(), static_cast<int>(bytes.size()), page.c_str());
  bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::u16string pagePath = temp + u"/tesmolymap.htm";
  if (!WriteHtmlFile(pagePath, bytes)) return S_OK;
  if (path != nullptr) Members::StoreText(path, pagePath.c_str());
  OpenHtmlPage(pagePath);
  return S_OK;
}
