#pragma once
// The audio kit's channels and the states of its players.
#include <cstdint>

namespace Loom {

// A channel of the audio kit: one music player, five players for each other channel.
enum class SoundType : std::int32_t { Voice = 0, UI = 1, Scene = 2, BGM = 3 };

// A pooled player's state. Only Free players are handed out for new sounds.
enum class PlayState : std::int32_t { Free = 0, Playing = 1, Pause = 2, Stop = 3, Complete = 4 };

}  // namespace Loom
