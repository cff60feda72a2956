/*
 * Draws a map without a window: the constructor ties a screen to a memory bitmap, Paint fills that
 * bitmap and SavePng writes it out. Failure to get the bitmap is not reported at construction but
 * shows as false from Paint and SavePng.
 */
#include "map/offscreenview.h"

#include "map/tilerequests.h"
#include "platform/image/cximage.h"

OffscreenMapView::OffscreenMapView(int width, int height, int viewId) : width_(width), height_(height), viewId_(viewId) {
  screen_.Init();
  screen_.SetOwner(this);
  screen_.SetClientRect(RECT{0, 0, width, height});
  dc_ = CreateCompatibleDC(nullptr);
  if (dc_ != nullptr) bitmap_ = CreateCompatibleBitmap(dc_, width, height);
  if (bitmap_ != nullptr) old_ = SelectObject(dc_, bitmap_);
}

OffscreenMapView::~OffscreenMapView() {
  screen_.Dispose();
  // GDI does not delete a bitmap that is still selected into a device context, so the earlier
  // object goes back first.
  if (old_ != nullptr) SelectObject(dc_, old_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (dc_ != nullptr) DeleteDC(dc_);
}

bool OffscreenMapView::Paint() {
  if (bitmap_ == nullptr) return false;
  if (!screen_.PaintTiles(dc_, nullptr)) {
    if (HBRUSH white = CreateSolidBrush(0xFFFFFF)) {
      RECT all{0, 0, width_, height_};
      FillRect(dc_, &all, white);
      DeleteObject(white);
    }
  }
  return true;
}

bool OffscreenMapView::SavePng(const WCHAR* path) const {
  CxImage image;
  return bitmap_ != nullptr && image.CreateFromHBITMAP(bitmap_) && image.Save(path, CXIMAGE_FORMAT_PNG);
}

bool OffscreenMapView::TilesSettled() {
  for (const TileRequest& entry : SnapshotTileQueue()) {
    // The queue is not filtered by view, so one used entry from another view also counts as
    // unsettled.
    if (entry.used) return false;
  }
  return true;
}

bool OffscreenMapView::IsTileVisible(const WCHAR* mapName, int zoom, int x, int y) const {
  return screen_.IsTileVisible(mapName, zoom, x, y);
}
