// The room list on the home page, in the game, on the build's generated rooms served from
// 127.0.0.1: every card shows its room's state, collect claims a finished room, go enters the
// playing room through the room procedure, and a thumbnail or room package that fails to download
// shows on its card while the list stays usable; once the host is mended, go enters the room.
#include <any>
#include <filesystem>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/common/ViewTexts.h"
#include "features/room/RoomList.h"
#include "features/room/RoomListItem.h"
#include "features/room/RoomRewardsPopup.h"
#include "framework/ui/LoopListView.h"
#include "game/flow/GameScreens.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/home/HomeComponents.h"
#include "game/home/HomeScreens.h"
#include "game/home/MainBottom.h"
#include "game/home/MainView.h"
#include "platform/core/Paths.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/home/RoomScreenFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using RevadadIvi::Room::RoomCardKind;
using RevadadIvi::Room::RoomList;
using RevadadIvi::Room::RoomListItem;
using RevadadIvi::Room::RoomMgr;

constexpr int Rooms = 6;  // the generated catalogue

class RoomListTest : public RoomScreenTests::RoomScreenFixture {
 protected:
  void SetUp() override {
    RoomScreenFixture::SetUp();
    if (IsSkipped()) return;
    Marigold::RegisterHomeComponents();
    RoomList::CurrentRoomIndex = -1;
  }
  void TearDown() override {
    RoomScreenFixture::TearDown();
    Marigold::IHomeScreens::Install(nullptr);
    Marigold::MainBottom::selectBtnIndex = 1;
    RoomList::CurrentRoomIndex = -1;
  }
  // A player at room `playing` has entered every room before it.
  void BeforeRoomFeature() override {
    auto* storage = Loom::App::LocalStorage();
    storage->SetData(RevadadIvi::Room::Define::LocalStorage::PLAYING_ROOM_LEVEL_INDEX, playing);
    auto rows = nlohmann::json::parse(Engine::Files::ReadAll(Cdn() / "Room/Bundles/Android/Room.json").value_or("[]"));
    nlohmann::ordered_json played = nlohmann::ordered_json::array();
    for (int i = 0; i < playing && i < static_cast<int>(rows.size()); ++i) {
      const auto& row = rows[i];
      played.push_back({{"assetId", row[0]},
                        {"assetGeneration", row[1]},
                        {"thumGeneration", row[2]},
                        {"name", row[5]},
                        {"price", std::stoi(row[3].get<std::string>())},
                        {"tags", row[6]},
                        {"reward1_num", std::stoi(row[4].get<std::string>())},
                        {"level", i + 1}});
    }
    storage->SetData(RevadadIvi::Room::Define::LocalStorage::LOCAL_ROOM_CONFIG_DATA_LIST, played.dump());
    for (const char* collected : claimed) storage->SetData(RoomMgr::RewardCollectedKey(collected), 1);
  }

  // The room feature on `roomFolder`, with the game's screens and flow in place.
  void StartGame(const fs::path& roomFolder) {
    Start(roomFolder);
    Marigold::InstallGameScreens();
    Player().SetCurrMainlineLevel(10);
  }

  // Home on its room list tab, as a room returns there; true once the list shows cards.
  bool OpenRoomList() {
    Loom::App::ChangeProcedure<Marigold::ProcedureMainPlay>({std::any(0)});
    return PumpUntil([] { return AtRoomList(); }, 600);
  }
  static bool AtRoomList() {
    auto* procedures = Loom::App::Procedure();
    return procedures && procedures->GetCurrStateType() == std::type_index(typeid(Marigold::ProcedureMainPlay)) &&
           List() && List()->ShownItemCount() > 0;
  }

