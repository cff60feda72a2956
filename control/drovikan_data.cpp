// The control's picture handed to its container as data: a device-independent bitmap of what
// IViewObject::Draw draws at the extent's size, and the data sinks told when the picture changes.
#include "control/drovikan.h"

#include <algorithm>

namespace {

constexpr LONG kPixelsPerInch = 96;
constexpr LONG kHimetricPerInch = 2540;
// The largest picture side handed out, in pixels; a larger extent is STG_E_MEDIUMFULL.
constexpr LONG kMaxPictureSide = 8192;

constexpr FORMATETC kPictureFormat{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

LONG HimetricToPixels(DWORD himetric) {
  return static_cast<LONG>(std::min<std::uint64_t>(
      (static_cast<std::uint64_t>(himetric) * kPixelsPerInch + kHimetricPerInch / 2) / kHimetricPerInch,
      static_cast<std::uint64_t>(kMaxPictureSide) + 1));
}

// The bitmap's pixels as a DIB in a new global block: the header, then rows bottom-up, each pixel
// blue, green, red and a zero byte. Null without memory.
HGLOBAL PixelsToDib(HBITMAP bitmap, LONG width, LONG height) {
  int w = 0;
  int h = 0;
  int stride = 0;
  const std::uint32_t* pixels = GetBitmapPixels(bitmap, &w, &h, &stride);
  if (pixels == nullptr || w != width || h != height) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + rowBytes * height);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  if (bytes == nullptr) {
    if (block != nullptr) GlobalFree(block);
    return nullptr;
  }
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(rowBytes * height);
  std::copy_n(reinterpret_cast<const BYTE*>(&header), sizeof header, bytes);
  BYTE* out = bytes + sizeof header;
  for (LONG y = height - 1; y >= 0; --y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
    for (LONG x = 0; x < width; ++x) {
      const std::uint32_t pixel = row[x];  // opaque: premultiplied and plain colour agree
      *out++ = static_cast<BYTE>(pixel);
      *out++ = static_cast<BYTE>(pixel >> 8);
      *out++ = static_cast<BYTE>(pixel >> 16);
      *out++ = 0;
    }
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace

HRESULT CDrovikan::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  if (const HRESULT hr = QueryGetData(format); FAILED(hr)) return hr;
  const LONG width = HimetricToPixels(extentX_);
  const LONG height = HimetricToPixels(extentY_);
  if (width > kMaxPictureSide || height > kMaxPictureSide) return STG_E_MEDIUMFULL;
  if (width <= 0 || height <= 0) return E_FAIL;  // an empty extent has no picture

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = dc != nullptr ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (bitmap == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    return STG_E_MEDIUMFULL;
  }
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const RECTL bounds{0, 0, width, height};
  HRESULT hr = Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
  SelectObject(dc, previous);
  DeleteDC(dc);
  HGLOBAL dib = SUCCEEDED(hr) ? PixelsToDib(bitmap, width, height) : nullptr;
  DeleteObject(bitmap);
  if (FAILED(hr)) return hr;
  if (dib == nullptr) return STG_E_MEDIUMFULL;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = dib;
  return S_OK;
}

HRESULT CDrovikan::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT CDrovikan::QueryGetData(FORMATETC* format) {
  if (format == nullptr) return E_INVALIDARG;
  if (format->cfFormat != kPictureFormat.cfFormat) return DV_E_FORMATETC;
  if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (format->lindex != -1) return DV_E_LINDEX;
  if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
  return S_OK;
}

HRESULT CDrovikan::GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) {
  if (format == nullptr || canonical == nullptr) return E_INVALIDARG;
  canonical->ptd = nullptr;
  if (const HRESULT hr = QueryGetData(format); FAILED(hr)) return hr;
  // The picture is drawn for the screen whatever the target device.
  const bool same = format->ptd == nullptr;
  *canonical = *format;
  canonical->ptd = nullptr;
  return same ? DATA_S_SAMEFORMATETC : S_OK;
}

HRESULT CDrovikan::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT CDrovikan::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (formats == nullptr) return E_POINTER;
  *formats = nullptr;
  if (direction == DATADIR_SET) return E_NOTIMPL;  // nothing can be set
  if (direction != DATADIR_GET) return E_INVALIDARG;
  return CreateFormatEnumerator({&kPictureFormat, 1}, formats);
}

HRESULT CDrovikan::DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) {
  if (connection == nullptr) return E_POINTER;
  *connection = 0;
  if (format == nullptr || sink == nullptr) return E_INVALIDARG;
  if (const HRESULT hr = QueryGetData(format); FAILED(hr)) return hr;
  if (!dataAdvise_ && FAILED(CreateDataAdviseHolder(dataAdvise_.Put()))) return E_OUTOFMEMORY;
  return dataAdvise_->Advise(this, format, advf, sink, connection);
}

HRESULT CDrovikan::DUnadvise(DWORD connection) {
  return dataAdvise_ ? dataAdvise_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT CDrovikan::EnumDAdvise(IEnumSTATDATA** advises) {
  if (advises == nullptr) return E_POINTER;
  *advises = nullptr;
  if (!dataAdvise_ && FAILED(CreateDataAdviseHolder(dataAdvise_.Put()))) return E_OUTOFMEMORY;
  return dataAdvise_->EnumAdvise(advises);
}

void CDrovikan::SendOnDataChange() {
  // A sink's GetData draws the control, which may ask for a repaint again: one round at a time.
  if (!dataAdvise_ || sendingDataChange_) return;
  sendingDataChange_ = true;
  dataAdvise_->SendOnDataChange(this, 0, 0);
  sendingDataChange_ = false;
}
