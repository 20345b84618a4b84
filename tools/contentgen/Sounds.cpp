/*
 * Synthesizes music and sound effects and encodes them as MP3 files. Each sound is a function that
 * mixes notes and noise into a Track; music ends with reverb, loop and normalize, effects with
 * Finish. SoundAssets pairs these functions with output paths, and BuildSound runs one entry: it
 * derives a generator from the seed and the path, renders a WAV in the work folder and hands it to
 * the encoder. One generator serves the whole sound, so a draw added or removed changes what
 * follows.
 */
#include "tools/contentgen/Sounds.h"

#include "tools/contentgen/Process.h"

namespace ContentGen {

namespace {

// The trailing slashes matter, because file names are appended to these directly.
const char* const MusicFolder = "Marigold/Bundles/Audio/Music/";
const char* const SoundFolder = "Marigold/Bundles/Audio/Sound/";
const char* const RoomMusicFolder = "RevadadIvi/Room/Bundles/Audio/Music/";
const char* const RoomSoundFolder = "RevadadIvi/Room/Bundles/Audio/Sound/";
const char* const SliderSoundFolder = "RevadadIvi/SliderGame/Bundles/Audio/Sound/";

struct Chord {
  int root;   // MIDI note of the root in the third octave
  int third;  // 4 major, 3 minor
  // Counts chord tones upwards: root, third, fifth and octave, then again 12 semitones higher for
  // every four steps. F major with root 53 gives 53, 57, 60 and 65 for 0 to 3. `i` must not be
  // negative.
  int Tone(int i) const {
    const int steps[4] = {0, third, 7, 12};
    return root + steps[i % 4] + 12 * (i / 4);
  }
};

// A melody over a chord sequence: chord tones on strong beats, neighbours in between.
void Melody(Track& t, Rng& rng, const std::vector<Chord>& chords, float barSeconds, int firstBar, int bars, bool bell,
            float gain) {
  float beat = barSeconds / 4;
  for (int bar = firstBar; bar < firstBar + bars; ++bar) {
    // The bar number counts from the start of the track, not from `firstBar`, which keeps the
    // melody on the same chord as the accompaniment.
    const Chord& chord = chords[bar % chords.size()];
    float at = 0;
    while (at < 4) {
      // Lengths are in beats, and from beat 3 on they are 1. A length of 2 begun at 2.5 rings into
      // the next bar, but `at` restarts at 0 there, so the timing does not drift.
      float length = (rng.Chance(0.35f) || at >= 3) ? 1 : (rng.Chance(0.5f) ? 0.5f : 2);
      // The draw comes first, so it is made even on beat 0, where a rest is ruled out; swapping
      // the two tests would shift the later draws.
      if (rng.Chance(0.18f) && at > 0) {
        at += length;
        continue;
      }
      int note = chord.Tone(rng.Int(0, 3)) + 24;
      // Beat 0 keeps a plain chord tone; later notes may move up 2 semitones or down 1.
      if (at != 0 && rng.Chance(0.3f)) note += rng.Chance(0.5f) ? 2 : -1;
      float seconds = length * beat + 0.5f;
      t.Mix(bell ? Bell(NoteHz(note), seconds + 0.6f, 0.7f) : Pluck(NoteHz(note), seconds),
            bar * barSeconds + at * beat, gain, rng.Range(-0.2f, 0.2f));
      at += length;
    }
  }
}

Track HomeMusic(Rng& rng) {
  const float beat = 60.f / 84, bar = 4 * beat;
  const int bars = 16;
  const std::vector<Chord> chords = {{53, 4}, {50, 3}, {46, 4}, {48, 4}};  // F, Dm, Bb, C
  // At 84 beats a minute the 16 bars take about 45.7 seconds. The 4 extra seconds give the last
  // notes and the reverb room to ring.
  Track t(bars * bar + 4, true);
  for (int k = 0; k < bars / 2; ++k) {
    const Chord& chord = chords[k % 4];
    float start = k * 2 * bar;
    for (int i = 0; i < 3; ++i)
      t.Mix(Pad(NoteHz(chord.Tone(i) + 12), 2 * bar + 0.8f, 0.9f), start, 0.05f, (i - 1) * 0.4f);
    for (int b = 0; b < 4; ++b) t.Mix(Bass(NoteHz(chord.root - 12), beat * 1.9f), start + b * 2 * beat, 0.26f);
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int e = 0; e < 16; ++e)
      t.Mix(Bell(NoteHz(chord.Tone(pattern[e % 8]) + 12), 1.6f, 0.5f), start + e * beat / 2, 0.06f,
            e % 2 ? 0.35f : -0.35f);
  }
  // The melody enters at bar 8. It takes one chord per bar while the backing holds each for two,
  // so every chord is listed twice.
  Melody(t, rng, {chords[0], chords[0], chords[1], chords[1], chords[2], chords[2], chords[3], chords[3]}, bar, 8, 8,
         false, 0.17f);
  // Reverb comes before the loop, so that its tail is there when the loop is made. Normalize is
  // last because the other steps can change the level.
  t.Reverb(0.32f, 1.4f);
  t.Loop(bars * bar);
  t.Normalize(0.7f);
  return t;
}

Track GameMusic(Rng& rng) {
  const float beat = 60.f / 112, bar = 4 * beat;
  const int bars = 16;
  const std::vector<Chord> chords = {{48, 4}, {55, 4}, {57, 3}, {53, 4}};  // C, G, Am, F
  Track t(bars * bar + 3, true);
  const int pattern[16] = {0, 2, 1, 2, 3, 2, 1, 2, 0, 2, 1, 2, 3, 1, 2, 1};
  for (int b = 0; b < bars; ++b) {
    const Chord& chord = chords[b % 4];
    float start = b * bar;
    for (int i = 0; i < 3; ++i) t.Mix(Pad(NoteHz(chord.Tone(i) + 12), bar + 0.4f, 0.3f), start, 0.022f, (i - 1) * 0.5f);
    for (float at : {0.f, 1.5f, 2.f, 3.f}) t.Mix(Bass(NoteHz(chord.root - 12), beat * 0.45f), start + at * beat, 0.3f);
    for (int s = 0; s < 16; ++s)
      t.Mix(Pluck(NoteHz(chord.Tone(pattern[s]) + 12), 0.35f), start + s * beat / 4, 0.055f, s % 2 ? 0.4f : -0.4f);
    for (float at : {0.f, 2.f}) t.Mix(Kick(), start + at * beat, 0.32f);
    // Noise ticks fall half a beat after each beat. They use `rng` before the melody does, so a
    // change to them can also change the tune.
    for (int e = 0; e < 4; ++e) t.Mix(Noise(rng, 0.06f, 0.95f, 60), start + (e + 0.5f) * beat, 0.05f, 0.2f);
  }
  // Chords change every bar here, so the list serves as it is. The first four bars are backing
  // only.
  Melody(t, rng, chords, bar, 4, 12, true, 0.1f);
  t.Reverb(0.18f, 1.0f);
  t.Loop(bars * bar);
  t.Normalize(0.72f);
  return t;
}

// Common ending for the effects. The fade follows the reverb, so a tail cut off by the end of the
// track still closes softly, and normalize is last so that `peak` is the final level. A `reverb`
// of 0 skips that step.
Track Finish(Track t, float reverb, float peak) {
  if (reverb > 0) t.Reverb(reverb, 0.8f);
  t.FadeEdges(0.002f, 0.05f);
  t.Normalize(peak);
  return t;
}

Track Click(Rng& rng) {
  Track t(0.12f, false);
  t.Mix(Blip(1400, 700, 0.07f), 0, 0.6f);
  t.Mix(Noise(rng, 0.02f, 1, 200), 0, 0.2f);
  return Finish(t, 0, 0.8f);
}

Track PopUp(Rng&) {
  Track t(0.6f, false);
  t.Mix(Blip(300, 900, 0.18f), 0, 0.6f);
  t.Mix(Bell(NoteHz(84), 0.4f), 0.08f, 0.25f);
  return Finish(t, 0.2f, 0.8f);
}

Track WrongTap(Rng&) {
  Track t(0.55f, false);
  t.Mix(Bass(NoteHz(52), 0.14f), 0, 0.6f);
  t.Mix(Bass(NoteHz(48), 0.22f), 0.15f, 0.6f);
  t.Mix(Brass(NoteHz(40), 0.32f), 0.02f, 0.22f);
  return Finish(t, 0.1f, 0.75f);
}

Track Found(Rng&) {
  Track t(1.0f, false);
  int notes[4] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) t.Mix(Bell(NoteHz(notes[i]), 0.6f, 0.8f), i * 0.06f, i == 3 ? 0.3f : 0.45f);
  return Finish(t, 0.25f, 0.8f);
}

