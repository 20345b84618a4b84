// The server copy of local storage against a storage service on 127.0.0.1 that speaks the
// gateway's envelope: it keeps the last uploaded snapshot and gives every upload the next version.
#include "framework/net/StorageServer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "tests/framework/net/GatewayFixture.h"

namespace NetTest {
namespace {

using Loom::CryptoAES;
using Loom::Gateway;
using Loom::LocalStorageKit;
using Type = Loom::LocalStorageKit::TypeEnum;

// The storage service: POST takes {"data": envelope of {"data": snapshot text}}, GET gives the copy.
class StorageService {
 public:
  // Registers both handlers. They run on the server's side while the test thread steps the
  // runtime, so each one holds the mutex for its whole body.
  explicit StorageService(TestSupport::LoopbackServer& server) {
    server.Post("/idle/storage/storage", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // Two layers are undone here: the request's "data" is decrypted into an object, and that
      // object's own "data" is the snapshot as JSON text, which is parsed further down.
      const auto fields =
          nlohmann::json::parse(CryptoAES::Decrypt(nlohmann::json::parse(req.body)["data"].get<std::string>()));
      // Kept before the reply code is looked at, so a refused upload can be inspected too.
      postedText = fields["data"].get<std::string>();
      // A refused upload leaves both the copy and the version as they were.
      if (!uploadCode.empty()) {
        res.set_content(nlohmann::json{{"err_code", uploadCode}}.dump(), "application/json");
        return;
      }
      copy = nlohmann::json::parse(postedText);
      // Overwrites the version the client sent: a first snapshot posted with 0 is stored, and
      // answered, as 1.
      copy["storage_version"] = ++version;
      res.set_content(Envelope("0", {{"storage_version", version}}), "application/json");
    });
    server.Get("/idle/storage/storage", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // A reply set by a test goes out exactly as written, with no envelope added, so a test can
      // send broken ones.
      res.set_content(downloadReply.empty() ? Envelope("0", copy) : downloadReply, "application/json");
    });
  }
  std::string PostedText() {
    std::lock_guard lock(mutex);
    return postedText;
  }

  std::mutex mutex;
  nlohmann::json copy = nlohmann::json::object();
  int version = 0;
  std::string uploadCode;     // a reply code in place of a stored upload
  std::string downloadReply;  // a reply in place of the copy
  std::string postedText;
};

class StorageServerTest : public GatewayFixture {
 protected:
  void SetUp() override {
    // The base has to run first, because the event is added to the App's bus.
    GatewayFixture::SetUp();
    Loom::App::Event()->AddEvent(Loom::BuiltinEventDefine::Storage::UpdateComplete,
                                 Loom::EventDelegate<>([this] { ++updated; }));
  }

  LocalStorageKit& Storage() { return *Loom::App::LocalStorage(); }
  // Runs the task to its end; true when it ended normally.
  bool Run(Engine::Task<void> task) {
    // The task only moves on while frames are stepped. A task that faults also counts as
    // completed, so the fault is asked for separately.
    EXPECT_TRUE(RunUntil(runtime, [&] { return task.IsCompleted(); }));
    return !task.IsFaulted();
  }

  // Takes the server of the base class, which is built before this member.
  StorageService service{server};
  int updated = 0;
};

