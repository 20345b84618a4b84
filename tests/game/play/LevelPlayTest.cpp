// One level played as a player would, offscreen on the virtual clock: the level controller with
// the build's own generated level (its patch table and pictures), the real play screen and patch
// templates from the asset folder, injected pointers and keys. The screens above the play screen
// (result screen, popups, settings) are recorded; sounds go through the audio kit's clip loader,
// which decodes the generated sound files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/EventKit.h"
#include "framework/core/PoolKit.h"
#include "framework/ui/ReferenceResolution.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUI.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"
#include "game/play/HorizontalScrollListManager.h"
#include "game/play/LevelSprites.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "game/play/PinchZoom.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Device.h"
#include "platform/core/Template.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "services/analytics/Analytics.h"
#include "services/common/GameDefine.h"
#include "tests/support/AssetTemplates.h"
#include "tests/support/BuildDir.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenBox.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using Marigold::GamePlayManager;
using Marigold::GameView;
using Marigold::PatchItem;
using Marigold::PatchPtr;
using Marigold::PlayerDataManager;

using TestSupport::BuildDir;
fs::path GeneratedRoot() { return BuildDir() / "generated-assets"; }
using TestSupport::AssetFile;

// Reads bytes unchanged, since sound files go through here as well as JSON. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A picture that does not load gives nullptr, which the board test then notices as an image
// without a sprite.
std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path) {
  auto texture = Engine::Texture::FromFile(AssetFile(path).string());
  return texture ? Engine::Sprite::Create(texture) : nullptr;
}

using TestSupport::AssetTemplates;
using TestSupport::LoadAssetTemplate;

// Screens and Services refer to the fixture, and the fixture holds both as members. Hence this
// forward declaration, and hence the bodies that touch the fixture's fields stand after the class.
class LevelPlayTest;

// The screens above the play screen, recorded; the play screen itself is the real one.
struct Screens : Marigold::HeadlessPlayScreens, Marigold::IGameFlow {
  explicit Screens(LevelPlayTest& test) : t(test) {}
  Marigold::IGameScreen* OpenGameView() override;
  void CloseGameView(std::function<void()> callback) override;
  void OpenGameFailedPopup() override;
  void OpenGameSuccessView() override;
  void OpenGameHardEndPopup() override;
  void OpenSettingView(bool fromLevel) override;
  bool IsQuickPatch() override;
  void EnterHome(const Loom::ObjectArray&) override {}
  void EnterLevel(const Marigold::GameplayParam&) override {}
  LevelPlayTest& t;
};

// The level's package is on the device: its table comes from the generated folder.
struct Services : Marigold::PlayServices {
  explicit Services(LevelPlayTest& test) : t(test) {}
  void StartDownload(const std::string& package, const std::string&, std::optional<std::string>,
                     Loom::EDownloadTaskPriority, Loom::PackageCallback onSuccess, Loom::PackageCallback,
                     Loom::PackageProgressCallback, bool immediately) override {
    // Success is reported within the call and for immediate requests alone, so starting a level
    // does not wait for a download.
    if (immediately && onSuccess) onSuccess(package);
  }
  void ResumeDownload() override {}
  // The level's asset id names the folder, so each level gets its own generated table.
  std::optional<std::string> LoadPatchTable(const Marigold::LevelConfigData& level) override {
    return ReadText(GeneratedRoot() / "Marigold/Bundles/Art/Levels" / level.assetId / "PatchDB.json");
  }
  void UnloadPackage(const std::string&) override {}
  void CreatePatchTemplatePool() override {
    // The pool must carry the controller's own name for it, as the controller and the tests look
    // it up by that name.
    Loom::App::Pool()->CreateEntityPool(GamePlayManager::PatchTemplatePoolName,
                                        LoadAssetTemplate(GamePlayManager::PatchTemplatePath), 30, false);
  }
  void Track(const std::string& key, const Third::Params& data) override;
  int MaxHp() override { return 5; }
  int MainViewType() override { return 1; }
  void LevelStart(const Marigold::LevelConfigData&, bool, bool) override {}
  void EarnVirtualCurrency(const std::string& scene, int value, const Marigold::LevelConfigData*) override;
  void LevelPause(bool) override {}
  void SpendVirtualCurrency(const Marigold::LevelConfigData*) override;
  void ShowRewardAd(const std::string& placement, std::function<void()> onRewarded,
                    std::function<void(const std::string&)>, std::function<void()> onDismiss) override;
  LevelPlayTest& t;
};

