#include "ui/popupalarmwindow.h"

#include "core/diagnosticlog.h"
#include "core/uifonts.h"
#include "platform/win/lasterror.h"
#include "platform/win/window.h"

namespace {

constexpr const WCHAR* kFile = u"popupalarmwindow";
constexpr const WCHAR* kFontFace = u"Verdana";
constexpr int kFontHeight = 15;

constinit PopupAlarmWindowList g_list{};

void DeleteFont(HFONT& font) {
  if (font != nullptr) DeleteObject(font);
  font = nullptr;
}

}  // namespace

HFONT PopupAlarmWindow::FontNormal = nullptr;
HFONT PopupAlarmWindow::FontBold = nullptr;

void PopupAlarmWindow::CreateFonts() {
  if (FontNormal == nullptr) FontNormal = CreateUiFont(kFontFace, 0, kFontHeight);
  if (FontBold == nullptr) FontBold = CreateUiFont(kFontFace, kFontBold, kFontHeight);
}

void PopupAlarmWindow::Dispose() {
  if (Window != nullptr && !DestroyWindow(Window)) {
    LogWriteError(GetDiagnosticLog(), kFile, u"PopupAlarmWindow::Dispose", __LINE__, GetLastError());
  }
  *this = PopupAlarmWindow{};
}

void PopupAlarmWindowList::Dispose() {
  for (std::int32_t i = 0; i < Count; ++i) Records[i].Dispose();
  delete[] Records;
  Records = nullptr;
  Count = 0;
  DeleteFont(PopupAlarmWindow::FontNormal);
  DeleteFont(PopupAlarmWindow::FontBold);
}

PopupAlarmWindowList& GetPopupAlarmWindowList() { return g_list; }
