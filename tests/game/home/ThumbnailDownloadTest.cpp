// Level cards on the real download queue and resource kit: the build's own packages, a content
// host on 127.0.0.1 serving the build's content-host folder. A card downloads its level's
// thumbnail package, shows the picture in colour for a level played and grey for a locked one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIComponents.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/HomeComponents.h"
#include "game/home/ThumItemNew.h"
#include "platform/core/Paths.h"
#include "platform/core/Template.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/PackedContentTest.h"

namespace {

namespace fs = std::filesystem;
using Marigold::ThumItemNew;

// Builds level cards from the real home template and checks their layout, their fallback when a
// download fails and the picture they end up with. SetUp registers the component types and loads
// the level table first, because NewCard instantiates the template and the tests hand cards rows
// of that table. A test then steps the shared runtime until a download has ended, and reads the
// result from the card's child nodes by path. The cards stay in one vector that owns them, so the
// pointers NewCard returns hold until TearDown empties it.
class ThumbnailDownloadTest : public TestSupport::PackedContentTest {
 protected:
  void SetUp() override {
    PackedContentTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so this one must
    // check before building on it.
    if (IsSkipped() || HasFatalFailure()) return;
    Loom::RegisterUiComponents();
    Marigold::RegisterHomeComponents();
    Engine::RegisterRenderDecoders();
    StartApp({.res = &Loom::ResKit::Maker()});
    Marigold::PlayerDataManager::Instance().Initialize();
    auto rows = Engine::Files::ReadAll(Generated() / "Configs/Mainline.json");
    // The && stops before the dereference when the file could not be read, so a missing table
    // fails here.
    ASSERT_TRUE(rows && Marigold::ConfigManager::Instance().InitMainlineConfig(*rows));
  }
  void TearDown() override {
    if (IsSkipped()) return;
    cards.clear();
    runtime.Step(2);
    PackedContentTest::TearDown();
  }

  // A card from the home template's card.
  ThumItemNew* NewCard() {
    std::ifstream in(fs::path(MARIGOLD_SOURCE_DIR) / "assets/Marigold/Bundles/Prefab/UI/Main/MainView.prefab");
    std::stringstream text;
    text << in.rdbuf();
    auto view = Engine::TemplateLoader::LoadText(text.str(), "MainView.prefab");
    Engine::Node* card =
        Loom::UIBase::FindChild(view.get(), "root/obj_simple_B_play_page/GridView/Viewport/Content/ThumItemPrefabNew");
    if (!card) return nullptr;
    // The copy is made while the loaded view still exists, since card points into it and view goes
    // at return.
    cards.push_back(Engine::Instantiate(*card));
    cards.back()->SetActive(true);
    runtime.Step();
    return cards.back()->GetComponent<ThumItemNew>();
  }
  static Engine::Image* Thumbnail(ThumItemNew* card) {
    return Loom::UIBase::FindChildComponent<Engine::Image>(&card->Owner(), "root/imgThum");
  }
  // Samples every 41st column of every 37th row and compares red, green and blue, not alpha. A 256
  // by 256 picture gives 7 rows of 7 samples. One coloured sample settles it, and a picture with
  // no pixels counts as grey.
  static bool IsGrey(const Engine::Sprite& sprite) {
    auto pixels = sprite.GetTexture()->Pixels();
    for (int y = 0; y < pixels.height; y += 37)
      for (int x = 0; x < pixels.width; x += 41) {
        auto c = pixels.At(x, y);
        if (c.r != c.g || c.g != c.b) return false;
      }
    return true;
  }

  // The node's rectangle in the card's space: x0, y0, x1, y1.
  static Engine::Vec4 BoxIn(ThumItemNew* card, const char* path) {
    Engine::Vec3 corners[4];
    Loom::UIBase::FindChild(&card->Owner(), path)->Rect().GetWorldCorners(corners);
    auto& root = Loom::UIBase::FindChild(&card->Owner(), "root")->Rect();
    // Corners 0 and 2 are opposite, and taking both into root's space removes the card's own
    // position and scale, so boxes of different nodes compare directly.
    Engine::Vec3 low = root.InverseTransformPoint(corners[0]), high = root.InverseTransformPoint(corners[2]);
    return {low.x, low.y, high.x, high.y};
  }