// Runs one level on an offscreen display with simulated time. SetUp builds the display, UI root
// and app and then the controller, and TearDown takes them down in about the reverse order. Tests
// call Play() first, then inject input, step frames and look at the view, the model and the
// recorded lists. Time passes just through rt, so an animation does not advance until a test
// steps.
class LevelPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp before anything is built, which is why TearDown returns at once for a
    // skipped test.
    if (!fs::exists(GeneratedRoot() / "Marigold/Bundles/Art/Levels/10002_livingroom/PatchDB.json"))
      GTEST_SKIP() << "no generated content: build generated_content first";
    // A derived fixture may have changed the size fields before calling this SetUp; the device and
    // the display must get the same values.
    Engine::Device::SetScreenSize(screenWidth, screenHeight);
    Engine::Input::Reset();
    Loom::RegisterUiComponents();
    display = Engine::Display::Open({.offscreen = true, .width = screenWidth, .height = screenHeight});
    ui = std::make_unique<Engine::UiSystem>(display.get());
    BuildUiRoot();
    Engine::RenderAssets::SetSpriteLoader(LoadSprite);
    Marigold::LevelSprites::SetLoader(LoadSprite);
    // The makers, the launch procedure and the logger are set before the App component is added,
    // because the kits are used on the very next lines.
    Loom::App::SetKitMakers({.ui = &Loom::UIKit::Maker()});
    Loom::App::SetLaunchProcedure(std::nullopt);
    Loom::App::SetStartUpLogger(log.Get());
    Engine::Node::Create("App")->AddComponent<Loom::App>();
    Loom::App::UI()->SetTemplateSource(std::make_shared<AssetTemplates>(true));
    // Notes the path whenever the kit asks for a clip, which lets tests check the last sound or
    // count one. The lambda captures the fixture, so TearDown has to clear the loader.
    Loom::AudioKit::SetClipLoader([this](const std::string& path, const std::string&, const std::string&) {
      sounds.push_back(path);
      std::string bytes = ReadText(AssetFile(path));
      return Engine::AudioClip::FromBytes(path, {bytes.begin(), bytes.end()});
    });
    rt.Step();

    PlayerDataManager::Instance().Initialize();
    ASSERT_TRUE(Marigold::ConfigManager::Instance().InitMainlineConfig(
        ReadText(GeneratedRoot() / "Marigold/Bundles/Configs/Mainline.json")));
    // Level 2: the first level is the guided one.
    PlayerDataManager::Instance().SetCurrMainlineLevel(2);
    // Three hints unless a test changed the field; the hint tests count down from this number.
    PlayerDataManager::Instance().SetHintsNumber(hints);
    // The listener is registered under owner, so TearDown can remove it with one call before the
    // list it writes to is destroyed.
    Loom::App::Event()->AddEvent(Third::GameDefine::Event::EventUseItem,
                                 Loom::EventDelegate<std::string>([this](std::string item) { used.push_back(item); }),
                                 &owner);
    // Screens and services are in place before Initialize, so the controller has them from its
    // first use on.
    Manager().SetScreens(&screens);
    Manager().SetServices(services);
    Marigold::IGameFlow::Install(&screens);
    Manager().Initialize();
  }
  void TearDown() override {
    if (IsSkipped()) return;
    // Leaving the level comes first, while the screens, services and loaders it may still call
    // exist. The step after it lets pending work see the end.
    Manager().Dispose({});
    rt.Step();
    Manager().SetScreens(nullptr);
    Manager().SetServices(nullptr);
    Marigold::IGameFlow::Install(nullptr);
    Marigold::HistoryManager::SetMaxHpProvider(nullptr);
    Marigold::LevelSprites::SetLoader(nullptr);
    Engine::RenderAssets::SetSpriteLoader(nullptr);
    Loom::AudioKit::SetClipLoader(nullptr);
    // The kits may already be gone at this point, so both are checked before use.
    if (Loom::App::Event()) Loom::App::Event()->RemoveEventTarget(&owner);
    if (Loom::App::UI()) Loom::App::UI()->CloseAll();
    rt.Step();
    // The UI system was built with a plain pointer to the display, so it has to go first.
    ui.reset();
    display.reset();
    // Puts the usual size back, because a derived fixture may have run with another one.
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::Input::Reset();
    Loom::App::SetStartUpLogger(nullptr);
    Loom::App::SetKitMakers({});
  }

  // Builds the smallest tree the play screen needs: a camera, a canvas drawn through it, the
  // scaling components and a raycaster. Without the raycaster, injected pointers and RaycastAll
  // would find nothing on this canvas.
  void BuildUiRoot() {
    Engine::NodePtr root = Engine::Node::Create("UIRoot");
    Engine::NodePtr cameraNode = Engine::Node::Create("UICamera", root.get());
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    Engine::NodePtr canvasNode = Engine::Node::Create("Root", root.get());
    auto* canvas = canvasNode->AddComponent<Engine::Canvas>();
    canvas->SetWorldCamera(camera);
    canvasNode->AddComponent<Engine::CanvasScaler>();
    canvasNode->AddComponent<Loom::ReferenceResolution>();  // as the game's root canvas
    canvasNode->AddComponent<Engine::GraphicRaycaster>();
  }

  static GamePlayManager& Manager() { return GamePlayManager::Instance(); }
  // Dereferences the controller's model unchecked, so it may be called once a level has been
  // started.
  Marigold::GamePlayModel& Model() { return *Manager().GetGamePlayModel(); }

  // Starts the current level and lets the play screen set itself up.
  GameView* Play() {
    Manager().StartGame(PlayerDataManager::Instance().CurrMainlineLevel());
    // The two frames give the new screen time to set itself up. If it did not open, the result is
    // null, which callers check.
    rt.Step(2);
    return GameView::Current();
  }

  // Screen pixel (y up) of a node's centre, through the UI camera.
  Engine::Vec2 ScreenOf(Engine::Node* node) { return ScreenBox(node).Center(); }
  Engine::Rect ScreenBox(Engine::Node* node) { return TestSupport::ScreenBox(*node, Loom::App::UI()->GetUICamera()); }
  // A point of the board outside every patch's hit area.
  Engine::Vec2 EmptySpot(GameView&) {
    // Walks a grid of points, 41 pixels apart across and 37 up, until the topmost hit is the board
    // itself. The bounds suit a 1080 by 1920 screen. Found patches and a moved board change the
    // answer, so tests ask again instead of keeping an old spot.
    auto* events = Engine::EventSystem::Current();
    for (float y = 600; y < 1500; y += 37)
      for (float x = 100; x < 1000; x += 41) {
        auto hits = events->RaycastAll({x, y});
        if (!hits.empty() && hits.front().node->Name() == "btn_base") return {x, y};
      }
    // Marks the test as failed but still returns a point, as the function has to give a value.
    ADD_FAILURE() << "no empty spot on the board";
    return {540, 960};
  }
  // Press and release fall in different frames. At 60 frames a second, holdFrames sets the length
  // of the press: 174 frames are 2.9 s and 181 just over 3 s.
  void Tap(Engine::Vec2 screen, int holdFrames = 1) {
    Engine::Input::InjectPointerDown(0, screen);
    rt.Step(holdFrames);
    Engine::Input::InjectPointerUp(0, screen);
    rt.Step();
  }
  // Gives the first patch in the model's order that can still be tapped. Plain layers are skipped,
  // and so are collected items, which may still be flying. Null means there is none left.
  PatchItem* FirstPatch(GameView& view) {
    for (const auto& patch : Model().GetRemainPatchList())
      if (patch->IsPatch())
        if (PatchItem* item = view.FindPatchItem(patch->name); item && !item->IsCollected()) return item;
    return nullptr;
  }
  // Counts the heart pictures switched on, so it checks what the player sees, separately from the
  // controller's number.
  int Hearts(GameView& view) {
    int shown = 0;
    for (int i = 1; i <= 5; ++i)
      if (auto* heart = view.FindChild("root/img_life_bg/obj_life_root/obj_life_" + std::to_string(i) + "/heart"))
        shown += heart->ActiveSelf() ? 1 : 0;
    return shown;
  }
  // Matches the start of the entry because recorded lines carry data after the key: "spend" counts
  // any line that begins with it, whatever the level id.
  int Count(std::vector<std::string>& list, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
  void Screenshot(const std::string& name, double after = 0) {
    fs::path folder = BuildDir() / "screenshots";
    fs::create_directories(folder);
    // Lets animations run on for the given time, then one more frame draws the state that is
    // saved.
    rt.StepSeconds(after);
    rt.Step();
    EXPECT_TRUE(display->SaveScreenshot((folder / name).string()));
  }

  // These fields are read during SetUp, so a derived fixture has to change them before it calls
  // the base SetUp.
  int screenWidth = 1080, screenHeight = 1920;
  int hints = 3;
  // This switch and the next are read at the moment of use, so a test can flip them while the
  // level runs.
  bool quickPatch = false;
  bool adRewards = true;
  // Declared before everything that runs on it, so it is destroyed last.
  TestSupport::TestRuntime rt;
  TestSupport::LogCapture log;
  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
  Loom::EventOwner owner;
  std::vector<std::string> opened;
  std::vector<std::string> tracked;
  std::vector<std::string> sounds;
  std::vector<std::string> used;
  // The fixture is still being built here; that is fine because the constructors just store the
  // reference.
  Screens screens{*this};
  // The controller shares ownership, so this object could outlive the fixture it refers to.
  // TearDown prevents that by setting the controller's services to null.
  std::shared_ptr<Services> services = std::make_shared<Services>(*this);
  // The fixture's members are protected, and these two structs are not derived from it, so they
  // need friendship to fill the lists.
  friend struct Screens;
  friend struct Services;
};

