// The cache of built-in vehicle icons: 64 process-wide slots, each one icon decoded for one
// colour with its 36 heading arrows. The slots are made empty at attach and destroyed at detach;
// the icon picker fills them and hands their pictures to the vehicle markers.
//
// Thread: the UI thread (attach and detach: the thread that loads the library).
#pragma once

#include <array>

#include "core/bmpimg.h"
#include "core/global.h"
#include "platform/image/cximage.h"

inline constexpr int kVehicleImgSlotCount = 64;
inline constexpr int kVehicleHeadingArrowCount = 36;   // arrow k points at heading 10k degrees
inline constexpr int kBuiltinIconNameCapacity = 51;    // characters with the terminator

// A slot is free while its name is empty.
struct BuiltinIconSlot {
  WCHAR Name[kBuiltinIconNameCapacity] = {};  // the resolved file name
  COLORREF ColourCode = 0;
  CxImage Picture;
  std::array<BmpImage, kVehicleHeadingArrowCount> Arrows;

  bool IsFree() const { return Name[0] == 0; }
};

// The 64 slots; null before attach, after detach, or when they could not be made.
BuiltinIconSlot* GetVehicleImgSlots();

// Makes the 64 empty slots once; a failed allocation leaves none.
void CreateVehicleImgSlots();
// Destroys every slot's arrows and picture, then the slots.
void DestroyVehicleImgSlots();

void InstallVehicleImageStartupHooks(CG::StartupHooks& hooks);
