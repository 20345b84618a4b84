#pragma once
// Decoding pictures off the main thread. Parallel's helper threads decode the bytes (PNG decode,
// format conversion, alpha scan) and hand each finished picture to the main thread's queue, where it
// becomes a texture that waits under its asset path: the next load of that asset takes it
// instead of decoding again (the picture decoders of RegisterRenderDecoders look here first).
// Nothing but the bytes and the decoded pixels is touched off the main thread. Under a runtime
// with a virtual clock Prepare waits for its workers, so the pictures arrive at the next drain.
// A picture whose asset was loaded (and decoded) before it arrived is dropped as it arrives.
//
//   PictureDecoding::Prepare({{path, bytes}, ...}, [] { OpenTheBoard(); });
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Texture;

namespace PictureDecoding {

// (asset path, bytes) pairs.
using Pictures = std::vector<std::pair<std::string, std::string>>;

// Decodes the pictures on helper threads; `ready` runs on the main thread once every one is in
// (a picture that failed to decode is left out: its load decodes it again and logs why).
void Prepare(Pictures pictures, std::function<void()> ready);
// The texture prepared for this asset path from these bytes, taken out of the waiting ones;
// null when there is none (one still being decoded is then not wanted any more).
std::shared_ptr<Texture> Take(std::string_view assetPath, std::string_view bytes);
// Drops every prepared texture that no load took.
void Clear();

}  // namespace PictureDecoding
}  // namespace Engine
