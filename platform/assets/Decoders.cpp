/*
 * Keeps one process-wide table from asset type and extension to decoder. RegisterAny and Find both
 * reach it through Registry, which puts the built-in decoders in before anyone else can add or
 * look up, and both lower the extension so that ".PNG" and ".png" meet in one entry.
 */
#include "platform/assets/Decoders.h"

#include <map>
#include <utility>

#include "platform/core/Template.h"

namespace Engine {
namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 names stay intact.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

using Key = std::pair<std::type_index, std::string>;

// Writes to the map it is given; calling Registry() from here would re-enter the static's
// initialisation.
void AddBuiltins(std::map<Key, AssetDecoders::AnyDecoder>& decoders) {
  using Assets::RawFileData;
  using Assets::TextAsset;
  for (const char* extension : {".json", ".txt", ".bytes"}) {
    decoders[{typeid(TextAsset), extension}] = [](const std::string& bytes, std::string_view) {
      return std::static_pointer_cast<void>(std::make_shared<TextAsset>(bytes));
    };
  }
  decoders[{typeid(RawFileData), "*"}] = [](const std::string& bytes, std::string_view) {
    return std::static_pointer_cast<void>(std::make_shared<RawFileData>(RawFileData{bytes}));
  };
  // Object templates, and scenes (templates instantiated as a new scene root).
  for (const char* extension : {".prefab", ".stage"}) {
    decoders[{typeid(Node), extension}] = [](const std::string& bytes, std::string_view path) {
      return std::static_pointer_cast<void>(TemplateLoader::LoadText(bytes, path));
    };
  }
}

// Built on first call, so static initialisers elsewhere can register in any order and still
// replace a built-in.
std::map<Key, AssetDecoders::AnyDecoder>& Registry() {
  static std::map<Key, AssetDecoders::AnyDecoder> decoders = [] {
    std::map<Key, AssetDecoders::AnyDecoder> builtins;
    AddBuiltins(builtins);
    return builtins;
  }();
  return decoders;
}

}  // namespace

void AssetDecoders::RegisterAny(std::type_index type, std::string_view extension, AnyDecoder decoder) {
  Registry()[{type, Lower(extension)}] = std::move(decoder);
}

// The type must match exactly, also for "*". The pointer stays good when other keys are added,
// since map nodes do not move.
const AssetDecoders::AnyDecoder* AssetDecoders::Find(std::type_index type, std::string_view assetPath) {
  auto& registry = Registry();
  auto it = registry.find({type, Assets::ExtensionOf(assetPath)});
  if (it == registry.end()) it = registry.find({type, "*"});
  return it == registry.end() ? nullptr : &it->second;
}

}  // namespace Engine

namespace Engine::Assets {

// "a.b/Pic.PNG" gives ".png"; "a.b/.hidden" gives nothing, as the folder's dot is cut off and a
// leading dot starts a name.
std::string ExtensionOf(std::string_view assetPath) {
  auto slash = assetPath.rfind('/');
  auto name = slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return Lower(name.substr(dot));
}

}  // namespace Engine::Assets
