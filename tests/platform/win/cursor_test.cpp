/*
 * Exercises cursor handles and pointer coordinates: a standard cursor loads as one shared handle
 * that maps back to its numeric id, and a pointer position set on the screen converts to a
 * window's client area and back.
 */
#include <gtest/gtest.h>

#include "platform/win/cursor.h"
#include "platform/win/window.h"

namespace {

TEST(CursorTest, StandardCursorsAreSharedHandlesThatSayWhatTheyAre) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
  EXPECT_NE(LoadCursorW(nullptr, IDC_HAND), arrow);
  EXPECT_EQ(StandardCursorId(arrow), 32512);
  EXPECT_EQ(CursorResourceId(arrow), 0);
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, u"IDC_ARROW"), nullptr);
  EXPECT_EQ(StandardCursorId(reinterpret_cast<HCURSOR>(&arrow)), 0);  // not a cursor

  // SetCursor returns the cursor it replaces, so the second call both restores the old one and
  // proves that the first took hold.
  HCURSOR previous = SetCursor(arrow);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(SetCursor(previous), arrow);
}

TEST(CursorTest, ThePointerConvertsToAWindowsClientCoordinates) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"CursorTestWindow";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  HWND window = CreateWindowExW(0, u"CursorTestWindow", u"", 0, 100, 40, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  SetCursorPos(130, 90);
  POINT p{};
  ASSERT_TRUE(GetCursorPos(&p));
  ASSERT_TRUE(ScreenToClient(window, &p));
  // The client area starts at the window's own corner (100, 40), so 130 - 100 = 30 and 90 - 40 =
  // 50.
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 50);
  ASSERT_TRUE(ClientToScreen(window, &p));
  EXPECT_EQ(p.x, 130);
  DestroyWindow(window);
  EXPECT_FALSE(ScreenToClient(window, &p));
  UnregisterClassW(u"CursorTestWindow", nullptr);
  SetCursorPos(0, 0);
}

}  // namespace