Marigold::IGameScreen* Screens::OpenGameView() { return Loom::App::UI()->OpenSync<GameView>(); }
void Screens::CloseGameView(std::function<void()> callback) {
  Loom::App::UI()->Close<GameView>(std::move(callback), true);
}
// Popups and the result screen are noted but not opened, so nothing covers the play screen and a
// test can go on tapping it.
void Screens::OpenGameFailedPopup() { t.opened.push_back("GameFailedPopup"); }
void Screens::OpenGameSuccessView() { t.opened.push_back("GameSuccessView"); }
void Screens::OpenGameHardEndPopup() { t.opened.push_back("GameHardEndPopup"); }
void Screens::OpenSettingView(bool fromLevel) {
  // The flag ends up in the text: "SettingView 1" means opened from a level.
  t.opened.push_back(std::string("SettingView ") + (fromLevel ? "1" : "0"));
}
bool Screens::IsQuickPatch() { return t.quickPatch; }
void Services::Track(const std::string& key, const Third::Params& data) {
  // Key and data form one line, such as "qv_find_wrongitem level:2,...", so a test can count by
  // the key and search in the rest.
  t.tracked.push_back(key + " " + Third::Analytics::DictToString(data));
}
void Services::EarnVirtualCurrency(const std::string& scene, int value, const Marigold::LevelConfigData*) {
  t.tracked.push_back("earn " + scene + " " + std::to_string(value));
}
void Services::SpendVirtualCurrency(const Marigold::LevelConfigData* level) {
  t.tracked.push_back("spend " + (level ? level->assetId : std::string("-")));
}
void Services::ShowRewardAd(const std::string& placement, std::function<void()> onRewarded,
                            std::function<void(const std::string&)>, std::function<void()> onDismiss) {
  t.tracked.push_back("ad " + placement);
  // Both callbacks run within the call, reward before dismissal. With adRewards off just the
  // dismissal comes, as when an advert is closed early; the error callback is not used.
  if (t.adRewards && onRewarded) onRewarded();
  if (onDismiss) onDismiss();
}

// ---- the board ------------------------------------------------------------------------------------

TEST_F(LevelPlayTest, TheBoardHoldsPooledItemsAndATrayCellPerPatchDrawnWithTheKit) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  int patches = 0;
  // Every remaining entry needs an item with a picture, plain and linked layers too. Only entries
  // tagged patch are counted and need a tray cell, and that count must match the tray and the
  // score's total.
  for (const auto& patch : Model().GetRemainPatchList()) {
    PatchItem* item = view->FindPatchItem(patch->name);
    ASSERT_NE(item, nullptr) << patch->name;
    EXPECT_NE(item->Body()->GetComponent<Engine::Image>()->GetSprite(), nullptr) << patch->name;
    if (!patch->IsPatch()) continue;
    ++patches;
    EXPECT_NE(view->FindCell(patch->name), nullptr) << patch->name;
  }
  EXPECT_EQ(view->GetTray()->Count(), patches);
  EXPECT_EQ(view->FindChildComponent<Engine::Text>("root/obj_score/txt_score")->GetText(),
            "0/" + std::to_string(patches));
  EXPECT_EQ(Hearts(*view), 5);
  EXPECT_EQ(view->FindChildComponent<Engine::Text>("root/btn_hints/img_red/txt_red")->GetText(), "3");
  // Every widget a player reads is a sprite of the kit, never a bare block of colour.
  for (const char* path : {"root/img_life_bg/obj_life_root/obj_life_1/heart", "root/btn_hints", "root/btn_setting",
                           "root/obj_score", "root/scr_item", "root/btn_hints/img_red"}) {
    auto* image = view->FindChildComponent<Engine::Image>(path);
    ASSERT_NE(image, nullptr) << path;
    EXPECT_NE(image->GetSprite(), nullptr) << path;
  }
  Screenshot("play-screen-start.png", 1);
}

TEST_F(LevelPlayTest, AFoundPatchFliesIntoItsCellIsCountedOnceAndGoesBackToThePool) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  PatchItem* item = FirstPatch(*view);
  ASSERT_NE(item, nullptr);
  // The name is copied now, since the item goes back to the pool after its flight.
  const std::string name = item->GetPatchData()->name;
  int found = 0, total = 0;
  // The point is taken before the tap, because collecting moves the item away from it.
  const Engine::Vec2 at = ScreenOf(item->Ray());

  Tap(at);
  EXPECT_TRUE(item->IsCollected()) << "tap at " << at.x << "," << at.y;
  // While it flies the item hangs under the view's top node instead of the board.
  EXPECT_EQ(item->Owner().Parent(), view->GetTop());
  EXPECT_EQ(sounds.back(), Marigold::AudioPath::CORRECT_CLICK);
  EXPECT_EQ(Hearts(*view), 5) << "a find costs nothing";
  // Calls the view directly, so the guard against double collecting is tested without depending on
  // whether a second tap would still hit the item.
  view->ClickPatch(*item, nullptr, nullptr);  // a second collect while it flies counts nothing
  Model().GetPatchNumber(found, total, view);
  EXPECT_EQ(found, 1);

  auto* pool = Loom::App::Pool();
  // Three seconds are enough for the flight. The checks below concern the state after landing: the
  // cell is gone, the find is in the history and the score reads 1.
  rt.StepSeconds(3);
  EXPECT_EQ(view->FindCell(name), nullptr);
  EXPECT_EQ(view->GetTray()->Count(), total - 1);
  EXPECT_EQ(Model().GetHistoryData()->removedPatchList.size(), 1u);
  EXPECT_EQ(view->FindChildComponent<Engine::Text>("root/obj_score/txt_score")->GetText(),
            "1/" + std::to_string(total));
  // The next entity from the pool still carries the found patch's name, which shows that it is the
  // same one handed back.
  EXPECT_EQ(pool->SpawnEntity(GamePlayManager::PatchTemplatePoolName)->Name(), name) << "the item is reused";
}

// A patch lifted above the board (as the guide lifts what it points at) and put back is drawn and
// hit where it shows in every state; once found it takes no more taps there.
TEST_F(LevelPlayTest, APatchDrawsAndTakesTapsWhereItShowsWhateverItsLayer) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  rt.StepSeconds(2);  // past the enter animation
  PatchItem* item = FirstPatch(*view);
  ASSERT_NE(item, nullptr);
  const Engine::Vec2 at = ScreenOf(item->Ray());
  // Gives the node that would take a tap at the fixed point, or null where nothing is hit.
  auto front = [&] {
    auto hits = Engine::EventSystem::Current()->RaycastAll(at);
    return hits.empty() ? nullptr : hits.front().node.Get();
  };
  // Draws a frame before reading, so the latest change is in it. Screen y counts up while the
  // buffer's rows count down: in a frame 1920 high, y 960 is row 959.
  auto pixel = [&] {
    rt.Step();
    Engine::PixelBuffer frame = display->ReadPixels();
    return frame.At(static_cast<int>(at.x), frame.height - 1 - static_cast<int>(at.y));
  };
  const Engine::Color32 shown = pixel();
  EXPECT_EQ(front(), item->Ray());
  item->Body()->SetActive(false);
  // Proves that the sampled colour belongs to the patch. If the board had the same colour there,
  // the comparisons below would pass without showing anything.
  EXPECT_NE(pixel(), shown) << "the patch's own picture shows at its centre";
  item->Body()->SetActive(true);

  // Lifts the patch and then puts it back. Colour and topmost node must stay the same in both
  // states, so drawing order and hit order cannot drift apart.
  view->SetEntityLayer(&item->Owner());
  EXPECT_EQ(pixel(), shown);
  EXPECT_EQ(front(), item->Ray());
  view->TryResetEntityLayer(&item->Owner());
  EXPECT_EQ(pixel(), shown);
  EXPECT_EQ(front(), item->Ray());

  Tap(at);
  ASSERT_TRUE(item->IsCollected());
  rt.StepSeconds(3);
  // After landing, neither the hit area nor the picture may stay behind at the old place.
  EXPECT_NE(front(), item->Ray());
  EXPECT_NE(pixel(), shown);
}

