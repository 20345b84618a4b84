#pragma once
// The game's assets by their asset path ("Assets/..."), read from the repository's assets folder;
// with `generated`, a file the repository lacks is taken from the build's generated assets (the
// UI sprite kit's pictures and the levels). AssetTemplates serves them as the view kit's templates.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/ui/UIKit.h"
#include "platform/core/Template.h"
#include "tests/support/BuildDir.h"

namespace TestSupport {

inline std::filesystem::path AssetFile(const std::string& path, bool generated = true) {
  const std::string prefix = "Assets/";
  const std::string rest = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
  std::filesystem::path source = std::filesystem::path(MARIGOLD_SOURCE_DIR) / "assets" / rest;
  return generated && !std::filesystem::exists(source) ? BuildDir() / "generated-assets" / rest : source;
}

inline Engine::NodePtr LoadAssetTemplate(const std::string& path, bool generated = true) {
  std::ifstream in(AssetFile(path, generated), std::ios::binary);
  if (!in) return nullptr;
  std::stringstream text;
  text << in.rdbuf();
  return Engine::TemplateLoader::LoadText(text.str(), path);
}

class AssetTemplates : public Loom::IUITemplateSource {
 public:
  explicit AssetTemplates(bool generated = false) : _generated(generated) {}
  Engine::NodePtr Load(const std::string& path) override { return LoadAssetTemplate(path, _generated); }
  Engine::Task<Engine::NodePtr> LoadAsync(std::string path) override {
    Engine::NodePtr prefab = Load(path);
    co_return prefab;
  }
  void Release(const std::string&) override {}

 private:
  bool _generated;
};

}  // namespace TestSupport
