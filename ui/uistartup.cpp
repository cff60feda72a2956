/*
 * Fills the start-up hooks with the popup alarm and list scroll-bar callbacks, then installs the
 * context menus and passes the alarm services on. The registry's Free and the list's Dispose each
 * hang on two hooks.
 */
#include "ui/uistartup.h"

#include "ui/contextmenu.h"
#include "ui/popupalarmwindow.h"
#include "ui/scrollbarowners.h"

void InstallUiStartupHooks(CG::StartupHooks& hooks) {
  hooks.init.createPopupAlarmFonts = &PopupAlarmWindow::CreateFonts;
  hooks.dispose.freeListScrollBarRegistry = [] { GetListScrollBarRegistry().Free(); };
  hooks.detach.disposePopupAlarmWindow = [] { GetPopupAlarmWindowList().Dispose(); };
  hooks.statics.destroyListScrollBarRegistry = [] { GetListScrollBarRegistry().Free(); };
  hooks.statics.destroyPopupAlarmWindow = [] { GetPopupAlarmWindowList().Dispose(); };
  InstallContextMenus();
  SetAlarmServices(&GetPopupAlarmServices());
}
