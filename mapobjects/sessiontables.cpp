/*
 * Connects the map-object store to the screens: the constructor makes the announcer the store's
 * listener and the port its packet sender. The announcer then walks the 100 screen slots in order
 * for each store announcement, updating panes and firing host events. The lookups over the same
 * slots find the screen that a view id belongs to.
 */
#include "mapobjects/sessiontables.h"

#include "mapobjects/mapobjectimagelist.h"
#include "session/idrovikaneventsource.h"

namespace MapObjects {

int SessionPort::FindScreenByViewId(int viewId) {
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    IMapPaneActions* pane = GetMapPane(slot);
    // A pane with the right id but no event source doesn't end the search, so callers can use the
    // slot's source directly.
    if (pane != nullptr && pane->GetViewId() == viewId && GetEventSource(slot) != nullptr) return slot;
  }
  return -1;
}

IDrovikanEventSource* SessionPort::FindEventSource(int viewId) {
  const int slot = FindScreenByViewId(viewId);
  return slot >= 0 ? GetEventSource(slot) : nullptr;
}

IDrovikanEventSource* SessionPort::FirstEventSource() {
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    if (IDrovikanEventSource* source = GetEventSource(slot)) return source;
  }
  return nullptr;
}

void StoreAnnouncer::OnMapObjectAdded(std::int32_t index, bool replaced) {
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    IMapPaneActions* pane = port_.GetMapPane(slot);
    if (pane == nullptr) continue;
    // An update takes the place of the object's row instead of adding a second one.
    if (replaced) pane->RemoveMapObjectRow(index);
    // Found again for every screen: the host's sink of the previous screen may have grown the
    // store and moved its records.
    if (const MapObject* object = store_.GetAt(index)) pane->InsertMapObjectRow(index, *object);
    pane->Invalidate();
    // Fired after the row and repaint, so the host's sink finds this pane already updated.
    if (IDrovikanEventSource* source = port_.GetEventSource(slot)) source->FireAddedMapObjectEvent(index);
  }
}

void StoreAnnouncer::OnMapObjectDeleting(std::int32_t index) {
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    // Needs no map pane, unlike the added and deleted events, which skip slots without one.
    if (IDrovikanEventSource* source = port_.GetEventSource(slot)) source->FireDeletingMapObjectEvent(index);
  }
}

void StoreAnnouncer::OnMapObjectDeleted(std::int32_t index) {
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    IMapPaneActions* pane = port_.GetMapPane(slot);
    if (pane == nullptr) continue;
    pane->RemoveMapObjectRow(index);
    pane->Invalidate();
    if (IDrovikanEventSource* source = port_.GetEventSource(slot)) source->FireDeletedMapObjectEvent(index);
  }
}

void StoreAnnouncer::ResetImageList() {
  if (MapObjectImageList* images = GetMapObjectImageList()) images->Init();
}

SessionTables::SessionTables(SessionPort& port) : port_(port), announcer_(port, Store) {
  // The store keeps a pointer into this object, which therefore must stay at its address; copying
  // is deleted.
  Store.SetListener(&announcer_);
  Store.SetPacketSender(&port);
}

}  // namespace MapObjects
