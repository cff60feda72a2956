// UserLogo: the company logo of one map pane, a BMP picture from the account's Files folder named
// by the logo record "userlogo.dat" in its Data folder. It is loaded once, on the first paint
// after the pane was made or told that the picture arrived; the picture's top-left colour is
// transparent.
//
// Owns: the logo bitmap and its mask. UI thread only.
#pragma once

#include "core/bmpimg.h"
#include "platform/gdi/gdi.h"

inline constexpr int kLogoNameCapacity = 100;
inline constexpr int kLogoStampCapacity = 15;
inline constexpr int kLogoLineBytes = 255;
// The logo's place and weight on the pane.
inline constexpr int kLogoRightMargin = 14;
inline constexpr int kLogoTopMargin = 20;
inline constexpr BYTE kLogoAlpha = 180;

// Splits a logo line ("C420,name,stamp,number,...") into its name, stamp and number; a line with
// fewer than four fields names no logo (all three cleared).
void ParseUserLogoLine(WCHAR* name, WCHAR* stamp, int* number, const char* line);
// Reads the stored logo record. False without a Data or a Files folder. A record whose picture is
// not in the Files folder yet reads as no logo (name, stamp and number cleared).
bool ReadUserLogoRecord(WCHAR* name, WCHAR* stamp, int* number);

class UserLogo {
 public:
  // Loads the picture once (see the class comment); a later call does nothing until Reload.
  void Load(HDC dc);
  // Draws the logo with its transparency mask at (x, y), loading it first when there is none.
  void Draw(HDC dc, int x, int y);
  // The picture arrived or changed: the next Load reads it again.
  void Reload() { LoadedOnce = false; }

  bool LoadedOnce = false;
  BmpImage Image;
};
