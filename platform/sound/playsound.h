// Sounds: a RIFF WAVE (16-bit PCM, mono or stereo) from the module's resources or from memory,
// played once or in a loop on a player thread of its own, and stopped.
//
// The sound goes to the default ALSA playback device when one opens. Where none opens (a machine
// without sound, a test run) the player plays into a recorder instead: the missing device is
// logged once to standard error and never reported as a failure, and the recorder keeps what
// was played for tests to read (SoundRecord). Tests can also ask for the recorder outright.
//
// A new sound stops the one playing. Any thread; the calls do not wait for the sound (SND_ASYNC
// is implied).
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

inline constexpr DWORD SND_SYNC = 0x0000;  // accepted, played as SND_ASYNC
inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_MEMORY = 0x0004;    // sound points at a whole RIFF WAVE file in memory
inline constexpr DWORD SND_LOOP = 0x0008;      // again and again until stopped
inline constexpr DWORD SND_NOSTOP = 0x0010;    // fail instead of stopping a playing sound
inline constexpr DWORD SND_RESOURCE = 0x00040004;  // sound is a WAVE resource id of the module

// Plays the sound, or with a null sound stops the one playing (TRUE). FALSE (and nothing
// played) for a missing resource or data that is not a 16-bit PCM RIFF WAVE, which is logged.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);

// What the recorder has played since the last ResetSoundRecord.
struct SoundRecord {
  int Started = 0;        // sounds started (a looping one counts once)
  int LoopsStarted = 0;   // of which looping
  int Stops = 0;          // sounds stopped before their end
  int Passes = 0;         // whole passes through a sound's samples
  bool Playing = false;   // a sound is playing now
  std::uint32_t LastSampleRate = 0;
  std::uint32_t LastFrameCount = 0;
};
SoundRecord GetSoundRecord();
void ResetSoundRecord();
// True: every sound goes to the recorder, whether a device would open or not (tests).
void UseSoundRecorderForTesting(bool recorder);
// Whether sounds go to a real device (false before the first sound and with the recorder).
bool IsSoundDeviceOpen();
// Waits until no sound plays or the time runs out; true when none plays (tests).
bool WaitForSoundToEnd(DWORD milliseconds);
