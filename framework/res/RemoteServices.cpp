/*
 * Main and fallback addresses take the same path through GetDownloadPath and differ only in the
 * host. The name parts are checked first, then the providers are asked in order of registration,
 * and the default address is built only when none of them answers.
 */
#include "framework/res/RemoteServices.h"

#include <algorithm>

#include "framework/core/LogKit.h"
#include "framework/core/Utility.h"
#include "platform/core/Paths.h"

namespace Loom {
namespace {

// The size test must come first: for "a.json" (6) and ".version" (8) the unsigned subtraction
// would wrap round.
bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The offending text is not logged: it comes from downloaded data.
bool IsSafe(const std::string& value, const char* what) {
  if (Engine::Files::IsSafeName(value)) return true;
  LogKit::E(std::string("[Res] refused a package file address: unsafe ") + what);
  return false;
}

}  // namespace

RemoteServices::RemoteServices(std::string defaultHostServer, std::string fallbackHostServer, std::string generation,
                               std::string packageName)
    : _defaultHostServer(std::move(defaultHostServer)),
      _fallbackHostServer(std::move(fallbackHostServer)),
      _generation(std::move(generation)),
      _packageName(std::move(packageName)) {}

std::string RemoteServices::GetRemoteMainURL(const std::string& fileName) {
  return GetDownloadPath(_defaultHostServer, fileName);
}

std::string RemoteServices::GetRemoteFallbackURL(const std::string& fileName) {
  return GetDownloadPath(_fallbackHostServer, fileName);
}

std::string RemoteServices::GetDownloadPath(const std::string& host, const std::string& fileName) const {
  // Checking before the loop means providers see only names that passed. The chain stops at the
  // first bad part, so one refusal logs one error.
  if (!IsSafe(_packageName, "package name") || !IsSafe(fileName, "file name") || !IsSafe(_generation, "generation"))
    return "";
  for (auto* provider : Providers()) {
    std::string url = provider->GetDownloadPath(host, _packageName, fileName, _generation);
    if (!url.empty()) return url;
  }
  std::string url = host + "/Bundles/" + Utility::Path::Platform() + "/" + _packageName + "/" + fileName;
  if (EndsWith(fileName, ".version")) url += "?versionId=" + Utility::Url::Escape(_generation);
  return url;
}

// Built on first use, so a provider can register before any RemoteServices exists.
std::vector<ISearchRemoteURL*>& RemoteServices::Providers() {
  static std::vector<ISearchRemoteURL*> providers;
  return providers;
}

// The list holds plain pointers and does not own them. Null and repeated registrations are
// ignored, so a provider keeps its first position and one removal is enough.
void RemoteServices::AddSearchRemoteURL(ISearchRemoteURL* provider) {
  auto& providers = Providers();
  if (provider && std::find(providers.begin(), providers.end(), provider) == providers.end())
    providers.push_back(provider);
}

// Removing a provider that is not listed changes nothing.
void RemoteServices::RemveSearchRemoteURL(ISearchRemoteURL* provider) { std::erase(Providers(), provider); }

}  // namespace Loom
