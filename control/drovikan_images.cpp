// The map image members: the host asks for the current screen's map as an image file and the
// call waits, pumping the thread's messages, until the image request has been handled (the map's
// tiles arrive asynchronously) or 50 seconds have passed.
#include <atomic>

#include "control/drovikan.h"
#include "core/boundedtext.h"
#include "mappane/mapview.h"
#include "platform/win/clock.h"
#include "platform/win/sync.h"
#include "platform/win/window.h"
#include "session/connection.h"

namespace {

constexpr int kFormatPng = 4;
constexpr DWORD kImageWaitStepMs = 5000;
constexpr DWORD kImageWaitLimitMs = 50000;
constexpr int kLargestRequestId = 0x7FFFFFFF;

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