TEST_F(StorageServerTest, UploadChangeCheckAndDownloadBringBackTheServersCopy) {
  Gateway::GetGateway(R"({"jwt_token":"jwt-1","storage_version":0})");
  Storage().SetData("coins", 120);
  // A float that shows how numbers are written: widened to double it would print as 666.666015625,
  // but the snapshot has to hold 666.666.
  Storage().SetData("volume", 666.666f);
  Storage().SetData("name", "ann");

  ASSERT_TRUE(Run(Storage().UploadStorage()));
  // A JSON text in the field "data", members in field order, floats in their shortest form.
  const std::string posted = service.PostedText();
  // Searching backwards from position 0 makes this a test of how the text begins. It stops where
  // intData opens, and the entries after that are looked for one by one.
  EXPECT_EQ(posted.rfind(R"({"storage_version":0,"data":{"stringData":{"name":"ann"},"intData":{)", 0), 0u) << posted;
  EXPECT_NE(posted.find(R"("coins":120)"), std::string::npos);
  EXPECT_NE(posted.find(R"("volume":666.666})"), std::string::npos);
  EXPECT_EQ(server.Requests().back().Header("Authorization"), "jwt-1");
  // The version in the reply is stored twice, in local storage and in the gateway record.
  EXPECT_EQ(Storage().GetStorageVersion(), 1);
  EXPECT_EQ(Gateway::gateway->storage_version, 1);
  EXPECT_EQ(log.Count('E', "更新Storage Version：1"), 1);

  // The version travels with later snapshots.
  ASSERT_TRUE(Run(Storage().UploadStorage()));
  // The snapshot is made before its own reply arrives, so the second upload carries version 1 and
  // only then becomes 2.
  EXPECT_NE(service.PostedText().find(R"("STORAGE_VERSION_KEY":1)"), std::string::npos);
  EXPECT_EQ(Storage().GetStorageVersion(), 2);

  // Local changes after the upload; the server's version is the same, so nothing is fetched.
  Storage().SetData("coins", 5);
  Storage().SetData("local-only", "x");
  // Emptied so that the check below proves the version comparison itself sent no request.
  server.ClearRequests();
  ASSERT_TRUE(Run(Storage().CheckRemoteStorage()));
  EXPECT_EQ(log.Count('I', "服务器Storage版本号：2，本地Storage版本号：2"), 1);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Storage().GetData("coins", 0), 5);

  // Another device uploaded: the service and the record hold version 3.
  {
    std::lock_guard lock(service.mutex);
    // Sets the service's counter and its copy together, so the download and later uploads agree on
    // version 3.
    service.copy["storage_version"] = service.version = 3;
    service.copy["data"]["intData"]["coins"] = 300;
  }
  // The check compares local storage with this record and does not ask the service. Without this
  // line both sides would say 2 and nothing would be fetched.
  Gateway::gateway->storage_version = 3;
  ASSERT_TRUE(Run(Storage().CheckRemoteStorage()));
  // The local 5 is replaced by the server's 300, since a download overwrites changes that were not
  // uploaded.
  EXPECT_EQ(Storage().GetData("coins", 0), 300);
  EXPECT_FLOAT_EQ(Storage().GetData("volume", 0.0f), 666.666f);
  EXPECT_EQ(Storage().GetData("name", ""), "ann");
  EXPECT_EQ(Storage().GetStorageVersion(), 3);
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(log.Count('I', "本地更新Storage完成"), 1);
  // A key the copy does not hold leaves the index but keeps its value.
  EXPECT_EQ(Storage().Keys().count("local-only"), 0u);
  EXPECT_EQ(Storage().Keys().at("name"), Type::String);
  EXPECT_EQ(Storage().Keys().at("volume"), Type::Float);
  EXPECT_EQ(Storage().GetData("local-only", ""), "x");
}

TEST_F(StorageServerTest, ADownloadMakesTheCopysKeysTheWholeIndex) {
  Storage().SetData("old", 1);
  Storage().SetData("both", "text");
  {
    std::lock_guard lock(service.mutex);
    // The key "both" comes with two types. The index holds one type per key, and the string is
    // expected to win over the int 2. The local key "old" is missing from the copy and so drops
    // out of the index.
    service.copy = {{"storage_version", 4},
                    {"data", {{"intData", {{"level", 9}, {"both", 2}}}, {"stringData", {{"both", "last"}}}}}};
  }
  ASSERT_TRUE(Run(Storage().DownloadStorage()));
  const std::map<std::string, Type> index{
      {"STORAGE_VERSION_KEY", Type::Int}, {"both", Type::String}, {"level", Type::Int}};
  EXPECT_EQ(Storage().Keys(), index);
  EXPECT_EQ(Storage().GetData("both", ""), "last");
  EXPECT_EQ(Storage().GetData("level", 0), 9);
  EXPECT_EQ(Storage().GetStorageVersion(), 4);
}

