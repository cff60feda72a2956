// The user-interface layer's part of the process start-up: the popup alarm fonts and records and
// the list views' scroll-bar registry.
#pragma once

#include "core/global.h"

void InstallUiStartupHooks(CG::StartupHooks& hooks);
