#pragma once
// Downloads single files by URL, outside the package system, keeps a copy of each in the web cache
// folder and delivers it as the type asked for: a bundle (Engine::Assets::BundleArchive, through
// AssetBundlemanager), a text asset, or any type an asset decoder is registered for (textures,
// sprites, audio clips) by the URL's suffix. Only http and https are fetched. Main thread only.
//
// A copy's name comes from the URL: the suffix folder, then the name and the query text, with every
// character outside [A-Za-z0-9._-] made "_"; a name that is still not a safe file name (empty,
// "..", too long) becomes a hash of the URL, so a copy always stays inside its folder.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/core/Singleton.h"
#include "game/data/AssetBundlemanager.h"
#include "platform/core/Task.h"

namespace Marigold {

class WebDownloadManager : public Loom::Singleton<WebDownloadManager> {
 public:
  static constexpr std::array<const char*, 7> SuffixTypes = {"png", "jpg", "apk", "mp3", "ogg", "txt", "json"};
  static constexpr double kBundleTimeoutSeconds = 90;
  static constexpr double kTimeoutSeconds = 30;

  using Progress = std::function<void(float)>;
  using Error = std::function<void()>;

  // Fetches url (savePath "" = the copy's name from the URL) and delivers it as T; progress gets 1
  // once the file has arrived. A failed request, a copy that cannot be written or a file that
  // cannot be read as T runs the error callback. For a bundle the callback comes when the bundle
  // load ends.
  template <class T>
  Engine::Task<void> DownLoadByWebRequest(std::string url, std::string savePath,
                                          std::function<void(std::shared_ptr<T>)> callback, Progress progress = {},
                                          Error error = {}) {
    std::filesystem::path path = co_await Fetch(url, savePath, IsBundle(typeid(T)), std::move(progress), error);
    if (path.empty()) co_return;
    Deliver(
        typeid(T), url, path,
        [callback = std::move(callback)](std::shared_ptr<void> value) {
          if (callback) callback(std::static_pointer_cast<T>(std::move(value)));
        },
        std::move(error));
  }

  std::string GetSuffix(std::string_view url) const;
  std::string GetSavePath(std::string_view fileName, std::string_view fix) const;
  static std::string GetFileName(std::string_view url);
  static void CreatePath(const std::filesystem::path& path);
  // <persistent data>/WebCache unless set.
  static std::filesystem::path GetTempPath();
  static void SetTempPath(std::filesystem::path path);

  void CacheAssetBundle(const std::string& abName, AssetBundlePtr bundle) { _bundles[abName] = std::move(bundle); }
  AssetBundlePtr GetCachedAssetBundle(const std::string& abName) const;

 private:
  friend class Loom::Singleton<WebDownloadManager>;
  WebDownloadManager() = default;

  static bool IsBundle(std::type_index type);
  // The copy's path once it is written; empty (after the error callback) on failure.
  Engine::Task<std::filesystem::path> Fetch(std::string url, std::string savePath, bool isBundle, Progress progress,
                                            Error error);
  void Deliver(std::type_index type, const std::string& url, const std::filesystem::path& path,
               std::function<void(std::shared_ptr<void>)> callback, Error error);

  std::map<std::string, AssetBundlePtr> _bundles;
};

}  // namespace Marigold