Track Reward(Rng& rng) {
  Track t(1.0f, false);
  int notes[6] = {79, 81, 84, 86, 88, 91};
  for (int i = 0; i < 6; ++i) t.Mix(Bell(NoteHz(notes[i]), 0.5f, 1.f), i * 0.05f, 0.35f);
  t.Mix(Noise(rng, 0.4f, 0.95f, 8), 0.1f, 0.05f);
  return Finish(t, 0.25f, 0.8f);
}

Track Failure(Rng&) {
  Track t(2.2f, false);
  int notes[4] = {67, 66, 65, 64};
  // Four notes fall by a semitone each, 0.3 seconds apart. The first three last 0.34, so they join
  // up; the last is held for 0.9, over a bass note that starts with it.
  for (int i = 0; i < 4; ++i) t.Mix(Brass(NoteHz(notes[i]), i == 3 ? 0.9f : 0.34f), i * 0.3f, 0.4f);
  t.Mix(Bass(NoteHz(40), 0.9f), 0.9f, 0.3f);
  return Finish(t, 0.3f, 0.7f);
}

Track UseHint(Rng& rng) {
  Track t(1.2f, false);
  t.Mix(Noise(rng, 0.6f, 0.8f, 4), 0, 0.2f);
  // Steps of 3 semitones take the nine bells from 72 to 96, two octaves, within about a third of a
  // second.
  for (int i = 0; i < 9; ++i) t.Mix(Bell(NoteHz(72 + i * 3), 0.45f, 0.6f), 0.04f * i, 0.18f);
  return Finish(t, 0.35f, 0.8f);
}

