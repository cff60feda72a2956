// The alarm popups: one small top-level window per vehicle, shared by every control of the
// process, showing the details of the vehicle's latest popup alarm with a "Show on Map" link as
// its last line. This file holds the process-wide list of popup records, the two fonts the
// popups draw with (made by the start-up when absent, living until detach), the popup window
// procedure, and the alarm services the session's report dispatcher calls (the popups and the
// alarm sound, installed by the start-up). The records are disposed at detach and again,
// finding nothing, with the static objects.
//
// A popup window takes WM_PAINT (the rows, laid out once per fill), WM_SETCURSOR (the hand over
// the link), WM_LBUTTONUP on the link (every live screen centres its map there) and WM_CLOSE
// (the record is freed). It owns nothing but its rows; the vehicle table and the session are
// borrowed for the call.
//
// Thread: the UI thread (detach and the static objects: the thread that unloads the library).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/global.h"
#include "platform/gdi/gdi.h"
#include "session/alarmservices.h"

class CNode;
class CPLOG;

inline constexpr int kPopupAlarmRowCount = 24;
inline constexpr int kPopupVehicleIdCapacity = 51;  // characters with the terminator
inline constexpr int kPopupMapTextCapacity = 128;
inline constexpr const WCHAR* kPopupAlarmClassName = u"TesmolyPopupAlarmWindowClassName";
// The group icon resource the class shows, large and small.
inline constexpr int kPopupAlarmIconId = 112;
// The alarm sound: the module's WAVE resource.
inline constexpr int kAlarmWaveResource = 324;

struct PopupAlarmRow {
  std::u16string Label;
  std::u16string Value;
  RECT LabelRect{};
  RECT ValueRect{};
};

// One popup record; free while its vehicle id is empty.
class PopupAlarmWindow {
 public:
  // Opens the vehicle's popup for the report, or refills the one it has (its title and the
  // shown rows stay until the next paint). False when the class cannot be registered, the list
  // cannot grow, the window cannot be made or there is no vehicle at that index.
  static bool Show(int nodeIndex, const CPLOG& report);
  static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Replaces the position, the map text and the rows for the report.
  void Fill(const CNode& vehicle, const CPLOG& report);
  // Adds "label:" and value unless the value is empty; false when all 24 rows are taken.
  bool AddRow(const WCHAR* label, const WCHAR* value);
  // Lays the rows out once per fill and draws them, the last value as the link.
  void Paint(HDC dc);
  bool InLink(int x, int y) const;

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

// The popups and the alarm sound for the session's reports. The sound: once, or looped until
// StopAlarmWave; nothing while a looped sound plays.
class PopupAlarmServices final : public IAlarmServices {
 public:
  bool ShowPopupAlarmWindow(int nodeIndex, const CPLOG& report) override;
  void PlayAlarmWave(bool loop) override;
  void StopAlarmWave() override;
  bool IsAlarmSoundLooping() const override { return looping_; }

 private:
  bool looping_ = false;
};
PopupAlarmServices& GetPopupAlarmServices();
