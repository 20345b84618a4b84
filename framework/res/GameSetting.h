#pragma once
// The settings asset: the built-in resource "GameSetting" (JSON, fields named as below). It names
// the content and gateway hosts, the packages built into the application with their play modes,
// generations and versions, and built-in key/value rows. Only the two content-host addresses
// change at run time; a change is kept in local storage ("StorageCDN", "StorageCDNSpare") and wins
// over the asset's value from then on, across launches.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Loom {

// Build-time identity and signing settings. The signing fields are supplied by whoever builds the
// application; the shipped asset leaves them empty.
struct PlatformSetting {
  std::string package = "com.tessaly.xyz";
  std::string company = "tessaly";
  std::string productName = "Tessaly";
  std::string keyStoreFilePath;
  std::string keyStorePass;
  std::string keyaliasName;
  std::string keyaliasPass;
  std::string appleDeveloperTeamID;
};

struct AppInfo {
  std::string appVersion;
  std::string appBuildCode;
  std::string androidDownloadUrl;
  std::string iOSDownloadUrl;
};

struct BuiltinPackageElement {
  std::string packageName;
  int playMode = 0;  // 0 editor-simulate, 1 offline, 2 host, 3 web
  std::string generation;
  std::string vantryVersion;  // the package version of the built-in copy
};

struct BuiltinInfo {
  std::string key;
  std::string value;
};

class GameSetting {
 public:
  PlatformSetting platformSetting;
  AppInfo appInfo;
  int buildPipeline = 0;  // built-in 0, scriptable 1, raw-file 2
  std::vector<BuiltinPackageElement> builtinPackageList;
  std::string defaultPackageName;
  std::vector<BuiltinInfo> builtinInfo;
  std::string hostUrl;
  std::string cdnUrl;          // no trailing "/"
  std::string cdnUrlFallback;  // no trailing "/"
  std::vector<std::string> AssociateDomains;

  // The first row of that name; an empty name stands for defaultPackageName. Null, with the info
  // log "不存在该包名 :" + name, when there is none.
  const BuiltinPackageElement* GetDefaultPackageElement(std::string_view packageName = {}) const;
  // Whether a row has exactly that name (an empty name is not the default package here).
  bool HasDefaultPlayMode(std::string_view packageName) const;
  // Build tooling: sets the first row of that name, or appends one.
  void SetDefaultPackagePlayMode(std::string_view packageName, int playMode, std::string_view generation,
                                 std::string_view vantryVersion);
  void ClearDefaultPlayMode() { builtinPackageList.clear(); }
  // The value of the first row with that key; nullopt when none.
  std::optional<std::string> GetBuiltInInfo(std::string_view key) const;
  void ClearBuiltInInfo() { builtinInfo.clear(); }

  // The stored address when one is stored and not empty, else the asset's.
  std::string GetCdnUrl() const;
  std::string GetCdnUrlFallback() const;
  // Sets the address and stores it. An empty address is refused with a warning: it would make
  // every later download address relative.
  void SetCdnUrl(std::string_view cdn);
  void SetCdnUrlFallback(std::string_view cdnFallback);

  // The record read from JSON text; missing or mistyped fields keep their defaults.
  static std::optional<GameSetting> FromJson(std::string_view text);
};

// The loaded settings asset.
class GameSettingData {
 public:
  // Loaded on first use; null, with the error log "需要在Resources创建GameSetting文件", when the
  // resource is missing or unreadable (a later call tries again).
  static GameSetting* Setting();
  // hostUrl ("" without a settings asset).
  static std::string GetHost();
  // hostUrl + "/idle/gateway"; nullopt when hostUrl is empty or there is no settings asset.
  static std::optional<std::string> GetGatewayUrl();
  // Forgets the loaded record, so that the next Setting() reads the resource again (tests).
  static void Reload();
};

}  // namespace Loom
