#include "platform/render/PictureDecoding.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/core/MainThread.h"
#include "platform/core/Parallel.h"
#include "platform/core/Runtime.h"
#include "platform/render/Texture.h"

namespace Engine::PictureDecoding {
namespace {

struct Prepared {
  std::size_t byteCount;
  std::shared_ptr<Texture> texture;
};

// Decoding work out on the helper threads; the process waits for it at exit, since it hands its
// pictures to the main thread's queue.
struct Outstanding {
  std::atomic<int> count{0};
  ~Outstanding() {
    for (int n = count; n > 0; n = count) count.wait(n);
  }
  void Done() {
    if (--count == 0) count.notify_all();
  }
};

Outstanding& Out() {
  static Outstanding out;
  return out;
}

// One call of Prepare: its pictures, the next one to decode and how many are still out.
struct Batch {
  Pictures pictures;
  std::function<void()> ready;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> left{0};
};

std::map<std::string, Prepared, std::less<>>& Waiting() {  // main thread only
  static std::map<std::string, Prepared, std::less<>> waiting;
  return waiting;
}

// Pictures being decoded: how many batches decode each, and whether its asset was loaded
// meanwhile (main thread only).
struct InFlight {
  int batches = 0;
  bool loaded = false;
};
std::map<std::string, InFlight, std::less<>>& Decoding() {
  static std::map<std::string, InFlight, std::less<>> decoding;
  return decoding;
}

// A picture has come in: kept unless its asset was loaded before it arrived.
bool Arrived(const std::string& path) {
  auto& decoding = Decoding();
  auto it = decoding.find(path);
  if (it == decoding.end()) return true;
  const bool wanted = !it->second.loaded;
  if (--it->second.batches == 0) decoding.erase(it);
  return wanted;
}

void Decode(const std::shared_ptr<Batch>& batch) {
  for (std::size_t i = batch->next++; i < batch->pictures.size(); i = batch->next++) {
    auto decoded = std::make_shared<DecodedPicture>(DecodePicture(batch->pictures[i].second));
    MainThread::Post([batch, i, decoded] {
      const auto& [path, bytes] = batch->pictures[i];
      if (auto texture = Arrived(path) ? Texture::FromDecoded(std::move(*decoded), path) : nullptr)
        Waiting()[path] = {bytes.size(), std::move(texture)};
      if (--batch->left == 0 && batch->ready) batch->ready();
    });
  }
}

}  // namespace

void Prepare(Pictures pictures, std::function<void()> ready) {
  if (pictures.empty()) {
    if (ready) MainThread::Post(std::move(ready));
    return;
  }
  for (const auto& [path, bytes] : pictures) {
    InFlight& flight = Decoding()[path];
    ++flight.batches;
    flight.loaded = false;
  }
  auto batch = std::make_shared<Batch>();
  batch->pictures = std::move(pictures);
  batch->ready = std::move(ready);
  batch->left = batch->pictures.size();
  const std::size_t cores = static_cast<std::size_t>(std::max(2, Parallel::Threads()) - 1);
  const int count = static_cast<int>(std::min({batch->pictures.size(), cores, std::size_t{4}}));
  auto running = std::make_shared<std::atomic<int>>(count);
  Out().count += count;
  for (int i = 0; i < count; ++i)
    Parallel::Start([batch, running] {
      Decode(batch);
      if (--*running == 0) running->notify_all();
      Out().Done();
    });
  // Under a virtual clock frames do not follow real time: the board opens on the next frame.
  if (Runtime* runtime = Runtime::Current(); runtime && runtime->VirtualClock())
    for (int n = *running; n > 0; n = *running) running->wait(n);
}

std::shared_ptr<Texture> Take(std::string_view assetPath, std::string_view bytes) {
  auto& waiting = Waiting();
  auto it = waiting.find(assetPath);
  if (it == waiting.end()) {
    if (auto flight = Decoding().find(assetPath); flight != Decoding().end()) flight->second.loaded = true;
    return nullptr;
  }
  std::shared_ptr<Texture> texture = it->second.byteCount == bytes.size() ? it->second.texture : nullptr;
  waiting.erase(it);
  return texture;
}

void Clear() { Waiting().clear(); }

}  // namespace Engine::PictureDecoding
