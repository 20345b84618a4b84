/*
 * Builds sounds sample by sample: the voice functions each return a mono buffer of floats, and a
 * Track adds those buffers together and writes the result as a WAV. The usual path is to Mix
 * voices into a Track, run Reverb over the mix, Loop it if it must repeat, then Normalize and
 * WriteWav. That order matters, because Loop can only carry over a reverb tail that exists
 * already, and Normalize must see the final level. Lengths in seconds become frame counts through
 * FramesOf, so voices and tracks share one time grid.
 */
#include "tools/contentgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/contentgen/Geometry.h"
#include "tools/contentgen/Output.h"

namespace ContentGen {

namespace {

constexpr float TwoPi = 2 * Pi;

// Truncates to whole frames, so 0.5 s gives 22050; a negative time gives 0 instead of wrapping to
// a huge size_t.
size_t FramesOf(float seconds) { return static_cast<size_t>(std::max(0.f, seconds) * SampleRate); }

// Linear attack, then an exponential fall that reaches about -60 dB at `seconds`.
float Strike(float t, float attack, float seconds) {
  if (t < attack) return t / attack;
  return std::exp(-6.9f * (t - attack) / std::max(0.01f, seconds - attack));
}

// Linear attack and release around a held level.
float Hold(float t, float attack, float release, float seconds) {
  // A zero attack or release skips its ramp, which also avoids dividing by zero. With a release of
  // 0.8 s on a 3 s voice, t = 2.6 gives r = 0.5.
  float a = attack > 0 ? std::min(1.f, t / attack) : 1.f;
  float r = release > 0 ? std::clamp((seconds - t) / release, 0.f, 1.f) : 1.f;
  return a * r;
}

void LowPass(Voice& v, float hz) {
  // One-pole filter run in place: each sample moves y a fraction k of the way to the input. At
  // 2400 Hz k is about 0.29; a lower hz makes k smaller and the result duller.
  float k = 1 - std::exp(-TwoPi * hz / SampleRate), y = 0;
  for (float& s : v) s = y += k * (s - y);
}

}  // namespace

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the pitch, so 81 gives 880 and
// 57 gives 220.
float NoteHz(int midi) { return 440.f * std::pow(2.f, (midi - 69) / 12.f); }

Voice Bell(float hz, float seconds, float brightness) {
  Voice v(FramesOf(seconds));
  for (size_t i = 0; i < v.size(); ++i) {
    float t = static_cast<float>(i) / SampleRate;
    // The modulation depth fades faster than a long note does, so the strike is rich in overtones
    // and the tail is close to a plain sine. At brightness 1 it falls from 2.2 to about 1.1 in 0.1
    // s.
    float index = 2.2f * brightness * std::exp(-t * 7);
    float fm = std::sin(TwoPi * hz * 3.5f * t) * index;
    v[i] = (std::sin(TwoPi * hz * t + fm) + 0.18f * std::sin(TwoPi * hz * 2.76f * t) * std::exp(-t * 5)) *
           Strike(t, 0.004f, seconds) * 0.8f;
  }
  return v;
}

Voice Pluck(float hz, float seconds) {
  Voice v(FramesOf(seconds));
  for (size_t i = 0; i < v.size(); ++i) {
    float t = static_cast<float>(i) / SampleRate;
    v[i] = (std::sin(TwoPi * hz * t) * Strike(t, 0.003f, seconds) +
            0.3f * std::sin(TwoPi * hz * 4 * t) * std::exp(-t * 25) +
            0.12f * std::sin(TwoPi * hz * 10 * t) * std::exp(-t * 60)) *
           0.8f;
  }
  return v;
}

Voice Pad(float hz, float seconds, float attack) {
  // Three slightly detuned voices, each a soft harmonic series read from a one-period table.
  constexpr int TableSize = 2048;
  // The slight mistuning makes the voices beat: at 440 Hz they run at about 438.2, 440 and 441.8
  // Hz.
  const float detune[3] = {0.996f, 1.f, 1.004f};
  std::vector<float> tables[3];
  for (int d = 0; d < 3; ++d) {
    // The extra entry repeats the first point of the period, so reading k + 1 below stays in
    // bounds when k is 2047.
    tables[d].resize(TableSize + 1);
    for (int k = 0; k <= TableSize; ++k) {
      float x = TwoPi * k / TableSize, s = 0;
      for (int n = 1; n <= 6; ++n) s += std::sin(n * x + n * detune[d]) / (n * n * 0.6f + 0.4f);
      tables[d][k] = s;
    }
  }
  Voice v(FramesOf(seconds));
  float phase[3] = {0, 0, 0};
  for (size_t i = 0; i < v.size(); ++i) {
    float t = static_cast<float>(i) / SampleRate, s = 0;
    for (int d = 0; d < 3; ++d) {
      float pos = phase[d] * TableSize;
      int k = static_cast<int>(pos);
      s += Mixf(tables[d][k], tables[d][k + 1], pos - k);
      phase[d] += hz * detune[d] / SampleRate;
      // Keeping the phase in 0..1 keeps the table index in range and stops float precision from
      // wearing away on long pads.
      phase[d] -= std::floor(phase[d]);
    }
    v[i] =
        s * 0.22f * Hold(t, attack, std::min(0.8f, seconds / 3), seconds) * (0.9f + 0.1f * std::sin(TwoPi * 0.3f * t));
  }
  LowPass(v, 2400);
  return v;
}

Voice Bass(float hz, float seconds) {
  Voice v(FramesOf(seconds));
  for (size_t i = 0; i < v.size(); ++i) {
    float t = static_cast<float>(i) / SampleRate;
    float env = Hold(t, 0.008f, 0.08f, seconds) * (0.6f + 0.4f * std::exp(-t * 6));
    v[i] = (std::sin(TwoPi * hz * t) + 0.25f * std::sin(TwoPi * hz * 2 * t) + 0.08f * std::sin(TwoPi * hz * 3 * t)) *
           env * 0.8f;
  }
  return v;
}

Voice Brass(float hz, float seconds) {
  Voice v(FramesOf(seconds));
  for (size_t i = 0; i < v.size(); ++i) {
    float t = static_cast<float>(i) / SampleRate;
    // Upper harmonics open up over the first 60 ms: harmonic n is scaled by bright to the power n
    // - 1, so at the start, with bright at 0.2, little but the fundamental sounds.
    float bright = std::min(1.f, t / 0.06f) * 0.8f + 0.2f;
    float vib = 1 + 0.004f * std::sin(TwoPi * 5.2f * t) * std::min(1.f, t / 0.3f);
    float s = 0;
    for (int n = 1; n <= 10; ++n)
      s += std::sin(TwoPi * hz * vib * n * t) * std::pow(bright, static_cast<float>(n - 1)) / n;
    v[i] = s * 0.5f * Hold(t, 0.035f, 0.15f, seconds);
  }
  return v;
}

Voice Blip(float fromHz, float toHz, float seconds) {
  Voice v(FramesOf(seconds));
  float phase = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = static_cast<float>(i) / SampleRate;
    // The glide is exponential, so equal times cover equal musical intervals: 400 to 1600 Hz
    // passes 800 Hz halfway. Both frequencies must be above zero.
    float hz = fromHz * std::pow(toHz / fromHz, t / seconds);
    phase += TwoPi * hz / SampleRate;
    v[i] = std::sin(phase) * Strike(t, 0.003f, seconds);
  }
  return v;
}