  static Marigold::MainView* Home() { return Loom::App::UI() ? Loom::App::UI()->GetUI<Marigold::MainView>() : nullptr; }
  static Loom::LoopListView* List() {
    auto* home = Home();
    Engine::Node* list = home ? home->FindChild("root/obj_home_page/m_item_roomlist") : nullptr;
    return list && list->ActiveInHierarchy() ? list->GetComponent<Loom::LoopListView>() : nullptr;
  }
  // The card of list index `index`, scrolled into view first.
  RoomListItem* Card(int index) {
    if (!List()->GetShownItemByItemIndex(index)) {
      List()->MovePanelToItemIndex(index, 0);
      runtime.Step();
    }
    auto* item = List()->GetShownItemByItemIndex(index);
    return item ? item->Owner().GetComponent<RoomListItem>() : nullptr;
  }
  static bool Shown(RoomListItem* card, const char* path) {
    Engine::Node* node = Loom::UIBase::FindChild(card->GetNode(), path);
    return node && node->ActiveInHierarchy();
  }
  static std::string TextOf(RoomListItem* card, const char* path) {
    auto* text = Loom::UIBase::FindChildComponent<Engine::Text>(card->GetNode(), path);
    return text ? text->GetText() : "<none>";
  }
  static bool HasThumbnail(RoomListItem* card) {
    auto* image = Loom::UIBase::FindChildComponent<Engine::Image>(card->GetNode(), "root/obj_thum/imgThum");
    return image && image->GetNode()->ActiveInHierarchy() && image->GetSprite();
  }
  // A tap with the mouse in the middle of the card's child.
  void Tap(RoomListItem* card, const char* path) {
    Engine::Vec2 at = ScreenOf(Loom::UIBase::FindChild(card->GetNode(), path));
    Engine::Input::InjectPointerDown(0, at);
    runtime.Step();
    Engine::Input::InjectPointerUp(0, at);
    runtime.Step();
  }
  // The room host's folder with one package's bundles cut in half.
  static void CopyRoomsWithTruncated(const fs::path& to, const std::string& package) {
    fs::copy(Cdn() / "Room", to, fs::copy_options::recursive);
    for (const auto& file : fs::directory_iterator(to / "Bundles/Android" / package))
      if (file.path().extension() == ".bundle") fs::resize_file(file.path(), fs::file_size(file.path()) / 2);
  }

  int playing = 0;
  std::vector<const char*> claimed;
};

