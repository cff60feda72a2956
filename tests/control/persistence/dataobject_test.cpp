// The control's picture as data: the bitmap GetData hands out is what Draw draws, the formats it
// refuses, and the data sinks told when the picture changes. (The test program's environment is
// registered in storage_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "control/drovikan.h"
#include "platform/com/datatransfer.h"
#include "platform/gdi/gdi.h"
#include "support/recordingadvisesink.h"

namespace {

constexpr FORMATETC kDib{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

struct Control {
  Control() {
    EXPECT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object.PutVoid()), S_OK);
    data = object.As<IDataObject>();
    ole = object.As<IOleObject>();
  }
  CDrovikan* Impl() { return static_cast<CDrovikan*>(object.Get()); }
  void SetExtent(LONG cx, LONG cy) {
    SIZEL extent{cx, cy};
    ASSERT_EQ(ole->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
  }
  ComPtr<IDrovikan> object;
  ComPtr<IDataObject> data;
  ComPtr<IOleObject> ole;
};

// What Draw puts into a fresh bitmap of width x height, top row first, as 0x00RRGGBB.
std::vector<std::uint32_t> DrawnPixels(IUnknown* control, int width, int height) {
  ComPtr<IViewObject> view;
  control->QueryInterface(IViewObject::kIid, view.PutVoid());
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const RECTL bounds{0, 0, width, height};
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  }
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// The DIB's pixels, top row first, as 0x00RRGGBB; the header is checked on the way.
std::vector<std::uint32_t> DibPixels(const std::vector<BYTE>& dib, int width, int height) {
  BITMAPINFOHEADER header{};
  EXPECT_GE(dib.size(), sizeof header);
  if (dib.size() < sizeof header) return {};
  std::memcpy(&header, dib.data(), sizeof header);
  EXPECT_EQ(header.biSize, sizeof header);
  EXPECT_EQ(header.biWidth, width);
  EXPECT_EQ(header.biHeight, height) << "rows bottom-up";
  EXPECT_EQ(header.biBitCount, 32);
  EXPECT_EQ(header.biCompression, BI_RGB);
  EXPECT_EQ(dib.size(), sizeof header + static_cast<std::size_t>(width) * height * 4);
  if (dib.size() != sizeof header + static_cast<std::size_t>(width) * height * 4) return {};
  std::vector<std::uint32_t> pixels;
  for (int y = height - 1; y >= 0; --y) {
    const BYTE* row = dib.data() + sizeof header + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(row[x * 4 + 3], 0) << "the fourth byte is unused";
      pixels.push_back((row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4]);
    }
  }
  return pixels;
}

std::vector<BYTE> GlobalBytes(HGLOBAL block) {
  std::vector<BYTE> bytes;
  if (const auto* from = static_cast<const BYTE*>(GlobalLock(block))) {
    bytes.assign(from, from + GlobalSize(block));
    GlobalUnlock(block);
  }
  return bytes;
}

TEST(ControlDataTest, ThePictureIsWhatDrawDrawsAtTheExtentsSizeInPixels) {
  Control control;
  control.SetExtent(5080, 2540);  // 2 x 1 inches: 192 x 96 pixels
  control.Impl()->EventSource()->ShowNodeInNewScreen(TypeLib::IA_ALL_VEHICLES, 0, 0, 0, 5, 0, 0, nullptr);
  control.Impl()->SetClientRect(RECT{0, 0, 192, 96});
  control.Impl()->Layout();
  FORMATETC format = kDib;
  STGMEDIUM medium;
  ASSERT_EQ(control.data->GetData(&format, &medium), S_OK);
  ASSERT_EQ(medium.tymed, TYMED_HGLOBAL);
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  const std::vector<std::uint32_t> picture = DibPixels(GlobalBytes(medium.hGlobal), 192, 96);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(picture, DrawnPixels(control.object.Get(), 192, 96)) << "a second tab brings the tab bar to the top";

  control.SetExtent(1000000, 2540);
  EXPECT_EQ(control.data->GetData(&format, &medium), STG_E_MEDIUMFULL) << "a picture of 378 thousand pixels a row";
  control.SetExtent(0, 2540);
  EXPECT_EQ(control.data->GetData(&format, &medium), E_FAIL) << "no picture of an empty extent";
  EXPECT_EQ(medium.tymed, TYMED_NULL);
}