Voice Kick(float seconds) {
  Voice v(FramesOf(seconds));
  float phase = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = static_cast<float>(i) / SampleRate;
    // The pitch drops from 155 Hz towards 45 Hz. Summing phase steps keeps the wave continuous
    // while the frequency changes.
    phase += TwoPi * (45 + 110 * std::exp(-t * 30)) / SampleRate;
    v[i] = std::sin(phase) * Strike(t, 0.002f, seconds);
  }
  return v;
}

Voice Noise(Rng& rng, float seconds, float tone, float decay) {
  Voice v(FramesOf(seconds));
  float k = 0.02f + 0.9f * tone * tone, low = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = static_cast<float>(i) / SampleRate;
    // One random draw per sample, so changing a noise's length shifts all later draws from the
    // same rng.
    float white = rng.Range(-1, 1);
    low += k * (white - low);
    // Bright tones subtract most of the low-passed signal from the white noise; the others keep
    // only the low-passed part.
    float s = tone > 0.7f ? white - low * 0.8f : low * (1.5f - tone);
    v[i] = s * std::exp(-t * decay) * std::min(1.f, t / 0.002f);
  }
  return v;
}

Track::Track(float seconds, bool stereo)
    : _stereo(stereo), _left(FramesOf(seconds)), _right(stereo ? FramesOf(seconds) : 0) {}