Track Confetti(Rng& rng) {
  Track t(1.5f, false);
  t.Mix(Kick(0.3f), 0, 0.5f);
  t.Mix(Noise(rng, 0.25f, 0.6f, 15), 0, 0.6f);
  // After the burst at 0, thirty tiny ticks follow at random times and volumes.
  for (int i = 0; i < 30; ++i) t.Mix(Noise(rng, 0.015f, 1, 200), rng.Range(0.15f, 1.1f), 0.3f * rng.Unit());
  t.Mix(Bell(NoteHz(96), 0.6f), 0.1f, 0.15f);
  return Finish(t, 0.25f, 0.8f);
}

Track Fanfare(Rng&) {
  Track t(2.6f, false);
  int run[3] = {60, 64, 67};
  // The run starts its notes at 0, 0.13 and 0.26, so the full chord at 0.4 lands as the fourth
  // step.
  for (int i = 0; i < 3; ++i) t.Mix(Brass(NoteHz(run[i]), 0.14f), i * 0.13f, 0.35f);
  for (int n : {60, 64, 67, 72}) t.Mix(Brass(NoteHz(n), 1.3f), 0.4f, 0.2f);
  t.Mix(Brass(NoteHz(79), 1.1f), 0.4f, 0.2f);
  for (int i = 0; i < 4; ++i) t.Mix(Bell(NoteHz(84 + i * 4 - (i == 3 ? 1 : 0)), 0.8f), 0.45f + 0.07f * i, 0.15f);
  t.Mix(Kick(), 0.4f, 0.3f);
  return Finish(t, 0.3f, 0.78f);
}

Track Revive(Rng&) {
  Track t(1.8f, false);
  t.Mix(Kick(0.25f), 0, 0.5f);
  // A second, softer beat 0.22 seconds after the first, like a heartbeat.
  t.Mix(Kick(0.25f), 0.22f, 0.4f);
  for (int n : {60, 64, 67}) t.Mix(Pad(NoteHz(n + 12), 1.2f, 0.3f), 0.4f, 0.12f);
  for (int i = 0; i < 8; ++i) t.Mix(Bell(NoteHz(72 + i * 3), 0.5f, 0.6f), 0.45f + i * 0.06f, 0.16f);
  return Finish(t, 0.3f, 0.8f);
}

