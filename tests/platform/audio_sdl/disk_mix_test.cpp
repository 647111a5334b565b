// The real mix, rendered through SDL's disk audio driver (it writes what the device would play into a
// file, at the device's pace): the music bed under the cues, and a loop played at a pitch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio_sdl/sdl_audio_backend.h"

namespace rk {
namespace {

constexpr int kRate = 44100;  // the back end's device rate, stereo 16-bit

class DiskMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() / ("rk-disk-mix-" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file_);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    backend_ = std::make_unique<SdlAudioBackend>();
    if (!backend_->open() || backend_->driver() != "disk") GTEST_SKIP() << "no SDL disk audio driver";
  }
  void TearDown() override {
    backend_.reset();
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::remove(file_);
  }
  static void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
  AudioSourceState Source(AudioSourceId id, const char* group, float volume = 1.0f, float pitch = 1.0f) {
    AudioSourceState s;
    s.source = id;
    s.name = "src";
    s.group = group;
    s.volume = volume;
    s.pitch = pitch;
    return s;
  }
  // Closes the device and returns the left channel of what it played, -1..1.
  std::vector<float> Rendered() {
    backend_.reset();
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> left(bytes.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) {
      int16_t v = 0;
      std::memcpy(&v, bytes.data() + i * 4, 2);
      left[i] = static_cast<float>(v) / 32768.0f;
    }
    return left;
  }
  // RMS over windows of `seconds`.
  static std::vector<float> Loudness(const std::vector<float>& s, double seconds) {
    const auto n = static_cast<size_t>(seconds * kRate);
    std::vector<float> out;
    for (size_t a = 0; a + n <= s.size(); a += n) {
      double e = 0.0;
      for (size_t i = a; i < a + n; ++i) e += static_cast<double>(s[i]) * s[i];
      out.push_back(static_cast<float>(std::sqrt(e / static_cast<double>(n))));
    }
    return out;
  }

  std::filesystem::path file_;
  std::unique_ptr<SdlAudioBackend> backend_;
};

TEST_F(DiskMixTest, CuesStandWellAboveTheMusicBed) {
  // The endless run's music plays at 0.25 of its source (the scene's setting); each cue at full scale.
  backend_->Play(Source(1, "Music", 0.25f), *AudioClip::Create("endless", 32.0f), true);
  Wait(0.5);
  for (const char* cue : {"coin", "crash", "coindrop", "BoostPick"}) {
    backend_->PlayOneShot(Source(2, "SFX"), *AudioClip::Create(cue, 0.5f), 1.0f);
    Wait(0.35);
  }
  const std::vector<float> mix = Rendered();
  ASSERT_GT(mix.size(), static_cast<size_t>(kRate));
  const std::vector<float> windows = Loudness(mix, 0.05);
  // The bed: the windows after the music starts and before the first cue, 0.5 s later. The device runs
  // from its opening, so the file starts with silence while the music loop is still being made.
  const auto start = static_cast<size_t>(
      std::find_if(windows.begin(), windows.end(), [](float v) { return v > 0.002f; }) - windows.begin());
  ASSERT_LT(start + 10, windows.size()) << "no music in the mix";
  std::vector<float> bed(windows.begin() + static_cast<long>(start) + 1,
                         windows.begin() + static_cast<long>(start) + 7);
  std::sort(bed.begin(), bed.end());
  const float music = bed[bed.size() / 2];
  const float loudest = *std::max_element(windows.begin() + static_cast<long>(start) + 9, windows.end());
  EXPECT_GT(music, 0.01f) << "the music is audible";
  // At least 6 dB above the bed, so the music never buries a cue.
  EXPECT_GT(loudest, 2.0f * music) << "music " << music << ", loudest cue " << loudest;
}

TEST_F(DiskMixTest, AnEngineLoopPlaysAtItsSourcesPitch) {
  const AudioClip* engine = AudioClip::Create("rikshaw", 1.0f);
  backend_->Play(Source(1, "SFX", 1.0f, 1.0f), *engine, true);
  Wait(0.6);
  backend_->UpdateSource(Source(1, "SFX", 1.0f, 2.0f));
  Wait(0.6);
  const std::vector<float> mix = Rendered();
  // Zero crossings per second of each half, away from the change.
  const auto crossings = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < mix.size(); ++i) n += (mix[i - 1] < 0.0f) != (mix[i] < 0.0f);
    return static_cast<double>(n) / (static_cast<double>(to - from) / kRate);
  };
  const size_t quarter = mix.size() / 4;
  const double low = crossings(quarter / 2, quarter + quarter / 2);
  const double high = crossings(mix.size() - quarter - quarter / 2, mix.size() - quarter / 2);
  ASSERT_GT(low, 20.0);
  EXPECT_NEAR(high / low, 2.0, 0.4) << low << " vs " << high;
}

}  // namespace
}  // namespace rk
