/*
 * Downloads a URL into the web cache folder and turns the saved copy into the asset type asked
 * for. DownLoadByWebRequest awaits Fetch, which names and writes the copy, then passes the path to
 * Deliver, which loads it as a bundle, wraps it as text or decodes it. The temp folder setting is
 * shared by the whole process, while cached bundles belong to the instance and are filled only
 * through CacheAssetBundle, not by a download.
 */
#include "game/data/WebDownloadManager.h"

#include <cctype>
#include <cstdio>
#include <system_error>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "platform/assets/Decoders.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Paths.h"
#include "platform/web/Web.h"

namespace Marigold {

using Loom::LogKit;

namespace {

std::filesystem::path& TempPathSetting() {
  static std::filesystem::path path;
  return path;
}

// A name made from the URL alone, for parts that are not safe file names.
std::string HashName(std::string_view url) {
  // A 64-bit hash takes at most 16 hex digits, zero-padded here, plus the terminating null: 17
  // characters.
  char text[17];
  std::snprintf(text, sizeof text, "%016zx", std::hash<std::string_view>{}(url));
  return text;
}

// Characters outside [A-Za-z0-9._-] become "_".
std::string SafeChars(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '_';
  return text;
}

std::string_view BeforeQuery(std::string_view url) { return url.substr(0, url.find('?')); }

// The last dot may lie before a slash: "a.b/c" gives "b/c". GetSavePath therefore cleans the
// suffix before using it as a folder name.
std::string ExtensionText(std::string_view url) {
  std::string_view path = BeforeQuery(url);
  auto dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

// The text between the first "?" and the next one (or the end).
std::string QueryText(std::string_view url) {
  auto first = url.find('?');
  if (first == std::string_view::npos) return {};
  std::string_view rest = url.substr(first + 1);
  return std::string(rest.substr(0, rest.find('?')));
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) { return Engine::Files::ReadAll(path); }

}  // namespace

// The first entry of SuffixTypes found inside the extension wins, and case matters: "jpg_large"
// gives "jpg", while "PNG" matches none and is returned as it is.
std::string WebDownloadManager::GetSuffix(std::string_view url) const {
  std::string extension = ExtensionText(url);
  for (const char* type : SuffixTypes)
    if (extension.find(type) != std::string::npos) return type;
  return extension;
}

// For "a.b/c/pic.png" the piece between the last two dots is "b/c/pic", which leaves "pic".
// Without a dot the result is empty.
std::string WebDownloadManager::GetFileName(std::string_view url) {
  // The second-last piece between dots, after its last "/".
  auto last = url.rfind('.');
  if (last == std::string_view::npos) return {};
  auto before = url.substr(0, last).rfind('.');
  std::string_view piece = url.substr(before == std::string_view::npos ? 0 : before + 1,
                                      last - (before == std::string_view::npos ? 0 : before + 1));
  auto slash = piece.rfind('/');
  return std::string(slash == std::string_view::npos ? piece : piece.substr(slash + 1));
}

// Example: "a/pic.png?v=2" with an empty fix gives suffix "png", name "pic" and extra "v=2", so
// the copy is png/pic_v_2.png under the temp folder. The query stays in the name so that two
// versions of one file get separate copies.
std::string WebDownloadManager::GetSavePath(std::string_view fileName, std::string_view fix) const {
  std::string suffix = SafeChars(GetSuffix(fileName));
  if (!Engine::Files::IsSafeName(suffix)) suffix = "bin";
  std::filesystem::path folder = GetTempPath() / suffix;
  CreatePath(folder);

  std::string extra(fix);
  extra += QueryText(fileName);
  std::string name = GetFileName(fileName);
  if (!extra.empty()) name += "_" + extra;
  std::string file = SafeChars(name + "." + suffix);
  // An empty name would leave just a dot and the suffix, so it takes the hash too.
  if (name.empty() || !Engine::Files::IsSafeName(file)) file = HashName(fileName) + "." + suffix;
  return (folder / file).string();
}

void WebDownloadManager::CreatePath(const std::filesystem::path& path) {
  if (Engine::Files::Exists(path)) return;
  // A failure is only logged; GetSavePath still returns its path.
  if (!Engine::Files::CreateDirectories(path)) LogKit::E("创建路径失败：" + path.string());
}

std::filesystem::path WebDownloadManager::GetTempPath() {
  // Setting an empty path brings back the default folder.
  return TempPathSetting().empty() ? Engine::Paths::PersistentDataPath() / "WebCache" : TempPathSetting();
}

void WebDownloadManager::SetTempPath(std::filesystem::path path) { TempPathSetting() = std::move(path); }

AssetBundlePtr WebDownloadManager::GetCachedAssetBundle(const std::string& abName) const {
  auto it = _bundles.find(abName);
  return it == _bundles.end() ? nullptr : it->second;
}

bool WebDownloadManager::IsBundle(std::type_index type) { return type == typeid(Engine::Assets::BundleArchive); }

Engine::Task<std::filesystem::path> WebDownloadManager::Fetch(std::string url, std::string savePath, bool isBundle,
                                                              Progress progress, Error error) {
  std::filesystem::path path =
      savePath.empty() ? std::filesystem::path(GetSavePath(url, "")) : std::filesystem::path(savePath);
  Engine::Web::Request request;
  request.url = url;
  request.timeoutSeconds = isBundle ? kBundleTimeoutSeconds : kTimeoutSeconds;
  // Written whole through a temporary file, then renamed over the copy.
  request.savePath = path;
  Engine::CompletionSource<Engine::Web::Response> done;
  Engine::Web::Send(std::move(request),
                    [done](const Engine::Web::Response& response) mutable { done.TrySetResult(response); });
  auto wait = done.GetTask();
  Engine::Web::Response response = co_await std::move(wait);
  if (!response.ok) {
    LogKit::E("WebDownloadMgr: " + url + " " + response.error);
    // The error callback runs before the empty path is returned, so the caller must stop there
    // without reporting the failure again.
    if (error) error();
    co_return std::filesystem::path();
  }
  if (progress) progress(1.0f);
  LogKit::I("ab包存储：savePath = " + path.string());
  co_return path;
}

// The value travels as shared_ptr<void> and the caller turns it back with a static cast, so it
// must really hold the type asked for.
void WebDownloadManager::Deliver(std::type_index type, const std::string& url, const std::filesystem::path& path,
                                 std::function<void(std::shared_ptr<void>)> callback, Error error) {
  // Borrows error by reference and is used only within this call; the bundle callbacks below copy
  // error because the load may end after Deliver has returned.
  auto fail = [&error] {
    if (error) error();
  };
  if (IsBundle(type)) {
    bool exists = Engine::Files::Exists(path);
    LogKit::I(Loom::Format("加载ab包: {0}-{1}", {exists ? "True" : "False", path.string()}));
    if (!exists) return fail();
    std::string where = path.string();
    AssetBundlemanager::Instance()
        .LoadAssetBundleFromLocal(
            where, false,
            [where, callback](AssetBundlePtr bundle) {
              LogKit::I("webutil 加载ab包成功 " + where);
              callback(std::move(bundle));
            },
            [where, error] {
              LogKit::I("webutil 加载ab包失败 " + where);
              if (error) error();
            })
        .Forget();
    return;
  }
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return fail();
  if (type == typeid(Engine::Assets::TextAsset))
    return callback(std::make_shared<Engine::Assets::TextAsset>(std::move(*bytes)));
  // Decoded by the URL's suffix: a clip is Ogg Vorbis when it holds "ogg", MPEG otherwise; a
  // picture by its format.
  std::string suffix = GetSuffix(url);
  if (type == typeid(Engine::AudioClip)) suffix = suffix.find("ogg") != std::string::npos ? "ogg" : "mp3";
  const auto* decoder = Engine::AssetDecoders::Find(type, "download." + suffix);
  std::shared_ptr<void> value = decoder ? (*decoder)(*bytes, path.string()) : nullptr;
  // Null covers both a missing decoder and a decoder that returned nothing.
  if (!value) {
    LogKit::E("WebDownloadMgr: " + url + " cannot be read as the type asked for");
    return fail();
  }
  callback(std::move(value));
}

}  // namespace Marigold
