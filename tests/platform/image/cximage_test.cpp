/*
 * Exercises CxImage through encoding, decoding, cropping, resampling, drawing and file access,
 * along with DecodeOpaqueInto, which writes pixels into rows the caller owns. Several tests start
 * from Sample, a tiny picture whose pixels all differ, so a swapped row, column or channel shows
 * up. Input bytes mostly come from Encode, so a decode check relies on the encoder; the icon is
 * assembled by hand instead. Pixels are 32-bit values with alpha in the top byte, then red, green
 * and blue, premultiplied by alpha.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/image/cximage.h"
#include "platform/win/codepage.h"

namespace {

// A 4 x 3 picture: opaque colours, one half-transparent and one fully transparent pixel.
CxImage Sample(bool withAlpha) {
  CxImage image(4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Red grows with x and green with y, so each pixel names its own position: (3, 2) gives red
      // 180, green 200, blue 32. The largest values stay below 256 and cannot spill into the next
      // channel.
      image.SetPixel(x, y, 0xFF000000u | (static_cast<std::uint32_t>(x * 60) << 16) | (y * 100u << 8) | 0x20u);
    }
  }
  if (withAlpha) {
    image.SetPixel(1, 1, 0x80400000u);  // premultiplied: straight red 128, alpha 128
    image.SetPixel(2, 2, 0x00000000u);
  }
  return image;
}

TEST(CxImageTest, PngAndBmpRoundTripsKeepEveryPixel) {
  for (bool alpha : {false, true}) {
    for (DWORD format : {CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_BMP}) {
      const CxImage original = Sample(alpha);
      std::vector<BYTE> bytes;
      ASSERT_TRUE(original.Encode(format, bytes));
      CxImage decoded;
      // The type is left unknown, so Decode has to recognise the format from the bytes; GetType
      // then reports what it found.
      ASSERT_TRUE(decoded.Decode(bytes.data(), bytes.size(), CXIMAGE_FORMAT_UNKNOWN)) << decoded.GetLastError();
      EXPECT_EQ(decoded.GetType(), format);
      ASSERT_EQ(decoded.GetWidth(), 4);
      ASSERT_EQ(decoded.GetHeight(), 3);
      // Alpha must be reported just for the picture that has it: an opaque one may not come back
      // marked as having alpha, even from a format able to store it.
      EXPECT_EQ(decoded.AlphaIsValid(), alpha) << format;
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
          EXPECT_EQ(decoded.GetPixel(x, y), original.GetPixel(x, y)) << format << " " << x << "," << y;
        }
      }
    }
  }
}

TEST(CxImageTest, JpegRoundTripFollowsTheQuality) {
  CxImage image(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) image.SetPixel(x, y, 0xFF000000u | (x * 8u << 16) | (y * 8u << 8) | 128u);
  }
  std::vector<BYTE> high, low;
  image.SetJpegQuality(95);
  ASSERT_TRUE(image.Encode(CXIMAGE_FORMAT_JPG, high));
  image.SetJpegQuality(10);
  ASSERT_TRUE(image.Encode(CXIMAGE_FORMAT_JPG, low));
  // The same pixels are encoded twice, so the size can differ only through the quality setting.
  EXPECT_LT(low.size(), high.size());
  CxImage decoded;
  ASSERT_TRUE(decoded.Decode(high.data(), high.size(), CXIMAGE_FORMAT_JPG));
  EXPECT_FALSE(decoded.AlphaIsValid());
  // JPEG is lossy, hence the tolerance of 8. The source pixel at (16, 8) is red 16 * 8 = 128,
  // green 8 * 8 = 64 and a constant blue 128.
  const COLORREF c = decoded.GetPixelColor(16, 8);
  EXPECT_NEAR(GetRValue(c), 128, 8);
  EXPECT_NEAR(GetGValue(c), 64, 8);
  EXPECT_NEAR(GetBValue(c), 128, 8);
}

TEST(CxImageTest, IconWithAndMaskDecodes) {
  // A 2 x 2 24-bit icon: the AND mask makes the top-left pixel transparent.
  std::vector<BYTE> ico = {0, 0, 1, 0, 1, 0,                 // directory, one entry
                           2, 2, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 22, 0, 0, 0};
  // Header of 40 bytes, two colour rows of 8 and two mask rows of 4 make 64. That fits one byte,
  // so setting the low byte of the entry's size field is enough. The entry's offset, 22, is the
  // 6-byte directory plus this 16-byte entry.
  const std::uint32_t dibSize = 40 + 2 * 8 + 2 * 4;
  ico[14] = static_cast<BYTE>(dibSize);
  std::vector<BYTE> dib(40, 0);
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 4;  // colour rows and mask rows
  dib[12] = 1;
  dib[14] = 24;
  // Bottom-up rows of 2 pixels, padded to 8 bytes: bottom row blue, top row green.
  const BYTE rows[16] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  dib.insert(dib.end(), rows, rows + 16);
  const BYTE mask[8] = {0x00, 0, 0, 0, 0x80, 0, 0, 0};  // bottom row opaque, top-left transparent
  dib.insert(dib.end(), mask, mask + 8);
  ico.insert(ico.end(), dib.begin(), dib.end());
  CxImage image;
  ASSERT_TRUE(image.Decode(ico.data(), ico.size(), CXIMAGE_FORMAT_UNKNOWN)) << image.GetLastError();
  EXPECT_EQ(image.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_ICO));
  EXPECT_TRUE(image.AlphaIsValid());
  // The top-left pixel is green in the colour rows, but the mask clears it to zero altogether, as
  // premultiplied colour with alpha 0 must be.
  EXPECT_EQ(image.GetPixel(0, 0), 0u);
  EXPECT_EQ(image.GetPixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(image.GetPixel(0, 1), 0xFF0000FFu);
}

TEST(CxImageTest, MalformedAndTruncatedInputIsRefused) {
  const CxImage original = Sample(true);
  for (DWORD format : {CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG}) {
    std::vector<BYTE> bytes;
    ASSERT_TRUE(original.Encode(format, bytes));
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      CxImage image;
      // A cut picture may still decode, for instance when only trailing bytes are gone. What is
      // required is that a refusal leaves no half-built image and gives a reason.
      if (!image.Decode(bytes.data(), cut, format)) {
        EXPECT_FALSE(image.IsValid());
        EXPECT_FALSE(image.GetLastError().empty());
      }
    }
    // Flipped bytes in the header must not crash either.
    for (size_t i = 0; i < std::min<size_t>(bytes.size(), 64); ++i) {
      std::vector<BYTE> broken = bytes;
      broken[i] ^= 0xFF;
      CxImage image;
      // The result is ignored because a flipped byte can leave data that still decodes; the check
      // is that the call returns.
      image.Decode(broken.data(), broken.size(), CXIMAGE_FORMAT_UNKNOWN);
    }
  }
  // A BMP header claiming a huge picture is refused before anything is allocated.
  std::vector<BYTE> bmp;
  ASSERT_TRUE(original.Encode(CXIMAGE_FORMAT_BMP, bmp));
  // Bytes 18 to 21 hold the BMP width, low byte first, so this claims 0x0FFFFFFF = 268435455
  // pixels per row while the data stays tiny.
  bmp[18] = 0xFF, bmp[19] = 0xFF, bmp[20] = 0xFF, bmp[21] = 0x0F;
  CxImage huge;
  EXPECT_FALSE(huge.Decode(bmp.data(), bmp.size(), CXIMAGE_FORMAT_BMP));
  EXPECT_EQ(huge.GetLastError(), "image size out of range");
  CxImage none;
  EXPECT_FALSE(none.Decode(nullptr, 0, CXIMAGE_FORMAT_UNKNOWN));
}

// Decoding straight into a caller's rows gives, pixel for pixel, what Decode gives, for the
// pictures it takes; one of another size, with alpha or of another type is left to Decode with
// the rows untouched; bad data fails at any cut without a write outside the picture's rows.
TEST(CxImageTest, OpaqueDecodeIntoRowsGivesTheDecodedPixels) {
  // The stride exceeds the width by 3 pixels, so a decoder that takes rows as tightly packed, or
  // writes past a row's end, is caught.
  constexpr int kW = 37, kH = 21, kStride = 40;
  // Its top byte is 0x12, whereas an opaque pixel has 0xFF there, so a written pixel can never be
  // mistaken for an untouched one.
  constexpr std::uint32_t kUntouched = 0x12345678u;
  CxImage opaque(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) opaque.SetPixel(x, y, 0xFF000000u | (x * 7u << 16) | (y * 12u << 8) | ((x ^ y) * 5u));
  }
  CxImage translucent = opaque;
  translucent.SetPixel(3, 4, 0x80400000u);
  auto encode = [](const CxImage& image, DWORD type) {
    std::vector<BYTE> out;
    image.Encode(type, out);
    return out;
  };
  const std::vector<BYTE> png = encode(opaque, CXIMAGE_FORMAT_PNG);
  const std::vector<BYTE> jpeg = encode(opaque, CXIMAGE_FORMAT_JPG);
  // Type, width and height are what the caller claims, which in some cases differs on purpose from
  // what the bytes hold.
  struct Case {
    const char* name;
    const std::vector<BYTE> bytes;
    DWORD type;
    int width, height;
    OpaqueDecode expected;
  };
  const Case cases[] = {
      {"png", png, CXIMAGE_FORMAT_PNG, kW, kH, OpaqueDecode::Decoded},
      {"png, type from the data", png, CXIMAGE_FORMAT_UNKNOWN, kW, kH, OpaqueDecode::Decoded},
      {"jpeg", jpeg, CXIMAGE_FORMAT_JPG, kW, kH, OpaqueDecode::Decoded},
      {"png with alpha", encode(translucent, CXIMAGE_FORMAT_PNG), CXIMAGE_FORMAT_PNG, kW, kH, OpaqueDecode::Unsuitable},
      {"png of another width", png, CXIMAGE_FORMAT_PNG, kW - 1, kH, OpaqueDecode::Unsuitable},
      {"jpeg of another height", jpeg, CXIMAGE_FORMAT_JPG, kW, kH + 1, OpaqueDecode::Unsuitable},
      {"bmp", encode(opaque, CXIMAGE_FORMAT_BMP), CXIMAGE_FORMAT_BMP, kW, kH, OpaqueDecode::Unsuitable},
      {"jpeg said to be png", jpeg, CXIMAGE_FORMAT_PNG, kW, kH, OpaqueDecode::Failed},
  };
  for (const Case& c : cases) {
    // Two spare rows below the picture show writes past its end, and leave room for the case that
    // asks for kH + 1 rows.
    std::vector<std::uint32_t> rows(static_cast<size_t>(kStride) * (kH + 2), kUntouched);
    std::string why;
    EXPECT_EQ(DecodeOpaqueInto(c.bytes.data(), c.bytes.size(), c.type, rows.data(), c.width, c.height, kStride, why),
              c.expected)
        << c.name;
    CxImage decoded;
    // Decode runs just for the cases expected to succeed. For the others this stays false, so the
    // comparison below demands that the whole buffer is untouched.
    const bool decodes = c.expected == OpaqueDecode::Decoded && decoded.Decode(c.bytes.data(), c.bytes.size(), c.type);
    for (int y = 0; y < kH + 2; ++y) {
      for (int x = 0; x < kStride; ++x) {
        const bool inside = decodes && x < kW && y < kH;
        ASSERT_EQ(rows[static_cast<size_t>(y) * kStride + x], inside ? decoded.GetPixel(x, y) : kUntouched)
            << c.name << " at " << x << "," << y;
      }
    }
  }
  for (const auto& [bytes, type] : {std::pair{&png, CXIMAGE_FORMAT_PNG}, std::pair{&jpeg, CXIMAGE_FORMAT_JPG}}) {
    for (size_t cut = 0; cut < bytes->size(); ++cut) {
      std::vector<std::uint32_t> rows(static_cast<size_t>(kStride) * (kH + 1), kUntouched);
      std::string why;
      const OpaqueDecode result = DecodeOpaqueInto(bytes->data(), cut, type, rows.data(), kW, kH, kStride, why);
      // Size and type match here, so cut data must count as failed, or as decoded if enough was
      // left, but never as a picture to hand on to Decode.
      ASSERT_NE(result, OpaqueDecode::Unsuitable) << cut;
      if (result == OpaqueDecode::Failed) {
        ASSERT_FALSE(why.empty()) << cut;
      }
      for (int y = 0; y < kH + 1; ++y) {
        // A failed decode may have filled some picture rows, so only the surroundings are checked:
        // columns 37 to 39 of each picture row and the whole row after the last.
        for (int x = y < kH ? kW : 0; x < kStride; ++x) ASSERT_EQ(rows[static_cast<size_t>(y) * kStride + x], kUntouched);
      }
    }
  }
}

TEST(CxImageTest, CropAndResample) {
  CxImage image = Sample(false);
  CxImage part;
  // The right and bottom edges are exclusive and clipped to the picture: from (1, 1), a 4 x 3
  // image leaves 3 x 2. A rectangle wholly outside, as below, makes Crop fail.
  ASSERT_TRUE(image.Crop(1, 1, 10, 10, &part));
  EXPECT_EQ(part.GetWidth(), 3);
  EXPECT_EQ(part.GetHeight(), 2);
  EXPECT_EQ(part.GetPixel(0, 0), image.GetPixel(1, 1));
  EXPECT_FALSE(image.Crop(5, 5, 9, 9, &part));
  CxImage big;
  ASSERT_TRUE(image.Resample(8, 6, 0, &big));
  // Doubling the size in mode 0 copies source pixels unmixed: (7, 5) halves to (3, 2) and (2, 0)
  // to (1, 0).
  EXPECT_EQ(big.GetPixel(7, 5), image.GetPixel(3, 2));
  EXPECT_EQ(big.GetPixel(2, 0), image.GetPixel(1, 0));
}

TEST(CxImageTest, DrawBlendsPerPixelAlphaAtThePoint) {
  // Counted before the first object is created, so the comparison at the end reveals any GDI
  // object left behind by Draw or by the test.
  const int before = GdiLiveObjectCount();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 10, 10);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  RECT all{0, 0, 10, 10};
  FillRect(dc, &all, white);
  DeleteObject(white);
  CxImage image = Sample(true);
  // The shifted origin proves that Draw takes logical coordinates. Were it ignored, the picture's
  // left column would land at logical x = 1, which is checked to be still white.
  SetViewportOrgEx(dc, 1, 0, nullptr);
  ASSERT_EQ(image.Draw(dc, 2, 3), 1);
  // Image pixel (1, 1) lands at logical (3, 4), device (4, 4): half-transparent red over white.
  const COLORREF half = GetPixel(dc, 3, 4);
  EXPECT_NEAR(GetRValue(half), 191, 2);  // 128 * 0.5 + 255 * 0.5
  EXPECT_NEAR(GetGValue(half), 127, 2);
  EXPECT_EQ(GetPixel(dc, 4, 5), RGB(255, 255, 255)) << "transparent pixel (2, 2)";
  EXPECT_EQ(GetPixel(dc, 2, 3), RGB(0, 0, 0x20));
  EXPECT_EQ(GetPixel(dc, 1, 3), RGB(255, 255, 255));
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 1) << "the DC's state is kept";
  // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap that
  // is still selected.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(CxImageTest, SaveAndLoadThroughAFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "cximage_test";
  // A failed ASSERT leaves the test before the final cleanup, so remains of an earlier run are
  // cleared first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::u16string path = FromUtf8((dir / "picture.png").string());
  const CxImage original = Sample(true);
  ASSERT_TRUE(original.Save(path.c_str(), CXIMAGE_FORMAT_PNG));
  CxImage loaded;
  ASSERT_TRUE(loaded.Load(path.c_str(), CXIMAGE_FORMAT_UNKNOWN));
  EXPECT_EQ(loaded.GetPixel(1, 1), original.GetPixel(1, 1));
  EXPECT_FALSE(loaded.Load(FromUtf8((dir / "missing.png").string()).c_str(), CXIMAGE_FORMAT_PNG));
  std::filesystem::remove_all(dir);
}

}  // namespace
