// The user-interface fonts: CreateUiFont and the three process-wide Tahoma fonts.
#pragma once

#include "platform/gdi/gdi.h"

// Style flags of CreateUiFont.
inline constexpr int kFontBold = 1 << 0;
inline constexpr int kFontItalic = 1 << 1;
inline constexpr int kFontUnderline = 1 << 2;
inline constexpr int kFontStrikeOut = 1 << 3;
inline constexpr int kUiFaceNameCapacity = 31;  // characters of the face name that are used

// A font of the given LOGFONT height, width 0, weight 700 for kFontBold (else the default),
// italic, underline and strike-out by the flags, DEFAULT_CHARSET, the first 31 characters of the
// face name. The caller deletes it; null when it cannot be made.
HFONT CreateUiFont(const WCHAR* faceName, int style, int height);

namespace CG {
// Made by the start-up (CreateUiFonts), deleted by the tear-down (DeleteUiFonts); null between.
// UI thread only.
extern HFONT FontTitle;   // Tahoma bold 18
extern HFONT FontBold;    // Tahoma bold 12
extern HFONT FontNormal;  // Tahoma normal 12
void CreateUiFonts();
void DeleteUiFonts();
}  // namespace CG
