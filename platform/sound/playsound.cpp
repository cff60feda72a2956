/*
 * Turns a WAVE image into samples and plays them on one background thread. PlaySoundW finds the
 * bytes, ParseWave checks and copies them, and Player::Play ends the previous sound before it
 * starts a thread in Run. Run writes to ALSA, or just records the pass when OpenDevice gives null.
 * Callers and the player thread share the flags and the record under mutex_; stop_ asks the thread
 * to end, and changed_ signals both that request and the end of a sound.
 */
#include "platform/sound/playsound.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win/resource.h"

namespace {

constexpr std::uint32_t kMinRate = 8000;
constexpr std::uint32_t kMaxRate = 192000;
constexpr unsigned kLatencyMicroseconds = 200000;
// Frames handed to ALSA between two checks for a stop: 1024 frames last 128 ms at 8000 Hz.
constexpr std::uint32_t kChunkFrames = 1024;

struct Wave {
  unsigned Channels = 0;
  std::uint32_t Rate = 0;
  std::vector<std::int16_t> Samples;  // interleaved
  std::uint32_t Frames() const { return Channels == 0 ? 0 : static_cast<std::uint32_t>(Samples.size() / Channels); }
};

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void LogBadSound(const char* why) { std::fprintf(stderr, "PlaySoundW: sound refused: %s\n", why); }

// A RIFF WAVE file of 16-bit PCM with one or two channels; every chunk length is checked against
// what is left, so a short or lying file is refused, never read past.
bool ParseWave(const std::uint8_t* data, std::size_t size, Wave* wave) {
  if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    LogBadSound("not a RIFF WAVE file");
    return false;
  }
  bool haveFormat = false;
  bool haveData = false;
  std::size_t at = 12;
  while (at + 8 <= size) {
    const std::uint8_t* chunk = data + at;
    const std::size_t length = Le32(chunk + 4);
    // The loop condition keeps size - at - 8 from wrapping below zero.
    if (length > size - at - 8) {
      LogBadSound("a chunk runs past the end");
      return false;
    }
    const std::uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The length test comes first because the reads reach body + 15. Format tag 1 is plain PCM,
      // and offset 14 holds the bits per sample.
      if (length < 16 || Le16(body) != 1 || Le16(body + 14) != 16) {
        LogBadSound("not 16-bit PCM");
        return false;
      }
      wave->Channels = Le16(body + 2);
      wave->Rate = Le32(body + 4);
      if (wave->Channels < 1 || wave->Channels > 2 || wave->Rate < kMinRate || wave->Rate > kMaxRate) {
        LogBadSound("unsupported channels or rate");
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
      // A data chunk met before the format is skipped like an unknown one, because Channels is
      // needed to count frames.
      wave->Samples.resize(length / 2);
      for (std::size_t i = 0; i < wave->Samples.size(); ++i) {
        wave->Samples[i] = static_cast<std::int16_t>(Le16(body + 2 * i));
      }
      // Ten bytes of stereo give 5 samples and 2 frames, so the vector is cut to 4 samples.
      wave->Samples.resize(wave->Frames() * wave->Channels);  // whole frames only
      haveData = true;
      break;
    }
    // RIFF pads odd chunks to an even length: a 5-byte body moves at by 14.
    at += 8 + length + (length & 1);
  }
  if (!haveData || wave->Frames() == 0) {
    LogBadSound("no samples");
    return false;
  }
  return true;
}

// Installed in place of ALSA's default handler, which prints to standard error; OpenDevice logs
// one line of its own.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// The player: one sound at a time on a thread of its own.
class Player {
 public:
  ~Player() { Stop(false); }

  void Play(Wave wave, bool loop) {
    // The old thread is joined before the flags are reset; clearing stop_ earlier would let a
    // looping sound run on and the join never return.
    Stop(true);
    std::lock_guard lock(mutex_);
    stop_ = false;
    // Set here and not in the new thread, so that IsPlaying and WaitForEnd see the sound as soon
    // as Play returns.
    playing_ = true;
    ++record_.Started;
    if (loop) ++record_.LoopsStarted;
    record_.Playing = true;
    record_.LastSampleRate = wave.Rate;
    record_.LastFrameCount = wave.Frames();
    thread_ = std::thread([this, w = std::move(wave), loop] { Run(w, loop); });
  }

  // Stops the playing sound and waits for its thread; counted when it had not ended.
  void Stop(bool count) {
    // The thread is moved out under the lock but joined outside it, because Run needs mutex_ to
    // finish; joining with it held would deadlock. A sound that ended by itself still leaves a
    // thread to join, though it is not counted as stopped.
    std::thread finished;
    {
      std::lock_guard lock(mutex_);
      if (count && playing_) ++record_.Stops;
      stop_ = true;
      finished = std::move(thread_);
    }
    changed_.notify_all();
    if (finished.joinable()) finished.join();
  }

  bool IsPlaying() {
    std::lock_guard lock(mutex_);
    return playing_;
  }

