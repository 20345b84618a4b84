#pragma once
// Asset types by extension. The package system holds bytes; a decoder turns the bytes of an
// asset file into an object of the type asked for. Other engine libraries register their own:
//
//   Engine::AssetDecoders::Register<Texture>(".png", [](const std::string& bytes, std::string_view path) {
//     return Texture::FromPng(bytes);   // null when the bytes are not a picture
//   });
//
// Registered here: templates (".prefab" as Engine::Node), text assets (".json", ".txt", ".bytes" as
// Engine::Assets::TextAsset) and raw bytes of any file (Engine::Assets::RawFileData).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace Engine {

class AssetDecoders {
 public:
  template <class T>
  using Decoder = std::function<std::shared_ptr<T>(const std::string& bytes, std::string_view assetPath)>;
  using AnyDecoder = std::function<std::shared_ptr<void>(const std::string& bytes, std::string_view assetPath)>;

  // `extension` is ".png" (matched without regard to case) or "*" for any file; a decoder for the
  // exact extension wins over "*". A later registration replaces an earlier one.
  template <class T>
  static void Register(std::string_view extension, Decoder<T> decoder) {
    RegisterAny(
        typeid(T), extension,
        [decoder = std::move(decoder)](const std::string& bytes, std::string_view path) -> std::shared_ptr<void> {
          return decoder(bytes, path);
        });
  }
  static void RegisterAny(std::type_index type, std::string_view extension, AnyDecoder decoder);

  // The decoder of `type` for the asset path's extension, or null.
  static const AnyDecoder* Find(std::type_index type, std::string_view assetPath);
};

}  // namespace Engine

namespace Engine::Assets {

// A text or binary file loaded as it stands.
class TextAsset {
 public:
  explicit TextAsset(std::string bytes) : _bytes(std::move(bytes)) {}
  const std::string& Text() const { return _bytes; }
  const std::string& Bytes() const { return _bytes; }

 private:
  std::string _bytes;
};

// The bytes of any asset file (raw-file loads).
struct RawFileData {
  std::string bytes;
};

// The lower-case extension of an asset path, with its dot (".png"); empty when it has none.
std::string ExtensionOf(std::string_view assetPath);

}  // namespace Engine::Assets
