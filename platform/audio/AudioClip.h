#pragma once
// A sound: WAV, OGG or MP3 bytes made ready for the mixer. Short sounds are decoded whole; long
// ones (music) stream from the kept bytes while they play, so opening them costs nearly nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Engine {

// What the bytes of a clip must be: any format the mixer reads, or exactly one.
enum class AudioFormat { Any, OggVorbis, Mpeg };

class AudioClip {
 public:
  // Clips longer than this stream; the mixer streams one at a time.
  static constexpr double StreamSeconds = 8.0;

  // Opens the bytes; null, with an error log, when they hold no playable sound.
  // Opens the audio system when it is not running yet.
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<std::uint8_t> bytes,
                                              AudioFormat format = AudioFormat::Any);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& Name() const { return _name; }
  // Seconds of sound.
  float Length() const { return _length; }
  bool Streams() const { return _streams; }

 private:
  friend class AudioSource;

  AudioClip(std::string name, std::vector<std::uint8_t> bytes, AudioFormat format);
  // The decoded samples (a short clip) or the stream (a long one) for the running mixer, opened
  // again after the mixer restarted; null while no mixer runs or for the other kind.
  Mix_Chunk* Chunk();
  Mix_Music* Music();
  // Opens the bytes for the running mixer; on the first call also decides whether the clip streams.
  bool Open();
  bool Decode(std::string& error);
  Mix_Music* OpenStream() const;
  bool IsOfFormat() const;
  void Release();

  std::string _name;
  std::vector<std::uint8_t> _bytes;  // kept to open again for a new mixer session; streams read them
  float _length = 0;
  AudioFormat _format = AudioFormat::Any;
  bool _streams = false;
  bool _kindKnown = false;
  Mix_Chunk* _chunk = nullptr;
  Mix_Music* _music = nullptr;
  unsigned _session = 0;
};

// Lets the asset decoders read sounds as clips: ".ogg" as Ogg Vorbis, ".mp3" as MPEG, ".wav" as
// it comes.
void RegisterAudioDecoders();

}  // namespace Engine
