#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

// Seconds of sound in a chunk of the running mixer's format.
double ChunkSeconds(const Mix_Chunk& chunk) {
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  const double frameBytes = SDL_AUDIO_BITSIZE(format) / 8.0 * channels;
  return chunk.alen / frameBytes / frequency;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<std::uint8_t> bytes) {
  AudioSystem::Open();
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), std::move(bytes)));
  if (!clip->Decode()) return nullptr;
  clip->_length = static_cast<float>(ChunkSeconds(*clip->_chunk));
  return clip;
}

AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> bytes)
    : _name(std::move(name)), _bytes(std::move(bytes)) {}

AudioClip::~AudioClip() {
  if (_chunk) Mix_FreeChunk(_chunk);
}

Mix_Chunk* AudioClip::Chunk() {
  const unsigned session = AudioSystem::Session();
  if (session == 0) return nullptr;
  if (session != _session) Decode();
  return _chunk;
}

bool AudioClip::Decode() {
  if (_chunk) Mix_FreeChunk(_chunk);
  _chunk = nullptr;
  _session = AudioSystem::Session();
  std::string error;
  if (_session == 0) {
    error = "no audio mixer is running";
  } else if (_bytes.empty()) {
    error = "no bytes";
  } else if (_bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "too large";
  } else {
    SDL_RWops* source = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
    _chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!_chunk) {
      error = Mix_GetError();
    } else if (_chunk->alen == 0) {
      error = "no samples";
      Mix_FreeChunk(_chunk);
      _chunk = nullptr;
    }
  }
  if (error.empty()) return true;
  LogError("audio: cannot decode clip \"" + _name + "\": " + error);
  return false;
}

}  // namespace Engine
