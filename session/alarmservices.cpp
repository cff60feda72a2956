#include "session/alarmservices.h"

#include "vehicledata/cplog.h"

namespace {

RecordingAlarmServices g_recording;
IAlarmServices* g_installed = nullptr;

}  // namespace

bool RecordingAlarmServices::ShowPopupAlarmWindow(int nodeIndex, const CPLOG& report) {
  Entries.push_back({Kind::kPopup, nodeIndex, report.PacketType});
  return true;
}

void RecordingAlarmServices::PlayAlarmWave(bool loop) {
  if (looping_) return;
  looping_ = loop;
  Entries.push_back({loop ? Kind::kSoundLoop : Kind::kSoundOnce, -1, -1});
}

void RecordingAlarmServices::StopAlarmWave() {
  looping_ = false;
  Entries.push_back({Kind::kStop, -1, -1});
}

IAlarmServices* SetAlarmServices(IAlarmServices* services) {
  IAlarmServices* previous = g_installed;
  g_installed = services;
  return previous;
}

IAlarmServices& GetAlarmServices() { return g_installed != nullptr ? *g_installed : g_recording; }

RecordingAlarmServices& GetRecordingAlarmServices() { return g_recording; }

void StopAlarmSoundAtTearDown() {
  IAlarmServices& services = GetAlarmServices();
  if (services.IsAlarmSoundLooping()) services.StopAlarmWave();
}
