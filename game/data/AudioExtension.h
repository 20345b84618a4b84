#pragma once
// The game's music and sound calls over the audio kit: one looping music track at a time, which
// can be paused and resumed, with optional 5-second volume fades, and one-shot interface sounds.
// At most one fade runs; each music call kills it first (without completing it). A fade drives the
// kit's music volume, which the kit also stores. A null kit does nothing. Main thread only.
#include <string>

namespace Loom {
class AudioKit;
}

namespace Marigold::AudioExtension {

inline constexpr float kDefaultMusicVolume = 1.0f;
inline constexpr float kFadeSeconds = 5.0f;

// Plays the track looping on the music channel at full volume (rising from 0 with isFade).
void PlayBGM(Loom::AudioKit* audioKit, const std::string& path, bool isFade = false);
// Pauses the track (after fading to 0 with isFade); nothing before the first PlayBGM.
void PauseBGM(Loom::AudioKit* audioKit, bool isFade = false);
// Resumes the track at full volume (rising from 0 with isFade); nothing before the first PlayBGM.
void ResumeBGM(Loom::AudioKit* audioKit, bool isFade = false);
// Plays the sound once on the interface channel.
void PlayEffect(Loom::AudioKit* audioKit, const std::string& path);

}  // namespace Marigold::AudioExtension
