// Throughput of file downloads through Engine::Web against the curl command line, both fetching the
// same 50 files of 1 MiB from a loopback server into a temporary folder.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainThread.h"
#include "platform/web/Web.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

constexpr int kFileCount = 50;
constexpr std::size_t kFileBytes = 1024 * 1024;

// The served files and the server, made once for every benchmark.
struct Content {
  TestSupport::TempDir dir;
  TestSupport::LoopbackServer server;
  std::vector<std::string> urls;

  Content() {
    std::mt19937 random(7);
    std::string bytes(kFileBytes, '\0');
    for (int i = 0; i < kFileCount; ++i) {
      for (auto& byte : bytes) byte = static_cast<char>(random() & 0xff);
      const auto name = "f" + std::to_string(i) + ".bin";
      dir.Write("host/" + name, bytes);
      urls.push_back(server.Url("/files/" + name));
    }
    server.ServeFolder("/files", dir / "host");
  }

  std::filesystem::path Output(const char* who, int i) const {
    return dir / (std::string(who) + "/f" + std::to_string(i) + ".bin");
  }

  bool AllFetched(const char* who) const {
    for (int i = 0; i < kFileCount; ++i) {
      std::error_code ec;
      if (std::filesystem::file_size(Output(who, i), ec) != kFileBytes || ec) return false;
    }
    return true;
  }
};

Content& Shared() {
  static Content content;
  return content;
}

// Keeps up to `parallel` downloads in flight until all files are fetched.
bool FetchWithEngine(const Content& content, int parallel) {
  int next = 0, running = 0, failed = 0;
  auto startNext = [&](auto& self) -> void {
    const int i = next++;
    ++running;
    Engine::Web::Download(content.urls[i], content.Output("engine", i), 30, [&, self](const Engine::Web::Response& r) {
      --running;
      failed += !r.ok;
      if (next < kFileCount) self(self);
    });
  };
  while (next < kFileCount && running < parallel) startNext(startNext);
  while (running > 0) {
    if (Engine::MainThread::Drain() == 0) std::this_thread::yield();
  }
  return failed == 0;
}

// Runs curl with fixed arguments on the loopback URLs only; false when it could not run or failed.
bool FetchWithCurl(const Content& content, int parallel, bool& missing) {
  std::vector<std::string> args = {"curl", "--silent", "--show-error", "--no-progress-meter", "--fail", "--create-dirs"};
  if (parallel > 1) {
    args.insert(args.end(), {"--parallel", "--parallel-max", std::to_string(parallel)});
  }
  for (int i = 0; i < kFileCount; ++i) {
    args.push_back("--output");
    args.push_back(content.Output("curl", i).string());
    args.push_back(content.urls[i]);
  }
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    missing = true;
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_EngineDownload(benchmark::State& state) {
  auto& content = Shared();
  Engine::MainThread::MarkCurrentAsMain();
  for (auto _ : state) {
    if (!FetchWithEngine(content, static_cast<int>(state.range(0)))) {
      state.SkipWithError("a download failed");
      return;
    }
  }
  if (!content.AllFetched("engine")) state.SkipWithError("files are missing or short");
  state.SetBytesProcessed(state.iterations() * kFileCount * static_cast<std::int64_t>(kFileBytes));
}

void BM_CurlCommandLine(benchmark::State& state) {
  auto& content = Shared();
  for (auto _ : state) {
    bool missing = false;
    if (!FetchWithCurl(content, static_cast<int>(state.range(0)), missing)) {
      state.SkipWithError(missing ? "curl is not installed" : "curl failed");
      return;
    }
  }
  if (!content.AllFetched("curl")) state.SkipWithError("files are missing or short");
  state.SetBytesProcessed(state.iterations() * kFileCount * static_cast<std::int64_t>(kFileBytes));
}

BENCHMARK(BM_EngineDownload)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCommandLine)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