// ---- wrong taps -----------------------------------------------------------------------------------

TEST_F(LevelPlayTest, AWrongTapCostsOneHeartWithItsSoundMarkAndEvent) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  const Engine::Vec2 spot = EmptySpot(*view);
  Tap(spot);
  // The loss is checked in the controller, the heart pictures and the text, as these three could
  // disagree.
  EXPECT_EQ(Manager().GetHp(), 4);
  EXPECT_EQ(Hearts(*view), 4);
  EXPECT_EQ(view->FindChildComponent<Engine::Text>("root/img_life_bg/txt_life")->GetText(), "4");
  EXPECT_TRUE(view->FindChild("root/img_mistake")->ActiveSelf());
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back(), Marigold::AudioPath::ERROR_CLICK);
  std::string bytes = ReadText(AssetFile(sounds.back()));
  auto clip = Engine::AudioClip::FromBytes("error", {bytes.begin(), bytes.end()});
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->Length(), 0.05f) << "the wrong-tap sound decodes to a real sound";
  ASSERT_EQ(Count(tracked, "qv_find_wrongitem"), 1);
  // The expected text stops at "x:", since the coordinates after it depend on the spot that was
  // found.
  EXPECT_NE(tracked.back().find("level:2,item_name:" + Model().GetLevelData()->assetId + ",step:0,find_item:,x:"),
            std::string::npos)
      << tracked.back();
  Screenshot("play-screen-wrong-tap.png");
  // 0.6 s is just past the mark's 500 ms, and the screenshot above had to be taken before it goes.
  rt.StepSeconds(0.6);
  EXPECT_FALSE(view->FindChild("root/img_mistake")->ActiveSelf()) << "the mark goes after 500 ms";
  // A resumed level keeps its hearts.
  EXPECT_EQ(Model().GetHistoryData()->hp, 4);
}

TEST_F(LevelPlayTest, PressesThatAreNoTapCostNoHeart) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  const Engine::Vec2 spot = EmptySpot(*view);
  // Held 3 s.
  Tap(spot, 181);
  // Two fingers.
  Engine::Input::InjectPointerDown(0, spot);
  // The second finger lands 50 pixels away while the first is down, and they lift one after the
  // other. Neither release may count as a tap, not even the last one with a single finger left.
  Engine::Input::InjectPointerDown(1, {spot.x + 50, spot.y});
  rt.Step();
  Engine::Input::InjectPointerUp(0, spot);
  rt.Step();
  Engine::Input::InjectPointerUp(1, {spot.x + 50, spot.y});
  rt.Step();
  // The end of a drag.
  Engine::Input::InjectPointerDown(0, spot);
  rt.Step();
  for (int i = 1; i <= 5; ++i) {
    // Five moves of 20 pixels, one a frame, end 100 pixels from the press, so the release belongs
    // to a drag.
    Engine::Input::InjectPointerMove(0, {spot.x + 20.0f * i, spot.y});
    rt.Step();
  }
  Engine::Input::InjectPointerUp(0, {spot.x + 100, spot.y});
  rt.Step();
  EXPECT_EQ(Manager().GetHp(), 5);
  EXPECT_EQ(Count(tracked, "qv_find_wrongitem"), 0);
  // A press of 2.9 s still counts.
  rt.Step(3);
  // At 174 frames the press stays under the 3 s of a long press. The spot is looked up again
  // because the drag may have moved the board.
  Tap(EmptySpot(*view), 174);
  EXPECT_EQ(Manager().GetHp(), 4);
}

TEST_F(LevelPlayTest, FiveWrongTapsOpenTheOutOfHeartsPopupOnce) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 5; ++i) {
    // A new spot is looked up for each tap, so a change on the board cannot turn a later tap into
    // a find.
    Tap(EmptySpot(*view));
    rt.Step(2);
  }
  EXPECT_EQ(Manager().GetHp(), 0);
  EXPECT_EQ(Hearts(*view), 0);
  // Comparing the whole list also shows that the popup came once and that no other screen opened.
  EXPECT_EQ(opened, std::vector<std::string>{"GameFailedPopup"});
  EXPECT_EQ(Count(tracked, "qv_find_wrongitem"), 5);
}

// ---- combos -------------------------------------------------------------------------------------

TEST_F(LevelPlayTest, TheThirdQuickFindShowsTheComboAndAWrongTapResetsIt) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  // Looks at the active children of root by the start of their name, so it counts however many
  // combo texts show at once.
  auto combos = [&] {
    int n = 0;
    for (const auto& child : view->FindChild("root")->Children())
      if (child->Name().rfind("txt_combo", 0) == 0 && child->ActiveSelf()) ++n;
    return n;
  };
  for (int i = 0; i < 2; ++i) {
    Tap(ScreenOf(FirstPatch(*view)->Ray()));
    EXPECT_EQ(combos(), 0);
  }
  // No time is stepped between the taps beyond their own frames, so the three finds are quick
  // enough to belong together.
  Tap(ScreenOf(FirstPatch(*view)->Ray()));
  int found = 0, total = 0;
  Model().GetPatchNumber(found, total, view);
  ASSERT_EQ(found, 3);
  ASSERT_EQ(combos(), 1);
  Engine::Text* shown = nullptr;
  for (const auto& child : view->FindChild("root")->Children())
    if (child->Name().rfind("txt_combo", 0) == 0 && child->ActiveSelf()) shown = child->GetComponent<Engine::Text>();
  // The text shows the number of finds in the row, here 3, not a count of combos.
  EXPECT_EQ(shown->GetText(), "x3");
  rt.StepSeconds(1.5);
  EXPECT_EQ(combos(), 0) << "the combo text is gone after its animation";
  Tap(EmptySpot(*view));
  // This is the fourth find in all, but the wrong tap before it started the row again at one, so
  // no text shows.
  Tap(ScreenOf(FirstPatch(*view)->Ray()));
  EXPECT_EQ(combos(), 0);
}

// ---- hints ----------------------------------------------------------------------------------------