Track HardStart(Rng& rng) {
  Track t(1.6f, false);
  t.Mix(Kick(0.5f), 0, 0.7f);
  t.Mix(Noise(rng, 0.3f, 0.2f, 8), 0, 0.4f);
  for (int n : {45, 48, 52}) t.Mix(Brass(NoteHz(n), 0.9f), 0.05f, 0.25f);
  return Finish(t, 0.3f, 0.8f);
}

Track Put(Rng& rng) {
  Track t(0.22f, false);
  t.Mix(Blip(220, 110, 0.12f), 0, 0.7f);
  t.Mix(Noise(rng, 0.03f, 0.3f, 80), 0, 0.2f);
  return Finish(t, 0, 0.8f);
}

// A calm waltz for decorating a room.
Track RoomMusic(Rng& rng) {
  const float beat = 60.f / 96, bar = 3 * beat;
  const int bars = 16;
  const std::vector<Chord> chords = {{55, 4}, {52, 3}, {48, 4}, {50, 4}};  // G, Em, C, D
  Track t(bars * bar + 4, true);
  for (int b = 0; b < bars; ++b) {
    const Chord& chord = chords[(b / 2) % 4];
    float start = b * bar;
    // A chord lasts two bars, so its pad starts on even bars only and is held through both. Bars 6
    // and 7 both give b / 2 = 3, the fourth chord.
    if (b % 2 == 0)
      for (int i = 0; i < 3; ++i)
        t.Mix(Pad(NoteHz(chord.Tone(i) + 12), 2 * bar + 0.6f, 0.8f), start, 0.045f, (i - 1) * 0.4f);
    t.Mix(Bass(NoteHz(chord.root - 12), beat * 0.9f), start, 0.28f);
    for (int k = 1; k < 3; ++k)
      t.Mix(Pluck(NoteHz(chord.Tone(k) + 12), 0.4f), start + k * beat, 0.06f, k == 1 ? -0.3f : 0.3f);
  }
  Melody(t, rng, {chords[0], chords[0], chords[1], chords[1], chords[2], chords[2], chords[3], chords[3]}, bar, 8, 8,
         true, 0.1f);
  t.Reverb(0.3f, 1.3f);
  t.Loop(bars * bar);
  t.Normalize(0.7f);
  return t;
}

// The box opening: a soft thump, a paper rustle and a rising sparkle.
Track Unboxing(Rng& rng) {
  Track t(0.9f, false);
  t.Mix(Kick(0.2f), 0, 0.45f);
  t.Mix(Noise(rng, 0.18f, 0.5f, 18), 0.02f, 0.35f);
  for (int i = 0; i < 5; ++i) t.Mix(Bell(NoteHz(79 + i * 4), 0.35f, 0.9f), 0.12f + i * 0.045f, 0.2f);
  return Finish(t, 0.2f, 0.8f);
}

// A piece lifted off the board.
Track PieceDrag(Rng& rng) {
  Track t(0.2f, false);
  t.Mix(Blip(500, 900, 0.08f), 0, 0.45f);
  t.Mix(Noise(rng, 0.05f, 0.7f, 60), 0, 0.15f);
  return Finish(t, 0, 0.7f);
}

// A piece set into its place: a wooden knock and a bright chord.
Track PiecePlace(Rng& rng) {
  Track t(0.9f, false);
  t.Mix(Blip(260, 120, 0.1f), 0, 0.6f);
  t.Mix(Noise(rng, 0.04f, 0.4f, 70), 0, 0.25f);
  for (int n : {84, 88, 91}) t.Mix(Bell(NoteHz(n), 0.5f, 0.8f), 0.06f, 0.18f);
  return Finish(t, 0.25f, 0.8f);
}

