#pragma once
// The saved progress of one level: what is still to find, what was found and the hearts left, in
// <persistent data>/history/<assetId>_<generation>.json, so that a level left half-way resumes.
//
// File: {"assetId", "generation", "remainPatchList", "removedPatchList", "allPatchList", "hp"}
// in that order, compact, each entry as in PatchDB.json; rewritten whole (temporary file, then
// rename) at every change. An empty file means no saved progress.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/Singleton.h"
#include "game/data/LevelConfigData.h"
#include "game/play/PatchDB.h"

namespace Marigold {

class HistoryData {
 public:
  std::string assetId;
  std::string generation;      // the level's asset generation
  PatchList remainPatchList;   // entries not yet found
  PatchList removedPatchList;  // entries found, in the order found
  PatchList allPatchList;      // the "patch" entries at creation; never changed
  std::int32_t hp = 0;         // hearts left, 0 .. the maximum

  // A fresh history for the level: every entry of the ordered list to find, full hearts. The
  // lists share their entries with the table. Not written until its first change.
  static std::shared_ptr<HistoryData> Create(const LevelConfigData& level, const PatchDB& db, int hearts);

  void SetAssetIdAndGeneration(std::string assetIdIn, std::string generationIn);
  // Records a find: drops that very entry from the remainder (when there), appends it to the
  // found list, then saves. Answers whether the save succeeded.
  bool RemovePatch(const PatchPtr& patchData);
  // Adds value to the hearts, clamps to 0 .. HistoryManager::MaxHp() and saves.
  bool AddHp(int value);
  bool Save();

  // Makes a history read back from its file fit to resume a level of this table: the three lists
  // keep only entries that name patches of the table (as the table's own entries, each name once,
  // a found one no longer in the remainder), and the hearts are clamped to 1 .. maxHp. False when
  // the history cannot resume the level: no hearts left, or no patch left to find.
  bool ResumeWith(const PatchDB& db, int maxHp);
  // True when no entry of the remainder is a patch.
  bool IsComplete() const;

  std::string ToJson() const;
  // Null when the text is not a history record (entries that cannot be read are skipped).
  static std::shared_ptr<HistoryData> FromJson(std::string_view text);
};

using HistoryPtr = std::shared_ptr<HistoryData>;

// Reads, writes and deletes the history files. The file of a level is named from the level's
// record; a file whose contents name another level, or that does not parse, is set aside as
// <name>.corrupt-<unix seconds> (with an error log) instead of being used or silently overwritten;
// the kSetAsideKept newest such copies of a level stay. Anything else in the file's place (a folder,
// a link) is set aside the same way before the file is read or written.
class HistoryManager : public Loom::Singleton<HistoryManager> {
 public:
  static constexpr std::size_t kSetAsideKept = 3;

  // Writes the file of the record's level; false, logged, when it could not be written.
  bool SaveHistoryData(const HistoryData& historyData);
  // The saved progress of the level, or null: no file (an empty one is left behind), an empty
  // file, a file that does not parse or names another level (set aside).
  HistoryPtr LoadHistoryData(const LevelConfigData& levelConfigData);
  // Deletes the level's file when it exists.
  void DeleteHistoryData(const LevelConfigData& levelConfigData);

  // The most hearts a level holds: the provider's answer, never below 1; Define::Const::MAXHP
  // while no provider is set.
  static int MaxHp();
  // The level controller installs its services' MaxHp (the "gameplay_config" record's max_hp)
  // when it initialises; null removes it.
  static void SetMaxHpProvider(std::function<int()> provider);

 private:
  friend class Loom::Singleton<HistoryManager>;
  HistoryManager() = default;
  static void SetAside(const std::filesystem::path& file, std::string_view why);
  // A folder, link or other non-file in the file's place is set aside like a damaged file.
  static void SetAsideIfNotAFile(const std::filesystem::path& file);
};

}  // namespace Marigold