TEST_F(LevelPlayTest, AHintPansToTheFirstPatchSpendsOneAndHighlightsIt) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  PatchItem* target = FirstPatch(*view);
  // Zoomed in and dragged away, the patch is out of sight.
  auto* pinch = view->GetPinchZoom();
  // Scale and position are set by hand, and FixPosition then corrects them as it would after a
  // gesture. The assertion that follows makes sure the patch is really out of sight, or the pan
  // would go untested.
  view->GetBoardFrame()->Rect().SetLocalScale({3, 3, 1});
  view->GetBoardFrame()->Rect().SetAnchoredPosition({1500, 2000});
  pinch->FixPosition();
  ASSERT_FALSE(view->IsPatchInScreen(target));

  Tap(ScreenOf(view->FindChild("root/btn_hints")));
  // The flag is up while the board pans and down again once the hint has finished, here within 1.5
  // s.
  EXPECT_TRUE(view->IsHintClicked());
  EXPECT_EQ(sounds.back(), Marigold::AudioPath::USE_PROPS);
  rt.StepSeconds(1.5);
  EXPECT_FALSE(view->IsHintClicked());
  EXPECT_TRUE(view->IsPatchInScreen(target));
  // 3 - 1 = 2 in the player's data, and the button's text must follow. The use event and the spend
  // event are sent once each.
  EXPECT_EQ(PlayerDataManager::Instance().HintsNumber(), 2);
  EXPECT_EQ(view->FindChildComponent<Engine::Text>("root/btn_hints/img_red/txt_red")->GetText(), "2");
  EXPECT_EQ(used, std::vector<std::string>{"hint"});
  EXPECT_EQ(Count(tracked, "spend"), 1);
  EXPECT_EQ(view->GetCurTutorialItem(), target);
  EXPECT_TRUE(view->FindChild("root/obj_TutorialClickPatchPopup")->ActiveSelf());
  Screenshot("play-screen-hint.png");
  // The board is free again: the highlighted patch can be found.
  Tap(ScreenOf(target->Ray()));
  // Finding the highlighted patch also closes the highlight, so the overlay does not remain over
  // the board.
  EXPECT_TRUE(target->IsCollected());
  EXPECT_FALSE(view->FindChild("root/obj_TutorialClickPatchPopup")->ActiveSelf());
}

TEST_F(LevelPlayTest, AHintLooksForTheSelectedPatchAndWithoutHintsAsksForAnAdvert) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  // The third cell of the tray is selected: the hint looks for it, not for the first.
  PatchPtr last;
  int patches = 0;
  // Picks the third entry tagged patch, in the model's order. The counter equals 3 just once, so
  // later patches do not replace it.
  for (const auto& patch : Model().GetRemainPatchList())
    if (patch->IsPatch() && ++patches == 3) last = patch;
  Tap(ScreenOf(view->FindCell(last->name)->GetImgBodyEntity()));
  // Confirms that the tap on the cell selected the patch; otherwise the hint would look for the
  // first one and the test would fail for another reason.
  ASSERT_EQ(Model().CurrentSelectedPatchName, last->name);
  Tap(ScreenOf(view->FindChild("root/btn_hints")));
  rt.StepSeconds(1.5);
  PatchItem* pointed = view->FindPatchItem(last->name);
  EXPECT_EQ(view->GetCurTutorialItem(), pointed);
  // The highlight covers the hints button until its patch is found through the hole.
  Tap(ScreenOf(view->FindChild("root/btn_hints")));
  // The overlay swallows this tap, so no second hint starts while one is shown.
  EXPECT_FALSE(view->IsHintClicked());
  Tap(ScreenOf(pointed->Ray()));
  ASSERT_TRUE(pointed->IsCollected());
  rt.StepSeconds(1.5);

  // With no hints left, the same button goes through an advert.
  PlayerDataManager::Instance().SetHintsNumber(0);
  Tap(ScreenOf(view->FindChild("root/btn_hints")));
  EXPECT_EQ(Count(tracked, "ad hint_rv"), 1);
  EXPECT_EQ(Count(tracked, "earn show_ad 1"), 1);
  rt.StepSeconds(1.5);
  EXPECT_EQ(PlayerDataManager::Instance().HintsNumber(), 0) << "the advert's hint is spent at once";
  // One spend comes from the first hint and one from the hint the advert gave, which went 0 + 1 -
  // 1 = 0.
  EXPECT_EQ(Count(tracked, "spend"), 2);

  // A failed advert gives nothing.
  adRewards = false;
  // The advert now ends with a dismissal and no reward, so the spend count stays at 2 and the
  // button keeps its advert picture.
  Tap(ScreenOf(view->FindChild("root/btn_hints")));
  rt.StepSeconds(1.5);
  EXPECT_EQ(Count(tracked, "spend"), 2);
  EXPECT_TRUE(view->FindChild("root/btn_hints/img_ad")->ActiveSelf());
}

TEST_F(LevelPlayTest, TheQuickCollectorKeyAndSwitchCollectOnePatchEach) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  int found = 0, total = 0;
  // The P key collects a patch without a pointer, so the find needs no position on the board.
  Engine::Input::InjectKeyPress(Engine::KeyCode::P);
  rt.Step();
  Model().GetPatchNumber(found, total, view);
  EXPECT_EQ(found, 1);
  // With the switch on, a tap on the hints button collects a patch instead of giving a hint. The
  // count goes from 1 to 2 while the three hints stay.
  quickPatch = true;
  Tap(ScreenOf(view->FindChild("root/btn_hints")));
  Model().GetPatchNumber(found, total, view);
  EXPECT_EQ(found, 2);
  EXPECT_EQ(PlayerDataManager::Instance().HintsNumber(), 3) << "no hint is spent";
}

// ---- the board camera -----------------------------------------------------------------------------

TEST_F(LevelPlayTest, ALongPressZoomsInAndASecondOneResetsTheZoom) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  const Engine::Vec2 spot = EmptySpot(*view);
  Engine::Node* board = view->GetBoardFrame();
  Engine::Node* reset = view->FindChild("root/btn_reset");
  EXPECT_FALSE(reset->ActiveSelf()) << "no reset button at scale 1";

  Engine::Input::InjectPointerDown(0, spot);
  // 2.8 s is just short of the 3 s limit; the extra second below takes the same press to 3.8 s,
  // past the limit and into the zoom.
  rt.StepSeconds(2.8);
  EXPECT_FLOAT_EQ(board->Rect().LocalScale().x, 1.0f) << "nothing before 3 s";
  rt.StepSeconds(1.0);
  EXPECT_GT(board->Rect().LocalScale().x, 1.5f);
  // Kept for comparison: 4 s more would be enough for another long press if the timer started over
  // during the same hold.
  const float zoomed = board->Rect().LocalScale().x;
  rt.StepSeconds(4);
  EXPECT_FLOAT_EQ(board->Rect().LocalScale().x, zoomed) << "holding on does not zoom again";
  Engine::Input::InjectPointerUp(0, spot);
  rt.Step(2);
  EXPECT_EQ(Manager().GetHp(), 5) << "a long press is no wrong tap";
  EXPECT_TRUE(reset->ActiveSelf());
  Screenshot("play-screen-zoomed.png");

  Engine::Input::InjectPointerDown(0, spot);
  // The board is zoomed in now, so this long press takes it back to scale 1 instead of further in.
  rt.StepSeconds(3.5);
  Engine::Input::InjectPointerUp(0, spot);
  rt.StepSeconds(1);
  // The scale is reached by an animation, so a small tolerance is allowed.
  EXPECT_NEAR(board->Rect().LocalScale().x, 1.0f, 0.01f);
  EXPECT_FALSE(reset->ActiveSelf());
}

TEST_F(LevelPlayTest, TheResetButtonBringsTheBoardBack) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  Engine::Node* board = view->GetBoardFrame();
  // Zooms through the component directly, so this test does not depend on the long press.
  view->GetPinchZoom()->Zoom(2.0f, {540, 960}, true, false);
  rt.StepSeconds(0.5);
  Engine::Node* reset = view->FindChild("root/btn_reset");
  ASSERT_TRUE(reset->ActiveSelf());
  Tap(ScreenOf(reset));
  rt.StepSeconds(1);
  // The button has to undo the zoom and then hide, since it has nothing to reset at scale 1.
  EXPECT_NEAR(board->Rect().LocalScale().x, 1.0f, 0.01f);
  EXPECT_FALSE(reset->ActiveSelf());
}

