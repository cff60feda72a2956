#include "mapobjects/mapobjectimagelist.h"

#include <new>

namespace MapObjects {

namespace {

// A plain pointer: the list is made and freed by the attach and detach slots, which may run after
// the runtime has destroyed the C++ statics of the library.
MapObjectImageList* g_list = nullptr;

}  // namespace

void MapObjectImageList::FreeEntries() {
  Entries.reset();
  Count = 0;
  Capacity = 0;
}

void MapObjectImageList::Empty() {
  if (Font != nullptr) DeleteObject(Font);
  Font = nullptr;
  DefaultImage.Destroy();
  FreeEntries();
  Initialised = false;
}

MapObjectImageList* GetMapObjectImageList() { return g_list; }

void CreateMapObjectImageList() {
  if (g_list == nullptr) g_list = new (std::nothrow) MapObjectImageList();
}

void EmptyMapObjectImageList() {
  if (g_list != nullptr) g_list->Empty();
}

void FreeMapObjectImageList() {
  delete g_list;  // emptied by its destructor
  g_list = nullptr;
}

void InstallMapObjectImageStartupHooks(CG::StartupHooks& hooks) {
  hooks.attach.createMapObjectImageList = &CreateMapObjectImageList;
  hooks.dispose.emptyMapObjectImageList = &EmptyMapObjectImageList;
  hooks.detach.freeMapObjectImageList = &FreeMapObjectImageList;
}

}  // namespace MapObjects
