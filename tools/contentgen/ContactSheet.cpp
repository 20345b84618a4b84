/*
 * Rebuilds each level's picture from its files on disk and lays the reduced pictures out in a
 * grid, saved as one image. Worker threads take level indexes from a shared counter and fill only
 * their own slot in the cell list, so the slots need no lock. The sheet is drawn after every
 * worker has joined, in the order of the given ids. The level files must be complete before the
 * call.
 */
#include "tools/contentgen/ContactSheet.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/contentgen/Level.h"
#include "tools/contentgen/Output.h"

namespace ContentGen {

namespace {

constexpr int Columns = 6;
constexpr int CellWidth = PictureWidth / Columns, CellHeight = PictureHeight / Columns, Gap = 12;

// The level's picture with its layers and their boxes, reduced to one cell.
bool Cell(const std::filesystem::path& folder, Canvas& cell, std::string& error) {
  std::optional<Canvas> picture = Canvas::LoadPng(folder / "Texture" / "base.png");
  std::ifstream in(folder / "PatchDB.json");
  nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  if (!picture || table.is_discarded() || !table.contains("patchDict")) {
    error = "cannot read the level in " + folder.string();
    return false;
  }
  std::vector<std::pair<Box, Color>> boxes;
  // Pairs each entry with its layer number for sorting; an entry without one counts as layer 0.
  std::vector<std::pair<int, nlohmann::json>> entries;
  for (const auto& [key, entry] : table["patchDict"].items()) entries.push_back({entry.value("layer", 0), entry});
  // The entries arrive in text order of their keys ("10" before "2"), and the stable sort keeps
  // that order within a layer.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [layer, entry] : entries) {
    std::string tag = entry.value("tag", "");
    if (tag == "base") continue;
    std::optional<Canvas> sprite = Canvas::LoadPng(folder / "Atlas" / (entry.value("name", "") + ".png"));
    if (!sprite) {
      error = "missing sprite " + entry.value("name", "") + " in " + folder.string();
      return false;
    }
    // Stored positions have y pointing up, while the canvas counts down from the top: a stored y
    // of 100 becomes PictureHeight - 100.
    Vec center{entry["pos"][0].get<float>(), PictureHeight - entry["pos"][1].get<float>()};
    Box box = BoxAround(center, {sprite->Width() / 2.f, sprite->Height() / 2.f});
    // An hd sprite is loaded only for its size: it gets a box but is not painted.
    if (tag != "hd") picture->Draw(*sprite, static_cast<int>(box.x0), static_cast<int>(box.y0));
    if (tag == "patch") boxes.push_back({box, Hex(0xFF2D55)});
    if (tag == "dh" || tag == "hd") boxes.push_back({box, Hex(0x2D9CFF)});
  }
  // Boxes wait until all sprites are down, so no later layer covers them.
  for (const auto& [box, color] : boxes) picture->Fill(Stroke(RoundRect(box), 9), color);
  cell = picture->Resized(CellWidth, CellHeight);
  return true;
}

}  // namespace

bool WriteContactSheet(const std::filesystem::path& root, const std::vector<std::string>& assetIds,
                       const std::filesystem::path& out, std::string& error) {
  std::vector<Canvas> cells(assetIds.size());
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::string failure;
  auto work = [&] {
    for (size_t i = next++; i < assetIds.size(); i = next++) {
      std::string e;
      if (!Cell(root / LevelFolder(assetIds[i]), cells[i], e)) {
        std::lock_guard lock(mutex);
        // When several levels fail, the message stored last is the one reported.
        failure = e;
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < std::clamp(std::thread::hardware_concurrency(), 1u, 8u); ++t) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();
  if (!failure.empty()) {
    error = failure;
    return false;
  }
  // Rounds up: 13 levels give (13 + 5) / 6 = 3 rows.
  int rows = static_cast<int>((assetIds.size() + Columns - 1) / Columns);
  Canvas sheet(Columns * (CellWidth + Gap) + Gap, rows * (CellHeight + Gap) + Gap, Hex(0x22202A));
  for (size_t i = 0; i < cells.size(); ++i)
    sheet.Draw(cells[i], Gap + static_cast<int>(i % Columns) * (CellWidth + Gap),
               Gap + static_cast<int>(i / Columns) * (CellHeight + Gap));
  return WritePng(sheet, out, error);
}

}  // namespace ContentGen