TEST(ControlDataTest, OnlyTheBitmapInGlobalMemoryIsOfferedAndNothingCanBeSet) {
  Control control;
  struct Case {
    const char* what;
    FORMATETC format;
    HRESULT expected;
  };
  const Case cases[] = {
      {"the bitmap", kDib, S_OK},
      {"the bitmap, global memory among other media", {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM}, S_OK},
      {"a metafile picture", {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT}, DV_E_FORMATETC},
      {"a GDI bitmap", {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI}, DV_E_FORMATETC},
      {"text", {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
      {"the bitmap in a stream", {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_TYMED},
      {"the bitmap as a metafile", {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT}, DV_E_TYMED},
      {"the bitmap in no medium", {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL}, DV_E_TYMED},
      {"the icon", {CF_DIB, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
      {"one page", {CF_DIB, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, DV_E_LINDEX},
  };
  const std::size_t blocks = GlobalLiveBlockCount();
  for (const Case& c : cases) {
    FORMATETC format = c.format;
    EXPECT_EQ(control.data->QueryGetData(&format), c.expected) << c.what;
    STGMEDIUM medium;
    EXPECT_EQ(control.data->GetData(&format, &medium), c.expected) << c.what;
    EXPECT_EQ(medium.tymed, c.expected == S_OK ? TYMED_HGLOBAL : TYMED_NULL) << c.what;
    ReleaseStgMedium(&medium);
    RecordingAdviseSink sink;
    DWORD cookie = 9;
    EXPECT_EQ(control.data->DAdvise(&format, ADVF_NODATA, &sink, &cookie), c.expected) << c.what;
    if (c.expected == S_OK) {
      control.data->DUnadvise(cookie);
    } else {
      EXPECT_EQ(cookie, 0u) << c.what;
    }
    EXPECT_EQ(sink.References(), 0u) << c.what;
  }
  EXPECT_EQ(GlobalLiveBlockCount(), blocks) << "every medium handed out was released";

  FORMATETC format = kDib;
  FORMATETC canonical{};
  EXPECT_EQ(control.data->GetCanonicalFormatEtc(&format, &canonical), DATA_S_SAMEFORMATETC);
  EXPECT_EQ(canonical.cfFormat, CF_DIB);
  EXPECT_EQ(canonical.ptd, nullptr);
  ComPtr<IEnumFORMATETC> formats;
  ASSERT_EQ(control.data->EnumFormatEtc(DATADIR_GET, formats.Put()), S_OK);
  FORMATETC listed[2] = {};
  ULONG fetched = 0;
  EXPECT_EQ(formats->Next(2, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(listed[0].cfFormat, CF_DIB);
  EXPECT_EQ(listed[0].tymed, TYMED_HGLOBAL);
  EXPECT_EQ(control.data->EnumFormatEtc(DATADIR_SET, formats.Put()), E_NOTIMPL);
  STGMEDIUM medium;
  EXPECT_EQ(control.data->SetData(&format, &medium, FALSE), E_NOTIMPL);
}

TEST(ControlDataTest, AdvisedSinksHearOfANewExtentAndOfARepaintWithoutAWindowUntilTheyUnadvise) {
  Control control;
  control.SetExtent(2540, 2540);  // 96 x 96 pixels
  RecordingAdviseSink withData;
  RecordingAdviseSink withoutData;
  FORMATETC format = kDib;
  DWORD dataCookie = 0;
  DWORD plainCookie = 0;
  ASSERT_EQ(control.data->DAdvise(&format, ADVF_PRIMEFIRST, &withData, &dataCookie), S_OK);
  ASSERT_EQ(control.data->DAdvise(&format, ADVF_NODATA, &withoutData, &plainCookie), S_OK);
  EXPECT_NE(dataCookie, plainCookie);
  ASSERT_EQ(withData.dataChanges.size(), 1u) << "told at once";
  EXPECT_TRUE(withoutData.dataChanges.empty());

  control.SetExtent(5080, 2540);
  ASSERT_EQ(withData.dataChanges.size(), 2u);
  EXPECT_EQ(withData.dataChanges[1].tymed, TYMED_HGLOBAL);
  EXPECT_EQ(DibPixels(withData.dataChanges[1].bytes, 192, 96).size(), 192u * 96) << "the picture at the new size";
  ASSERT_EQ(withoutData.dataChanges.size(), 1u);
  EXPECT_EQ(withoutData.dataChanges[0].tymed, TYMED_NULL);
  EXPECT_EQ(withoutData.dataChanges[0].format.cfFormat, CF_DIB);
  control.SetExtent(5080, 2540);
  EXPECT_EQ(withoutData.dataChanges.size(), 1u) << "the same extent changes nothing";

  control.Impl()->EventSource()->InvalidateRect(nullptr);
  EXPECT_EQ(withData.dataChanges.size(), 3u) << "no window: the picture changed";
  EXPECT_EQ(withoutData.dataChanges.size(), 2u);

  ComPtr<IEnumSTATDATA> advises;
  ASSERT_EQ(control.data->EnumDAdvise(advises.Put()), S_OK);
  STATDATA listed[3];
  ULONG fetched = 0;
  EXPECT_EQ(advises->Next(3, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(listed[0].dwConnection, dataCookie);
  EXPECT_EQ(listed[0].pAdvSink, &withData);
  EXPECT_EQ(listed[1].advf, ADVF_NODATA);
  for (ULONG i = 0; i < fetched; ++i) listed[i].pAdvSink->Release();
  advises.Reset();

  EXPECT_EQ(control.data->DUnadvise(dataCookie), S_OK);
  EXPECT_EQ(control.data->DUnadvise(dataCookie), OLE_E_NOCONNECTION);
  EXPECT_EQ(withData.References(), 0u);
  control.SetExtent(2540, 2540);
  EXPECT_EQ(withData.dataChanges.size(), 3u);
  EXPECT_EQ(withoutData.dataChanges.size(), 3u);
  EXPECT_EQ(control.data->DUnadvise(plainCookie), S_OK);
  EXPECT_EQ(withoutData.References(), 0u);
}

}  // namespace
