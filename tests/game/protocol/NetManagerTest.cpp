// The network manager end to end against a game server played by a TCP peer on 127.0.0.1: the
// heartbeat, the answers it reacts to, sends only while connected, the per-message events, and
// the chat and login models.
#include "game/protocol/NetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/App.h"
#include "framework/net/NetCoder.h"
#include "game/data/Define.h"
#include "game/protocol/ChatModel.h"
#include "game/protocol/LoginModel.h"
#include "platform/core/Node.h"
#include "platform/core/Settings.h"
#include "tests/framework/net/NetTestSupport.h"

namespace ProtocolTest {
namespace {

using Marigold::MessageParser;
using Marigold::NetManager;
using NetTest::Bytes;

// The message body as protobuf bytes, without the frame header that NetCoder::Encode adds. It
// copies by iterator, so zero bytes inside the serialized text are kept.
template <class T>
Bytes Body(const T& message) {
  const std::string text = message.SerializeAsString();
  return Bytes(text.begin(), text.end());
}

// Runs the real manager over two real sockets. The kits the tests query as main and sub are the
// objects given to App::SetNet, so a status read here is the status the manager works with.
class NetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The peer is a member and so already has its port here. The settings must hold that port
    // before a test calls Connect or ConnectSub, which take no address.
    Engine::Settings::OverrideForTests(
        {{"net", {{"game_server_host", "127.0.0.1"}, {"game_server_port", peer.Port()}}}});
    Loom::App::SetStartUpLogger(log.Get());
    Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold");
    main.Initialized(Loom::ConnectType::Main);
    sub.Initialized(Loom::ConnectType::Sub);
    Loom::App::SetNet(mainKit, subKit);
    Manager().Initialize();
  }
  // Undoes the process-wide state in turn: the manager is disposed while the kits are still
  // published, then both sockets are closed and unpublished. SetScreens(nullptr) drops the pointer
  // to a screens object that lived in a test's own stack frame.
  void TearDown() override {
    Manager().Dispose();
    NetManager::SetScreens(nullptr);
    main.DisConnect();
    sub.DisConnect();
    Loom::App::SetNet(nullptr, nullptr);
    Loom::App::SetStartUpLogger(nullptr);
    Engine::Settings::Reload();
  }

  static NetManager& Manager() { return NetManager::Instance(); }
  bool Until(const std::function<bool()>& done) { return NetTest::RunUntil(runtime, done); }
  // The heartbeat requests the peer got on one connection.
  std::vector<Protocol::HeartBeatReq> Heartbeats(std::size_t connection) {
    // Decodes everything received so far on each call, so the size is a running total and can be
    // polled from Until. Any other command on the connection fails the test, which limits this
    // helper to connections that carry nothing but heartbeats.
    std::vector<Protocol::HeartBeatReq> beats;
    for (const auto& [cmd, body] : NetTest::Frames(peer.Received(connection))) {
      EXPECT_EQ(cmd, static_cast<std::uint32_t>(Protocol::MsgIDs::HeartBeatReq));
      beats.emplace_back().ParseFromArray(body.data(), static_cast<int>(body.size()));
    }
    return beats;
  }
  // The argument is a zero-based index while Accepted takes a count, hence the + 1. Both ends are
  // awaited, because the peer can accept before the client has noticed that it is connected. A
  // failed ASSERT leaves this helper but not the calling test.
  void ConnectMain(std::size_t connection = 0) {
    Manager().Connect();
    ASSERT_TRUE(Until([&] { return peer.Accepted(connection + 1) && main.IsConnect(); }));
  }
  // Counts 60 steps to the second, so 4.5 seconds are 270 steps. The short real sleep in each step
  // gives socket traffic time to arrive while game time runs much faster than the clock.
  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      runtime.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // Members are destroyed in reverse order, so the log outlives the runtime, the peer and the
  // kits.
  NetTest::SharedLog log;
  TestSupport::TestRuntime runtime;
  NetTest::TcpPeer peer;
  // Published as App::Net and App::SubNet.
  std::shared_ptr<Loom::NetKit> mainKit = std::make_shared<Loom::NetKit>();
  std::shared_ptr<Loom::NetKit> subKit = std::make_shared<Loom::NetKit>();
  // These references bind to the kits above, so they must stay declared after mainKit and subKit.
  Loom::NetKit& main = *mainKit;
  Loom::NetKit& sub = *subKit;
};

