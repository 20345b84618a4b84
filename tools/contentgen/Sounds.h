#pragma once
// The game's music and sound effects: synthesised, written as WAV, encoded to MP3 with lame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/contentgen/Synth.h"

namespace ContentGen {

struct SoundAsset {
  std::filesystem::path path;  // below the asset root, e.g. "Marigold/Bundles/Audio/Sound/victory.mp3"
  bool music;                  // stereo loop at a higher bit rate
  std::function<Track(Rng&)> synth;
};

const std::vector<SoundAsset>& SoundAssets();

// Synthesises one sound into `work` and encodes it into the asset root.
bool BuildSound(const SoundAsset& sound, const std::filesystem::path& root, const std::filesystem::path& work,
                const std::string& lame, std::uint64_t seed, std::string& error);

}  // namespace ContentGen
