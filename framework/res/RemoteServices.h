#pragma once
// Addresses of a host package's files on the content host. By default:
//   host + "/Bundles/Android/" + package + "/" + file, plus "?versionId=" + generation for a
//   ".version" file.
// Features with a content host of their own register an ISearchRemoteURL provider; the first
// provider that answers with a non-empty URL wins, for every package.
// A package name, file name or generation that is not a safe name (Engine::Files::IsSafeName) is
// refused with an error log and an empty URL. Main thread only.
#include <string>
#include <vector>

#include "platform/assets/Services.h"

namespace Loom {

class ISearchRemoteURL {
 public:
  virtual ~ISearchRemoteURL() = default;
  // The file's URL, or "" for a package that this provider does not serve.
  virtual std::string GetDownloadPath(const std::string& host, const std::string& packageName,
                                      const std::string& fileName, const std::string& generation) = 0;
};

class RemoteServices : public Engine::Assets::IRemoteServices {
 public:
  RemoteServices(std::string defaultHostServer, std::string fallbackHostServer, std::string generation,
                 std::string packageName);

  std::string GetRemoteMainURL(const std::string& fileName) override;
  std::string GetRemoteFallbackURL(const std::string& fileName) override;
  std::string GetDownloadPath(const std::string& host, const std::string& fileName) const;

  void SetGeneration(std::string generation) { _generation = std::move(generation); }
  const std::string& GetGeneration() const { return _generation; }

  // The provider list is shared by every package. A provider removes itself before it goes away.
  static void AddSearchRemoteURL(ISearchRemoteURL* provider);
  static void RemveSearchRemoteURL(ISearchRemoteURL* provider);

 private:
  static std::vector<ISearchRemoteURL*>& Providers();

  const std::string _defaultHostServer;
  const std::string _fallbackHostServer;
  std::string _generation;
  const std::string _packageName;
};

}  // namespace Loom
