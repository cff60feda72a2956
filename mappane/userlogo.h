// UserLogo: the company logo of one map pane, a BMP picture from the account's Files folder named
// by the logo record "userlogo.dat" in its Data folder. It is loaded once, on the first paint
// after the pane was made or told that the picture arrived; the picture's top-left colour is
// transparent.
//
// Owns: the logo bitmap and its mask. UI thread only.
#pragma once

#include "core/bmpimg.h"
#include "mapobjects/userlogorecord.h"
#include "platform/gdi/gdi.h"

// The logo's place and weight on the pane.
inline constexpr int kLogoRightMargin = 14;
inline constexpr int kLogoTopMargin = 20;
inline constexpr BYTE kLogoAlpha = 180;

class UserLogo {
 public:
  // Loads the picture once (see the class comment); a later call does nothing until Reload.
  void Load(HDC dc);
  // Draws the logo with its transparency mask at (x, y), loading it first when there is none.
  void Draw(HDC dc, int x, int y);
  // The picture arrived or changed: the next Load reads it again.
  void Reload() { LoadedOnce = false; }
  // The logo was withdrawn: the picture goes, and none is loaded until Reload.
  void Remove() { Image.Destroy(); }

  bool LoadedOnce = false;
  BmpImage Image;
};
