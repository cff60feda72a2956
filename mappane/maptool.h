// The map tool of one pane (what the left button does in the map) and the cursor that goes
// with it. The tool values are the type library's MAP_TOOL values. UI thread only.
#pragma once

#include "core/typelibenums.h"
#include "platform/win/wintypes.h"

class IDrovikanEventSource;

namespace MapTools {
#define MAPPANE_TOOL_VALUE(name, value) inline constexpr int name = value;
TYPELIB_VALUES_MAP_TOOL(MAPPANE_TOOL_VALUE)
#undef MAPPANE_TOOL_VALUE
}  // namespace MapTools

// The module's cursors of the tools.
inline constexpr int kCursorZoomIn = 679;
inline constexpr int kCursorZoomOut = 680;
inline constexpr int kCursorDragging = 681;
inline constexpr int kCursorCross = 682;

struct MapToolState {
  int Tool = MapTools::MT_DRAG;
  IDrovikanEventSource* Owner = nullptr;  // the screen's event source; borrowed

  // Values outside MT_DRAG .. MT_SHORTEST_PATH are ignored. MT_ADD_MAP_OBJECT turns the
  // map-object display on, whatever the current tool. A change of tool raises MapToolChanged.
  void SetTool(int tool);
  // The cursor of the current tool (the open hand while dragging with MT_DRAG).
  void SetCursor(bool dragging) const;
};