  std::vector<Engine::NodePtr> cards;
};

TEST_F(ThumbnailDownloadTest, EveryPartOfTheCardLiesInsideItsFrame) {
  ThumItemNew* card = NewCard();
  ASSERT_NE(card, nullptr);
  const Engine::Vec2 size = Loom::UIBase::FindChild(&card->Owner(), "root")->Rect().SizeDelta();
  constexpr float rim = 16;  // the frame's brown edge and its shadow
  for (const char* path : {"root/img_back", "root/img_placeholder", "root/imgThum", "root/lockMask", "root/txtLevel",
                           "root/txtProgress", "root/txtPsdId"}) {
    const Engine::Vec4 box = BoxIn(card, path);
    // The limits take root's centre as the origin: for a root 200 wide, x must stay between -84
    // and 84.
    EXPECT_GE(box.x, -size.x / 2 + rim) << path;
    EXPECT_GE(box.y, -size.y / 2 + rim) << path;
    EXPECT_LE(box.z, size.x / 2 - rim) << path;
    EXPECT_LE(box.w, size.y / 2 - rim) << path;
  }
  // The level number and the asset id sit under the picture, one above the other.
  const Engine::Vec4 picture = BoxIn(card, "root/imgThum"), level = BoxIn(card, "root/txtLevel"),
                     id = BoxIn(card, "root/txtPsdId");
  // y grows upwards, so w is a box's top: the number's top may overlap the picture's bottom edge
  // by at most 8 units.
  EXPECT_LE(level.w, picture.y + 8);
  EXPECT_LE(id.w, level.y + 4);
  EXPECT_GE(id.w - id.y, 30) << "room for the descent of \"_\"";
}

TEST_F(ThumbnailDownloadTest, ACardWhoseThumbnailCannotBeHadShowsItsPlaceholderWithoutAPercentage) {
  Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(3);
  auto missing = std::make_shared<Marigold::LevelConfigData>();
  missing->assetId = "99999_missing";
  missing->levelIdx = 6;
  missing->assetGeneration = missing->thumGeneration = "1";
  ThumItemNew* card = NewCard();
  ASSERT_NE(card, nullptr);
  card->SetData(missing, 6);
  auto* progress = Loom::UIBase::FindChild(&card->Owner(), "root/txtProgress");
  EXPECT_TRUE(progress->ActiveSelf());
  // The thumbnail stays hidden here, so the percentage going away is the sign that the card has
  // given up the download.
  ASSERT_TRUE(runtime.StepUntil([&] { return !progress->ActiveSelf(); }, 20000));
  EXPECT_FALSE(Thumbnail(card)->Owner().ActiveSelf());
  EXPECT_TRUE(Loom::UIBase::FindChild(&card->Owner(), "root/img_placeholder")->ActiveInHierarchy());
}

TEST_F(ThumbnailDownloadTest, ACardDownloadsItsThumbnailInColourForAPlayedLevelAndGreyForALockedOne) {
  // Level 3 as the current one puts card number 2 behind the player and number 6 ahead, still
  // locked.
  Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(3);
  const auto& levels = Marigold::ConfigManager::Instance().GetMainlineDB();
  ASSERT_GE(levels.size(), 6u);
  ThumItemNew* played = NewCard();
  ThumItemNew* locked = NewCard();
  ASSERT_TRUE(played && locked);
  played->SetData(levels[1], 2);
  locked->SetData(levels[5], 6);
  auto* progress = Loom::UIBase::FindChild(&locked->Owner(), "root/txtProgress");
  EXPECT_TRUE(progress->ActiveSelf());
  ASSERT_TRUE(runtime.StepUntil([&] {
    return Thumbnail(played)->Owner().ActiveSelf() && Thumbnail(locked)->Owner().ActiveSelf();
  })) << "no thumbnail arrived: "
      << [&] {
           // gtest evaluates a streamed message on the failing path alone, so the log is gathered
           // just when the wait runs out.
           std::string all;
           for (const auto& line : logs.Lines()) all += line.text + "\n";
           return all;
         }();
  EXPECT_FALSE(progress->ActiveSelf());
  ASSERT_NE(Thumbnail(played)->GetSprite(), nullptr);
  ASSERT_NE(Thumbnail(locked)->GetSprite(), nullptr);
  EXPECT_FALSE(IsGrey(*Thumbnail(played)->GetSprite()));
  EXPECT_TRUE(IsGrey(*Thumbnail(locked)->GetSprite()));

  // The same level again leaves the card as it is; another level rebuilds it.
  played->SetData(levels[1], 2);
  EXPECT_TRUE(Thumbnail(played)->Owner().ActiveSelf());
  played->SetData(levels[3], 4);
  // No frame runs after SetData, so the old picture must be hidden within the call itself.
  EXPECT_FALSE(Thumbnail(played)->Owner().ActiveSelf());
  EXPECT_EQ(played->Data()->assetId, levels[3]->assetId);
}

}  // namespace