TEST_F(NetManagerTest, AConnectedMainConnectionBeatsAtOnceAndThenEveryFiveSeconds) {
  ConnectMain();
  ASSERT_TRUE(Until([&] { return Heartbeats(0).size() == 1; }));
  EXPECT_EQ(log.Count('I', "OnNetConnectCompleted: True Connecting"), 1);
  EXPECT_EQ(log.Count('I', "NetMgr.Send: HeartBeatReq"), 1);
  EXPECT_GT(Heartbeats(0)[0].timestamp(), 1600000000000);
  // Stops short of the five-second interval: the count must still be 1 here and reach 2 soon
  // after.
  StepSeconds(4.5);
  EXPECT_EQ(Heartbeats(0).size(), 1u);
  ASSERT_TRUE(Until([&] { return Heartbeats(0).size() == 2; }));

  // The answer is logged with its delays.
  Protocol::HeartBeatAck ack;
  // The first delay is the server stamp minus the client stamp, 140 - 100 = 40. The second depends
  // on the current clock, so the expected log text ends before its number.
  ack.set_ctimestamp(100);
  ack.set_stimestamp(140);
  peer.Write(0, Loom::NetCoder::Encode(Protocol::MsgIDs::HeartBeatAck, Body(ack)));
  ASSERT_TRUE(Until([&] { return log.Count('I', "收到心跳包 C->S 延迟: 40 S->C 延迟: ") == 1; }));

  // Once the connection is gone the loop ends.
  peer.Reset(0);
  ASSERT_TRUE(Until([&] { return log.Count('I', "OnNetConnectCompleted: False DisConnect") == 1; }));
  // Six seconds are longer than one interval, so a loop that was still alive would log a third
  // heartbeat.
  StepSeconds(6);
  EXPECT_EQ(log.Count('I', "发送心跳包"), 2);
}

TEST_F(NetManagerTest, AHeartbeatTimeoutReconnectsAndTheHeartbeatDoesNotDouble) {
  ConnectMain();
  ASSERT_TRUE(Until([&] { return Heartbeats(0).size() == 1; }));
  // Two answers of the same kind show that the code decides. The first leaves its api unset and is
  // logged as "0 2" with no further effect; the second is logged as "4 3" and starts the
  // reconnect, which the peer sees as its second connection.
  Protocol::CommonAck other;
  other.set_code(Protocol::ResNotEnough);
  Protocol::CommonAck timeout;
  timeout.set_api(Protocol::MsgIDs::LoginAck);
  timeout.set_code(Protocol::HeartBeatTimeout);
  peer.Write(0, Loom::NetCoder::Encode(Protocol::MsgIDs::CommonAck, Body(other)));
  peer.Write(0, Loom::NetCoder::Encode(Protocol::MsgIDs::CommonAck, Body(timeout)));
  ASSERT_TRUE(Until([&] { return peer.Accepted(2) && Heartbeats(1).size() == 1; }));
  EXPECT_EQ(log.Count('I', "收到 CommonAck 事件 0 2"), 1);
  EXPECT_EQ(log.Count('I', "收到 CommonAck 事件 4 3"), 1);
  EXPECT_EQ(log.Count('I', "收到心跳超时，断开连接"), 1);
  EXPECT_EQ(log.Count('I', "NetMgr 开始重连逻辑服"), 1);

  // One interval passes on the new connection, which gives the beat on connecting plus one more.
  // If the loop of the old connection had survived, its beats would go out here too and the count
  // would pass 2 within the extra 0.2 seconds.
  StepSeconds(5.5);
  ASSERT_TRUE(Until([&] { return Heartbeats(1).size() >= 2; }));
  StepSeconds(0.2);
  EXPECT_EQ(Heartbeats(1).size(), 2u);
  EXPECT_EQ(Heartbeats(0).size(), 1u);
}

