#pragma once
// The preference store: typed int, float and string values by key, kept in memory and written to
// <persistent data>/prefs.json (whole, through a temporary file) by Save and FlushIfDirty.
//
// One value per key: the last Set wins, whatever its type. A Get with a type other than the
// stored one returns the caller's default (an int is never read as a float, nor the reverse).
// The store loads lazily and follows the persistent data folder: when that folder changes, pending
// changes are written to the old folder's file (if the folder still exists) and the new one is read.
// Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Prefs {
 public:
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every value now; false when the file could not be written (the values stay pending).
  static bool Save();
  // Saves only when something changed since the last write; the runtime calls it at the end of
  // every frame and on pause and quit. True when nothing is left pending.
  static bool FlushIfDirty();
  // Drops everything in memory, unsaved changes included (as a crash would), and reads the file
  // of the current persistent data folder again. A restart, for tests.
  static void Reload();

  static std::filesystem::path FilePath();
};

}  // namespace Engine