TEST_F(RoomListTest, CardsShowTheirRoomsStatesCollectClaimsAndGoEntersThePlayingRoom) {
  playing = 2;
  claimed = {"20001_parlour"};
  StartGame(Cdn() / "Room");
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); }));
  ASSERT_EQ(Mgr().GetRoomModel()->GetRoomConfigData()->assetId, "20003_patio");
  ASSERT_TRUE(OpenRoomList());

  // Placeholder, six rooms, the to-be-continued card, placeholder; scrolled to the playing index.
  EXPECT_EQ(List()->ItemTotalCount(), RoomList::ItemCount(Rooms));
  EXPECT_NE(List()->GetShownItemByItemIndex(playing), nullptr);
  RoomListItem* current = Card(3);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Room()->assetId, "20003_patio");
  EXPECT_EQ(current->State().Kind(), RoomCardKind::InProgress);
  const int pieces = static_cast<int>(current->Room()->GetRemainPatches()->size());
  EXPECT_EQ(TextOf(current, "root/obj_progress/img_progress_bg/txt_progress"), "0/" + std::to_string(pieces));
  EXPECT_EQ(TextOf(current, "root/obj_area_title_progress/txt_area_name_progress"), "Area 3") << "in English";
  EXPECT_TRUE(Shown(current, "root/btn_go"));
  // The playing room's card unlocks once: the lock makes way for the animation, then the mask fades.
  EXPECT_TRUE(Shown(current, "root/obj_thum/obj_lock_animation"));
  EXPECT_FALSE(Shown(current, "root/obj_thum/obj_lock"));
  EXPECT_EQ(Loom::App::LocalStorage()->GetData(RoomListItem::UnlockAnimationKey("20003_patio"), 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return HasThumbnail(Card(3)); })) << "the thumbnail came from the host";
  runtime.StepSeconds(1.6);
  current = Card(3);
  EXPECT_FALSE(Shown(current, "root/obj_thum/obj_thum_mask"));
  EXPECT_TRUE(Shown(current, "root/obj_progress_icon"));
  EXPECT_FALSE(current->IsCompleted());
  EXPECT_TRUE(display->SaveScreenshot((RoomScreenTests::BuildDir() / "screenshots" / "room-list.png").string()));

  // The finished rooms before it: one claimed, one with its reward waiting; the rooms after are locked.
  RoomListItem* claimedCard = Card(1);
  EXPECT_EQ(claimedCard->State().Kind(), RoomCardKind::Completed);
  EXPECT_TRUE(Shown(claimedCard, "root/obj_completed"));
  EXPECT_TRUE(claimedCard->IsCompleted()) << "shows the finished picture";
  for (int index : {4, 5, 6}) EXPECT_EQ(Card(index)->State().Kind(), RoomCardKind::Locked) << index;
  EXPECT_TRUE(Shown(Card(4), "root/obj_unlock"));
  List()->MovePanelToItemIndex(4, 0);
  ASSERT_TRUE(PumpUntil([&] { return HasThumbnail(Card(4)) && HasThumbnail(Card(5)); }));
  EXPECT_TRUE(display->SaveScreenshot((RoomScreenTests::BuildDir() / "screenshots" / "room-list-locked.png").string()));
  List()->MovePanelToItemIndex(7, 0);
  runtime.Step();
  ASSERT_NE(List()->GetShownItemByItemIndex(8), nullptr);
  EXPECT_EQ(List()->GetShownItemByItemIndex(7)->Owner().Name(), RoomList::ItemTunuedPrefab);
  auto* tunued =
      Loom::UIBase::FindChildComponent<Engine::Text>(&List()->GetShownItemByItemIndex(7)->Owner(), "root/txt_tunued");
  ASSERT_NE(tunued, nullptr);
  EXPECT_EQ(tunued->GetText(), "More rooms are on the way") << "the card reads in the player's language";
  EXPECT_EQ(List()->GetShownItemByItemIndex(8)->Owner().Name(), RoomList::ItemPlaceholder);

  RoomListItem* waiting = Card(2);
  EXPECT_EQ(waiting->State().Kind(), RoomCardKind::Reward);
  EXPECT_TRUE(Shown(waiting, "root/btn_collect"));
  EXPECT_FALSE(Shown(waiting, "root/btn_go"));
  EXPECT_EQ(Loom::UIBase::FindChild(waiting->GetNode(), "root/obj_progress/img_progress_bg/img_progress_bar")
                ->Rect()
                .Size()
                .x,
            RoomListItem::ProgressBarWidth);
  Tap(waiting, "root/btn_collect");
  auto* popup = Loom::App::UI()->GetUI<RevadadIvi::Room::RoomRewardsPopup>();
  ASSERT_NE(popup, nullptr);
  const int hints = Player().HintsNumber();
  EXPECT_TRUE(popup->EarnReward(false));
  EXPECT_GT(Player().HintsNumber(), hints);
  EXPECT_EQ(Home(), Loom::App::UI()->GetUI<Marigold::MainView>()) << "a claim from the list stays home";
  waiting = Card(2);
  EXPECT_EQ(waiting->State().Kind(), RoomCardKind::Completed);
  EXPECT_TRUE(Shown(waiting, "root/btn_go"));

  // Go on the playing room's card: the room procedure opens its room screen.
  runtime.StepSeconds(2);  // the flights and the popup's exit
  Tap(Card(3), "root/btn_go");
  EXPECT_EQ(RoomList::CurrentRoomIndex, 3);
  ASSERT_TRUE(PumpUntil([] { return View() != nullptr; })) << "the room screen opened";

  // Back home, the list comes back at that card, and its unlock does not play again.
  ASSERT_TRUE(OpenRoomList());
  EXPECT_NE(List()->GetShownItemByItemIndex(3), nullptr);
  EXPECT_FALSE(Shown(Card(3), "root/obj_thum/obj_lock_animation"));
}

