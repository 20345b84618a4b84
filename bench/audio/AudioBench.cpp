// Opening the home music (a generated MP3 of the sample content) as a clip, which streams it,
// against decoding it whole as the mixer's chunk loader does; and closing the mixer at exit on
// the dummy driver against the same mixer opened with a full 1024-sample buffer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/support/RatioMain.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace {

std::vector<std::uint8_t> Music() {
  std::ifstream in(MARIGOLD_GENERATED_ASSETS "/Marigold/Bundles/Audio/Music/home_bgm.mp3", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void BM_OpenMusicClip(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine::AudioSystem::Open();
  const auto bytes = Music();
  if (bytes.empty()) state.SkipWithError("no generated music: build generated_content first");
  for (auto _ : state) {
    auto clip = Engine::AudioClip::FromBytes("home_bgm.mp3", bytes);
    if (!clip || !clip->Streams()) state.SkipWithError("the music did not stream");
  }
  Engine::AudioSystem::Close();
}
BENCHMARK(BM_OpenMusicClip)->Unit(benchmark::kMillisecond);

void BM_DecodeMusicWhole(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine::AudioSystem::Open();
  const auto bytes = Music();
  for (auto _ : state) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) state.SkipWithError("cannot decode the music");
    Mix_FreeChunk(chunk);
  }
  Engine::AudioSystem::Close();
}
BENCHMARK(BM_DecodeMusicWhole)->Unit(benchmark::kMillisecond);

void BM_CloseMixer(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    state.PauseTiming();
    Engine::AudioSystem::Open();
    SDL_Delay(20);  // the mixer thread runs
    state.ResumeTiming();
    Engine::AudioSystem::Close();
  }
}
BENCHMARK(BM_CloseMixer)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CloseMixerFullBuffer(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    state.PauseTiming();
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
    SDL_Delay(20);
    state.ResumeTiming();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}
BENCHMARK(BM_CloseMixerFullBuffer)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCH_RATIO_MAIN({{"BM_OpenMusicClip", "BM_DecodeMusicWhole"},
                  {"BM_CloseMixer/iterations:20", "BM_CloseMixerFullBuffer/iterations:20", 10}})
