/*
 * Keeps the tool of a map pane and shows the cursor that goes with it. SetTool stores a valid new
 * tool and reports it to the owner, if there is one; SetCursor reads the stored tool and changes
 * nothing.
 */
#include "mappane/maptool.h"

#include "session/idrovikaneventsource.h"
#include "core/inisettings.h"
#include "platform/win/cursor.h"
#include "platform/win/module.h"
#include "platform/win/resource.h"

using namespace MapTools;

void MapToolState::SetTool(int tool) {
  if (tool < MT_DRAG || tool > MT_SHORTEST_PATH) return;
  // Done before the test for an unchanged tool, so choosing it again still turns the display on.
  if (tool == MT_ADD_MAP_OBJECT) GetIniSettings().ShowBuildingRegion = 1;
  if (tool == Tool) return;
  Tool = tool;
  if (Owner != nullptr) Owner->FireMapToolChanged(tool);
}

namespace {

HCURSOR ModuleCursor(int id) { return LoadCursorW(GetOwnModuleHandle(), MAKEINTRESOURCEW(id)); }

}  // namespace

void MapToolState::SetCursor(bool dragging) const {
  HCURSOR cursor = nullptr;
  switch (Tool) {
    case MT_DRAG: cursor = dragging ? ModuleCursor(kCursorDragging) : nullptr; break;
    case MT_ZOOM_IN: cursor = ModuleCursor(kCursorZoomIn); break;
    case MT_ZOOM_OUT: cursor = ModuleCursor(kCursorZoomOut); break;
    case MT_ADD_MAP_OBJECT:
    case MT_MEASURE_DISTANCE:
    case MT_SHORTEST_PATH: cursor = ModuleCursor(kCursorCross); break;
    default: break;
  }
  ::SetCursor(cursor != nullptr ? cursor : LoadCursorW(nullptr, IDC_ARROW));
}
