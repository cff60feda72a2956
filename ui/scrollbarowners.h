// The list views' scroll-bar registry: the one process-wide table of {scroll-bar window, owning
// list view} pairs through which the control's window procedure routes scroll messages to the
// list pane that owns the bar. Freed by every tear-down and with the static objects.
//
// Thread: the UI thread (the static objects: the thread that unloads the library).
#pragma once

#include <cstdint>

#include "core/global.h"

class CListView;

struct ScrollBarOwner {
  HWND Window = nullptr;  // none: a free entry
  CListView* Owner = nullptr;
};

// A static object: constant-initialised and trivially destructible, so the array is a plain
// pointer that Free releases (made with new[]).
struct ScrollBarOwners {
  // Frees the array; count 0. Harmless on an empty table.
  void Free();
  // Reuses the first free entry, else grows the array by 30 zeroed entries; a failed growth
  // registers nothing (false).
  bool Add(HWND window, CListView* owner);
  // Frees the entry of that window (none for a null window).
  void Remove(HWND window);
  // The pane that owns the bar; null when the window is not registered.
  CListView* Find(HWND window) const;

  ScrollBarOwner* Entries = nullptr;
  std::int32_t Count = 0;
};

ScrollBarOwners& GetListScrollBarRegistry();