// The room feature opens.
Track Unlock(Rng&) {
  Track t(1.4f, false);
  t.Mix(Blip(700, 1200, 0.06f), 0, 0.4f);
  for (int i = 0; i < 4; ++i) t.Mix(Bell(NoteHz(72 + 4 * i - (i == 3 ? 1 : 0)), 0.7f, 0.8f), 0.1f + i * 0.08f, 0.25f);
  t.Mix(Pad(NoteHz(84), 0.8f, 0.2f), 0.4f, 0.12f);
  return Finish(t, 0.3f, 0.8f);
}

// Coins poured into the counter.
Track Coins(Rng& rng) {
  Track t(1.0f, false);
  // Notes start every 0.07 seconds with a delay of at most 0.02, so they stay in order but sound
  // uneven.
  for (int i = 0; i < 8; ++i)
    t.Mix(Bell(NoteHz(rng.Int(88, 98)), 0.25f, 1.f), i * 0.07f + rng.Range(0, 0.02f), 0.22f, rng.Range(-0.4f, 0.4f));
  return Finish(t, 0.2f, 0.8f);
}

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
  return h;
}

}  // namespace

const std::vector<SoundAsset>& SoundAssets() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The path also feeds the random generator, so renaming a file can change the random
  // details of its sound.
  static const std::vector<SoundAsset> sounds = {
      {std::string(MusicFolder) + "home_bgm.mp3", true, HomeMusic},
      {std::string(MusicFolder) + "game_bgm.mp3", true, GameMusic},
      {std::string(SoundFolder) + "click_the_button.mp3", false, Click},
      {std::string(SoundFolder) + "pop_up_window.mp3", false, PopUp},
      {std::string(SoundFolder) + "error_prompt.mp3", false, WrongTap},
      {std::string(SoundFolder) + "victory.mp3", false, Found},
      {std::string(SoundFolder) + "obtain_props.mp3", false, Reward},
      {std::string(SoundFolder) + "failure.mp3", false, Failure},
      {std::string(SoundFolder) + "use_props.mp3", false, UseHint},
      {std::string(SoundFolder) + "settlement_firework_paper.mp3", false, Confetti},
      {std::string(SoundFolder) + "settlement_complete.mp3", false, Fanfare},
      {std::string(SoundFolder) + "resurrection.mp3", false, Revive},
      {std::string(SoundFolder) + "hard_animation.mp3", false, HardStart},
      {std::string(SoundFolder) + "put.mp3", false, Put},
      {std::string(RoomMusicFolder) + "room_bgm.mp3", true, RoomMusic},
      {std::string(RoomSoundFolder) + "room_unboxing.mp3", false, Unboxing},
      {std::string(RoomSoundFolder) + "room_rrops_drag.mp3", false, PieceDrag},
      {std::string(RoomSoundFolder) + "room_rrops_place.mp3", false, PiecePlace},
      {std::string(RoomSoundFolder) + "common_unlock.mp3", false, Unlock},
      {std::string(SliderSoundFolder) + "room_award_gold.mp3", false, Coins},
  };
  return sounds;
}

bool BuildSound(const SoundAsset& sound, const std::filesystem::path& root, const std::filesystem::path& work,
                const std::string& lame, std::uint64_t seed, std::string& error) {
  // Deriving the generator from the path, not from the position in the list, lets sounds be added
  // or reordered without changing the others.
  Rng rng = Rng(seed).Fork(Fnv1a(sound.path.generic_string()));
  Track track = sound.synth(rng);
  // Only the stem names the temporary WAV, so two sounds with equal stems in different folders
  // would use the same file in `work`.
  std::filesystem::path wav = work / (sound.path.stem().string() + ".wav");
  std::filesystem::path mp3 = root / sound.path;
  if (!track.WriteWav(wav, error)) return false;
  std::error_code ec;
  std::filesystem::create_directories(mp3.parent_path(), ec);
  bool ok = RunProgram(
      {lame, "--quiet", "--noreplaygain", "-q", "2", "-b", sound.music ? "128" : "96", wav.string(), mp3.string()},
      error);
  // The WAV goes whether or not the encoder succeeded, and passing `ec` keeps a failed removal
  // from throwing.
  std::filesystem::remove(wav, ec);
  if (!ok) error = sound.path.generic_string() + ": " + error;
  return ok;
}

}  // namespace ContentGen
