/*
 * Binds a card to a level and keeps its picture in step with that binding. SetData drops the old
 * level, sets the masks and texts, and calls LoadThum, which queues the package download; its
 * completion callback starts LoadSp, which loads the sprite and puts it on the card. _data is the
 * shared state behind all this: Shows compares a package with it, so results that arrive after a
 * rebind or Dispose are dropped. OnTap reads the same _data and chooses between a toast, the
 * replay popup and starting the level.
 */
#include "game/home/ThumItemNew.h"

#include <charconv>
#include <cstdio>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/DownLoadTaskQueueMgr.h"
#include "framework/res/GameSetting.h"
#include "framework/res/PackageDownloadMgr.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/HomeScreens.h"
#include "game/home/HomeTexts.h"
#include "game/home/MainView.h"
#include "game/play/HistoryData.h"
#include "platform/core/Node.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Marigold {

using Loom::App;
using Loom::LogKit;

namespace {

bool IsCheckMode() { return App::GetData<bool>(Define::Const::ISCHECKMODE); }

// The built-in package row's version, none in check mode.
std::string BuiltinVersion(const std::string& packageName) {
  if (IsCheckMode()) return "";
  auto* setting = Loom::GameSettingData::Setting();
  const auto* row = setting ? setting->GetDefaultPackageElement(packageName) : nullptr;
  return row ? row->vantryVersion : "";
}

// The decimal number before the first "_" of an asset id; nullopt when it does not start with one.
std::optional<long long> PsdNumber(const std::string& assetId) {
  // Without an "_" find returns npos, so substr keeps the whole id.
  const std::string head = assetId.substr(0, assetId.find('_'));
  long long value = 0;
  auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), value);
  // The entire head has to parse: "120_a" gives 120, while "12x_a" stops at the x and gives
  // nullopt, as does a number too large for long long.
  if (error != std::errc() || end != head.data() + head.size() || head.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string ThumItemNew::ThumbnailPath(const std::string& assetId) {
  return "Assets/Marigold/Bundles/Art/Textures/" + assetId + "/thum_480x480.png";
}

std::string ThumItemNew::ProgressText(float progress) {
  char text[32];
  // The input is a fraction, so 0.5 becomes "50.00%".
  std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(progress) * 100.0);
  return text;
}

void ThumItemNew::Awake() {
  root = Loom::UIBase::ChildRef(&Owner(), "root");
  lockMask = Loom::UIBase::ChildRef(&Owner(), "root/lockMask");
  ingMask = Loom::UIBase::ChildRef(&Owner(), "root/ingMask");
  gameProgressRoot = Loom::UIBase::ChildRef(&Owner(), "root/ingMask/gameProgressRoot");
  imgThum = Engine::Ref<Engine::Image>(Loom::UIBase::FindChildComponent<Engine::Image>(&Owner(), "root/imgThum"));
  auto text = [this](const char* path) {
    return Engine::Ref<Engine::Text>(Loom::UIBase::FindChildComponent<Engine::Text>(&Owner(), path));
  };
  txtLevel = text("root/txtLevel");
  txtProgress = text("root/txtProgress");
  txtPsdId = text("root/txtPsdId");
  gameProgressTxt = text("root/ingMask/gameProgressRoot/gameProgressTxt");
}

void ThumItemNew::Show(Engine::Node* node, bool show) const {
  if (node) node->SetActive(show);
}