void Track::Mix(const Voice& voice, float at, float gain, float pan) {
  size_t start = FramesOf(at);
  // Equal-power panning: the centre gives about 0.997 of the gain on both sides, full left 1.41
  // and 0. Pan must stay within -1..1 or a square root goes negative.
  float gl = _stereo ? gain * std::sqrt((1 - pan) / 2) * 1.41f : gain, gr = gain * std::sqrt((1 + pan) / 2) * 1.41f;
  // A voice that runs past the end of the track is cut there; the track never grows.
  for (size_t i = 0; i < voice.size() && start + i < _left.size(); ++i) {
    _left[start + i] += voice[i] * gl;
    if (_stereo) _right[start + i] += voice[i] * gr;
  }
}

void Track::Reverb(float wet, float roomSeconds) {
  auto process = [&](std::vector<float>& channel, int spread) {
    const int combs[4] = {1116, 1188, 1277, 1356}, allpasses[2] = {556, 441};
    float scale = roomSeconds / 1.2f;
    std::vector<float> out(channel.size(), 0.f);
    // Four parallel combs all read the untouched dry channel, which is overwritten only at the
    // end. Feedback of 0.8 through the damping filter makes the echoes fade and darken.
    for (int d : combs) {
      size_t delay = static_cast<size_t>((d + spread) * scale);
      std::vector<float> buffer(delay, 0.f);
      float damp = 0;
      for (size_t i = 0; i < channel.size(); ++i) {
        float y = buffer[i % delay];
        damp = y * 0.75f + damp * 0.25f;
        buffer[i % delay] = channel[i] + damp * 0.8f;
        out[i] += y * 0.25f;
      }
    }
    // The allpasses run in series on the summed combs, smearing their separate echoes together.
    for (int d : allpasses) {
      size_t delay = static_cast<size_t>(d + spread);
      std::vector<float> buffer(delay, 0.f);
      for (size_t i = 0; i < out.size(); ++i) {
        float b = buffer[i % delay];
        buffer[i % delay] = out[i] + b * 0.5f;
        out[i] = b - out[i] * 0.5f;
      }
    }
    for (size_t i = 0; i < channel.size(); ++i) channel[i] = channel[i] * (1 - wet * 0.5f) + out[i] * wet;
  };
  process(_left, 0);
  // Longer delays on the right make the two tails differ, which widens the sound.
  if (_stereo) process(_right, 23);
}

void Track::Loop(float seconds) {
  size_t n = FramesOf(seconds);
  for (std::vector<float>* channel : {&_left, &_right}) {
    if (channel->size() <= n) continue;
    // The modulo wraps tails longer than the loop too. With 10 s of track and an 8 s loop, the
    // last 2 s are added onto the first 2 s.
    for (size_t i = n; i < channel->size(); ++i) (*channel)[i % n] += (*channel)[i];
    channel->resize(n);
  }
}

void Track::Normalize(float peak) {
  float top = 0;
  for (float s : _left) top = std::max(top, std::fabs(s));
  for (float s : _right) top = std::max(top, std::fabs(s));
  // Silence has no peak to scale by, so it is left as it is. Otherwise both channels get the same
  // factor, which keeps the stereo balance.
  if (top <= 0) return;
  for (float& s : _left) s *= peak / top;
  for (float& s : _right) s *= peak / top;
}

void Track::FadeEdges(float inSeconds, float outSeconds) {
  size_t in = FramesOf(inSeconds), out = FramesOf(outSeconds);
  for (std::vector<float>* channel : {&_left, &_right}) {
    size_t n = channel->size();
    for (size_t i = 0; i < n; ++i) {
      float g = 1;
      if (i < in) g = static_cast<float>(i) / in;
      // Written as i + out > n because n - out would wrap for a track shorter than the fade. Where
      // the fades overlap, the smaller gain wins.
      if (i + out > n) g = std::min(g, static_cast<float>(n - i) / out);
      (*channel)[i] *= g;
    }
  }
}

bool Track::WriteWav(const std::filesystem::path& path, std::string& error) const {
  int channels = _stereo ? 2 : 1;
  std::uint32_t dataBytes = static_cast<std::uint32_t>(_left.size() * channels * 2);
  std::string bytes;
  // Bytes are pushed lowest first, so the file is little-endian, as WAV requires, on whatever
  // machine runs this.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  bytes += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 gives 36.
  u32(36 + dataBytes);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(SampleRate);
  u32(SampleRate * channels * 2);
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  bytes += "data";
  u32(dataBytes);
  for (size_t i = 0; i < _left.size(); ++i) {
    for (int c = 0; c < channels; ++c) {
      // Clamped so that a peak above full scale flattens instead of wrapping to the opposite sign.
      // Stereo frames are interleaved, left first.
      float s = std::clamp(c == 0 ? _left[i] : _right[i], -1.f, 1.f);
      u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
    }
  }
  return WriteFile(path, bytes, error);
}

}  // namespace ContentGen
