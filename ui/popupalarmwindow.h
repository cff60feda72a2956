// The alarm popups: one small top-level window per vehicle, shared by every control of the
// process. This file holds the process-wide list of popup records and the two fonts the popups
// draw with: the fonts are made by the start-up when absent and live until detach; the records
// are disposed at detach and again, finding nothing, with the static objects.
//
// Thread: the UI thread (detach and the static objects: the thread that unloads the library).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/global.h"
#include "platform/gdi/gdi.h"

inline constexpr int kPopupAlarmRowCount = 24;
inline constexpr int kPopupVehicleIdCapacity = 51;  // characters with the terminator
inline constexpr int kPopupMapTextCapacity = 128;

struct PopupAlarmRow {
  std::u16string Label;
  std::u16string Value;
  RECT LabelRect{};
  RECT ValueRect{};
};

// One popup record; free while its vehicle id is empty.
class PopupAlarmWindow {
 public:
  // Destroys the window if there is one (a failure is logged and the handle forgotten anyway),
  // frees the rows and clears every field, which frees the record for reuse.
  void Dispose();

  bool IsFree() const { return VehicleId[0] == 0; }

  WCHAR VehicleId[kPopupVehicleIdCapacity] = {};
  HWND Window = nullptr;
  std::array<PopupAlarmRow, kPopupAlarmRowCount> Rows;
  std::int32_t RowCount = 0;
  bool LaidOut = false;
  RECT LinkRect{};
  double Longitude = 0;
  double Latitude = 0;
  WCHAR MapText[kPopupMapTextCapacity] = {};

  // Verdana 15, normal and bold: made by CreateFonts, deleted by the list's Dispose.
  static HFONT FontNormal;
  static HFONT FontBold;
  // Makes each of the two fonts that is absent.
  static void CreateFonts();
};

// The process-wide list. A static object: constant-initialised and trivially destructible, so
// the records array is a plain pointer that Dispose frees (made with new[]).
struct PopupAlarmWindowList {
  // Disposes every record, frees the array (count 0) and deletes the two fonts. Does nothing on
  // a list that has nothing left.
  void Dispose();

  bool ClassRegistered = false;
  PopupAlarmWindow* Records = nullptr;
  std::int32_t Count = 0;
};

PopupAlarmWindowList& GetPopupAlarmWindowList();
