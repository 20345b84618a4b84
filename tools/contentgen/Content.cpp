/*
 * Checks the options, clears the output folder, plans the levels and rooms, and turns every piece
 * of content into a job that writes its own files under the output root. A pool of threads runs
 * the jobs and gathers their errors. The catalogues and package definitions come from the same
 * plans as the levels and rooms, so ids and folders agree. Removing the scratch folder and drawing
 * the contact sheet wait until the pool has finished. Problems travel up as error strings and are
 * printed in one place at the end.
 */
#include "tools/contentgen/Content.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/contentgen/ContactSheet.h"
#include "tools/contentgen/Level.h"
#include "tools/contentgen/Output.h"
#include "tools/contentgen/Room.h"
#include "tools/contentgen/Sounds.h"
#include "tools/contentgen/UiKit.h"

namespace ContentGen {

namespace {

namespace fs = std::filesystem;

using Job = std::function<bool(std::string& error)>;

// Goes into the level rows, the room catalogues and every package, so all of them carry the same
// value.
const char* const Generation = "1";
const fs::path ConfigsFolder = "Marigold/Bundles/Configs";
const fs::path FontsFolder = "Marigold/Bundles/Fonts";
const fs::path AudioFolder = "Marigold/Bundles/Audio";
const fs::path RoomAudioFolder = "RevadadIvi/Room/Bundles/Audio";
// Files served by the content host as they stand (the packing tool copies them there).
const fs::path ContentHostFolder = "ContentHost";

struct FontCopy {
  const char* source;
  const char* name;
};
// Absolute paths on the machine that runs the tool; a font that cannot be copied fails its job,
// and with it the whole run.
const FontCopy Fonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "wqy-microhei.ttc"},
};

// generic_string keeps forward slashes on every platform, as in "Assets/Marigold/Bundles/Fonts".
std::string AssetPath(const fs::path& folder) { return "Assets/" + folder.generic_string(); }

// Empties the output folder, refusing any non-empty folder that this tool did not make.
bool PrepareOutput(const fs::path& out, std::string& error) {
  std::error_code ec;
  // A missing or empty folder passes without a marker; a folder with content passes only when the
  // marker is in it.
  if (fs::exists(out, ec) && !fs::is_empty(out, ec) && !fs::exists(out / OutputMarker, ec)) {
    error = out.string() + " is not empty and was not made by marigold-contentgen; refusing to clear it";
    return false;
  }
  fs::remove_all(out, ec);
  fs::create_directories(out, ec);
  if (ec) {
    error = "cannot create " + out.string() + ": " + ec.message();
    return false;
  }
  // The marker is written before any content, so a folder left by an interrupted run can still be
  // cleared by the next one.
  return WriteFile(out / OutputMarker, "", error);
}

// Runs the jobs on `threads` workers; returns the errors of the failed ones.
std::vector<std::string> RunJobs(const std::vector<Job>& jobs, int threads) {
  // Each next++ hands out an index once, so no job runs twice, and jobs start in list order. A
  // failed job does not stop the others, and errors are listed in the order they occur. With
  // `threads` at 0 nothing would run; Generate passes at least 1.
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::vector<std::string> errors;
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      std::string error;
      if (!jobs[i](error)) {
        std::lock_guard lock(mutex);
        errors.push_back(error);
      }
    }
  };
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();
  return errors;
}

// One array of four strings per level: a hard level "x" gives ["x","1","1","hard"], and any other
// level ends in an empty string.
std::string Catalogue(const std::vector<LevelPlan>& plans) {
  nlohmann::json rows = nlohmann::json::array();
  for (const LevelPlan& plan : plans) rows.push_back({plan.assetId, Generation, Generation, plan.hard ? "hard" : ""});
  return rows.dump() + "\n";
}

// `hostFolder`: the folder of the content host the package lies under ("" for its root).
nlohmann::ordered_json Package(const std::string& name, bool builtin, const std::vector<fs::path>& folders,
                               const std::string& hostFolder = "") {
  // The ordered JSON type keeps the keys as inserted, where the plain one would sort them by name.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const fs::path& folder : folders) list.push_back(AssetPath(folder));
  nlohmann::ordered_json package = {
      {"name", name}, {"generation", Generation}, {"builtin", builtin}, {"folders", list}};
  // The key is left out for packages at the root of the host, so only room packages carry it.
  if (!hostFolder.empty()) package["hostFolder"] = hostFolder;
  return package;
}

std::vector<RoomPlan> BuiltinRooms(const std::vector<RoomPlan>& rooms) {
  std::vector<RoomPlan> builtin;
  for (const RoomPlan& room : rooms)
    if (room.builtin) builtin.push_back(room);
  return builtin;
}

