#include "platform/audio_sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/decibels.h"
#include "platform/audio_sdl/clip_synth.h"
#include "platform/core/log.h"

namespace rk {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;  // mixer channels: voices that can sound at once
constexpr bool IsMusic(std::string_view name) {
  return name == "MainMenu" || name == "first_gameplay_sound" || name == "endless";
}

// A synthesised clip as 16-bit stereo at the device rate, owned with its chunk.
struct Sample {
  std::vector<int16_t> pcm;
  Mix_Chunk* chunk = nullptr;
  ~Sample() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

std::unique_ptr<Sample> ToSample(const SynthClip& clip) {
  auto s = std::make_unique<Sample>();
  s->pcm.resize(clip.samples.size() * 2);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const auto v = static_cast<int16_t>(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32000.0f);
    s->pcm[2 * i] = s->pcm[2 * i + 1] = v;
  }
  s->chunk =
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s->pcm.data()), static_cast<Uint32>(s->pcm.size() * 2));
  return s;
}

// A looping voice played at a rate of its own (AudioSource::pitch): a channel effect that writes the
// sample resampled at that rate over what the mixer read from the chunk. It runs on the audio thread; the
// rate comes from the game thread through an atomic.
struct PitchedLoop {
  const Sample* sample = nullptr;
  double phase = 0.0;  // frames into the sample
  std::atomic<float> rate{1.0f};

  static void Effect(int, void* stream, int len, void* udata) {
    auto* self = static_cast<PitchedLoop*>(udata);
    const Sample* smp = self->sample;
    if (!smp || smp->pcm.size() < 4) return;
    const size_t frames = smp->pcm.size() / 2;
    const double rate = self->rate.load(std::memory_order_relaxed);
    auto* out = static_cast<int16_t*>(stream);
    const int n = len / static_cast<int>(2 * sizeof(int16_t));
    double ph = self->phase;
    for (int i = 0; i < n; ++i) {
      const auto a = static_cast<size_t>(ph);
      const size_t b = (a + 1) % frames;
      const double t = ph - static_cast<double>(a);
      const auto v = static_cast<int16_t>(smp->pcm[2 * a] * (1.0 - t) + smp->pcm[2 * b] * t);
      out[2 * i] = out[2 * i + 1] = v;
      ph += rate;
      if (ph >= static_cast<double>(frames)) ph -= static_cast<double>(frames);
    }
    self->phase = ph;
  }
};

}  // namespace

struct SdlAudioBackend::Impl {
  bool open = false;
  std::string driver;

  std::map<std::string, std::unique_ptr<Sample>, std::less<>> samples;
  // Every recipe is made on a worker (the effects first, then the long music loops), off the path to the
  // first frame. It hands each finished clip over through `made`; the game thread moves them into
  // `samples`, and waits only when it needs a clip that is not made yet.
  std::thread worker;
  std::mutex made_mutex;
  std::condition_variable made_cv;
  std::vector<std::pair<std::string, std::unique_ptr<Sample>>> made;  // guarded by made_mutex
  bool worker_done = false;                                           // guarded by made_mutex
  bool all_collected = false;

  struct SourceInfo {
    std::string group;
    float volume = 1.0f;
    bool mute = false;
    bool ignore_pause = false;
    bool paused = false;  // the source's own Pause
    int own_channel = -1;
    float pitch = 1.0f;
  };
  std::map<AudioSourceId, SourceInfo> sources;
  struct ChannelInfo {
    AudioSourceId source = 0;
    bool own = false;    // the source's own voice (else a one-shot)
    float scale = 1.0f;  // one-shot volume scale
  };
  std::array<ChannelInfo, kChannels> channels{};
  std::array<PitchedLoop, kChannels> pitched{};
  std::vector<std::pair<std::string, float>> group_db;
  bool listener_paused = false;

