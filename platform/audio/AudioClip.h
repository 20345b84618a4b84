#pragma once
// A decoded sound: WAV, OGG or MP3 bytes made ready for the mixer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Engine {

class AudioClip {
 public:
  // Decodes the bytes; null, with an error log, when they hold no playable sound.
  // Opens the audio system when it is not running yet.
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<std::uint8_t> bytes);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& Name() const { return _name; }
  // Seconds of sound.
  float Length() const { return _length; }

 private:
  friend class AudioSource;

  AudioClip(std::string name, std::vector<std::uint8_t> bytes);
  // The samples in the running mixer's format, decoded again after the mixer restarted;
  // null while no mixer runs.
  Mix_Chunk* Chunk();
  bool Decode();

  std::string _name;
  std::vector<std::uint8_t> _bytes;  // kept to decode again for a new mixer session
  float _length = 0;
  Mix_Chunk* _chunk = nullptr;
  unsigned _session = 0;
};

}  // namespace Engine