TEST_F(NetManagerTest, SendsGoOutOnlyWhileTheConnectionIsConnected) {
  Protocol::ChatReq chat;
  chat.set_content("hello");
  // Send writes its "NetMgr.Send" line whatever the state of the connection, and "NetMgr.Sending"
  // when the message really goes out. That is why two sends are logged below while none may have
  // left.
  Manager().Send(Protocol::MsgIDs::ChatReq, chat);  // no client yet
  main.Connect("127.0.0.1", peer.Port(), 30);
  Manager().Send(Protocol::MsgIDs::ChatReq, chat);  // connecting
  EXPECT_EQ(log.Count('I', "NetMgr.Send: ChatReq"), 2);
  // A loopback connection can be made before the send: still connecting after it, it was then too.
  if (main.IsConnecting()) EXPECT_EQ(log.Count('I', "NetMgr.Sending"), 0);
  ASSERT_TRUE(Until([&] { return peer.Accepted(1) && main.IsConnect(); }));

  Manager().ConnectSub();
  ASSERT_TRUE(Until([&] { return peer.Accepted(2) && sub.IsConnect(); }));
  ASSERT_TRUE(Until([&] { return log.Count('I', "NetMgr 收到订阅服连接成功了 2 ") == 1; }));
  Manager().SendSub(Protocol::MsgIDs::ChatReq, chat);
  ASSERT_TRUE(Until([&] { return !NetTest::Frames(peer.Received(1)).empty(); }));
  const auto frames = NetTest::Frames(peer.Received(1));
  ASSERT_EQ(frames.size(), 1u);  // the sub connection has no heartbeat
  EXPECT_EQ(frames[0].first, static_cast<std::uint32_t>(Protocol::MsgIDs::ChatReq));
  EXPECT_EQ(frames[0].second, Body(chat));
  EXPECT_EQ(log.Count('I', "NetMgr.SendingSub"), 1);
}

TEST_F(NetManagerTest, EveryServerMessageRaisesItsOwnEventAndNothingElseDoes) {
  std::vector<std::string> raised;
  auto* bus = Loom::App::Event();
  // The second parameter is a default message that is never read; it just carries the type T into
  // the generic lambda. Each listener notes its own id, so raised shows which events fired and in
  // what order.
  auto listen = [&](int id, auto typed) {
    using T = decltype(typed);
    bus->AddEvent(MessageParser::EventId(id),
                  Loom::EventDelegate<T>([&raised, id](const T&) { raised.push_back(std::to_string(id)); }));
  };
  listen(4, Protocol::LoginAck());
  listen(5, Protocol::KickOffAck());
  listen(7, Protocol::LoginChatAck());
  listen(9, Protocol::ChatAck());
  // These ids must raise nothing, so the message type their listeners are registered with does not
  // matter.
  for (int id : {1, 3, 6, 8}) listen(id, Protocol::KickOffAck());
  Protocol::ChatNtf received;
  Loom::EventDelegate<Protocol::ChatNtf> onChat([&](const Protocol::ChatNtf& m) { received = m; });
  NetManager::AddNetEvent(Protocol::MsgIDs::ChatNtf, onChat);

  Protocol::ChatNtf chat;
  chat.set_name("n");
  chat.set_type(Protocol::TeamChat);
  // The silent ids come first and the four real ones last, in the order expected below. An empty
  // body still parses: it gives a message with default fields.
  for (int id : {1, 3, 6, 8, 11, -1, 4, 5, 7, 9}) MessageParser::ParseAndDispatchEvent(id, {});
  MessageParser::ParseAndDispatchEvent(10, Body(chat));
  EXPECT_EQ(raised, (std::vector<std::string>{"4", "5", "7", "9"}));
  EXPECT_TRUE(Protocol::Equals(received, chat));

  // A body that does not parse is logged and dropped.
  raised.clear();
  // A lone protobuf field tag with its value missing, so the parse fails before an event is
  // raised.
  MessageParser::ParseAndDispatchEvent(4, {0x08});
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(log.Count('E', "does not parse"), 1);

  // Removal is given the same delegate object that was added, which is why onChat has a name.
  // Clearing received first makes sure that an empty name below means no new event, not an old
  // value.
  NetManager::RemoveNetEvent(Protocol::MsgIDs::ChatNtf, onChat);
  received.Clear();
  MessageParser::ParseAndDispatchEvent(10, Body(chat));
  EXPECT_EQ(received.name(), "");

  // Through the socket: a frame reaches its event on a later frame of the main loop.
  ConnectMain();
  // The listener for id 5 is still registered and raised was emptied above, so exactly one entry
  // is expected.
  peer.Write(0, Loom::NetCoder::Encode(Protocol::MsgIDs::KickOffAck, {}));
  ASSERT_TRUE(Until([&] { return raised.size() == 1; }));
  EXPECT_EQ(raised[0], "5");
}

