#pragma once
// Loads a scrambled bundle file saved by the web downloader: unscrambles it, opens the archive and
// hands it over; a file that cannot be unscrambled or opened is deleted and the error callback runs.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/Singleton.h"
#include "platform/assets/Archive.h"
#include "platform/core/Task.h"

namespace Marigold {

using AssetBundlePtr = std::shared_ptr<Engine::Assets::BundleArchive>;

class AssetBundlemanager : public Loom::Singleton<AssetBundlemanager> {
 public:
  // isFromSa has no effect.
  Engine::Task<void> LoadAssetBundleFromLocal(std::string abPath, bool isFromSa,
                                              std::function<void(AssetBundlePtr)> complete,
                                              std::function<void()> error);

 private:
  friend class Loom::Singleton<AssetBundlemanager>;
  AssetBundlemanager() = default;
};

}  // namespace Marigold
