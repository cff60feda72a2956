// Sounds through the recorder: once, looped until stopped, a new sound replacing the playing one,
// the module's alarm wave, and wave data that is refused without anything played.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sound/playsound.h"
#include "platform/win/resource.h"

namespace {

// Appends the lowest byte first, the order RIFF files use: 8000, which is 0x1F40, becomes 40 1F 00
// 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A RIFF WAVE image; the fields can be spoiled one at a time.
struct WaveShape {
  // Format 1 is uncompressed PCM.
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  // At 8000 frames a second, 400 frames last 50 milliseconds.
  std::uint32_t frames = 400;
  std::int32_t dataLengthExtra = 0;  // added to the data chunk's stated length
  bool withFormat = true;
};

// Builds everything after the RIFF length first, because that length can be written only once the
// size of the rest is known. The order is the WAVE mark, the optional format chunk, then the data
// chunk.
std::vector<std::uint8_t> MakeWave(const WaveShape& shape) {
  std::vector<std::uint8_t> body;
  for (char c : std::string("WAVE")) body.push_back(static_cast<std::uint8_t>(c));
  if (shape.withFormat) {
    for (char c : std::string("fmt ")) body.push_back(static_cast<std::uint8_t>(c));
    // 16 is the length of the format fields that follow, from the format number to the bits per
    // sample.
    Put32(body, 16);
    Put16(body, shape.format);
    Put16(body, shape.channels);
    Put32(body, shape.rate);
    // Bytes per second, 16000 for the default shape, followed by the bytes per frame, here 2.
    Put32(body, shape.rate * shape.channels * shape.bits / 8);
    Put16(body, static_cast<std::uint16_t>(shape.channels * shape.bits / 8));
    Put16(body, shape.bits);
  }
  for (char c : std::string("data")) body.push_back(static_cast<std::uint8_t>(c));
  // Two bytes per sample whatever bits says, so the 8-bit shape differs just in its format chunk.
  // The default shape holds 800 bytes.
  const std::uint32_t bytes = shape.frames * shape.channels * 2;
  Put32(body, static_cast<std::uint32_t>(static_cast<std::int32_t>(bytes) + shape.dataLengthExtra));
  for (std::uint32_t i = 0; i < bytes; ++i) body.push_back(static_cast<std::uint8_t>(i * 7));
  std::vector<std::uint8_t> file;
  for (char c : std::string("RIFF")) file.push_back(static_cast<std::uint8_t>(c));
  Put32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseSoundRecorderForTesting(true);
    // Any playing sound is stopped before the record is reset; the other way round, that stop
    // could count in the new test's record.
    PlaySoundW(nullptr, nullptr, SND_ASYNC);
    ResetSoundRecord();
  }
  void TearDown() override {
    PlaySoundW(nullptr, nullptr, SND_ASYNC);
    UseSoundRecorderForTesting(false);
  }
  // SND_MEMORY makes the first argument a pointer to the wave image instead of a name, hence the
  // cast. SND_ASYNC returns while the sound is still playing.
  static BOOL Play(const std::vector<std::uint8_t>& wave, DWORD flags = 0) {
    return PlaySoundW(reinterpret_cast<LPCWSTR>(wave.data()), nullptr, SND_MEMORY | SND_ASYNC | flags);
  }
};

