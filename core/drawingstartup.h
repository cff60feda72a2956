// The drawing toolkit's part of the process start-up: the GDI lock, GDI+, the UI fonts and the
// built-in image set.
#pragma once

#include "core/global.h"

void InstallDrawingStartupHooks(CG::StartupHooks& hooks);