// ---- the guide's hooks ----------------------------------------------------------------------------

TEST_F(LevelPlayTest, TheZoomLessonBringsThePatchIntoViewAndTheAwaitsTakeOneSignalEach) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  PatchItem* target = FirstPatch(*view);
  Engine::Node* board = view->GetBoardFrame();
  // Zooms and pushes the board far off first, so there is a distance for the lesson to cover.
  board->Rect().SetLocalScale({2, 2, 1});
  board->Rect().SetAnchoredPosition({-1500, -1500});
  view->TriggerZoomTutorial();
  EXPECT_EQ(view->GetCurTutorialItem(), target) << "the overlay shows at once";
  EXPECT_TRUE(view->FindChild("root/obj_TutorialZoomPatchPopup")->ActiveSelf());
  rt.StepSeconds(0.7);
  // At scale 2 the allowed offset is 180 * 2 = 360, with a small margin for rounding.
  EXPECT_LE(std::fabs(board->Rect().LocalPosition().x), 180 * 2 + 1e-3);

  // A drag made before the await releases its first check; the next await waits for a new one.
  int released = 0;
  // The coroutine uses the lambda's captures, which live in the lambda object, so wait must be a
  // named local that outlives it. The view's destroy token ties both waits to the screen.
  auto wait = [&]() -> Engine::Task<void> {
    auto first = view->AwaitDragMove(view->Owner().DestroyToken());
    co_await std::move(first);
    ++released;
    auto second = view->AwaitDragMove(view->Owner().DestroyToken());
    co_await std::move(second);
    ++released;
  };
  // The drag comes before anyone waits. The first await takes that stored signal, so released
  // becomes 1; the second must not be let through by the same drag and needs the one sent below.
  view->OnDragEvent();
  wait().Forget();
  rt.Step(3);
  EXPECT_EQ(released, 1);
  view->OnDragEvent();
  rt.Step(2);
  EXPECT_EQ(released, 2);
}

// ---- the first-level guide on the real play screen ----------------------------------------------

class FirstLevelGuideTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    if (IsSkipped()) return;
    // The guide is a singleton, so leftovers of an earlier test are dropped before level 1, the
    // guided one, replaces the base fixture's level 2.
    Guide().Dispose();
    PlayerDataManager::Instance().SetCurrMainlineLevel(1);
  }
  void TearDown() override {
    // The guide goes before the base TearDown destroys the screen it works on.
    if (!IsSkipped()) Guide().Dispose();
    LevelPlayTest::TearDown();
  }
  static Marigold::GameGuideManager& Guide() { return Marigold::GameGuideManager::Instance(); }
  bool Shown(GameView& view, const char* overlay) {
    return view.FindChild(std::string("root/") + overlay)->ActiveSelf();
  }
  // The player taps the patch the guide points at, through the highlight's hole, and it flies in.
  void FindPointedPatch(GameView& view) {
    auto* pointed = dynamic_cast<PatchItem*>(view.GetCurTutorialItem());
    // An ASSERT in a helper ends just the helper, so the calling test runs on after a failure; the
    // checks that follow the call have to show it.
    ASSERT_NE(pointed, nullptr);
    Tap(ScreenOf(pointed->Ray()));
    ASSERT_TRUE(pointed->IsCollected());
    // Gives the patch time to land and the guide time to move on to its next step.
    rt.StepSeconds(2.5);
  }
  // The board's click mask is up while the guide runs; a drag over it still moves the board.
  void DragBoard(GameView& view) {
    // Starts at the middle of the board's viewport and goes 100 pixels to the left in five moves,
    // a frame each, so it is seen as a drag and not as a jump.
    const Engine::Vec2 spot = ScreenOf(view.FindChild("root/cg_base_frame_parent_parent"));
    Engine::Input::InjectPointerDown(0, spot);
    rt.Step();
    for (int i = 1; i <= 5; ++i) {
      Engine::Input::InjectPointerMove(0, {spot.x - 20.0f * i, spot.y});
      rt.Step();
    }
    Engine::Input::InjectPointerUp(0, {spot.x - 100, spot.y});
    rt.Step();
  }
};

// The guide at the reference phone size, a smaller phone, a phone whose edges are partly covered
// and a wide window: every bubble is read whole and every pointer points at what the player is to
// touch.
struct GuideScreenSize {
  int width, height;
  int safeInset = 0;  // screen pixels lost at each edge
};

// Gives for example "540x960_inset24". The suffix keeps the two 540 by 960 cases apart, as test
// names must differ, and it uses an underscore because a dash is not allowed there. Screenshots
// carry the same name.
std::string Name(const GuideScreenSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height) +
         (size.safeInset ? "_inset" + std::to_string(size.safeInset) : "");
}

class FirstLevelGuideOnScreenTest : public FirstLevelGuideTest, public ::testing::WithParamInterface<GuideScreenSize> {
 protected:
  void SetUp() override {
    // The size must be set first, since the base SetUp opens the display with it.
    screenWidth = GetParam().width;
    screenHeight = GetParam().height;
    FirstLevelGuideTest::SetUp();
    const float inset = static_cast<float>(GetParam().safeInset);
    // The inset is lost on both sides: 540 by 960 with 24 leaves 492 by 912, starting at 24, 24.
    Engine::Device::SetSafeArea({inset, inset, screenWidth - 2 * inset, screenHeight - 2 * inset});
  }
  void TearDown() override {
    FirstLevelGuideTest::TearDown();
    // Drops the safe area as well, so the next test does not inherit the inset.
    Engine::Device::ResetForTests();
  }
  std::string Shot(const char* step) { return std::string("guide-") + step + "-" + Name(GetParam()) + ".png"; }
  Engine::Node* Overlay(GameView& view, const std::string& path) { return view.FindChild("root/" + path); }
  // Inside the part of the screen that the phone leaves clear.
  void ExpectOnScreen(Engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const Engine::Rect box = ScreenBox(node);
    const Engine::Device::Rect safe = Engine::Device::SafeArea();
    // All four edges of the box must lie inside, so an overlay cut off on one side fails. With no
    // inset the safe area is the whole screen.
    EXPECT_TRUE(box.x >= safe.x && box.y >= safe.y && box.XMax() <= safe.x + safe.width &&
                box.YMax() <= safe.y + safe.height)
        << node->Name() << " covers x " << box.x << ".." << box.XMax() << ", y " << box.y << ".." << box.YMax();
  }
  // The pointer's pivot (a fingertip, the middle of an effect) is on the target's middle.
  void ExpectPointsAt(Engine::Node* pointer, Engine::Node* target) {
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(pointer->ActiveInHierarchy()) << pointer->Name();
    // Takes the pivot and not the middle of the box, as a hand's fingertip lies away from the
    // middle of its picture. Two pixels are allowed for rounding.
    const Engine::Vec2 tip = Loom::Utility::UIPointToScreenPoint(pointer->Rect().Position());
    const Engine::Vec2 aim = ScreenOf(target);
    EXPECT_NEAR(tip.x, aim.x, 2.0f) << pointer->Name();
    EXPECT_NEAR(tip.y, aim.y, 2.0f) << pointer->Name();
  }
  // The arrow stands right above the target, within its width.
  void ExpectArrowAbove(Engine::Node* arrow, Engine::Node* target) {
    const Engine::Rect a = ScreenBox(arrow), t = ScreenBox(target);
    EXPECT_GE(a.Center().x, t.x) << target->Name();
    EXPECT_LE(a.Center().x, t.XMax()) << target->Name();
    EXPECT_GE(a.y, t.YMax()) << target->Name();
    // The gap may be a tenth of the screen's height at most, 192 pixels at 1920 and 96 at 960, so
    // the arrow is still seen to belong to its target.
    EXPECT_LE(a.y, t.YMax() + 0.1f * screenHeight) << target->Name();
  }
  void ExpectHighlightOnPointedPatch(GameView& view) {
    ASSERT_TRUE(Shown(view, "obj_TutorialClickPatchPopup"));
    auto* pointed = dynamic_cast<PatchItem*>(view.GetCurTutorialItem());
    ASSERT_NE(pointed, nullptr);
    Engine::Node* hand = Overlay(view, "obj_TutorialClickPatchPopup/obj_effect");
    // Compares with the patch's picture, not its hit area, because the picture is what the player
    // sees.
    ExpectPointsAt(hand, pointed->Body());
    ExpectOnScreen(hand);
  }
};