TEST_F(NetManagerTest, DisconnectClosesTheMainConnectionOnlyAndShowsTheLoginView) {
  struct LoginViews : Marigold::INetScreens {
    void OpenLoginView() override { ++opened; }
    int opened = 0;
  } loginViews;
  NetManager::SetScreens(&loginViews);
  ConnectMain();
  Manager().ConnectSub();
  ASSERT_TRUE(Until([&] { return peer.Accepted(2) && sub.IsConnect(); }));
  // The status is read straight after the call with no frame in between, so the close has to take
  // effect inside Disconnect itself.
  Manager().Disconnect();
  EXPECT_EQ(main.GetNetStatus(), Loom::SocketStatus::DisConnect);
  EXPECT_TRUE(sub.IsConnect());
  EXPECT_EQ(loginViews.opened, 1);
}

TEST_F(NetManagerTest, TheChatModelFilesByTypeAndTheLoginModelWidensTheServerId) {
  int chatEvents = 0;
  Loom::App::Event()->AddEvent(Marigold::Define::Net::RECEIVECHATMSG, Loom::EventDelegate<>([&] { ++chatEvents; }));
  auto& chats = Marigold::ChatModel::Instance();
  // Messages from earlier tests may still be in the model, so the new ones are found from this
  // offset: "a" at before and "c" at before + 1. The team message "b" must not appear between
  // them.
  const std::size_t before = chats.GetAllMsg(Protocol::WorldChat).size();  // the model lives for the process
  for (auto [type, text] :
       {std::pair{Protocol::WorldChat, "a"}, {Protocol::TeamChat, "b"}, {Protocol::WorldChat, "c"}}) {
    Protocol::ChatNtf message;
    message.set_type(type);
    message.set_content(text);
    chats.AddMsg(message);
  }
  const auto& world = chats.GetAllMsg(Protocol::WorldChat);
  ASSERT_EQ(world.size(), before + 2);
  EXPECT_EQ(world[before].content(), "a");
  EXPECT_EQ(world[before + 1].content(), "c");
  EXPECT_TRUE(chats.GetAllMsg(Protocol::GuildChat).empty());
  EXPECT_EQ(chatEvents, 3);

  Protocol::LoginAck login;
  // Too large for 32 bits, so a narrowing anywhere on the way would change it.
  login.set_playerid(1234567890123);
  // A negative id shows that the sign survives the widening; zero extension would give 4294967295
  // instead.
  login.set_serverid(-1);
  login.set_openid("open");
  auto& model = Marigold::LoginModel::Instance();
  model.SetData(login);
  EXPECT_EQ(model.OpenID, "open");
  EXPECT_EQ(model.PlayerID, 1234567890123);
  EXPECT_EQ(model.ServerID, -1);
}

}  // namespace
}  // namespace ProtocolTest
