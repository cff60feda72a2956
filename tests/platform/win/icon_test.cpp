// Window icons: loading the module's group icons at a size, their handles, and the icons windows
// keep (class icons, WM_SETICON).
#include "platform/win/icon.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/image/cximage.h"
#include "platform/win/lasterror.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace {

constexpr int kWindowIcon = 112;  // the module's window icon: pictures of 16 and 32 pixels

// A failed read is reported but does not stop the test, because the fatal assertions cannot be
// used in a function that returns a value. The caller then gets an empty picture, so sizes are
// asserted before pixels are indexed.
platform::IconImage PictureOf(HICON icon) {
  platform::IconImage picture;
  EXPECT_TRUE(platform::IconPicture(icon, &picture));
  return picture;
}

// With flags of 0 the caller owns the icon and has to destroy it, unlike the shared ones from
// LoadIconW.
HICON Load(int id, int cx, int cy, UINT flags = 0) {
  return static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, flags));
}

TEST(IconTest, AnIconHasTheSizeAskedForAndTheNearestPicturesPixels) {
  // The group resource is decoded directly here, without LoadImageW, so the expected pixels come
  // from a separate path.
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(kWindowIcon), RT_GROUP_ICON);
  ASSERT_NE(resource, nullptr);
  DecodedImage largest;  // the 32-pixel picture
  std::string why;
  ASSERT_TRUE(DecodeIco(static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource))),
                        SizeofResource(nullptr, resource), largest, why))
      << why;
  ASSERT_EQ(largest.width, 32);

  HICON big = Load(kWindowIcon, 32, 32);
  ASSERT_NE(big, nullptr);
  const platform::IconImage bigPicture = PictureOf(big);
  EXPECT_EQ(bigPicture.width, 32);
  EXPECT_EQ(bigPicture.height, 32);
  EXPECT_EQ(bigPicture.pixels, largest.pixels);

  HICON small = Load(kWindowIcon, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  ASSERT_NE(small, nullptr);
  const platform::IconImage smallPicture = PictureOf(small);
  ASSERT_EQ(smallPicture.width, 16);
  ASSERT_EQ(smallPicture.height, 16);
  // The top byte of a pixel is its alpha. The first pixel is the corner, and 8 * 16 + 8 = 136 is
  // row 8, column 8 of the 16-pixel picture.
  EXPECT_NE(smallPicture.pixels.front() >> 24, 0xFFu) << "the corners of the round icon are see-through";
  EXPECT_EQ(smallPicture.pixels[8 * 16 + 8] >> 24, 0xFFu) << "its middle is not";

  // 20 lies nearer 16 than 32: the small picture, stretched.
  HICON stretched = Load(kWindowIcon, 20, 20);
  const platform::IconImage stretchedPicture = PictureOf(stretched);
  // 20 * 20 = 400; the size is asserted first because the loops index the pixels directly.
  ASSERT_EQ(stretchedPicture.pixels.size(), 400u);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Each target pixel takes the source pixel at its coordinate times 16 / 20, rounded down: x
      // = 5 reads column 4 and x = 19 reads column 304 / 20 = 15, so the last column stays inside
      // the source.
      ASSERT_EQ(stretchedPicture.pixels[y * 20 + x], smallPicture.pixels[(y * 16 / 20) * 16 + x * 16 / 20]) << x << "," << y;
    }
  }
  // No size: the large icon size.
  HICON defaulted = Load(kWindowIcon, 0, 0);
  EXPECT_EQ(PictureOf(defaulted).pixels, largest.pixels);

  for (HICON icon : {big, small, stretched, defaulted}) EXPECT_TRUE(DestroyIcon(icon));
}

TEST(IconTest, DestroyedAndMadeUpHandlesAreRefusedAndSharedIconsStay) {
  // Once destroyed, the handle is refused both for reading its picture and for a second destroy,
  // which sets ERROR_INVALID_HANDLE.
  HICON owned = Load(kWindowIcon, 16, 16);
  ASSERT_TRUE(DestroyIcon(owned));
  platform::IconImage picture;
  EXPECT_FALSE(platform::IconPicture(owned, &picture));
  SetLastError(0);
  EXPECT_FALSE(DestroyIcon(owned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The address of a local variable was never given out as an icon, so it is turned down like a
  // stale handle.
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(&picture)));

  // LoadIconW gives the same handle on each load, so other holders may be using it. DestroyIcon
  // therefore reports success but leaves the icon alive, and its picture can still be read.
  HICON shared = LoadIconW(nullptr, MAKEINTRESOURCEW(kWindowIcon));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(kWindowIcon)), shared);
  EXPECT_TRUE(DestroyIcon(shared));
  EXPECT_EQ(PictureOf(shared).width, 32);
}

