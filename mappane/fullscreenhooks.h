// The full-screen window belongs to the control, a layer above the map pane; the control installs
// how the pane's commands open and close it. Hooks left null do nothing.
//
// UI thread only.
#pragma once

class IDrovikanEventSource;

struct FullScreenHooks {
  // Opens the full-screen window for the control behind the event source.
  void (*Open)(IDrovikanEventSource* events) = nullptr;
  // Asks the open full-screen window to close.
  void (*Close)() = nullptr;
};

FullScreenHooks& GetFullScreenHooks();
