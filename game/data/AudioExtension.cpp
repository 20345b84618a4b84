/*
 * Drives the kit's music channel from one shared MusicState, which holds the last player id and
 * the running fade. Each music call kills the fade before it touches volume or player, so an older
 * fade cannot overwrite the new volume.
 */
#include "game/data/AudioExtension.h"

#include <functional>

#include "framework/core/AudioKit.h"
#include "platform/core/Tween.h"

namespace Marigold::AudioExtension {

namespace {

struct MusicState {
  int player = -1;  // the music player of the last PlayBGM; -1 before the first
  Engine::Tween fade;
};

MusicState& Music() {
  static MusicState state;
  return state;
}

void KillFade() {
  // Without completion, the pause waiting at the end of a PauseBGM fade is dropped and cannot stop
  // a track that was just started or resumed.
  Music().fade.Kill(false);
  Music().fade = {};
}

// Fades the music volume from where it is to `to`; the fade dies with the kit's audio object.
void StartFade(Loom::AudioKit* audioKit, float to, std::function<void()> onComplete) {
  // Reading the current volume lets a pause during a rise, say at 0.4, go down from 0.4 without a
  // jump.
  Music().fade = Engine::Tween::To([audioKit] { return audioKit->BGMVolume(); },
                                   [audioKit](float volume) { audioKit->SetBGMVolume(volume); }, to, kFadeSeconds,
                                   Engine::Ref<Engine::Node>(audioKit->Root()));
  if (onComplete) Music().fade.OnComplete(std::move(onComplete));
}

}  // namespace

void PlayBGM(Loom::AudioKit* audioKit, const std::string& path, bool isFade) {
  if (!audioKit) return;
  KillFade();
  audioKit->SetBGMVolume(kDefaultMusicVolume);
  Music().player = audioKit->PlaySound(path, Loom::SoundType::BGM, true);
  if (isFade) {
    audioKit->SetBGMVolume(0);
    StartFade(audioKit, kDefaultMusicVolume, {});
  }
}

void PauseBGM(Loom::AudioKit* audioKit, bool isFade) {
  if (!audioKit) return;
  KillFade();
  const int player = Music().player;
  if (player == -1) return;
  if (!isFade) {
    audioKit->PauseSound(player, Loom::SoundType::BGM);
    return;
  }
  // The pause waits for the fade to end; until then the track keeps playing.
  StartFade(audioKit, 0, [audioKit, player] { audioKit->PauseSound(player, Loom::SoundType::BGM); });
}

void ResumeBGM(Loom::AudioKit* audioKit, bool isFade) {
  if (!audioKit) return;
  KillFade();
  const int player = Music().player;
  if (player == -1) return;
  audioKit->SetBGMVolume(kDefaultMusicVolume);
  audioKit->ResumeSound(player, Loom::SoundType::BGM);
  if (isFade) {
    audioKit->SetBGMVolume(0);
    StartFade(audioKit, kDefaultMusicVolume, {});
  }
}

void PlayEffect(Loom::AudioKit* audioKit, const std::string& path) {
  if (audioKit) audioKit->PlaySound(path, Loom::SoundType::UI, false);
}

}  // namespace Marigold::AudioExtension
