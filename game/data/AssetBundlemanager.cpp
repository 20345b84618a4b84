/*
 * Reads and unscrambles the whole file in memory, parses the bytes as an archive and reports
 * through callbacks. Nothing is awaited, so once started the body runs to its end in one go. One
 * of the two callbacks runs, if it is set: complete with a shared archive, or error after the file
 * has been deleted.
 */
#include "game/data/AssetBundlemanager.h"

#include <charconv>
#include <system_error>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/HTXOR.h"
#include "platform/core/Runtime.h"

namespace Marigold {

using Loom::LogKit;

namespace {

double GameTime() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->Time() : 0.0;
}

// The error_code overload keeps a failed removal from throwing; the result is dropped, so error
// still runs.
void Delete(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

Engine::Task<void> AssetBundlemanager::LoadAssetBundleFromLocal(std::string abPath, bool /*isFromSa*/,
                                                                std::function<void(AssetBundlePtr)> complete,
                                                                std::function<void()> error) {
  LogKit::I("abPath = " + abPath);
  double start = GameTime();
  std::optional<std::string> bytes = Loom::DecryptoHTXOR::DecryptStream(abPath);
  char seconds[32];
  auto [end, ec] = std::to_chars(seconds, seconds + sizeof seconds, GameTime() - start);
  // to_chars writes no terminating zero, so the text is bounded by the end pointer.
  LogKit::I(
      Loom::Format("DecryptStream Cast : {0}", {ec == std::errc{} ? std::string_view(seconds, end - seconds) : "0"}));
  if (!bytes) {
    Delete(abPath);
    if (error) error();
    co_return;
  }
  std::string parseError;
  auto archive = Engine::Assets::BundleArchive::Parse(std::move(*bytes), parseError);
  if (!archive) {
    LogKit::I("Failed to load AssetBundle!   " + abPath);
    Delete(abPath);
    if (error) error();
    co_return;
  }
  LogKit::I("Success to load AssetBundle!   " + abPath);
  if (complete) complete(std::make_shared<Engine::Assets::BundleArchive>(std::move(*archive)));
}

}  // namespace Marigold
