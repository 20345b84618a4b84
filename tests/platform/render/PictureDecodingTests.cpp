// Pictures decoded on worker threads arrive through the main thread's queue and are taken by the
// next load of the same asset; what they show is what decoding on the main thread shows.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <thread>

#include "platform/assets/Decoders.h"
#include "platform/core/MainThread.h"
#include "platform/render/PictureDecoding.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// PNG bytes: RGBA with a transparent corner, or RGB (no alpha channel at all).
std::string Png(bool withAlpha, const TestSupport::TempDir& dir) {
  const int w = 40, h = 30;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, withAlpha ? 32 : 24,
                                                  withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * (withAlpha ? 4 : 3);
      p[0] = static_cast<std::uint8_t>(x * 6);
      p[1] = static_cast<std::uint8_t>(y * 8);
      p[2] = 90;
      if (withAlpha) p[3] = x < 5 && y < 5 ? 0 : 255;
    }
  const auto path = dir / (withAlpha ? "rgba.png" : "rgb.png");
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
  return TestSupport::ReadFile(path);
}

// Drains the main thread's queue until `done`, as the frame loop would.
template <class Done>
bool DrainUntil(Done done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    MainThread::Drain();
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

class PictureDecodingTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::MarkCurrentAsMain(); }
  void TearDown() override { PictureDecoding::Clear(); }
  TestSupport::TempDir dir;
};

TEST_F(PictureDecodingTest, DecodedPicturesWaitForTheirLoadAndMatchAMainThreadDecode) {
  const std::string rgba = Png(true, dir), rgb = Png(false, dir);
  bool ready = false;
  PictureDecoding::Prepare({{"a/rgba.png", rgba}, {"a/rgb.png", rgb}, {"a/bad.png", "not a picture"}},
                           [&] { ready = true; });
  EXPECT_FALSE(ready);  // nothing runs before the main thread drains its queue
  ASSERT_TRUE(DrainUntil([&] { return ready; }));

  struct Case {
    const char* path;
    const std::string& bytes;
    bool hasAlpha;
  };
  for (const Case& c : {Case{"a/rgba.png", rgba, true}, Case{"a/rgb.png", rgb, false}}) {
    SCOPED_TRACE(c.path);
    auto reference = Texture::FromPngBytes(c.bytes, c.path);
    auto prepared = PictureDecoding::Take(c.path, c.bytes);
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->Name(), c.path);
    EXPECT_EQ(prepared->HasAlpha(), c.hasAlpha);
    EXPECT_EQ(reference->HasAlpha(), c.hasAlpha);
    EXPECT_EQ(prepared->Pixels().rgba, reference->Pixels().rgba);
    EXPECT_EQ(PictureDecoding::Take(c.path, c.bytes), nullptr);  // taken once
  }
  EXPECT_EQ(PictureDecoding::Take("a/bad.png", "not a picture"), nullptr);
}

TEST_F(PictureDecodingTest, TheAssetDecodersTakeThePreparedPictureOnlyForTheSameBytes) {
  RegisterRenderDecoders();
  const std::string rgba = Png(true, dir), rgb = Png(false, dir);
  int batches = 0;
  PictureDecoding::Prepare({{"b/one.png", rgba}, {"b/two.png", rgba}}, [&] { ++batches; });
  PictureDecoding::Prepare({}, [&] { ++batches; });  // nothing to decode: ready at the next drain
  ASSERT_TRUE(DrainUntil([&] { return batches == 2; }));

  const auto* sprites = AssetDecoders::Find(typeid(Sprite), "b/one.png");
  ASSERT_NE(sprites, nullptr);
  auto sprite = std::static_pointer_cast<Sprite>((*sprites)(rgba, "b/one.png"));
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->GetTexture()->HasAlpha());
  // Other bytes under the same path are decoded as they are, and the waiting picture goes.
  const auto* textures = AssetDecoders::Find(typeid(Texture), "b/two.png");
  auto texture = std::static_pointer_cast<Texture>((*textures)(rgb, "b/two.png"));
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(texture->HasAlpha());
  EXPECT_EQ(PictureDecoding::Take("b/two.png", rgba), nullptr);
}

// A picture prepared ahead whose asset is loaded (decoded by the load itself) before the prepared
// one arrives is dropped as it arrives, instead of waiting for a load that never comes.
TEST_F(PictureDecodingTest, APictureLoadedBeforeItArrivesIsDropped) {
  const std::string rgba = Png(true, dir);
  bool ready = false;
  PictureDecoding::Prepare({{"c/late.png", rgba}, {"c/kept.png", rgba}}, [&] { ready = true; });
  EXPECT_EQ(PictureDecoding::Take("c/late.png", rgba), nullptr);  // still decoding: loaded without it
  ASSERT_TRUE(DrainUntil([&] { return ready; }));
  EXPECT_EQ(PictureDecoding::Take("c/late.png", rgba), nullptr);
  EXPECT_NE(PictureDecoding::Take("c/kept.png", rgba), nullptr);
}

}  // namespace
