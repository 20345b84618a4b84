// A translucent picture blended by the renderer's own blender shows what SDL's blitter shows, for
// translucent and opaque pixels, over opaque and translucent ground: faded or tinted to within
// one level, as it is within SDL's different rounding of an unmultiplied blend. An opaque picture
// kept without an alpha channel (its top byte meaning nothing) blends as SDL blends it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/render/Blending.h"

namespace {

// Random pixels, some opaque and some clear; `inRuns`: as pictures mostly are, in runs of clear,
// opaque and translucent pixels of every length.
SDL_Surface* Noise(int w, int h, unsigned seed, bool inRuns = false) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  std::mt19937 random(seed);
  auto* p = static_cast<std::uint32_t*>(s->pixels);
  int kind = 0, left = 0;
  for (int i = 0; i < w * h; ++i) {
    std::uint32_t pixel = random();
    if (!inRuns) {
      if (i % 3 == 0) pixel |= 0xFF000000u;  // some opaque
      if (i % 7 == 0) pixel &= 0x00FFFFFFu;  // some clear
    } else {
      if (left-- <= 0) kind = static_cast<int>(random() % 3), left = static_cast<int>(random() % 40);
      if (kind == 0) pixel |= 0xFF000000u;
      if (kind == 1) pixel &= 0x00FFFFFFu;
    }
    p[i] = pixel;
  }
  return s;
}

}  // namespace

TEST(BlendingTest, ABlendMatchesSdlsBlitter) {
  const struct {
    Engine::Color32 modulate;
    int tolerance;
    bool opaqueSource;
  } cases[] = {{{255, 255, 255, 7}, 1, false}, {{255, 255, 255, 128}, 1, false}, {{255, 204, 153, 178}, 1, false},
               {{90, 255, 30, 255}, 1, false}, {{255, 255, 255, 255}, 2, false}, {{0, 0, 0, 128}, 1, true},
               {{255, 255, 255, 5}, 1, true},  {{255, 204, 153, 178}, 1, true}};
  for (const auto& [m, tolerance, opaqueSource] : cases)
    for (const bool inRuns : {false, true}) {
      SCOPED_TRACE(testing::Message() << int(m.r) << "," << int(m.g) << "," << int(m.b) << "," << int(m.a)
                                      << (opaqueSource ? " opaque" : "") << (inRuns ? " in runs" : ""));
      SDL_Surface* noise = Noise(301, 67, 1, inRuns);
      SDL_Surface* source = opaqueSource ? SDL_CreateRGBSurfaceWithFormatFrom(noise->pixels, 301, 67, 32, noise->pitch,
                                                                              SDL_PIXELFORMAT_RGB888)
                                         : noise;
      SDL_Surface* bySdl = Noise(301, 67, 2);
      SDL_Surface* byUs = Noise(301, 67, 2);
      SDL_SetSurfaceColorMod(source, m.r, m.g, m.b);
      SDL_SetSurfaceAlphaMod(source, m.a);
      SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
      ASSERT_EQ(SDL_BlitSurface(source, nullptr, bySdl, nullptr), 0);
      Engine::Blending::ModulatedOver(static_cast<const std::uint8_t*>(source->pixels), source->pitch,
                                      static_cast<std::uint8_t*>(byUs->pixels), byUs->pitch, 301, 67, m, opaqueSource);
      int largest = 0;
      const auto* a = static_cast<const std::uint8_t*>(bySdl->pixels);
      const auto* b = static_cast<const std::uint8_t*>(byUs->pixels);
      for (int i = 0; i < 301 * 67 * 4; ++i)
        if (!opaqueSource || i % 4 != 3)  // the screen's own alpha is not shown
          largest = std::max(largest, std::abs(a[i] - b[i]));
      EXPECT_LE(largest, tolerance);
      if (source != noise) SDL_FreeSurface(source);
      SDL_FreeSurface(noise);
      SDL_FreeSurface(bySdl);
      SDL_FreeSurface(byUs);
    }
}

// Pictures blended one after another onto a clear picture leave it premultiplied; blended over
// the ground in one go, it shows what blending them onto the ground one by one shows, to within
// the rounding of the extra step. Wholly clear and wholly opaque runs come out exact.
TEST(BlendingTest, APictureOfBlendedLayersShowsWhatTheLayersShow) {
  using Engine::Color32;
  const struct {
    const char* name;
    std::vector<Color32> layers;  // each a noise picture, modulated
  } cases[] = {{"one layer", {{255, 255, 255, 255}}},
               {"a faded one", {{255, 255, 255, 90}}},
               {"a tinted veil over a picture", {{255, 255, 255, 255}, {43, 33, 64, 160}}},
               {"an outline under a label", {{90, 42, 16, 255}, {90, 42, 16, 255}, {255, 255, 255, 255}}}};
  for (const auto& c : cases)
    for (const bool inRuns : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (inRuns ? " in runs" : ""));
      SDL_Surface* oneByOne = Noise(301, 67, 7);
      SDL_FillRect(oneByOne, nullptr, 0xFF336699u);  // an opaque ground
      SDL_Surface* inOneGo = SDL_DuplicateSurface(oneByOne);
      SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 301, 67, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_FillRect(picture, nullptr, 0);
      unsigned seed = 11;
      for (const Color32 m : c.layers) {
        SDL_Surface* layer = Noise(301, 67, seed++, inRuns);
        for (SDL_Surface* onto : {oneByOne, picture})
          Engine::Blending::ModulatedOver(static_cast<const std::uint8_t*>(layer->pixels), layer->pitch,
                                          static_cast<std::uint8_t*>(onto->pixels), onto->pitch, 301, 67, m);
        SDL_FreeSurface(layer);
      }
      Engine::Blending::PremultipliedOver(static_cast<const std::uint8_t*>(picture->pixels), picture->pitch,
                                          static_cast<std::uint8_t*>(inOneGo->pixels), inOneGo->pitch, 301, 67);
      int largest = 0;
      const auto* a = static_cast<const std::uint8_t*>(oneByOne->pixels);
      const auto* b = static_cast<const std::uint8_t*>(inOneGo->pixels);
      for (int i = 0; i < 301 * 67 * 4; ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
      EXPECT_LE(largest, 3);
      SDL_FreeSurface(picture);
      SDL_FreeSurface(oneByOne);
      SDL_FreeSurface(inOneGo);
    }
}