  bool Open() {
    const auto try_open = [&] {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) return true;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    };
    if (try_open()) return true;
    const std::string first = SDL_GetError();
    // No sound card: mix into SDL's dummy driver so the game runs the same, silently.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (try_open()) {
      log::info("audio: no sound device (" + first + "), playing silently");
      return true;
    }
    log::warn(std::string("audio: cannot open any device: ") + SDL_GetError());
    return false;
  }

  const Sample* SampleFor(const AudioClip& clip) {
    if (!ChunkFor(clip)) return nullptr;
    const auto it = samples.find(clip.name);
    return it == samples.end() ? nullptr : it->second.get();
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    auto it = samples.find(clip.name);
    if (it == samples.end() && !all_collected) {
      Await(clip.name);
      it = samples.find(clip.name);
    }
    if (it == samples.end()) {
      // A clip without a recipe: its own blip, made once.
      it = samples.emplace(clip.name, ToSample(SynthesizeClip(clip.name, kRate))).first;
    }
    return it->second->chunk;
  }

  // Takes over what the worker has made, first waiting for `name` when the worker will still make it.
  void Await(std::string_view name) {
    std::unique_lock lock(made_mutex);
    if (HasRecipeOfItsOwn(name))
      made_cv.wait(lock, [&] {
        return worker_done ||
               std::any_of(made.begin(), made.end(), [&](const auto& m) { return m.first == name; });
      });
    for (auto& [n, smp] : made) samples.emplace(n, std::move(smp));
    made.clear();
    all_collected = worker_done;
  }

  static bool HasRecipeOfItsOwn(std::string_view name) {
    const auto names = SynthesizedClipNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  void JoinWorker() {
    if (worker.joinable()) worker.join();
    Await("");
  }

  float GroupAmplitude(const std::string& group) const {
    const auto db = [&](std::string_view g) {
      for (const auto& [name, v] : group_db)
        if (name == g) return v;
      return 0.0f;
    };
    const float master = DecibelsToAmplitude(db("Master"));
    if (group.empty() || group == "Master") return master;
    return master * DecibelsToAmplitude(db(group));
  }

  bool Held(const SourceInfo& s, bool own) const {
    return (listener_paused && !s.ignore_pause) || (own && s.paused);
  }

  // Applies volume and pause to one channel from its source's state.
  void Refresh(int ch) {
    const ChannelInfo& c = channels[static_cast<size_t>(ch)];
    const auto it = sources.find(c.source);
    if (it == sources.end()) return;
    const SourceInfo& s = it->second;
    const float v = s.mute ? 0.0f : std::clamp(s.volume * c.scale, 0.0f, 1.0f) * GroupAmplitude(s.group);
    Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    if (Held(s, c.own))
      Mix_Pause(ch);
    else
      Mix_Resume(ch);
  }

  void RefreshAll() {
    for (int ch = 0; ch < kChannels; ++ch)
      if (channels[static_cast<size_t>(ch)].source && Mix_Playing(ch)) Refresh(ch);
  }

  SourceInfo& Remember(const AudioSourceState& st) {
    SourceInfo& s = sources[st.source];
    s.group = std::string(st.group);
    s.volume = st.volume;
    s.mute = st.mute;
    s.ignore_pause = st.ignoreListenerPause;
    s.pitch = st.pitch;
    if (open && s.own_channel >= 0 && channels[static_cast<size_t>(s.own_channel)].source == st.source)
      pitched[static_cast<size_t>(s.own_channel)].rate.store(st.pitch, std::memory_order_relaxed);
    return s;
  }

  void Start(const AudioSourceState& st, const AudioClip& clip, bool loop, bool own, float scale) {
    if (!open) return;
    SourceInfo& s = Remember(st);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    if (own && s.own_channel >= 0 && channels[static_cast<size_t>(s.own_channel)].source == st.source &&
        channels[static_cast<size_t>(s.own_channel)].own)
      Mix_HaltChannel(s.own_channel);
    // Find a free channel first and silence it, so a voice that must start held is never heard.
    int ch = -1;
    for (int i = 0; i < kChannels; ++i)
      if (!Mix_Playing(i)) {
        ch = i;
        break;
      }
    if (ch < 0) return;  // every voice busy: the sound is dropped
    Mix_Volume(ch, 0);
    Mix_UnregisterAllEffects(ch);
    if (own && loop) {
      // A loop of a source's own voice follows its pitch (engines); one-shots play as recorded.
      PitchedLoop& p = pitched[static_cast<size_t>(ch)];
      p.sample = SampleFor(clip);
      p.phase = 0.0;
      p.rate.store(s.pitch, std::memory_order_relaxed);
      Mix_RegisterEffect(ch, &PitchedLoop::Effect, nullptr, &p);
    }
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return;
    channels[static_cast<size_t>(ch)] = {st.source, own, scale};
    if (own) {
      s.own_channel = ch;
      s.paused = false;
    }
    Refresh(ch);
  }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {
  impl_->open = impl_->Open();
  if (!impl_->open) return;
  if (const char* d = SDL_GetCurrentAudioDriver()) impl_->driver = d;
  Mix_AllocateChannels(kChannels);
  // Chunks are created on the worker too, which only wraps memory (no mixer state).
  impl_->worker = std::thread([impl = impl_.get()] {
    for (const bool music : {false, true})
      for (std::string_view name : SynthesizedClipNames()) {
        if (IsMusic(name) != music) continue;
        auto sample = ToSample(SynthesizeClip(name, kRate));
        const std::lock_guard lock(impl->made_mutex);
        impl->made.emplace_back(std::string(name), std::move(sample));
        impl->made_cv.notify_all();
      }
    const std::lock_guard lock(impl->made_mutex);
    impl->worker_done = true;
    impl->made_cv.notify_all();
  });
}

SdlAudioBackend::~SdlAudioBackend() {
  impl_->JoinWorker();
  if (!impl_->open) return;
  Mix_HaltChannel(-1);
  impl_->samples.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Play(const AudioSourceState& source, const AudioClip& clip, bool loop) {
  impl_->Start(source, clip, loop, true, 1.0f);
}

void SdlAudioBackend::PlayOneShot(const AudioSourceState& source, const AudioClip& clip, float volume_scale) {
  impl_->Start(source, clip, false, false, volume_scale);
}

void SdlAudioBackend::Stop(AudioSourceId source) {
  if (!impl_->open) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    auto& c = impl_->channels[static_cast<size_t>(ch)];
    if (c.source != source) continue;
    Mix_HaltChannel(ch);
    c = {};
  }
  if (auto it = impl_->sources.find(source); it != impl_->sources.end()) it->second.own_channel = -1;
}

void SdlAudioBackend::SetPaused(AudioSourceId source, bool paused) {
  auto it = impl_->sources.find(source);
  if (it == impl_->sources.end()) return;
  it->second.paused = paused;
  if (impl_->open && it->second.own_channel >= 0) impl_->Refresh(it->second.own_channel);
}

void SdlAudioBackend::UpdateSource(const AudioSourceState& source) {
  impl_->Remember(source);
  if (!impl_->open) return;
  for (int ch = 0; ch < kChannels; ++ch)
    if (impl_->channels[static_cast<size_t>(ch)].source == source.source && Mix_Playing(ch))
      impl_->Refresh(ch);
}

void SdlAudioBackend::SetListenerPaused(bool paused) {
  impl_->listener_paused = paused;
  if (impl_->open) impl_->RefreshAll();
}

void SdlAudioBackend::SetGroupGain(std::string_view group, float decibels) {
  auto& g = impl_->group_db;
  auto it = std::find_if(g.begin(), g.end(), [&](const auto& e) { return e.first == group; });
  if (it == g.end())
    g.emplace_back(std::string(group), ClampMixerDb(decibels));
  else
    it->second = ClampMixerDb(decibels);
  if (impl_->open) impl_->RefreshAll();
}

void SdlAudioBackend::SourceDestroyed(AudioSourceId source) {
  Stop(source);
  impl_->sources.erase(source);
}

bool SdlAudioBackend::open() const { return impl_->open; }
std::string SdlAudioBackend::driver() const { return impl_->driver; }

int SdlAudioBackend::SoundingChannels() const {
  if (!impl_->open) return 0;
  int n = 0;
  for (int ch = 0; ch < kChannels; ++ch)
    if (Mix_Playing(ch) && !Mix_Paused(ch)) ++n;
  return n;
}

}  // namespace rk
