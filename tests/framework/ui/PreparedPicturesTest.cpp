// The pictures a view's template shows are decoded off the main thread ahead of its first
// opening, and wait for the loads of that opening; a picture already loaded is not decoded again,
// a template is prepared once, and one the default package lacks is passed over quietly.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIKit.h"
#include "platform/render/PictureDecoding.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "tests/support/DefaultPackageApp.h"

using Engine::PictureDecoding::Take;
using Loom::App;

namespace {

constexpr const char* kLoadingView = "Assets/Marigold/Bundles/Prefab/UI/Loading/LoadingView.prefab";
constexpr const char* kSplash = "Assets/Marigold/Bundles/Art/UI/splash.png";
constexpr const char* kSpinner = "Assets/Marigold/Bundles/Art/UI/spinner.png";

class PreparedPicturesTest : public TestSupport::DefaultPackageApp {
 protected:
  Loom::KitMakers Kits() const override { return {.res = &Loom::ResKit::Maker(), .ui = &Loom::UIKit::Maker()}; }
  void SetUp() override {
    Engine::RegisterRenderDecoders();
    DefaultPackageApp::SetUp();
  }
  void TearDown() override {
    Engine::PictureDecoding::Clear();
    DefaultPackageApp::TearDown();
  }
  static std::string Bytes(const char* path) { return App::Res()->LoadRawData(path, "test").value_or(""); }
};

TEST_F(PreparedPicturesTest, ATemplatesPicturesWaitForItsOpeningUnlessAlreadyLoaded) {
  ASSERT_NE(App::Res()->LoadAsset<Engine::Sprite>(kSpinner, "test"), nullptr);
  App::UI()->PreparePictures(kLoadingView);
  runtime.Step();  // decoded pictures arrive through the main thread's queue

  const std::string splash = Bytes(kSplash);
  ASSERT_FALSE(splash.empty());
  auto prepared = Take(kSplash, splash);
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->Width(), 1080);
  EXPECT_EQ(Take(kSpinner, Bytes(kSpinner)), nullptr);  // it was loaded already

  App::UI()->PreparePictures(kLoadingView);  // once per template
  runtime.Step();
  EXPECT_EQ(Take(kSplash, splash), nullptr);
}

TEST_F(PreparedPicturesTest, ATemplateThePackageLacksPreparesNothingAndLogsNoError) {
  App::UI()->PreparePictures("Assets/Marigold/Bundles/Prefab/UI/NoSuchView.prefab");
  runtime.Step();
  EXPECT_EQ(logs.Count('E', "NoSuchView"), 0);
}

}  // namespace