// The list covers a size at half scale, the same with covered edges, a taller screen and a square
// window. Each runs as its own test with its own fixture.
INSTANTIATE_TEST_SUITE_P(Screens, FirstLevelGuideOnScreenTest,
                         ::testing::Values(GuideScreenSize{1080, 1920}, GuideScreenSize{540, 960},
                                           GuideScreenSize{540, 960, 24}, GuideScreenSize{1080, 2400},
                                           GuideScreenSize{960, 960}),
                         [](const ::testing::TestParamInfo<GuideScreenSize>& info) { return Name(info.param); });

TEST_P(FirstLevelGuideOnScreenTest, ANewPlayerIsLedThroughTheSixStepsByTapsAndADragAndThenPlaysFreely) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Guide().IsGuideComplete());
  EXPECT_FALSE(view->FindChild("root/btn_hints")->ActiveSelf()) << "no hints button on the guided level";

  // Step 1: a free hint points at a patch; only that patch can be found.
  rt.StepSeconds(2.0);
  // The step number is checked before the overlay, so a guide that is late or stuck fails here
  // instead of at a less telling place.
  ASSERT_EQ(Guide().CurrentGuideStep(), 1);
  ExpectHighlightOnPointedPatch(*view);
  Screenshot(Shot("1-hint"));
  const int hintsBefore = PlayerDataManager::Instance().HintsNumber();
  FindPointedPatch(*view);
  EXPECT_EQ(PlayerDataManager::Instance().HintsNumber(), hintsBefore) << "the guide's hints are free";

  // Step 2: the drag picture until the player drags the board.
  ASSERT_EQ(Guide().CurrentGuideStep(), 2);
  rt.StepSeconds(0.6);
  EXPECT_TRUE(Shown(*view, "obj_TutorialDragMovePopup"));
  ExpectOnScreen(Overlay(*view, "obj_TutorialDragMovePopup/img_finger"));
  ExpectOnScreen(Overlay(*view, "obj_TutorialDragMovePopup/img_arrows"));
  ExpectOnScreen(Overlay(*view, "obj_TutorialDragMovePopup/txt_parent"));
  EXPECT_EQ(view->FindChildComponent<Engine::Text>("root/obj_TutorialDragMovePopup/txt_parent/txt_hints")->GetText(),
            "tutorial_drag_desc");
  Screenshot(Shot("2-drag"));
  // On a phone (9:16 to 9:20) the picture is wider than the board's viewport, so the drag moves it.
  Engine::Node* board = view->FindChild("root/cg_base_frame_parent_parent/obj_base_frame_parent");
  // Compares with 9:16 without dividing: 1080 by 1920 gives 17280 against 17280 and counts as a
  // phone, while 960 by 960 gives 8640 against 15360 and does not.
  const bool phone = screenHeight * 9 >= screenWidth * 16;
  if (phone) {
    const float viewport = view->FindChild("root/cg_base_frame_parent_parent")->Rect().Size().x;
    Engine::Node* picture =
        view->FindChild("root/cg_base_frame_parent_parent/obj_base_frame_parent/pnl_difference/img_base");
    // Width times scale must exceed the viewport by more than 40, or the drag check below would
    // have no room to succeed.
    EXPECT_GT(picture->Rect().SizeDelta().x * picture->Rect().LocalScale().x, viewport + 40) << "room to drag";
  }
  const float boardX = board->Rect().AnchoredPosition().x;
  DragBoard(*view);
  // The drag goes 100 pixels left, and a shift of more than 10 is asked for, which leaves room for
  // screen scaling and for the edge of the picture. The square window skips this, yet its drag
  // still ends the step.
  if (phone) EXPECT_LT(board->Rect().AnchoredPosition().x, boardX - 10) << "the drag moves the picture";
  rt.StepSeconds(1.2);

  // Step 3: a second free hint.
  ASSERT_EQ(Guide().CurrentGuideStep(), 3);
  EXPECT_FALSE(Shown(*view, "obj_TutorialDragMovePopup"));
  rt.StepSeconds(2.0);
  ExpectHighlightOnPointedPatch(*view);
  FindPointedPatch(*view);

  // Step 4: the zoom lesson on the first patch left; a tap on it without zooming also goes on.
  ASSERT_EQ(Guide().CurrentGuideStep(), 4);
  rt.StepSeconds(1.5);
  ASSERT_TRUE(Shown(*view, "obj_TutorialZoomPatchPopup"));
  auto* zoomed = dynamic_cast<PatchItem*>(view->GetCurTutorialItem());
  ASSERT_NE(zoomed, nullptr);
  ExpectPointsAt(Overlay(*view, "obj_TutorialZoomPatchPopup/obj_zoom_effect"), zoomed->Body());
  ExpectOnScreen(Overlay(*view, "obj_TutorialZoomPatchPopup/cg_mask/txt_parent"));
  // Through the localisation kit (no table here: the term itself).
  EXPECT_EQ(
      view->FindChildComponent<Engine::Text>("root/obj_TutorialZoomPatchPopup/cg_mask/txt_parent/txt_hints")->GetText(),
      "tutorial_zoom_desc");
  Screenshot(Shot("4-zoom"));
  // The tap goes to the overlay's own button, not to the patch, and must collect the patch all the
  // same.
  Tap(ScreenOf(view->FindChild("root/obj_TutorialZoomPatchPopup/btn_up")));
  EXPECT_TRUE(zoomed->IsCollected());
  rt.StepSeconds(2.5);

  // Step 5: the hints button comes in above the mask, pointed at from a bubble beside it; the
  // player taps it and finds its patch.
  ASSERT_EQ(Guide().CurrentGuideStep(), 5);
  rt.StepSeconds(1.0);
  EXPECT_TRUE(Shown(*view, "obj_TutorialHintsPatchPopup"));
  Engine::Node* hintsButton = view->FindChild("root/btn_hints");
  // The button was hidden at the start of the level, so this step has to bring it in before the
  // arrow can point at it.
  EXPECT_TRUE(hintsButton->ActiveSelf());
  ExpectOnScreen(Overlay(*view, "obj_TutorialHintsPatchPopup/img_hints_bg"));
  ExpectArrowAbove(Overlay(*view, "obj_TutorialHintsPatchPopup/obj_arrow"), hintsButton);
  ExpectPointsAt(Overlay(*view, "obj_TutorialHintsPatchPopup/btn_up"), hintsButton);
  Screenshot(Shot("5-hints"));
  Tap(ScreenOf(hintsButton));
  rt.StepSeconds(2.0);
  EXPECT_FALSE(Shown(*view, "obj_TutorialHintsPatchPopup"));
  FindPointedPatch(*view);

  // Step 6: the tray pointer closes by itself and the level is the player's.
  EXPECT_EQ(Guide().CurrentGuideStep(), Marigold::GameGuideManager::LastStep);
  // The guide counts as complete while its last pointer is still on screen, so this must not be
  // taken as a sign that the overlay has gone.
  EXPECT_TRUE(Guide().IsGuideComplete());
  EXPECT_TRUE(Shown(*view, "obj_TutorialHintsPatchPopup"));
  ExpectOnScreen(Overlay(*view, "obj_TutorialHintsPatchPopup/img_hints_bg"));
  ExpectArrowAbove(Overlay(*view, "obj_TutorialHintsPatchPopup/obj_arrow"), view->FindChild("root/scr_item"));
  Screenshot(Shot("6-tray"));
  rt.StepSeconds(6.0);
  EXPECT_FALSE(Shown(*view, "obj_TutorialHintsPatchPopup"));
  // The mask that kept taps off the board must be down too, or the free find at the end could not
  // work.
  EXPECT_FALSE(
      view->FindChild("root/cg_base_frame_parent_parent/obj_base_frame_parent/pnl_difference/obj_click_tutorial_mask")
          ->ActiveSelf());
  // Any patch in sight (the picture is wider than the board on the taller phones).
  const Engine::Rect inSight = ScreenBox(view->FindChild("root/cg_base_frame_parent_parent"));
  PatchItem* next = nullptr;
  // Keeps the first uncollected patch whose hit area has its middle inside the viewport. For plain
  // layers the item is null, so the conditions after it are not evaluated.
  for (const auto& patch : Model().GetRemainPatchList())
    if (PatchItem* item = patch->IsPatch() ? view->FindPatchItem(patch->name) : nullptr;
        item && !item->IsCollected() && inSight.Contains(ScreenOf(item->Ray())) && !next)
      next = item;
  ASSERT_NE(next, nullptr);
  Tap(ScreenOf(next->Ray()));
  EXPECT_TRUE(next->IsCollected()) << "any patch can be found once the guide is over";
}