void ThumItemNew::SetData(const LevelConfigPtr& levelConfigData, int index) {
  itemIdx = index;
  if (!levelConfigData) return;
  if (levelConfigData->assetId.empty()) {
    if (txtLevel) txtLevel->SetText(std::to_string(levelConfigData->levelIdx));
    return;
  }
  // Binding the same asset again stops here, which leaves a running download or a finished picture
  // alone.
  if (_data && _data->assetId == levelConfigData->assetId) return;
  // Has to run before _data is replaced, since the download to abort is found through the old
  // level's package.
  Dispose();
  const int current = PlayerDataManager::Instance().CurrMainlineLevel();
  // With current level 5, card 7 is locked, card 5 carries the in-progress mark and card 3 shows
  // neither.
  Show(lockMask.Get(), index > current);
  Show(ingMask.Get(), index == current);
  Show(gameProgressRoot.Get(), false);
  // Only the current level's card shows a count, so only it reads its history (reading one
  // leaves an empty file behind for a level without progress).
  if (index == current && current != 1) {
    auto history = HistoryManager::Instance().LoadHistoryData(*levelConfigData);
    // The count appears only for an unfinished attempt, with hp left and patches still to find; 3
    // removed out of 10 reads "3/10".
    if (history && !history->assetId.empty() && history->hp > 0 && !history->remainPatchList.empty()) {
      const auto found = history->removedPatchList.size(), all = history->allPatchList.size();
      if (gameProgressTxt) gameProgressTxt->SetText(std::to_string(found) + "/" + std::to_string(all));
      Show(gameProgressRoot.Get(), found != all);
    }
  }
  // Set before LoadThum, which returns at once without a level and whose callbacks check their
  // package against it.
  _data = levelConfigData;
  PsdID = levelConfigData->assetId;
  if (txtLevel) txtLevel->SetText(std::to_string(index));
  if (txtPsdId) txtPsdId->SetText(levelConfigData->assetId);
  LoadThum();
  Loom::Utility::UIButton::AddButtonListener(root.Get(), [this] { OnTap(); });
}

void ThumItemNew::Dispose() {
  if (_data) Loom::PackageDownloadMgr::Instance().AbortDownload(_data->GetThumPackage());
  // From here Shows is false for every package, so a late callback can't touch the card.
  _data.reset();
}

void ThumItemNew::LoadThum() {
  if (!_data) return;
  if (imgThum) {
    // A recycled card would otherwise keep the previous level's picture while the new one loads;
    // LoadSp shows the image again.
    imgThum->SetSprite(nullptr);
    imgThum->Owner().SetActive(false);
  }
  if (txtProgress) {
    txtProgress->Owner().SetActive(true);
    txtProgress->SetText("0%");
  }
  Engine::Ref<Engine::Node> card(&Owner());
  const std::string assetId = _data->assetId;
  // The callbacks look the component up through the node's Ref on every call instead of capturing
  // this, and do nothing when the lookup gives null.
  auto self = [card]() { return card ? card->GetComponent<ThumItemNew>() : nullptr; };
  Loom::DownLoadTaskQueueMgr::Instance().StartDownload(
      _data->GetThumPackage(), _data->thumGeneration, std::nullopt, Loom::EDownloadTaskPriority::Normal,
      [self, assetId](const std::string& package) {
        ThumItemNew* item = self();
        // The card may have been bound to another level since the download was queued, so the
        // package is compared before anything is changed.
        if (!item || !item->Shows(package)) return;
        LogKit::I("下载完成 dbitem.psdid = " + assetId);
        if (item->txtProgress) item->txtProgress->Owner().SetActive(false);
        // Nobody awaits the load; LoadSp does its own checks when it resumes.
        item->LoadSp(assetId, package).Forget();
      },
      [self](const std::string& package) {
        LogKit::I("下载失败");
        // The card keeps its placeholder picture; a percentage would read as a download still coming.
        ThumItemNew* item = self();
        if (item && item->Shows(package) && item->txtProgress) item->txtProgress->Owner().SetActive(false);
      },
      [self](const std::string& package, float progress) {
        ThumItemNew* item = self();
        if (!item || !item->Shows(package) || !item->txtProgress) return;
        item->txtProgress->Owner().SetActive(true);
        LogKit::I("下载进度：progress " + std::to_string(progress));
        item->txtProgress->SetText(ProgressText(progress));
      },
      false);
}

