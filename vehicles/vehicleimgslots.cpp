#include "vehicles/vehicleimgslots.h"

#include <new>

#include "vehicles/vehicleimages.h"

namespace {

// A plain pointer: the slots are made and destroyed by the attach and detach slots, which may
// run after the runtime has destroyed the C++ statics of the library.
BuiltinIconSlot* g_slots = nullptr;

}  // namespace

BuiltinIconSlot* GetVehicleImgSlots() { return g_slots; }

void CreateVehicleImgSlots() {
  if (g_slots == nullptr) g_slots = new (std::nothrow) BuiltinIconSlot[kVehicleImgSlotCount];
}

void DestroyVehicleImgSlots() {
  GetVehicleImages().Clear();  // the downloaded sets' bitmaps go with the built-in ones
  if (g_slots == nullptr) return;
  for (int i = 0; i < kVehicleImgSlotCount; ++i) {
    for (BmpImage& arrow : g_slots[i].Arrows) arrow.Destroy();
    g_slots[i].Picture.Destroy();
  }
  delete[] g_slots;
  g_slots = nullptr;
}

void InstallVehicleImageStartupHooks(CG::StartupHooks& hooks) {
  hooks.attach.createVehicleImgSlots = &CreateVehicleImgSlots;
  hooks.detach.destroyVehicleImgSlots = &DestroyVehicleImgSlots;
}
