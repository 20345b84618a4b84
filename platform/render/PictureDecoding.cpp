#include "platform/render/PictureDecoding.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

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

// The worker threads; finished ones are joined when a later batch starts, the rest at exit.
struct Workers {
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::vector<Worker> threads;  // main thread only

  ~Workers() {
    for (auto& w : threads) w.thread.join();
  }
  void JoinFinished() {
    std::erase_if(threads, [](Worker& w) {
      if (!*w.finished) return false;
      w.thread.join();
      return true;
    });
  }
};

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

Workers& Pool() {
  static Workers workers;
  return workers;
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
  const std::size_t count = std::min({batch->pictures.size(), cores, std::size_t{4}});
  Workers& pool = Pool();
  pool.JoinFinished();
  for (std::size_t i = 0; i < count; ++i) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    pool.threads.push_back({std::thread([batch, finished] {
                              Decode(batch);
                              *finished = true;
                            }),
                            finished});
  }
  // Under a virtual clock frames do not follow real time: the board opens on the next frame.
  if (Runtime* runtime = Runtime::Current(); runtime && runtime->VirtualClock()) {
    for (auto it = pool.threads.end() - static_cast<std::ptrdiff_t>(count); it != pool.threads.end(); ++it)
      it->thread.join();
    pool.threads.resize(pool.threads.size() - count);
  }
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
