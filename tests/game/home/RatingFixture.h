#pragma once
// The application on a fresh data folder, with a settings asset that names the store page and a
// settings file that drives the store-review stand-in.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/PlayerDataManager.h"
#include "game/home/RateModel.h"
#include "platform/core/Device.h"
#include "platform/core/Settings.h"
#include "platform/sdk/StandIn.h"
#include "tests/game/data/GameFixture.h"

namespace TestSupport {

inline constexpr const char* kStorePage = "https://store.example/apps/details?id=com.tessaly.xyz";

class RatingFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    builtin.Write("Resources/GameSetting.json",
                  std::string(R"({"appInfo": {"androidDownloadUrl": ")") + kStorePage + R"("}})");
    // The settings may already have been read during the base SetUp, so they are loaded again to
    // pick up the file just written.
    Loom::GameSettingData::Reload();
    StoreKnobs({});
    // Empties the journal, so Requests and Launches count from zero in each test.
    Engine::Sdk::ResetForTests();
    Engine::Device::ClearOpenedUrls();
    Marigold::PlayerDataManager::Instance().Initialize();
    // No popup handler is installed by default; a test that expects the game's own prompt supplies
    // one.
    Marigold::RateModel::SetRatingPopups(nullptr);
  }
  void TearDown() override {
    Marigold::RateModel::SetRatingPopups(nullptr);
    Engine::Settings::Reload();
    GameFixture::TearDown();
  }
  static void StoreKnobs(nlohmann::json knobs) {
    // Passes a whole settings tree with nothing but the review block in it, so knobs from an
    // earlier call do not mix with the new ones.
    Engine::Settings::OverrideForTests({{"stand_ins", {{"store_review", std::move(knobs)}}}});
  }
  static std::size_t Requests() { return Engine::Sdk::Journal::Count("store_review", "RequestReviewFlow"); }
  static std::size_t Launches() { return Engine::Sdk::Journal::Count("store_review", "LaunchReviewFlow"); }
  static const std::vector<std::string>& OpenedUrls() { return Engine::Device::OpenedUrls(); }
};

}  // namespace TestSupport