// One shared package, then a content and a thumbnail package for each level and each room: 24
// levels and 3 rooms give 1 + 48 + 6 = 55.
std::string PackageDefinitions(const std::vector<LevelPlan>& plans, const std::vector<RoomPlan>& rooms) {
  nlohmann::ordered_json packages = nlohmann::ordered_json::array();
  packages.push_back(
      Package("DefaultPackage", true,
              {UiFolder(), AudioFolder, RoomAudioFolder, FontsFolder, ConfigsFolder, RoomConfigsFolder()}));
  for (const LevelPlan& plan : plans) {
    packages.push_back(Package("ArtPackage_" + plan.assetId, plan.builtin, {LevelFolder(plan.assetId)}));
    packages.push_back(Package("ArtThumPackage_" + plan.assetId, plan.builtin, {ThumbnailFolder(plan.assetId)}));
  }
  // The room host keeps its packages under "Room/".
  for (const RoomPlan& room : rooms) {
    packages.push_back(Package("RoomPackage_" + room.assetId, room.builtin, {RoomFolder(room.assetId)}, "Room"));
    packages.push_back(
        Package("RoomThumPackage_" + room.assetId, room.builtin, {RoomThumbnailFolder(room.assetId)}, "Room"));
  }
  return nlohmann::ordered_json{{"packages", packages}}.dump(2) + "\n";
}

// The jobs hold references to the options, plans and rooms, so these must outlive the run; in
// Generate they do, since RunJobs joins its threads before returning. The paths are copied into
// each job.
std::vector<Job> MakeJobs(const Options& options, const std::vector<LevelPlan>& plans,
                          const std::vector<RoomPlan>& rooms, const fs::path& work) {
  const fs::path& root = options.out;
  std::vector<Job> jobs;
  // The music takes longest: start it first.
  for (const SoundAsset& sound : SoundAssets())
    jobs.push_back([&, root, work](std::string& error) {
      return BuildSound(sound, root, work, options.lame, options.seed, error);
    });
  for (const LevelPlan& plan : plans)
    jobs.push_back([&, root](std::string& error) { return BuildLevel(plan, options.seed, root, error); });
  for (const RoomPlan& room : rooms)
    jobs.push_back([&, root](std::string& error) { return BuildRoom(room, options.seed, root, error); });
  jobs.push_back([root](std::string& error) { return BuildUiKit(root, error); });
  jobs.push_back([root](std::string& error) {
    for (const FontCopy& font : Fonts)
      if (!CopyFile(font.source, root / FontsFolder / font.name, error)) return false;
    return true;
  });
  // The chain stops at the first file that fails. The host folder gets the catalogue of all rooms,
  // while Room.json lists only the builtin ones.
  jobs.push_back([&, root](std::string& error) {
    return WriteFile(root / ConfigsFolder / "Mainline.json", Catalogue(plans), error) &&
           WriteFile(root / ContentHostFolder / RoomCatalogueFile(), RoomCatalogue(rooms, Generation), error) &&
           WriteFile(root / RoomConfigsFolder() / "Room.json", RoomCatalogue(BuiltinRooms(rooms), Generation), error) &&
           WriteFile(root / "packages.json", PackageDefinitions(plans, rooms), error);
  });
  return jobs;
}

}  // namespace

int Generate(const Options& options) {
  std::string error;
  // Tested before PrepareOutput, so a bad count leaves an earlier output untouched. It exits with
  // 2, later failures with 1.
  if (options.levels < 1) {
    std::fprintf(stderr, "marigold-contentgen: --levels must be at least 1\n");
    return 2;
  }
  if (!PrepareOutput(options.out, error)) {
    std::fprintf(stderr, "marigold-contentgen: %s\n", error.c_str());
    return 1;
  }
  // Scratch space for the sound jobs; it lies inside the output folder and is deleted even when
  // jobs failed.
  fs::path work = options.out / ".work";
  std::vector<LevelPlan> plans = PlanLevels(options.levels);
  // hardware_concurrency may return 0 when the count is unknown, which the clamp raises to 1; 32
  // cores give 8. A count set in the options is used as it is.
  int threads =
      options.threads > 0 ? options.threads : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  std::vector<RoomPlan> rooms = PlanRooms();
  std::vector<std::string> errors = RunJobs(MakeJobs(options, plans, rooms, work), threads);
  std::error_code ec;
  fs::remove_all(work, ec);
  // The sheet reads the level files back, so it is skipped after any error.
  if (errors.empty() && !options.contactSheet.empty()) {
    std::vector<std::string> ids;
    for (const LevelPlan& plan : plans) ids.push_back(plan.assetId);
    if (!WriteContactSheet(options.out, ids, options.contactSheet, error)) errors.push_back(error);
  }
  for (const std::string& e : errors) std::fprintf(stderr, "marigold-contentgen: %s\n", e.c_str());
  if (!errors.empty()) return 1;
  std::printf("marigold-contentgen: %d levels, %zu rooms, UI kit, %zu sounds and fonts written to %s\n", options.levels,
              rooms.size(), SoundAssets().size(), options.out.string().c_str());
  return 0;
}

}  // namespace ContentGen
