// marigold-pack: builds the asset packages (see Pack.h).
//
//   marigold-pack --asset-root assets --asset-root build/generated-assets
//                 --builtin build/bin/builtin --cdn build/cdn
//                 [--settings assets/Resources/Settings.json] [--stamp build/packages.stamp]
//
// The scrambling keys come from the settings file. With --stamp, a run whose inputs did not change
// since the last successful one does nothing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/res/HTXOR.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "tools/pack/Pack.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: marigold-pack --asset-root DIR... --builtin DIR --cdn DIR [--settings FILE] [--stamp FILE]\n");
  return 2;
}

// The tool itself is an input too: a rebuilt tool packs again.
std::string ToolStamp() {
  std::error_code ec;
  // On Linux this link leads to the running program's file, whose modification time changes when
  // it is rebuilt.
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  return "tool " + std::to_string(fs::last_write_time(exe, ec).time_since_epoch().count()) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  Tools::Pack::PackOptions options;
  fs::path settings, stamp;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (arg == "--asset-root")
      options.assetRoots.emplace_back(value);
    else if (arg == "--builtin")
      options.builtinDir = value;
    else if (arg == "--cdn")
      options.cdnDir = value;
    else if (arg == "--settings")
      settings = value;
    else if (arg == "--stamp")
      stamp = value;
    else
      return Usage();
  }
  // Settings and stamp are optional; without a stamp every run packs.
  if (options.assetRoots.empty() || options.builtinDir.empty() || options.cdnDir.empty()) return Usage();

  // The variable has to be set before Reload, and both come before the encryption object is made
  // and used, so that the keys are those of the given file.
  if (!settings.empty()) {
    ::setenv("MARIGOLD_SETTINGS", settings.c_str(), 1);
    Engine::Settings::Reload();
  }
  options.encryption = std::make_shared<Loom::EncryptoHTXOR>();

  std::string fingerprint;
  // Taken before the build on purpose: if an input is edited while packing runs, the stamp holds
  // the older time and the next run packs again.
  if (!stamp.empty()) {
    fingerprint = Tools::Pack::InputFingerprint(options) + ToolStamp();
    // The settings file may lie outside the asset roots, where InputFingerprint would not meet it,
    // yet its keys shape the bundles.
    if (!settings.empty()) {
      std::error_code ec;
      fingerprint += "settings " + std::to_string(fs::last_write_time(settings, ec).time_since_epoch().count()) + "\n";
    }
    // A matching stamp is not enough once outputs have been deleted. BuildPackages creates all
    // three even when there are no packages, so an empty set can be up to date too.
    const bool outputsThere = Engine::Files::Exists(options.cdnDir / "Bundles" / "Android") &&
                              Engine::Files::Exists(options.builtinDir / "Packages") &&
                              Engine::Files::Exists(options.builtinDir / "Resources" / "BuildinFileManifest.json");
    // A stamp that cannot be read gives an empty optional, which equals no text, so the first run
    // packs.
    if (outputsThere && Engine::Files::ReadAll(stamp) == fingerprint) {
      std::printf("marigold-pack: packages are up to date\n");
      return 0;
    }
  }

  const auto result = Tools::Pack::BuildPackages(options);
  if (!result.ok) {
    std::fprintf(stderr, "marigold-pack: %s\n", result.error.c_str());
    // A failed run may have replaced some outputs already. If the old stamp stayed, putting the
    // inputs back as they were would make the next run skip packing.
    if (!stamp.empty()) Engine::Files::DeleteRecursive(stamp);
    return 1;
  }
  std::printf("marigold-pack: %d packages, %d bundles\n", result.packageCount, result.bundleCount);
  // Written only after success, with the fingerprint from before the build. Failing to write it
  // fails the run, though the packages are in place.
  if (!stamp.empty() && !Engine::Files::WriteAtomic(stamp, fingerprint)) {
    std::fprintf(stderr, "marigold-pack: cannot write %s\n", stamp.c_str());
    return 1;
  }
  return 0;
}
