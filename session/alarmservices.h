// The alarm popup window and the alarm sound as the position reports ask for them. The windows
// and the sound belong to the user-interface layer, which installs its implementation; until then
// (and in tests and the console host) a recording implementation keeps what was asked for.
//
// Thread: UI thread only.
#pragma once

#include <vector>

class CPLOG;

class IAlarmServices {
 public:
  virtual ~IAlarmServices() = default;
  // Shows the vehicle's alarm popup or updates the one it has; false when it cannot be shown.
  virtual bool ShowPopupAlarmWindow(int nodeIndex, const CPLOG& report) = 0;
  // Plays the alarm sound once, or in a loop; nothing while a looped sound plays.
  virtual void PlayAlarmWave(bool loop) = 0;
  // Stops the looped sound.
  virtual void StopAlarmWave() = 0;
  virtual bool IsAlarmSoundLooping() const = 0;
};

// Records every request in order; a looped sound is "playing" until StopAlarmWave.
class RecordingAlarmServices : public IAlarmServices {
 public:
  enum class Kind { kPopup, kSoundOnce, kSoundLoop, kStop };
  struct Entry {
    Kind What;
    int NodeIndex;   // popups only, else -1
    int PacketType;  // popups only, else -1
  };

  bool ShowPopupAlarmWindow(int nodeIndex, const CPLOG& report) override;
  void PlayAlarmWave(bool loop) override;
  void StopAlarmWave() override;
  bool IsAlarmSoundLooping() const override { return looping_; }

  std::vector<Entry> Entries;

 private:
  bool looping_ = false;
};

// The installed implementation (the recording one when none is installed). Returns the previous
// one; null restores the recording one. The caller keeps ownership.
IAlarmServices* SetAlarmServices(IAlarmServices* services);
IAlarmServices& GetAlarmServices();
// The recording implementation used while none is installed.
RecordingAlarmServices& GetRecordingAlarmServices();

// The tear-down step: stops the alarm sound when it is looping.
void StopAlarmSoundAtTearDown();