TEST_F(StorageServerTest, TheServersCopyNeverSetsTheContentHostsOrTheGatewayMode) {
  Storage().SetData("StorageCDN", "https://cdn.example");
  Storage().SetData("RequestGatewayMode", 1);
  {
    std::lock_guard lock(service.mutex);
    // Three of these entries belong to the device: the gateway mode and the two content hosts.
    // Only "level" may be taken over.
    service.copy = {
        {"storage_version", 4},
        {"data",
         {{"intData", {{"level", 9}, {"RequestGatewayMode", 3}}},
          {"stringData",
           {{"StorageCDN", "http://elsewhere.example"}, {"StorageCDNSpare", "http://elsewhere.example"}}}}}};
  }
  ASSERT_TRUE(Run(Storage().DownloadStorage()));
  EXPECT_EQ(Storage().GetData("level", 0), 9);
  EXPECT_EQ(Storage().GetData("StorageCDN", ""), "https://cdn.example");
  // A protected key that the device never had is not created either.
  EXPECT_FALSE(Storage().HasKey("StorageCDNSpare"));
  EXPECT_EQ(Storage().GetData("RequestGatewayMode", 0), 1);
  const std::map<std::string, Type> index{{"STORAGE_VERSION_KEY", Type::Int},
                                          {"RequestGatewayMode", Type::Int},
                                          {"StorageCDN", Type::String},
                                          {"level", Type::Int}};
  EXPECT_EQ(Storage().Keys(), index) << "the device's own keys keep their place";
  // One warning for each refused key, including the one the device did not have.
  EXPECT_EQ(log.Count('W', "the server copy may not set"), 3);
}

TEST_F(StorageServerTest, GatewayCodesOfAnUploadAreLoggedAndKeepTheLocalVersion) {
  struct Case {
    const char* code;
    const char* log;
    int tokenInvalid;
  };
  // Codes 2 and 3 are the ones that also raise the event for an invalid token. Code 9 has no text
  // of its own, so for it only the unchanged version and the missing event are checked.
  const Case cases[] = {{"1", "参数错误", 0},
                        {"2", "token 失效或过期，重新获取token", 1},
                        {"3", "token 失效或过期，重新获取token", 1},
                        {"4", "存在更高版本，设置失败", 0},
                        {"5", "Authorization 不存在", 0},
                        {"9", "", 0}};
  Storage().SetData("coins", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    service.uploadCode = c.code;
    // Reset in each round, because the counter belongs to the fixture and would add up over the
    // cases.
    tokenInvalid = 0;
    log.Clear();
    ASSERT_TRUE(Run(Storage().UploadStorage()));
    // An empty text would match any line, so the count is skipped for it.
    if (*c.log) {
      EXPECT_EQ(log.Count('E', c.log), 1);
    }
    // The line that reports a new version must not appear, as the service stored nothing.
    EXPECT_EQ(log.Count('E', "更新Storage Version"), 0);
    EXPECT_EQ(tokenInvalid, c.tokenInvalid);
    EXPECT_EQ(Storage().GetStorageVersion(), 0);
  }
}

TEST_F(StorageServerTest, AFailedDownloadWritesNothing) {
  Storage().SetData("coins", 7);
  // The whole index is kept for comparison, so a key added by a failed download would show as well
  // as a lost one.
  const std::map<std::string, Type> before = Storage().Keys();
  struct Case {
    const char* name;
    std::string reply;
    bool ends;  // the task ends normally
  };
  // A gateway code is an answer and ends the task normally; a reply that cannot be read faults it.
  // The last case has a valid version beside a wrong int, so writing the version before checking
  // the rest would show up here.
  const Case cases[] = {
      {"gateway code", R"({"err_code":"4"})", true},
      {"envelope that does not decrypt", R"({"err_code":"0","data":"bm90IGEgY2lwaGVy"})", false},
      {"copy that does not parse", Envelope("0", {{"storage_version", "x"}}), false},
      {"copy with a string where an int belongs",
       Envelope("0", {{"storage_version", 1}, {"data", {{"intData", {{"coins", "9"}}}}}}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.downloadReply = c.reply;
    log.Clear();
    // Compares how the task ended with what the case expects, so an unexpected normal end fails
    // too.
    EXPECT_EQ(Run(Storage().DownloadStorage()), c.ends);
    EXPECT_EQ(Storage().Keys(), before);
    EXPECT_EQ(Storage().GetData("coins", 0), 7);
    EXPECT_EQ(updated, 0);
    if (c.ends) {
      EXPECT_EQ(log.Count('E', "4"), 1);  // the code itself, nothing more
    }
  }
  // A server that is down fails the exchange; a check without a gateway record fails at once.
  server.Stop();
  EXPECT_FALSE(Run(Storage().DownloadStorage()));
  EXPECT_FALSE(Run(Storage().UploadStorage()));
  EXPECT_FALSE(Run(Storage().CheckRemoteStorage()));
  // Neither the unreadable replies nor the failed exchanges may have moved the version from its
  // start at 0.
  EXPECT_EQ(Storage().GetStorageVersion(), 0);
  EXPECT_EQ(Storage().Keys(), before);
}

}  // namespace
}  // namespace NetTest
