#pragma once
// A small synthesiser for the game's sounds: instrument voices, a stereo track to mix them on,
// a reverb, and a 16-bit PCM WAV writer.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentgen/Random.h"

namespace ContentGen {

constexpr int SampleRate = 44100;

using Voice = std::vector<float>;

float NoteHz(int midi);

// Instrument voices, mono, at full scale.
Voice Bell(float hz, float seconds, float brightness = 1.f);
Voice Pluck(float hz, float seconds);
Voice Pad(float hz, float seconds, float attack = 0.6f);
Voice Bass(float hz, float seconds);
Voice Brass(float hz, float seconds);
Voice Blip(float fromHz, float toHz, float seconds);
Voice Kick(float seconds = 0.35f);
// Filtered noise: `tone` 0 is dark, 1 is bright.
Voice Noise(Rng& rng, float seconds, float tone, float decay);

class Track {
 public:
  Track(float seconds, bool stereo);

  // Adds a voice at `at` seconds; pan -1 left .. 1 right (ignored for mono).
  void Mix(const Voice& voice, float at, float gain, float pan = 0);
  void Reverb(float wet, float roomSeconds = 1.2f);
  // Folds everything after `seconds` back onto the start, so that the track loops.
  void Loop(float seconds);
  void Normalize(float peak);
  void FadeEdges(float inSeconds, float outSeconds);
  bool WriteWav(const std::filesystem::path& path, std::string& error) const;

 private:
  bool _stereo;
  std::vector<float> _left, _right;
};

}  // namespace ContentGen