// The strings are taken by value so that the coroutine owns them across its suspension; references
// to the caller's strings could dangle once the download callback returns.
Engine::Task<void> ThumItemNew::LoadSp(std::string psdid, std::string thumPackage) {
  auto* res = App::Res();
  if (!res) co_return;
  Engine::Ref<Engine::Node> card(&Owner());
  std::shared_ptr<Engine::Sprite> sprite;
  try {
    // The destroy token ties the load to the card's node; a cancelled load ends quietly in the
    // catch below.
    auto load = res->LoadAssetAsync<Engine::Sprite>(ThumbnailPath(psdid), ResTag, thumPackage, Owner().DestroyToken());
    sprite = co_await std::move(load);
  } catch (const Engine::OperationCanceled&) {
    co_return;
  }
  // After the await the card may be gone or show another level, so it is looked up again and
  // members are reached through item, not this.
  ThumItemNew* item = card ? card->GetComponent<ThumItemNew>() : nullptr;
  if (!item || !sprite || !item->Shows(thumPackage) || !item->imgThum) co_return;
  // With current level 5, card 4 keeps its colours, while cards 5 and up turn grey.
  const bool played = item->itemIdx < PlayerDataManager::Instance().CurrMainlineLevel();
  item->imgThum->SetSprite(played ? sprite : ConvertSpriteToGrayscale(sprite));
  item->imgThum->Owner().SetActive(true);
}

std::shared_ptr<Engine::Sprite> ThumItemNew::ConvertSpriteToGrayscale(const std::shared_ptr<Engine::Sprite>& sprite) {
  if (!sprite || !sprite->GetTexture()) return sprite;
  Engine::PixelBuffer pixels = sprite->GetTexture()->Pixels();
  // Four bytes per pixel; the i + 3 bound skips an incomplete last pixel and also holds for an
  // empty buffer.
  for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
    // For example (200, 100, 50) gives 59.8 + 58.7 + 5.7 = 124.2, stored as 124. The byte at i + 3
    // is left as it was.
    const float grey = 0.299f * pixels.rgba[i] + 0.587f * pixels.rgba[i + 1] + 0.114f * pixels.rgba[i + 2];
    const auto value = static_cast<std::uint8_t>(std::min(255.0f, grey + 0.5f));
    pixels.rgba[i] = pixels.rgba[i + 1] = pixels.rgba[i + 2] = value;
  }
  auto texture = Engine::Texture::FromPixels(pixels);
  if (!texture) return sprite;
  // Reusing the rect, pivot, scale and border gives the grey sprite the same layout as the
  // coloured one.
  return Engine::Sprite::Create(texture, sprite->GetRect(), sprite->Pivot(), sprite->PixelsPerUnit(), sprite->Border());
}

void ThumItemNew::OnTap() {
  if (!_data) return;
  const int current = PlayerDataManager::Instance().CurrMainlineLevel();
  // Strictly greater, so the current level itself can be started.
  if (itemIdx > current) {
    IHomeScreens::Get().ShowToast(Translate("unlock ahead level"), 2.0f, HomeToastPosition::MiddleCenter);
    return;
  }
  LogKit::I("进入 " + _data->assetId);
  auto& player = PlayerDataManager::Instance();
  LevelConfigPtr level = _data;
  // The replay popup needs all three conditions; otherwise the tap goes on to the direct start
  // below.
  if (MainView::MainViewTypeNow() == static_cast<int>(MainViewType::BView) &&
      player.CheckCurrLevelPlayed(level.get()) && player.CheckLevelData(*level)) {
    const std::string package = level->GetLevelPackage();
    Loom::DownLoadTaskQueueMgr::Instance().StartDownload(
        package, level->assetGeneration, BuiltinVersion(package), Loom::EDownloadTaskPriority::VeryHigh,
        [level](const std::string&) { IHomeScreens::Get().OpenLvPlayedPopup(level); }, nullptr, nullptr, true);
    return;
  }
  // "50001_a" is refused here; "50000_a" and ids without a leading number pass on to the level.
  if (auto psd = PsdNumber(level->assetId); psd && *psd > RoomPsdId) {
    IHomeScreens::Get().ShowToast("请在Room系统中进行验收", 2.0f, HomeToastPosition::MiddleCenter);
    return;
  }
  GameplayParam param;
  param.levelConfig = level;
  param.levelIdx = level->levelIdx;
  GoToLevel(param);
}

}  // namespace Marigold