TEST_F(RoomListTest, AThumbnailThatFailsShowsOnItsCardAndGoStillEntersTheRoom) {
  TestSupport::TempDir rooms;
  CopyRoomsWithTruncated(rooms.Path(), "RoomThumPackage_20002_pantry");
  StartGame(rooms.Path());
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); }));
  ASSERT_TRUE(OpenRoomList());

  ASSERT_TRUE(PumpUntil([&] { return Card(2)->IsThumFailed(); })) << "the cut thumbnail failed";
  RoomListItem* broken = Card(2);
  EXPECT_TRUE(Shown(broken, "root/obj_thum/obj_download_failed"));
  EXPECT_EQ(TextOf(broken, "root/obj_thum/obj_download_failed/txt_download_failed"),
            RevadadIvi::Common::Translate("check_net"));
  EXPECT_FALSE(Shown(broken, "root/obj_thum/txtProgress"));
  EXPECT_FALSE(HasThumbnail(broken));
  ASSERT_TRUE(PumpUntil([&] { return HasThumbnail(Card(1)); })) << "the built-in thumbnail still shows";
  EXPECT_FALSE(Shown(Card(1), "root/obj_thum/obj_download_failed"));

  Tap(Card(2), "root/btn_go");
  ASSERT_TRUE(PumpUntil([] { return View() != nullptr; })) << "the list stayed usable";
  EXPECT_EQ(Mgr().GetRoomModel()->GetRoomConfigData()->assetId, "20001_parlour");
}

TEST_F(RoomListTest, ARoomPackageThatFailsShowsOnItsCardAndGoTriesAgainUntilTheHostIsMended) {
  TestSupport::TempDir rooms;
  const std::string package = "RoomPackage_20002_pantry";
  CopyRoomsWithTruncated(rooms.Path(), package);
  playing = 1;
  StartGame(rooms.Path());
  ASSERT_TRUE(PumpUntil([] { return Mgr().GetInitializeStatus() == RevadadIvi::Room::RoomInitializeStatus::Fail; }));
  ASSERT_TRUE(OpenRoomList());

  RoomListItem* card = Card(2);
  ASSERT_TRUE(card->IsRoomUnavailable());
  EXPECT_TRUE(Shown(card, "root/obj_thum/obj_download_failed"));
  EXPECT_EQ(TextOf(card, "root/btn_go/txt_go"), RevadadIvi::Common::Translate("retry"));
  EXPECT_FALSE(Card(1)->IsRoomUnavailable());
  EXPECT_EQ(TextOf(Card(1), "root/btn_go/txt_go"), RevadadIvi::Common::Translate("room_go"));
  ASSERT_TRUE(PumpUntil([&] { return HasThumbnail(Card(1)) && HasThumbnail(Card(2)); }));
  runtime.StepSeconds(1.6);  // the playing room's unlock
  EXPECT_TRUE(display->SaveScreenshot((RoomScreenTests::BuildDir() / "screenshots" / "room-list-failed.png").string()));

  // Go tries the room again; the host still serves the cut package, so the player is back on the list.
  Tap(Card(2), "root/btn_go");
  ASSERT_TRUE(PumpUntil([&] { return logs.Count('I', "[room] " + package + " - 下载失败") == 2; }));
  ASSERT_TRUE(PumpUntil([] { return AtRoomList(); }));
  EXPECT_EQ(View(), nullptr);
  EXPECT_TRUE(Card(2)->IsRoomUnavailable());
  EXPECT_TRUE(Shown(Card(2), "root/obj_thum/obj_download_failed"));

  // The host is mended: go opens the room.
  fs::copy(Cdn() / "Room/Bundles/Android" / package, rooms.Path() / "Bundles/Android" / package,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  Tap(Card(2), "root/btn_go");
  ASSERT_TRUE(PumpUntil([] { return View() != nullptr && Mgr().IsInitialized(); })) << "the room opened";
  EXPECT_EQ(Mgr().GetRoomModel()->GetRoomConfigData()->assetId, "20002_pantry");
  EXPECT_FALSE(Mgr().IsRoomPackageFailed());
}

}  // namespace
