/*
 * Builds GDI fonts from a face name, style bits and a height, and keeps three shared ones in
 * globals. CreateUiFonts fills only null slots and DeleteUiFonts nulls what it deletes, so either
 * call can be repeated.
 */
#include "core/uifonts.h"

HFONT CreateUiFont(const WCHAR* faceName, int style, int height) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWidth = 0;
  font.lfWeight = (style & kFontBold) != 0 ? FW_BOLD : FW_DONTCARE;
  font.lfItalic = (style & kFontItalic) != 0 ? 1 : 0;
  font.lfUnderline = (style & kFontUnderline) != 0 ? 1 : 0;
  font.lfStrikeOut = (style & kFontStrikeOut) != 0 ? 1 : 0;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // Stopping at 31 characters leaves the last of the 32 lfFaceName slots at the zero set by
  // font{}, which ends the name. A null faceName leaves it empty.
  for (int i = 0; faceName != nullptr && i < kUiFaceNameCapacity && faceName[i] != 0; ++i) {
    font.lfFaceName[i] = faceName[i];
  }
  return CreateFontIndirectW(&font);
}

namespace CG {

HFONT FontTitle = nullptr;
HFONT FontBold = nullptr;
HFONT FontNormal = nullptr;

void CreateUiFonts() {
  if (FontTitle == nullptr) FontTitle = CreateUiFont(u"Tahoma", kFontBold, 18);
  if (FontBold == nullptr) FontBold = CreateUiFont(u"Tahoma", kFontBold, 12);
  if (FontNormal == nullptr) FontNormal = CreateUiFont(u"Tahoma", 0, 12);
}

void DeleteUiFonts() {
  for (HFONT* font : {&FontTitle, &FontBold, &FontNormal}) {
    if (*font != nullptr) DeleteObject(*font);
    *font = nullptr;
  }
}

}  // namespace CG
