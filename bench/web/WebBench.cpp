// Throughput of file downloads through Engine::Web against the curl command line, both fetching the
// same files from a loopback server into a temporary folder: 50 files of 1 MiB, one large package
// file of 64 MiB and 400 small ones of 16 KiB. The server runs in a process of its own, so the CPU
// time of this process counts only the client. The wall time is the time reported; the CPU time
// of this process (Engine::Web) or of curl's (the child's) is the counter "cpu_ms"; the ratios
// printed at the end compare both with curl's, against the goals (wall within 1.05x, CPU 1.5x).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/RatioMain.h"
#include "bench/support/StaticHost.h"
#include "platform/core/MainThread.h"
#include "platform/web/Web.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

struct Sizes {
  int count;
  std::size_t bytes;
};
constexpr Sizes kSets[] = {{50, 1024 * 1024}, {1, 64 * 1024 * 1024}, {400, 16 * 1024}};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The served files and their server, made once per set for every benchmark.
struct Content {
  TestSupport::TempDir dir;
  std::unique_ptr<BenchSupport::StaticHost> server;
  std::vector<std::string> urls;
  int count;
  std::size_t bytes;

  explicit Content(Sizes sizes) : count(sizes.count), bytes(sizes.bytes) {
    std::mt19937 random(7);
    std::string data(bytes, '\0');
    for (int i = 0; i < count; ++i) {
      for (auto& byte : data) byte = static_cast<char>(random() & 0xff);
      dir.Write("host/f" + std::to_string(i) + ".bin", data);
    }
    server = std::make_unique<BenchSupport::StaticHost>(dir / "host");
    for (int i = 0; i < count; ++i) urls.push_back(server->Url("/f" + std::to_string(i) + ".bin"));
  }

  std::filesystem::path Output(const char* who, int i) const {
    return dir / (std::string(who) + "/f" + std::to_string(i) + ".bin");
  }

  bool AllFetched(const char* who) const {
    for (int i = 0; i < count; ++i) {
      std::error_code ec;
      if (std::filesystem::file_size(Output(who, i), ec) != bytes || ec) return false;
    }
    return true;
  }
};

Content& Shared(int set) {
  // The files live in memory where the system offers it (unless TMPDIR says otherwise): the
  // client is measured, not the disk under it.
  if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 0);
  static std::unique_ptr<Content> contents[std::size(kSets)];
  if (!contents[set]) contents[set] = std::make_unique<Content>(kSets[set]);
  return *contents[set];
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
      if (next < content.count) self(self);
    });
  };
  while (next < content.count && running < parallel) startNext(startNext);
  while (running > 0)
    if (Engine::MainThread::Drain() == 0) Engine::MainThread::WaitForWork(1);
  return failed == 0;
}

// Runs curl with fixed arguments on the loopback URLs only; false when it could not run or failed.
bool FetchWithCurl(const Content& content, int parallel, bool& missing, double& cpuMs) {
  std::vector<std::string> args = {"curl",   "--silent",     "--show-error", "--no-progress-meter",
                                   "--fail", "--create-dirs"};
  if (parallel > 1) {
    args.insert(args.end(), {"--parallel", "--parallel-max", std::to_string(parallel)});
  }
  for (int i = 0; i < content.count; ++i) {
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
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  cpuMs += usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
           usage.ru_stime.tv_usec / 1e3;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Arguments: the set of files, the downloads in flight.
void BM_EngineDownload(benchmark::State& state) {
  auto& content = Shared(static_cast<int>(state.range(0)));
  if (!content.server->Started()) return state.SkipWithError("the loopback server did not start (webfsd)");
  Engine::MainThread::MarkCurrentAsMain();
  double cpu = 0;
  for (auto _ : state) {
    const double before = ProcessCpuMs();
    if (!FetchWithEngine(content, static_cast<int>(state.range(1)))) {
      state.SkipWithError("a download failed");
      return;
    }
    cpu += ProcessCpuMs() - before;
  }
  if (!content.AllFetched("engine")) state.SkipWithError("files are missing or short");
  state.SetBytesProcessed(state.iterations() * content.count * static_cast<std::int64_t>(content.bytes));
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_CurlCommandLine(benchmark::State& state) {
  auto& content = Shared(static_cast<int>(state.range(0)));
  if (!content.server->Started()) return state.SkipWithError("the loopback server did not start (webfsd)");
  double cpu = 0;
  for (auto _ : state) {
    bool missing = false;
    if (!FetchWithCurl(content, static_cast<int>(state.range(1)), missing, cpu)) {
      state.SkipWithError(missing ? "curl is not installed" : "curl failed");
      return;
    }
  }
  if (!content.AllFetched("curl")) state.SkipWithError("files are missing or short");
  state.SetBytesProcessed(state.iterations() * content.count * static_cast<std::int64_t>(content.bytes));
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

#define SETS ArgNames({"set", "parallel"})->Args({0, 1})->Args({0, 10})->Args({1, 1})->Args({2, 1})->Args({2, 10})
// Loopback timings swing by a tenth from run to run: each case stands by the median of five.
BENCHMARK(BM_EngineDownload)->SETS->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_CurlCommandLine)->SETS->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

#define AGAINST_CURL(args)                                                                                            \
  {                                                                                                                   \
    "BM_EngineDownload/" args "/repeats:5/real_time", "BM_CurlCommandLine/" args "/repeats:5/real_time", 0, "cpu_ms", \
        0, 1.05, 1.5                                                                                                  \
  }
BENCH_RATIO_MAIN({AGAINST_CURL("set:0/parallel:1"), AGAINST_CURL("set:0/parallel:10"), AGAINST_CURL("set:1/parallel:1"),
                  AGAINST_CURL("set:2/parallel:1"), AGAINST_CURL("set:2/parallel:10")})