TEST_F(FirstLevelGuideTest, AGuideLeftMidStepStartsAgainFromStepOneAndLeavesNoLockBehind) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  rt.StepSeconds(2.0);
  FindPointedPatch(*view);
  ASSERT_EQ(Guide().CurrentGuideStep(), 2);
  // Step 2 is waiting for a drag at this point, so the level closes with a wait still open.
  Manager().Dispose({});  // the game is closed mid-step
  rt.Step(2);
  EXPECT_EQ(Guide().CurrentScreen(), nullptr);
  // Time goes on after the screen is gone, so a wait that was not cancelled would come up here.
  rt.StepSeconds(3.0);  // the step's waits end quietly

  Manager().Initialize();  // the next start of the game
  view = Play();
  ASSERT_NE(view, nullptr);
  rt.StepSeconds(2.0);
  // The guide does not pick up at step 2, where it was left. It starts over, and the find below
  // shows that no mask or lock from the first run blocks it.
  EXPECT_EQ(Guide().CurrentGuideStep(), 1);
  EXPECT_TRUE(Shown(*view, "obj_TutorialClickPatchPopup"));
  FindPointedPatch(*view);
  EXPECT_EQ(Guide().CurrentGuideStep(), 2);
}

// ---- the end of the level ---------------------------------------------------------------------

TEST_F(LevelPlayTest, TheLastFindRunsTheSuccessSequenceToTheResultScreen) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  int found = 0, total = 0;
  Model().GetPatchNumber(found, total, view);
  // Everything but the last patch is found.
  for (int i = 0; i + 1 < total; ++i) view->QuickCollector(true);
  rt.StepSeconds(3);
  // One patch is left and all earlier flights have landed, so nothing may have ended the level
  // yet.
  ASSERT_TRUE(opened.empty());
  // The spot is looked up while the board still takes taps, for the tap made later when it no
  // longer should.
  const Engine::Vec2 spot = EmptySpot(*view);
  PatchItem* last = FirstPatch(*view);
  ASSERT_NE(last, nullptr);
  Tap(ScreenOf(last->Ray()));
  rt.StepSeconds(0.9);
  // Checked 0.9 s after the tap, while the item is still in its flight; after landing it would be
  // back in the pool.
  EXPECT_NE(last->Owner().Rect().LocalEulerAngles().z, 0.0f) << "the last patch spins";
  rt.StepSeconds(2.1);
  // The level has gone from 2 to 3 while the success sequence is still playing, so progress does
  // not depend on the result screen.
  EXPECT_EQ(PlayerDataManager::Instance().CurrMainlineLevel(), 3);
  EXPECT_TRUE(view->IsSuccessPlaying());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Marigold::AudioPath::SETTLEMENT_COMPLETE), 1);
  // The board takes no taps any more.
  Tap(spot);
  // A tap on a free spot would normally cost a heart; 5 shows that the board ignores it during the
  // sequence.
  EXPECT_EQ(Manager().GetHp(), 5);
  // The wait grows with the number of patches, 0.08 s for each plus 1 s in all: ten patches would
  // need 1.8 s.
  rt.StepSeconds(0.5 + 0.08 * total + 0.5);
  EXPECT_EQ(opened, std::vector<std::string>{"GameSuccessView"});
  EXPECT_FALSE(view->FindChild("root/scr_item")->ActiveSelf());
  EXPECT_TRUE(view->FindChild("root/cg_base_frame_parent_parent/obj_base_frame_parent/pnl_difference/img_base_mask")
                  ->ActiveSelf());
  Screenshot("play-screen-success.png");
}

TEST_F(LevelPlayTest, LeavingDuringAFlightOrTheSuccessSequenceEndsItQuietly) {
  GameView* view = Play();
  ASSERT_NE(view, nullptr);
  Tap(ScreenOf(FirstPatch(*view)->Ray()));
  // The back key during a flight opens the settings panel.
  Engine::Input::InjectKeyPress(Engine::KeyCode::Escape);
  rt.Step();
  // The text ends in 1, so the key was handled by the play screen even with a patch in the air.
  EXPECT_EQ(opened, std::vector<std::string>{"SettingView 1"});
  // The level is left while the patch still flies: its landing changes nothing.
  Manager().Dispose({});
  rt.StepSeconds(3);
  EXPECT_EQ(GameView::Current(), nullptr);
  // The one entry is still the settings panel: the landing after the level was left opened
  // nothing.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(log.Count('X', ""), 0);
  for (const auto& line : log.Lines())
    if (line.text.find("GameSetting") == std::string::npos) {
      EXPECT_NE(line.level, 'E') << line.text;
    }
}

}  // namespace
