// Pictures and fonts from a package through the render library's decoders.
#include "tests/platform/assets/PackageFixture.h"

#include "platform/render/Font.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace AssetsTest {
namespace {

// A bare alias of the package fixture, so each test gets its own output folder, runtime and
// logger.
class RenderDecoderTest : public PackageTest {};

TEST_F(RenderDecoderTest, TexturesSpritesAndFontsLoadFromAPackage) {
  const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(Engine::Files::Exists(font)) << "fonts-dejavu-core is part of the set-up";
  TestSupport::TempDir content;
  // The content folder stands for "Assets": a file written to Art/red.png is packed and later
  // loaded as Assets/Art/red.png.
  content.Write("packages.json",
                R"({"packages": [{"name": "Art", "generation": "1", "builtin": true, "folders": ["Assets/Art"]}]})");
  content.Write("Art/red.png", Engine::Files::ReadAll(kContent / "Test/Art/red.png").value());
  content.Write("Art/DejaVuSans.ttf", Engine::Files::ReadAll(font).value());
  content.Write("Art/broken.png", "not a picture");
  Pack({content.Path()});
  // The decoders are registered before the first load, because the typed loads below depend on
  // them.
  Engine::RegisterRenderDecoders();
  auto package = InitOffline("Art");

  auto texture = package->LoadAssetSync<Engine::Texture>("Assets/Art/red.png");
  ASSERT_TRUE(texture->GetAsset<Engine::Texture>()) << texture->LastError();
  EXPECT_EQ(texture->GetAsset<Engine::Texture>()->Width(), 2);
  EXPECT_EQ(texture->GetAsset<Engine::Texture>()->Height(), 2);
  // The same location is loaded again as another type: the requested type decides what is built
  // from the picture, not the file name.
  auto sprite = package->LoadAssetSync<Engine::Sprite>("Assets/Art/red.png");
  EXPECT_TRUE(sprite->GetAsset<Engine::Sprite>()) << sprite->LastError();
  auto ttf = package->LoadAssetSync<Engine::Font>("Assets/Art/DejaVuSans.ttf");
  EXPECT_TRUE(ttf->GetAsset<Engine::Font>()) << ttf->LastError();

  // Pack() accepted this file, so bad content shows only at load time, through a handle with a
  // failed status and an error text.
  auto broken = package->LoadAssetSync<Engine::Texture>("Assets/Art/broken.png");
  EXPECT_EQ(broken->Status(), EOperationStatus::Failed);
  EXPECT_NE(broken->LastError().find("could not be decoded"), std::string::npos) << broken->LastError();
}

}  // namespace
}  // namespace AssetsTest
