/*
 * Opens the bytes of a sound for the running mixer, either decoded whole into a chunk or as a
 * stream over the kept bytes. FromBytes starts the audio system, builds the clip and lets Open
 * check the format, choose between the two forms and fill in the length. Chunk and Music hand the
 * result to an audio source and compare the clip's session number with the mixer's, so a restarted
 * mixer leads to one more Open. The choice of form holds for later sessions.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>

#include "platform/assets/Decoders.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

// Seconds of sound in a chunk of the running mixer's format.
double ChunkSeconds(const Mix_Chunk& chunk) {
  // Bytes divided by bytes per frame and frames per second: with 16-bit stereo at 44100 Hz a frame
  // takes 4 bytes, so 176400 bytes last 1 second.
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  const double frameBytes = SDL_AUDIO_BITSIZE(format) / 8.0 * channels;
  return chunk.alen / frameBytes / frequency;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<std::uint8_t> bytes, AudioFormat format) {
  // The result is ignored because false also covers the silent mixer, which still decodes; with no
  // mixer at all, Open fails on session 0.
  AudioSystem::Open();
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), std::move(bytes), format));
  if (!clip->Open()) return nullptr;
  return clip;
}

AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> bytes, AudioFormat format)
    : _name(std::move(name)), _bytes(std::move(bytes)), _format(format) {}

AudioClip::~AudioClip() { Release(); }

void AudioClip::Release() {
  if (_chunk) Mix_FreeChunk(_chunk);
  if (_music) Mix_FreeMusic(_music);  // before the bytes it reads go
  _chunk = nullptr;
  _music = nullptr;
}

Mix_Chunk* AudioClip::Chunk() {
  const unsigned session = AudioSystem::Session();
  if (session == 0) return nullptr;
  if (session != _session) Open();
  return _chunk;
}

Mix_Music* AudioClip::Music() {
  const unsigned session = AudioSystem::Session();
  if (session == 0) return nullptr;
  if (session != _session) Open();
  return _music;
}

Mix_Music* AudioClip::OpenStream() const {
  // The mixer reads straight from _bytes, so they must stay unchanged while the music exists; the
  // 1 below hands it the reader to close.
  SDL_RWops* source = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
  return source ? Mix_LoadMUS_RW(source, 1) : nullptr;
}

// The bytes are of the format the clip was asked to be (any, when none was), as the mixer tells
// it from their first bytes.
bool AudioClip::IsOfFormat() const {
  if (_format == AudioFormat::Any) return true;
  Mix_Music* music = OpenStream();
  if (!music) return false;
  const Mix_MusicType type = Mix_GetMusicType(music);
  Mix_FreeMusic(music);
  return type == (_format == AudioFormat::OggVorbis ? MUS_OGG : MUS_MP3);
}

bool AudioClip::Open() {
  Release();
  // Recorded before anything can fail, so Chunk and Music do not retry a failed clip until the
  // mixer restarts.
  _session = AudioSystem::Session();
  std::string error;
  if (_session == 0) {
    error = "no audio mixer is running";
  } else if (_bytes.empty()) {
    error = "no bytes";
  } else if (_bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "too large";
  } else if (!_kindKnown && !IsOfFormat()) {
    error = _format == AudioFormat::OggVorbis ? "not Ogg Vorbis" : "not MPEG audio";
  } else if (!_kindKnown) {
    // A first look through the streaming decoder tells a long clip from a short one.
    _kindKnown = true;
    _music = OpenStream();
    // A 12 second clip keeps its stream; one of exactly 8 seconds, or whose duration is unknown
    // (-1), drops it and is decoded whole below.
    const double seconds = _music ? Mix_MusicDuration(_music) : -1;
    _streams = seconds > StreamSeconds;
    if (_streams) {
      _length = static_cast<float>(seconds);
    } else if (_music) {
      Mix_FreeMusic(_music);
      _music = nullptr;
    }
  } else if (_streams) {
    _music = OpenStream();
    if (!_music) error = Mix_GetError();
  }
  if (error.empty() && !_streams) Decode(error);
  if (error.empty()) return true;
  LogError("audio: cannot decode clip \"" + _name + "\": " + error);
  return false;
}

bool AudioClip::Decode(std::string& error) {
  SDL_RWops* source = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
  _chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
  if (!_chunk) {
    error = Mix_GetError();
  } else if (_chunk->alen == 0) {
    error = "no samples";
    Mix_FreeChunk(_chunk);
    _chunk = nullptr;
  } else {
    _length = static_cast<float>(ChunkSeconds(*_chunk));
  }
  return error.empty();
}

void RegisterAudioDecoders() {
  const std::pair<const char*, AudioFormat> formats[] = {
      {".ogg", AudioFormat::OggVorbis}, {".mp3", AudioFormat::Mpeg}, {".wav", AudioFormat::Any}};
  for (const auto& [extension, format] : formats) {
    // The format is copied into the lambda, which outlives this loop.
    AssetDecoders::Register<AudioClip>(extension, [format](const std::string& bytes, std::string_view path) {
      return AudioClip::FromBytes(std::string(path), {bytes.begin(), bytes.end()}, format);
    });
  }
}

}  // namespace Engine