TEST_F(SoundTest, OnceEndsByItselfALoopPlaysUntilStopped) {
  const std::vector<std::uint8_t> wave = MakeWave(WaveShape{});
  ASSERT_TRUE(Play(wave));
  EXPECT_TRUE(WaitForSoundToEnd(20000));
  SoundRecord record = GetSoundRecord();
  EXPECT_EQ(record.Started, 1);
  EXPECT_EQ(record.Passes, 1);
  EXPECT_EQ(record.Stops, 0);
  EXPECT_EQ(record.LastSampleRate, 8000u);
  EXPECT_EQ(record.LastFrameCount, 400u);

  ASSERT_TRUE(Play(wave, SND_LOOP));
  EXPECT_FALSE(WaitForSoundToEnd(50)) << "a loop does not end by itself";
  EXPECT_TRUE(GetSoundRecord().Playing);
  // SND_NOSTOP refuses to interrupt it; a plain sound replaces it.
  EXPECT_FALSE(Play(wave, SND_NOSTOP));
  ASSERT_TRUE(Play(wave));
  record = GetSoundRecord();
  // The single sound, the loop and its replacement make three; the refused SND_NOSTOP call is not
  // counted. Replacing the loop is the one stop.
  EXPECT_EQ(record.Started, 3);
  EXPECT_EQ(record.LoopsStarted, 1);
  EXPECT_EQ(record.Stops, 1);
  EXPECT_TRUE(WaitForSoundToEnd(20000));
  // Stopping when nothing plays counts nothing.
  EXPECT_TRUE(PlaySoundW(nullptr, nullptr, SND_ASYNC));
  EXPECT_EQ(GetSoundRecord().Stops, 1);
}

TEST_F(SoundTest, TheModulesAlarmWavePlays) {
  // The number travels inside the pointer argument and names a wave in the module's resources. No
  // wave has the number 9999, so that call fails.
  ASSERT_TRUE(PlaySoundW(MAKEINTRESOURCEW(324), nullptr, SND_RESOURCE | SND_ASYNC));
  EXPECT_TRUE(WaitForSoundToEnd(20000));
  EXPECT_EQ(GetSoundRecord().Started, 1);
  EXPECT_GT(GetSoundRecord().LastFrameCount, 0u);
  EXPECT_FALSE(PlaySoundW(MAKEINTRESOURCEW(9999), nullptr, SND_RESOURCE | SND_ASYNC));
}

TEST_F(SoundTest, WaveDataThatIsNotSixteenBitPcmIsRefused) {
  struct Case {
    const char* what;
    WaveShape shape;
  };
  // Each shape departs from the playable default in one field, so a refusal can be traced to that
  // field alone.
  WaveShape eightBit;
  eightBit.bits = 8;
  WaveShape compressed;
  // Format 3 is floating-point samples.
  compressed.format = 3;
  WaveShape threeChannels;
  threeChannels.channels = 3;
  WaveShape slow;
  slow.rate = 100;
  WaveShape lying;
  lying.dataLengthExtra = 1000;  // the data chunk claims more than the file holds
  WaveShape empty;
  empty.frames = 0;
  WaveShape noFormat;
  noFormat.withFormat = false;
  const Case cases[] = {{"8-bit", eightBit}, {"float", compressed}, {"3 channels", threeChannels}, {"rate", slow},
                        {"long data", lying}, {"no samples", empty}, {"no format", noFormat}};
  for (const Case& c : cases) EXPECT_FALSE(Play(MakeWave(c.shape))) << c.what;
  // 64 bytes with no RIFF mark at all.
  const std::vector<std::uint8_t> junk(64, 'x');
  EXPECT_FALSE(Play(junk));
  // Refusal comes before playing: none of the calls above counts as a started sound.
  EXPECT_EQ(GetSoundRecord().Started, 0);
}

TEST(SoundDeviceTest, AMissingDeviceIsNoFailure) {
  // Through the device where one opens, else through the recorder: either way the sound plays.
  UseSoundRecorderForTesting(false);
  ResetSoundRecord();
  WaveShape shortTone;
  // 80 frames are 10 milliseconds at the default rate.
  shortTone.frames = 80;
  const std::vector<std::uint8_t> wave = MakeWave(shortTone);
  // The second round shows that a sound can be started again after the first has ended by itself.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(wave.data()), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(WaitForSoundToEnd(20000));
  }
  EXPECT_EQ(GetSoundRecord().Started, 2);
  EXPECT_EQ(GetSoundRecord().Passes, 2);
}

}  // namespace
