#pragma once
// The sound device and the frame step of every audio source. Main thread only.
//
// Sources keep their own playback clock, advanced by Update, so state and time are the same
// whether sound reaches a device or not. When the device cannot be opened the mixer runs on
// SDL's dummy driver instead: clips still decode and sources still play, only nobody hears them.

namespace Engine {

class AudioSource;

class AudioSystem {
 public:
  // Mixer channels; one per playing source. A source that finds none plays silently.
  static constexpr int ChannelCount = 32;
  // The channel a source reports while it streams its clip (there is one stream at a time: a
  // source that starts streaming leaves the one that streamed before playing silently).
  static constexpr int MusicChannel = ChannelCount;

  // Opens the sound device. False (with a warning) when it cannot be opened and the system
  // runs silently. Does nothing when already started. Clips open the system on first use.
  static bool Open();
  // Halts every channel and closes the device; sources keep their state and clock.
  static void Close();
  // True while sound reaches an output device (false before Open, after Close, and when silent).
  static bool IsOpen();

  // Advances the clock of every playing, unpaused source; call once per frame with unscaled time.
  static void Update(float unscaledDt);

  // The game went to the background (true) or came back (false): every channel is paused, clocks
  // stop, and sources that were playing still report IsPlaying. Coming back resumes them.
  static void SetApplicationPaused(bool paused);
  static bool IsApplicationPaused();

 private:
  friend class AudioSource;
  friend class AudioClip;

  // Counts mixer starts; 0 while no mixer runs. A clip decoded in an older session decodes again.
  static unsigned Session();
  // A free mixer channel for a starting source, or -1 when none is left.
  static int AcquireChannel();
  static void ReleaseChannel(int channel);
  // Gives the stream to `source`; the source that held it loses its channel.
  static void TakeMusic(AudioSource* source);
  static void ReleaseMusic(AudioSource* source);
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
};

}  // namespace Engine
