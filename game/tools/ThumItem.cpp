/*
 * Shows one level in a recycled grid cell and enters it when tapped. SetData fills the texts, then
 * LoadThum downloads the thumbnail package and, on success, LoadSp loads the sprite from it. The
 * cell can get another level or be destroyed while these run, so the callbacks that touch it hold
 * a Ref and the level's id and check both first. Dispose aborts the download and clears _data; it
 * runs before a new level is set and on destruction.
 */
#include "game/tools/ThumItem.h"

#include <charconv>
#include <cstdio>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/DownLoadTaskQueueMgr.h"
#include "framework/res/PackageDownloadMgr.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/GameFlow.h"
#include "game/tools/CheckPsdManager.h"
#include "game/tools/ToolText.h"
#include "game/tools/ToolToast.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace Marigold {
namespace {

using Loom::LogKit;

Engine::Image* Thumbnail(const Engine::Node* cell) {
  return Loom::UIBase::FindChildComponent<Engine::Image>(cell, "root/img_thum");
}

}  // namespace

// Takes the text before the first underscore: 1024_2 gives 1024. Without an underscore find
// returns npos and the whole id is kept.
std::string ThumItem::PsdIdOf(const std::string& assetId) { return assetId.substr(0, assetId.find('_')); }

void ThumItem::OnDestroy() { Dispose(); }

void ThumItem::SetData(LevelConfigPtr levelConfigData, int index) {
  if (!levelConfigData || (_data && _data->assetId == levelConfigData->assetId)) return;
  Dispose();
  _data = std::move(levelConfigData);
  const std::string& id = _data->assetId;
  auto& review = CheckPsdManager::Instance();
  const int count = review.GetLevelPassCount(id);
  ToolText::SetText(&Owner(), "root/txt_level", std::to_string(index));
  ToolText::SetText(&Owner(), "root/txt_psdid", id);
  ToolText::SetText(&Owner(), "root/txt_update", review.GetLevelUpdatedTime(id));
  ToolText::SetPassCount(&Owner(), "root/txt_passcount", "P-{0}", count);
  LoadThum();
  Loom::Utility::UIButton::AddButtonListener(Loom::UIBase::FindChild(&Owner(), "root"), [this] { OnTap(); });
}

void ThumItem::OnTap() const {
  if (!_data) return;
  LogKit::I("进入 " + _data->assetId);
  const std::string psdId = PsdIdOf(_data->assetId);
  int number = 0;
  auto [end, error] = std::from_chars(psdId.data(), psdId.data() + psdId.size(), number);
  // The whole psd id must be a number in int range: 1024 passes, while 1024a stops before the end
  // and an empty text gives an error.
  if (error != std::errc() || end != psdId.data() + psdId.size()) return;
  if (number > RoomPsdIdFloor) {
    ToolToast::Show("请在Room系统中进行验收");
    return;
  }
  GameplayParam param;
  param.isCheckMode = true;
  param.levelConfig = _data;
  param.levelIdx = _data->levelIdx;
  GoToLevel(param);
}

void ThumItem::LoadThum() {
  // A recycled cell may still hold the last level's picture, so it is cleared and hidden until the
  // new sprite arrives.
  if (auto* image = Thumbnail(&Owner())) {
    image->SetSprite(nullptr);
    image->Owner().SetActive(false);
  }
  ToolText::SetText(&Owner(), "root/txt_progress", "0%");
  if (Engine::Node* progress = Loom::UIBase::FindChild(&Owner(), "root/txt_progress")) progress->SetActive(true);

  // Copied, since _data may be another level or null when the callbacks run.
  const std::string id = _data->assetId, package = _data->GetThumPackage();
  Engine::Ref<ThumItem> self(this);
  auto onSuccess = [self, id, package](const std::string&) {
    if (!self || !self->Shows(id)) return;
    LogKit::I("下载完成 dbitem.psdid = " + id);
    if (Engine::Node* progress = Loom::UIBase::FindChild(&self->Owner(), "root/txt_progress"))
      progress->SetActive(false);
    self->LoadSp(id, package);
  };
  auto onFail = [](const std::string&) { LogKit::I("下载失败"); };
  auto onProgress = [self, id](const std::string&, float p) {
    if (!self || !self->Shows(id)) return;
    LogKit::I(Loom::Format("下载进度：progress {0}", {std::to_string(p)}));
    char text[32];
    // A fraction of 0.256 is shown as 25.60%.
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(p) * 100.0);
    if (Engine::Node* progress = Loom::UIBase::FindChild(&self->Owner(), "root/txt_progress"))
      progress->SetActive(true);
    ToolText::SetText(&self->Owner(), "root/txt_progress", text);
  };
  Loom::DownLoadTaskQueueMgr::Instance().StartDownload(package, _data->thumGeneration, std::nullopt,
                                                       Loom::EDownloadTaskPriority::Normal, onSuccess, onFail,
                                                       onProgress, false);
}

void ThumItem::LoadSp(const std::string& psdid, const std::string& thumPackage) {
  auto* res = Loom::App::Res();
  if (!res) return;
  Engine::Ref<ThumItem> self(this);
  // The lambda captures nothing and takes its inputs by value: parameters live in the coroutine
  // frame, while captures would go with the closure when LoadSp returns.
  auto load = [](Loom::ResKit* res, Engine::Ref<ThumItem> self, std::string psdid,
                 std::string thumPackage) -> Engine::Task<void> {
    auto task =
        res->LoadAssetAsync<Engine::Sprite>("Assets/Marigold/Bundles/Art/Textures/" + psdid + "/thum_480x480.png",
                                            "MainView", thumPackage, self->Owner().DestroyToken());
    auto sprite = co_await std::move(task);
    if (!self || !self->Shows(psdid)) co_return;
    if (auto* image = Thumbnail(&self->Owner())) {
      image->SetSprite(sprite);
      // A null sprite leaves the image hidden rather than showing it without a picture.
      image->Owner().SetActive(sprite != nullptr);
    }
  };
  load(res, self, psdid, thumPackage).Forget();
}

void ThumItem::Dispose() {
  // The package name comes from _data, so the abort must come before the reset.
  if (_data) Loom::PackageDownloadMgr::Instance().AbortDownload(_data->GetThumPackage());
  _data = nullptr;
}

}  // namespace Marigold