  SoundRecord Record() {
    std::lock_guard lock(mutex_);
    return record_;
  }
  void ResetRecord() {
    std::lock_guard lock(mutex_);
    record_ = SoundRecord{};
    record_.Playing = playing_;
  }
  void ForceRecorder(bool on) {
    std::lock_guard lock(mutex_);
    // Read once as a sound starts, so a change does not move the one already playing.
    forceRecorder_ = on;
  }
  bool DeviceOpen() {
    std::lock_guard lock(mutex_);
    return deviceOpen_;
  }
  bool WaitForEnd(DWORD milliseconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return !playing_; });
  }

 private:
  void Run(const Wave& wave, bool loop) {
    snd_pcm_t* pcm = OpenDevice(wave);
    if (pcm != nullptr) PlayOnDevice(pcm, wave, loop);
    else PlayIntoRecorder(loop);
    std::lock_guard lock(mutex_);
    playing_ = false;
    record_.Playing = false;
    deviceOpen_ = false;
    changed_.notify_all();
  }

  // The default device set up for the wave, or null (the missing device logged once).
  snd_pcm_t* OpenDevice(const Wave& wave) {
    {
      std::lock_guard lock(mutex_);
      if (forceRecorder_) return nullptr;
    }
    snd_lib_error_set_handler(SilentAlsaErrors);
    snd_pcm_t* pcm = nullptr;
    int error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (error >= 0) {
      error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, wave.Channels, wave.Rate,
                                 1, kLatencyMicroseconds);
      if (error < 0) {
        snd_pcm_close(pcm);
        pcm = nullptr;
      }
    }
    std::lock_guard lock(mutex_);
    if (pcm == nullptr) {
      if (!loggedMissingDevice_) {
        std::fprintf(stderr, "PlaySoundW: no sound device (%s); sounds are recorded, not heard\n", snd_strerror(error));
        loggedMissingDevice_ = true;
      }
      return nullptr;
    }
    deviceOpen_ = true;
    return pcm;
  }

  bool StopAsked() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  void CountPass() {
    std::lock_guard lock(mutex_);
    ++record_.Passes;
  }

  void PlayOnDevice(snd_pcm_t* pcm, const Wave& wave, bool loop) {
    const std::uint32_t frames = wave.Frames();
    bool stopped = false;
    do {
      for (std::uint32_t at = 0; at < frames && !stopped; at += kChunkFrames) {
        if ((stopped = StopAsked())) break;
        const std::uint32_t count = std::min(kChunkFrames, frames - at);
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, wave.Samples.data() + at * wave.Channels, count);
        if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
        if (written < 0) stopped = true;  // the device went away: the sound ends
      }
      // A pass cut short by a stop or a lost device is not counted.
      if (!stopped) CountPass();
    } while (loop && !stopped && !StopAsked());
    // Drop throws away what is still buffered, so a stopped sound falls silent without playing it
    // out; drain blocks until the buffered rest has been played.
    if (stopped || StopAsked()) snd_pcm_drop(pcm);
    else snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
  }

  // A pass is recorded at once; a loop then waits until it is stopped.
  void PlayIntoRecorder(bool loop) {
    CountPass();
    if (!loop) return;
    std::unique_lock lock(mutex_);
    // Testing stop_ in the predicate covers a stop asked before the wait began, and sends spurious
    // wake-ups back to sleep.
    changed_.wait(lock, [this] { return stop_; });
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
  bool stop_ = false;
  bool playing_ = false;
  bool forceRecorder_ = false;
  bool deviceOpen_ = false;
  bool loggedMissingDevice_ = false;
  SoundRecord record_;
};

Player& ThePlayer() {
  static Player player;
  return player;
}

}  // namespace

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
  Player& player = ThePlayer();
  if (sound == nullptr) {
    player.Stop(true);
    return TRUE;
  }
  if ((flags & SND_NOSTOP) != 0 && player.IsPlaying()) return FALSE;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  // SND_RESOURCE contains the SND_MEMORY bit (0x00040004 and 0x0004), so it is compared whole and
  // tested first; otherwise a resource id would be read as a memory image.
  if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    HRSRC resource = FindResourceW(module, sound, u"WAVE");
    if (resource == nullptr) {
      LogBadSound("no such WAVE resource");
      return FALSE;
    }
    data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, resource)));
    size = SizeofResource(module, resource);
  } else if ((flags & SND_MEMORY) != 0) {
    data = reinterpret_cast<const std::uint8_t*>(sound);
    // A memory image comes without a size. The RIFF header stores the length that follows its
    // first 8 bytes: 36 there means 44 in all. Other data gets size 0, which ParseWave refuses.
    size = data != nullptr && std::memcmp(data, "RIFF", 4) == 0 ? Le32(data + 4) + 8 : 0;
  } else {
    LogBadSound("only resources and memory images are played");
    return FALSE;
  }
  Wave wave;
  // Parsing comes before Play, so refused data leaves the current sound running. The samples are
  // copied, so the player does not need the caller's memory after the return.
  if (!ParseWave(data, size, &wave)) return FALSE;
  player.Play(std::move(wave), (flags & SND_LOOP) != 0);
  return TRUE;
}

SoundRecord GetSoundRecord() { return ThePlayer().Record(); }
void ResetSoundRecord() { ThePlayer().ResetRecord(); }
void UseSoundRecorderForTesting(bool recorder) { ThePlayer().ForceRecorder(recorder); }
bool IsSoundDeviceOpen() { return ThePlayer().DeviceOpen(); }
bool WaitForSoundToEnd(DWORD milliseconds) { return ThePlayer().WaitForEnd(milliseconds); }
