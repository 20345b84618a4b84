/*
 * Exercises the HTTP client end to end against a loopback server: plain requests, downloads to a
 * file, resuming, progress, abort and shutdown. A test sets up routes or one-shot faults on the
 * fixture's server, sends a request, then pumps the main-thread queue, because completions are
 * delivered there and would not arrive while the test thread merely blocked. The completion fills
 * a shared outcome that the waiting helper checks for a single call on the right thread. Downloads
 * are judged by three things together: the target file, the partial file beside it, and the
 * requests the server recorded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/core/MainThread.h"
#include "platform/web/Web.h"
#include "platform/web/WebTask.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Engine::Web;
using TestSupport::ReadFile;
namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = 1024 * 1024;

// The seed makes the bytes repeatable from run to run. Random content also lets a comparison
// notice a block that was lost, repeated or written at the wrong offset, which a file of equal
// bytes would hide.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// What a completion saw.
struct Outcome {
  // A count instead of a flag, so that a completion delivered twice shows up as 2.
  int calls = 0;
  // Starts true and is and-ed on each call, so one completion on another thread leaves it false
  // for good.
  bool onMainThread = true;
  Response response;
};

class WebTest : public ::testing::Test {
 protected:
  // Marks the test's own thread as the main one before anything is sent; this is the thread that
  // drains the queue and the one the callbacks are measured against.
  void SetUp() override { Engine::MainThread::MarkCurrentAsMain(); }

  // Runs the main thread's queue until `done` holds; the bound only guards against a hang.
  template <class Done>
  static bool PumpUntil(Done done) {
    // With at least 1 ms of sleep per round, 30000 rounds give up after 30 seconds or a little
    // more. The condition is tested before each drain, so a condition that already holds costs no
    // sleep.
    for (int i = 0; i < 30000 && !done(); ++i) {
      Engine::MainThread::Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Drains once more after the condition holds, so that work queued behind the first completion,
    // such as an unwanted second call, has run before the caller counts. The condition is then
    // evaluated afresh for the result.
    Engine::MainThread::Drain();
    return done();
  }

  // The callback shares ownership of the outcome, so a completion that arrives after the test has
  // dropped its own pointer still writes to a living object.
  static DoneCallback Into(const std::shared_ptr<Outcome>& outcome) {
    return [outcome](const Response& response) {
      ++outcome->calls;
      outcome->onMainThread = outcome->onMainThread && Engine::MainThread::IsMain();
      outcome->response = response;
    };
  }

  // Uses EXPECT because the ASSERT macros need a function that returns void. After a timeout the
  // test is marked as failed and the caller gets an outcome with a default response, so later
  // checks may fail as a consequence.
  static Outcome Wait(const std::shared_ptr<Outcome>& outcome) {
    EXPECT_TRUE(PumpUntil([&] { return outcome->calls > 0; })) << "no completion";
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->onMainThread);
    return *outcome;
  }

  Outcome SendAndWait(Request request, ProgressCallback onProgress = {}) {
    auto outcome = std::make_shared<Outcome>();
    Send(std::move(request), Into(outcome), std::move(onProgress));
    return Wait(outcome);
  }

  // With the default threshold of 0 a failed transfer leaves no partial file behind; tests that
  // want to resume pass a threshold above 0.
  Outcome DownloadAndWait(const std::string& path, const fs::path& target, std::uint64_t resumeThreshold = 0) {
    Request request;
    request.url = server.Url(path);
    request.savePath = target;
    request.resumeThreshold = resumeThreshold;
    return SendAndWait(std::move(request));
  }

  // googletest builds a new fixture for each test, so routes, injected faults, recorded requests
  // and files do not carry over from one test to the next.
  TestSupport::LoopbackServer server;
  TestSupport::TempDir dir;
};

TEST_F(WebTest, GetsTextAndBytes) {
  // The length is given because the constructor that takes just a pointer would stop at the first
  // zero byte and yield an empty string. The seven bytes include two zeros and 0xff, which a
  // text-based path would damage.
  const std::string binary("\x00\x01\xff\x00png", 7);
  server.Get("/text",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("h\xc3\xa9llo", "text/plain"); });
  server.Get("/bytes", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(binary, "application/octet-stream");
  });

  std::optional<std::string> text;
  std::optional<std::vector<std::uint8_t>> bytes;
  bool textDone = false, bytesDone = false;
  // Both requests are started before either is waited for, so they are pending together, and each
  // callback must receive the body of its own route.
  GetText(server.Url("/text"), [&](std::optional<std::string> t) { text = std::move(t), textDone = true; });
  GetBytes(server.Url("/bytes"),
           [&](std::optional<std::vector<std::uint8_t>> b) { bytes = std::move(b), bytesDone = true; });
  ASSERT_TRUE(PumpUntil([&] { return textDone && bytesDone; }));

  EXPECT_EQ(text, "h\xc3\xa9llo");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);

  // The variable still holds the text of the first request, so finding it empty afterwards proves
  // that the callback delivered an empty optional and not merely that nothing was assigned.
  bool missingDone = false;
  GetText(server.Url("/missing"), [&](std::optional<std::string> t) { missingDone = true, text = std::move(t); });
  ASSERT_TRUE(PumpUntil([&] { return missingDone; }));
  EXPECT_FALSE(text) << "a 404 is no text";
}

TEST_F(WebTest, PostsJsonWithHeadersInOrder) {
  server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json reply;
    reply["body"] = nlohmann::json::parse(req.body);
    reply["type"] = req.get_header_value("Content-Type");
    reply["order"] = nlohmann::json::array();
    // Reads the repeated header by index, since a lookup by name alone returns a single value and
    // would not show duplicates or their order.
    for (std::size_t i = 0; i < req.get_header_value_count("X-Order"); ++i)
      reply["order"].push_back(req.get_header_value("X-Order", i));
    res.set_content(reply.dump(), "application/json");
  });

  auto outcome = std::make_shared<Outcome>();
  const nlohmann::json body = {{"user", "ann"}, {"score", 12}, {"tags", {"a", "b"}}};
  // X-Order appears three times with another header in between. A client that kept its headers in
  // a map would collapse or regroup them; the echo must list 1, 2, 3.
  PostJson(server.Url("/echo"), body, {{"X-Order", "1"}, {"X-Token", "t"}, {"X-Order", "2"}, {"X-Order", "3"}}, 30,
           Into(outcome));
  const auto response = Wait(outcome).response;

  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  // Asked for in lower case to pin that the lookup of response headers ignores case.
  EXPECT_EQ(response.HeaderValue("content-type"), "application/json");
  const auto reply = nlohmann::json::parse(response.body);
  // Compares parsed JSON, so key order and spacing on the wire do not matter.
  EXPECT_EQ(reply["body"], body);
  EXPECT_EQ(reply["type"], "application/json");
  EXPECT_EQ(reply["order"], nlohmann::json::array({"1", "2", "3"}));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].Header("X-Token"), "t");
  EXPECT_EQ(requests[0].Header("Expect"), "") << "no 100-continue round trip";
}

TEST_F(WebTest, ErrorStatusFailsAndKeepsStatusAndBody) {
  for (int status : {400, 404, 500, 503}) {
    SCOPED_TRACE(status);
    server.FailNext("/api", status);
    Request request;
    request.url = server.Url("/api");
    const auto response = SendAndWait(request).response;
    // An error status counts as a failure even though the exchange itself worked. Status and body
    // stay available so that a caller can read the server's explanation, unlike a timeout, where
    // the status is 0.
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.body, "injected failure");
    EXPECT_FALSE(response.error.empty());
  }
}

TEST_F(WebTest, InjectedFailuresEndAndTheRealAnswerFollows) {
  server.Get("/flaky", [](const httplib::Request&, httplib::Response& res) { res.set_content("fine", "text/plain"); });
  // The fault is registered for the path without its query, yet it applies to the request that
  // carries one. It covers two requests, so three sends see 503, 503 and then the route's own 200.
  server.FailNext("/flaky", 503, 2);
  Request request;
  request.url = server.Url("/flaky?attempt=1");
  std::vector<long> statuses;
  for (int attempt = 0; attempt < 3; ++attempt) statuses.push_back(SendAndWait(request).response.status);
  EXPECT_EQ(statuses, (std::vector<long>{503, 503, 200}));
  // Three sends make three recorded requests: injected failures are counted too, and the client
  // does not repeat a 503 by itself.
  EXPECT_EQ(server.CountOf("/flaky"), 3u);
  EXPECT_EQ(server.Requests().back().target, "/flaky?attempt=1");
}

TEST_F(WebTest, RefusesUnsafeOrBrokenRequests) {
  // Points the client at a local file by way of a redirect, so the scheme has to be checked again
  // for the new location and not just for the first address.
  server.Get("/to-file",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
  server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  struct Case {
    const char* name;
    std::string url;
    std::vector<Header> headers;
  };
  // The cases fail at different stages. Bad headers, a foreign scheme and an empty address are
  // refused without a request to the server, while the two redirect cases fail after a real first
  // answer. A line break inside a value would end that header and begin a second one, here
  // X-Admin.
  const std::vector<Case> cases = {
      {"header with a line break", server.Url("/any"), {{"X-Token", "a\r\nX-Admin: 1"}}},
      {"header name with a colon", server.Url("/any"), {{"X-A:b", "c"}}},
      {"scheme other than http", "file:///etc/hostname", {}},
      {"redirect to another scheme", server.Url("/to-file"), {}},
      {"endless redirects", server.Url("/loop"), {}},
      {"no url", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Request request;
    request.url = c.url;
    request.headers = c.headers;
    const auto response = SendAndWait(request).response;
    EXPECT_FALSE(response.ok);
    // Holds for the redirect cases too: what the intermediate answers carried is not handed to the
    // caller.
    EXPECT_TRUE(response.body.empty());
    EXPECT_FALSE(response.error.empty());
  }
  EXPECT_EQ(server.CountOf("/any"), 0u) << "refused headers never reach the server";
  EXPECT_EQ(server.CountOf("/loop"), 6u) << "the first request and 5 redirects";
}

TEST_F(WebTest, FollowsRedirects) {
  server.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
  server.Get("/new", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Final", "yes");
    res.set_content("moved here", "text/plain");
  });
  Request request;
  request.url = server.Url("/old");
  // The first answer carries Location and the second X-Final, so the checks below can tell whether
  // headers of both answers were mixed.
  const auto response = SendAndWait(request).response;
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.body, "moved here");
  EXPECT_EQ(response.HeaderValue("X-Final"), "yes");
  EXPECT_EQ(response.HeaderValue("Location"), "") << "headers are those of the last answer";
}

TEST_F(WebTest, TimesOutOnASlowRoute) {
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) { res.set_content("late", "text/plain"); });
  // The delay outlasts both limits used below, so it is the client's own limit that ends each
  // request.
  server.Delay("/slow", 60);

  Request total;
  total.url = server.Url("/slow");
  total.timeoutSeconds = 0.2;
  const auto response = SendAndWait(total).response;
  EXPECT_FALSE(response.ok);
  // No status line arrived before the limit, so the status keeps 0; that is how a caller tells a
  // transport failure from an error answer.
  EXPECT_EQ(response.status, 0);
  EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;

  // A download gives up after a silence of its idle limit and leaves nothing behind.
  Request idle;
  idle.url = server.Url("/slow");
  idle.savePath = dir / "slow.txt";
  // The total limit is set to 0 here so that the idle limit is the one under test.
  idle.timeoutSeconds = 0;
  idle.idleTimeoutSeconds = 1;
  const auto download = SendAndWait(idle).response;
  EXPECT_FALSE(download.ok);
  EXPECT_FALSE(fs::exists(dir / "slow.txt"));
  EXPECT_FALSE(fs::exists(PartialPath(dir / "slow.txt")));
}

TEST_F(WebTest, DownloadReplacesTheTargetOnlyWhenComplete) {
  const auto content = RandomBytes(64 * 1024, 1);
  dir.Write("host/file.bin", content);
  ASSERT_TRUE(server.ServeFolder("/files", dir / "host"));
  const auto target = dir / "out/file.bin";

  struct Case {
    const char* name;
    // Sets up the fault just before the request. The faults are one-shot, so each case has to arm
    // its own.
    std::function<void()> arrange;
  };
  const std::vector<Case> failures = {
      {"server error", [&] { server.FailNext("/files/file.bin", 500); }},
      {"connection cut half-way", [&] { server.CutNext("/files/file.bin"); }},
      {"missing file", [&] {}},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    // Written anew for every case, so that a target damaged by one case cannot make the next one
    // fail or pass.
    dir.Write("out/file.bin", "old content");
    c.arrange();
    // The case name also selects the path. Renaming "missing file" in the table alone would fetch
    // the existing file, and the case would then succeed where a failure is expected.
    const auto path = std::string(c.name) == "missing file" ? "/files/none.bin" : "/files/file.bin";
    const auto response = DownloadAndWait(path, target).response;
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(ReadFile(target), "old content");
    // Even the transfer cut half-way leaves no partial file, because the resume threshold is 0.
    EXPECT_FALSE(fs::exists(PartialPath(target)));
  }

  const auto response = DownloadAndWait("/files/file.bin", target).response;
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_TRUE(response.body.empty()) << "the body went to the file";
  // Compared inside EXPECT_TRUE so that a mismatch does not print 64 KiB of random bytes.
  EXPECT_TRUE(ReadFile(target) == content);
  EXPECT_FALSE(fs::exists(PartialPath(target)));
}

TEST_F(WebTest, DownloadWritesAnEmptyBodyAsAnEmptyFile) {
  server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
  // An existing file is needed here. With an empty body there are no bytes to write, so a client
  // that opened its file on the first chunk would leave "old" in place or have nothing to move
  // over it.
  dir.Write("empty.txt", "old");
  const auto response = DownloadAndWait("/empty", dir / "empty.txt").response;
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_TRUE(fs::exists(dir / "empty.txt"));
  EXPECT_EQ(ReadFile(dir / "empty.txt"), "");
}

TEST_F(WebTest, ResumesACutTransferWithARangeRequest) {
  // Twice the threshold, so the transfer is large enough to be kept. The cut comes after half of
  // it, which leaves 1048576 bytes on disk and makes the next request ask for "bytes=1048576-".
  const auto content = RandomBytes(2 * kMiB, 2);
  dir.Write("host/big.bin", content);
  ASSERT_TRUE(server.ServeFolder("/files", dir / "host"));
  const auto target = dir / "big.bin";

  server.CutNext("/files/big.bin");
  const auto cut = DownloadAndWait("/files/big.bin", target, kMiB).response;
  ASSERT_FALSE(cut.ok);
  EXPECT_FALSE(fs::exists(target));
  // Read before the second attempt, because the partial file is gone once that attempt succeeds.
  const auto kept = fs::file_size(PartialPath(target));
  EXPECT_EQ(kept, content.size() / 2);

  const auto resumed = DownloadAndWait("/files/big.bin", target, kMiB).response;
  ASSERT_TRUE(resumed.ok) << resumed.error;
  // Status 206 shows that the server sent just the remainder, so equal content below proves that
  // the kept half and the new half were joined at the right offset.
  EXPECT_EQ(resumed.status, 206);
  EXPECT_TRUE(ReadFile(target) == content);
  EXPECT_FALSE(fs::exists(PartialPath(target)));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Range"), "");
  EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(kept) + "-");
}

TEST_F(WebTest, ResumeStartsOverWhenTheServerIgnoresTheRange) {
  const auto content = RandomBytes(kMiB + 10, 3);
  dir.Write("host/whole.bin", content);
  ASSERT_TRUE(server.ServeFolder("/files", dir / "host"));
  server.IgnoreRanges("/files/whole.bin");
  const auto target = dir / "whole.bin";
  // Written by hand, so the name must follow the client's own scheme: target name plus
  // ".download". The text is 12 bytes long, hence the "bytes=12-" below. It is resumed although
  // the threshold is 1 MiB, so the threshold does not measure the partial file at this point.
  dir.Write("whole.bin.download", "stale prefix");

  const auto response = DownloadAndWait("/files/whole.bin", target, kMiB).response;
  ASSERT_TRUE(response.ok) << response.error;
  // A 200 in reply to a range request means that the body starts at byte 0. Appending it would
  // give 12 + 1048586 bytes with a wrong beginning, so the partial file has to be emptied first.
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(server.Requests().at(0).Header("Range"), "bytes=12-");
  EXPECT_TRUE(ReadFile(target) == content) << "the full answer replaced the stale prefix";
}

TEST_F(WebTest, DropsAPartialFileThatCannotBeContinued) {
  dir.Write("host/abcd.bin", "abcd");
  ASSERT_TRUE(server.ServeFolder("/files", dir / "host"));
  // Claims to continue the transfer but starts at byte 0. The four-byte partial file makes the
  // client ask for bytes from 4 on, so appending this answer would corrupt the result; the client
  // must compare the start in Content-Range with its offset.
  server.Get("/shifted", [](const httplib::Request&, httplib::Response& res) {
    res.status = 206;
    res.set_header("Content-Range", "bytes 0-3/8");
    res.set_content("abcd", "application/octet-stream");
  });
  // Keeps the server from applying the range itself, so the hand-made 206 reaches the client as
  // written.
  server.IgnoreRanges("/shifted");
  struct Case {
    const char* name;
    const char* path;
    const char* partial;
  };
  // In the second case the partial file has 5 bytes while the served file has 4, so the request
  // "bytes=5-" starts past the end and the server answers 416.
  const std::vector<Case> cases = {
      {"answer starts elsewhere", "/shifted", "1234"},
      {"range past the end (416)", "/files/abcd.bin", "12345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto target = dir / "out.bin";
    dir.Write("out.bin.download", c.partial);
    // A threshold of 1 makes even these few bytes worth resuming, so the partial file is dropped
    // because of the answer and not because of its size.
    const auto failed = DownloadAndWait(c.path, target, 1).response;
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(fs::exists(target));
    // If the partial file stayed, the next attempt would send the same range and fail in the same
    // way again.
    EXPECT_FALSE(fs::exists(PartialPath(target)));
  }
  // With the stale partial gone, the next attempt fetches the whole file.
  const auto retried = DownloadAndWait("/files/abcd.bin", dir / "out.bin", 1).response;
  ASSERT_TRUE(retried.ok) << retried.error;
  EXPECT_EQ(ReadFile(dir / "out.bin"), "abcd");
}

TEST_F(WebTest, DropsThePartialFileOfASmallOrNonResumableTransfer) {
  dir.Write("host/small.bin", RandomBytes(4096, 4));
  ASSERT_TRUE(server.ServeFolder("/files", dir / "host"));
  const auto target = dir / "small.bin";
  // Two different reasons lead to the same result: 0 switches keeping off instead of meaning that
  // any size qualifies, and 1 MiB is more than the 4096 bytes of the file.
  for (std::uint64_t threshold : {std::uint64_t{0}, kMiB}) {
    SCOPED_TRACE(threshold);
    server.CutNext("/files/small.bin");
    EXPECT_FALSE(DownloadAndWait("/files/small.bin", target, threshold).response.ok);
    EXPECT_FALSE(fs::exists(PartialPath(target)));
  }
}

TEST_F(WebTest, ReportsProgressOnTheMainThreadBeforeTheCompletion) {
  const auto content = RandomBytes(3 * kMiB, 5);
  dir.Write("host/p.bin", content);
  ASSERT_TRUE(server.ServeFolder("/files", dir / "host"));

  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  bool progressOnMain = true, progressAfterDone = false;
  auto outcome = std::make_shared<Outcome>();
  // The handle is kept so that its counters can be read after the completion as well.
  auto handle = Download(server.Url("/files/p.bin"), dir / "p.bin", 30, Into(outcome),
                         [&](std::uint64_t done, std::uint64_t total) {
                           reports.emplace_back(done, total);
                           progressOnMain = progressOnMain && Engine::MainThread::IsMain();
                           // Reads the outcome without a lock, which works because progress and
                           // completion both run on the test's thread.
                           progressAfterDone = progressAfterDone || outcome->calls > 0;
                         });
  const auto response = Wait(outcome).response;

  ASSERT_TRUE(response.ok) << response.error;
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(progressOnMain);
  EXPECT_FALSE(progressAfterDone);
  // Equal neighbours are allowed, steps back are not. The loop starts at 1, so a single report
  // passes.
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].first, reports[i - 1].first);
  // The last report has to show the full size on both sides, so a progress bar fed from it ends at
  // 100 %.
  EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{content.size()}, std::uint64_t{content.size()}));
  EXPECT_TRUE(handle->IsDone());
  EXPECT_EQ(handle->DownloadedBytes(), content.size());
  EXPECT_EQ(handle->TotalBytes(), content.size());
  EXPECT_FLOAT_EQ(handle->Progress(), 1.0f);
  EXPECT_TRUE(handle->Result().ok);
}

TEST_F(WebTest, AbortCompletesOnceWithAborted) {
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) { res.set_content("late", "text/plain"); });
  server.Delay("/slow", 60);

  auto outcome = std::make_shared<Outcome>();
  auto handle = Get(server.Url("/slow"), Into(outcome));
  // Waits until the server has seen the request, so that the abort hits a running transfer and not
  // one that is still queued.
  ASSERT_TRUE(PumpUntil([&] { return server.CountOf("/slow") == 1; }));
  EXPECT_FALSE(handle->IsDone());
  handle->Abort();
  const auto response = Wait(outcome).response;
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.error, "aborted");
  EXPECT_TRUE(handle->IsDone());

  handle->Abort();  // after the end: nothing more happens
  for (int i = 0; i < 20; ++i) Engine::MainThread::Drain();
  EXPECT_EQ(outcome->calls, 1);
}

TEST_F(WebTest, RefusesASecondDownloadIntoTheSameFile) {
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) { res.set_content("late", "text/plain"); });
  server.Delay("/slow", 60);
  const auto target = dir / "same.txt";

  auto first = std::make_shared<Outcome>();
  auto firstHandle = Download(server.Url("/slow"), target, 0, Into(first));
  // The first download must have claimed the target before the second one asks for it; otherwise
  // the outcome would depend on timing.
  ASSERT_TRUE(PumpUntil([&] { return server.CountOf("/slow") == 1; }));
  const auto second = DownloadAndWait("/slow", target);
  EXPECT_FALSE(second.response.ok);
  EXPECT_NE(second.response.error.find("already downloading"), std::string::npos);
  // The refusal must not disturb the download that holds the file: it is still running and is
  // ended by its own abort below.
  EXPECT_EQ(first->calls, 0);
  firstHandle->Abort();
  EXPECT_EQ(Wait(first).response.error, "aborted");
}

TEST_F(WebTest, ShutdownAbortsRunningRequestsAndTheNextRequestRestartsTheWorker) {
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) { res.set_content("late", "text/plain"); });
  server.Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  server.Delay("/slow", 60);

  auto slow = std::make_shared<Outcome>();
  // The returned handle is dropped at once, and the request goes on without it, as the completion
  // below shows.
  Get(server.Url("/slow"), Into(slow));
  ASSERT_TRUE(PumpUntil([&] { return server.CountOf("/slow") == 1; }));
  Shutdown();
  // Shutdown does not swallow the completion. It still goes through the main-thread queue, so it
  // is pumped for after the call.
  EXPECT_EQ(Wait(slow).response.error, "aborted");

  Request request;
  request.url = server.Url("/fast");
  // No start call comes between Shutdown and this request; sending is enough to bring the worker
  // back.
  const auto response = SendAndWait(request).response;
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.body, "ok");
}

TEST_F(WebTest, SendAsyncResumesWithTheResponse) {
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
  Request request;
  request.url = server.Url("/hello");
  auto task = SendAsync(request);
  // The task finishes through the main-thread queue, so the loop has to pump; its result is read
  // after it reports completion.
  ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
  EXPECT_EQ(task.Result().body, "hi");
}

TEST_F(WebTest, ServedFolderAnswersRangesAndStaysInsideItsFolder) {
  dir.Write("host/a.txt", "0123456789");
  dir.Write("secret.txt", "secret");
  ASSERT_TRUE(server.ServeFolder("/files", dir / "host"));

  Request range;
  range.url = server.Url("/files/a.txt");
  // A range set by hand on a request without a file: offset 4 of ten bytes leaves the six bytes
  // "456789".
  range.headers = {{"Range", "bytes=4-"}};
  const auto partial = SendAndWait(range).response;
  ASSERT_TRUE(partial.ok) << partial.error;
  EXPECT_EQ(partial.status, 206);
  EXPECT_EQ(partial.body, "456789");

  Request climb;
  // The dots are percent-encoded so that the client does not fold the path before sending it. The
  // secret file does exist one level above the served folder, so a 404 comes from the folder's
  // boundary.
  climb.url = server.Url("/files/%2e%2e/secret.txt");
  const auto outside = SendAndWait(climb).response;
  EXPECT_EQ(outside.status, 404);
  // Confirms that the dots reached the server and were decoded there; without this the 404 would
  // prove nothing about the boundary.
  EXPECT_EQ(server.Requests().back().path, "/files/../secret.txt");
}

}  // namespace
