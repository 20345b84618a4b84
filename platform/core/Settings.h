#pragma once
// The settings file: keys, codes and addresses the game is built with, and how the stand-ins of
// outside services behave. Read from $MARIGOLD_SETTINGS, else <builtin>/Resources/Settings.json.
// A missing or broken file gives empty settings, so every lookup answers its fallback.
// Values are secrets as far as logging goes: they are never written to the log.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class Settings {
 public:
  // The whole file, an object; loaded on first use.
  static const nlohmann::json& Root();

  // Lookups by dotted path ("device.allow_open_url"); a missing key or a value of another
  // type gives the fallback.
  static std::string GetString(std::string_view dottedKey, std::string_view fallback = "");
  static int GetInt(std::string_view dottedKey, int fallback = 0);
  static double GetDouble(std::string_view dottedKey, double fallback = 0.0);
  static bool GetBool(std::string_view dottedKey, bool fallback = false);

  // Reads the file again (dropping any test override).
  static void Reload();
  // Uses the given object in place of the file until the next Reload.
  static void OverrideForTests(nlohmann::json root);

 private:
  static const nlohmann::json* Find(std::string_view dottedKey);
};

}  // namespace Engine