TEST(IconTest, MissingOrBrokenIconsLoadNothing) {
  static const char kNoEntries[] = {0, 0, 1, 0, 1, 0};
  // One 16-pixel entry whose picture lies past the end of the file.
  static const char kPastTheEnd[] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 100, 0, 0, 0, 22, 0, 0, 0};
  static const char kNotAPicture[] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0, 22, 0, 0, 0, 1, 2, 3, 4};
  static const EmbeddedResource kTable[] = {
      {kResourceGroupIcon, 1, kNoEntries, sizeof kNoEntries},
      {kResourceGroupIcon, 2, kPastTheEnd, sizeof kPastTheEnd},
      {kResourceGroupIcon, 3, kNotAPicture, sizeof kNotAPicture},
  };
  // From here a null module finds its icons in this table. The previous one has to go back at the
  // end, so the loop uses only checks that do not leave the test early.
  const EmbeddedResource* previous = SetResourceTable(kTable, std::size(kTable));
  struct Case {
    int id;
    UINT type;
    DWORD error;
  };
  // Entries that exist but cannot be used give ERROR_INVALID_DATA, while id 4 is not in the table
  // at all. The last case names a broken entry with an unsupported type and gets the type's error.
  const Case cases[] = {
      {1, IMAGE_ICON, ERROR_INVALID_DATA},
      {2, IMAGE_ICON, ERROR_INVALID_DATA},
      {3, IMAGE_ICON, ERROR_INVALID_DATA},
      {4, IMAGE_ICON, ERROR_RESOURCE_NAME_NOT_FOUND},
      {1, 0 /* a bitmap */, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that the error of the case before cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(c.id), c.type, 16, 16, 0), nullptr) << c.id;
    EXPECT_EQ(GetLastError(), c.error) << c.id;
  }
  SetResourceTable(previous, 0);
}

TEST(IconTest, AWindowShowsItsOwnIconsElseItsClasssAndOneSizeStandsForBoth) {
  HICON big = Load(kWindowIcon, 32, 32);
  HICON small = Load(kWindowIcon, 16, 16);
  // A third, separate handle, so that comparing handles tells the window's own icon from both
  // class icons.
  HICON other = Load(kWindowIcon, 24, 24);
  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = DefWindowProcW;
  info.lpszClassName = u"IconTestWindow";
  info.hIcon = big;
  info.hIconSm = small;
  ASSERT_NE(RegisterClassExW(&info), 0);
  WNDCLASSEXW wrongSize = info;
  // The structure size is how RegisterClassExW recognises its argument, so any other value is
  // refused even though the remaining fields are good.
  wrongSize.cbSize = sizeof(WNDCLASSW);
  wrongSize.lpszClassName = u"IconTestWrongSize";
  EXPECT_EQ(RegisterClassExW(&wrongSize), 0);

  HWND window = CreateWindowExW(0, u"IconTestWindow", u"", 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HICON shownBig = nullptr;
  HICON shownSmall = nullptr;
  // The window has set no icon yet, so both come from its class.
  ASSERT_TRUE(GetShownWindowIcons(window, &shownBig, &shownSmall));
  EXPECT_EQ(shownBig, big);
  EXPECT_EQ(shownSmall, small);

  // Its own big icon, which also stands in for the small one once the class has none to give.
  EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(other)), 0);
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(other));
  // WM_GETICON reports only what WM_SETICON stored, not the class icon that is being shown for the
  // small size.
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
  ASSERT_TRUE(GetShownWindowIcons(window, &shownBig, &shownSmall));
  EXPECT_EQ(shownBig, other);
  // The class's small icon goes before the window's own big one.
  EXPECT_EQ(shownSmall, small);
  // Setting a null icon removes the window's own and returns it. The caller keeps ownership
  // throughout, which is why other is destroyed at the end of the test.
  EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(other));
  DestroyWindow(window);
  UnregisterClassW(u"IconTestWindow", nullptr);

  // The structure is used again with big still in hIcon, so this class differs only in its name
  // and the absent small icon.
  info.lpszClassName = u"IconTestBigOnly";
  info.hIconSm = nullptr;
  ASSERT_NE(RegisterClassExW(&info), 0);
  window = CreateWindowExW(0, u"IconTestBigOnly", u"", 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(GetShownWindowIcons(window, &shownBig, &shownSmall));
  EXPECT_EQ(shownBig, big);
  EXPECT_EQ(shownSmall, big);
  DestroyWindow(window);
  UnregisterClassW(u"IconTestBigOnly", nullptr);
  EXPECT_FALSE(GetShownWindowIcons(window, &shownBig, &shownSmall));
  // Neither the windows nor the classes destroyed these icons, so they are released here, after
  // everything that could show them is gone.
  for (HICON icon : {big, small, other}) DestroyIcon(icon);
}

}  // namespace
