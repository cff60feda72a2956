#include "core/drawingstartup.h"

#include "core/bmpimg.h"
#include "core/gdipluscanvas.h"
#include "core/globalimageset.h"
#include "core/uifonts.h"

void InstallDrawingStartupHooks(CG::StartupHooks& hooks) {
  hooks.attach.initGdiLock = InitGdiLock;
  hooks.attach.createGlobalImageSet = CG::CreateGlobalImageSet;
  hooks.init.startGdiPlus = [] { StartGdiPlus(); };
  hooks.init.createFonts = CG::CreateUiFonts;
  hooks.init.loadGlobalImages = CG::LoadGlobalImages;
  hooks.dispose.freeGlobalImages = CG::FreeGlobalImages;
  hooks.dispose.deleteFonts = CG::DeleteUiFonts;
  hooks.detach.destroyGlobalImageSet = CG::DestroyGlobalImageSet;
  hooks.detach.deleteGdiLock = DeleteGdiLock;
}
