// The company logo: its record line and its 70 % blend on the pane, read back from the pixels.
#include <gtest/gtest.h>

#include <string>

#include "mappane_fixture.h"

namespace {

TEST(UserLogoLineTest, NameStampAndNumberOnlyWithFourFields) {
  struct Case {
    const char* line;
    const char16_t* name;
    const char16_t* stamp;
    int number;
  };
  for (const Case& c : {Case{"C420,logo.bmp,20260101,7", u"logo.bmp", u"20260101", 7},
                        Case{"C420,\xc3\xa4.bmp,s,-3x,extra", u"\u00e4.bmp", u"s", -3},
                        Case{"C420,logo.bmp,s,", u"logo.bmp", u"s", 0},
                        Case{"C420,logo.bmp,s", u"", u"", 0}, Case{"", u"", u"", 0}}) {
    SCOPED_TRACE(c.line);
    WCHAR name[kLogoNameCapacity + 1] = u"x";
    WCHAR stamp[kLogoStampCapacity + 1] = u"x";
    int number = 99;
    ParseUserLogoLine(name, stamp, &number, c.line);
    EXPECT_EQ(std::u16string(name), c.name);
    EXPECT_EQ(std::u16string(stamp), c.stamp);
    EXPECT_EQ(number, c.number);
  }
}

using UserLogoTest = MapPaneTest;

TEST_F(UserLogoTest, TheLogoIsBlendedAtSeventyPercentBelowTheTopRightCorner) {
  // A 20 x 10 red logo whose top-left pixel (the transparent colour) is blue.
  HDC scratch = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(scratch, 20, 10);
  HGDIOBJ old = SelectObject(scratch, picture);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 20, 10};
  FillRect(scratch, &all, red);
  DeleteObject(red);
  SetPixel(scratch, 0, 0, RGB(0, 0, 255));
  SelectObject(scratch, old);
  DeleteDC(scratch);
  pane_.Logo.LoadedOnce = true;  // no logo record is read in this test
  pane_.ViewModeIconsVisible = false;

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, 800, 600);
  HGDIOBJ oldTarget = SelectObject(dc, target);
  const int left = 800 - 20 - 14;
  const int top = 20;
  pane_.Paint(dc);  // the map alone
  const COLORREF under = GetPixel(dc, left + 10, top + 5);
  const COLORREF corner = GetPixel(dc, left, top);
  const COLORREF beside = GetPixel(dc, left + 20, top + 5);
  ASSERT_TRUE(pane_.Logo.Image.Init(picture, true, 0, 0));
  pane_.Paint(dc);
  const COLORREF logo = GetPixel(dc, left + 10, top + 5);
  auto blended = [](int source, int dest) { return (source * 180 + dest * 75) / 255; };
  EXPECT_NEAR(GetRValue(logo), blended(255, GetRValue(under)), 1);
  EXPECT_NEAR(GetGValue(logo), blended(0, GetGValue(under)), 1);
  EXPECT_NEAR(GetBValue(logo), blended(0, GetBValue(under)), 1);
  EXPECT_EQ(GetPixel(dc, left, top), corner);          // the transparent colour shows the map
  EXPECT_EQ(GetPixel(dc, left + 20, top + 5), beside);  // 14 pixels of map to the right
  SelectObject(dc, oldTarget);
  DeleteObject(target);
  DeleteDC(dc);
}

}  // namespace
