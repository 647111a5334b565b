/*
 * Sets up sound, quality and content when the scene object is created. The look warnings are
 * cleared first, then the music is switched and turned down, and last the stored mode decides
 * which content roots are shown.
 */
#include "race/star_game.h"

#include "platform/audio/audio_source.h"
#include "platform/core/app_settings.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"
#include "race/race_looks.h"
#include "shell/sound_manager.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void StarGame::Awake() {
  ResetLookWarnings();
  if (SoundManager* s = SoundManager::Instance) {
    if (AudioSource* music = s->Music_source.get()) music->Stop();
    s->StartendlsePlaySound();
    // The source is looked up again after the call above, so the volume goes to whichever one the
    // manager holds by then.
    if (AudioSource* music = s->Music_source.get()) music->volume = kMusicVolume;
  }
  QualitySettings::SetQualityLevel(kQualityLevel, true);
  const int mode = ProgressPrefs::Get().GetInt("Multiplayer");
  if (mode == 1) {
    Show(MutliPlayerData, true);
    Show(SinglePlayerData, false);
    // scrollSpeed is static, so a speed left from an earlier run would otherwise carry over into
    // the race's start.
    ScrollTexture::scrollSpeed = 0.0f;
  } else if (mode == 0) {
    Show(Roads, true);
    Show(MutliPlayerData, false);
    Show(SinglePlayerData, true);
  }
}

RK_REGISTER(StarGame) {
  r.field("SinglePlayerData", &StarGame::SinglePlayerData);
  r.field("MutliPlayerData", &StarGame::MutliPlayerData);
  r.field("Roads", &StarGame::Roads);
}

}  // namespace rk
