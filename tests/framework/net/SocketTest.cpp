// The socket client and the connection kit against a real TCP peer on 127.0.0.1: connect, frames
// both ways, frames split across reads, a frame too long, resets and closes by the peer, and
// reconnects, with every completion reaching the test through queued bus events.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/net/NetCoder.h"
#include "framework/net/NetKit.h"
#include "platform/core/MainThread.h"
#include "platform/core/Node.h"
#include "tests/framework/net/NetTestSupport.h"

namespace NetTest {
namespace {

using Loom::ConnectType;
using Loom::NetKit;
using Loom::SocketStatus;
namespace NetEvents = Loom::Define::Net;

struct ConnectEvent {
  std::string id;
  bool success;
  SocketStatus status;
  bool onMainThread;
  bool operator==(const ConnectEvent& o) const {
    return id == o.id && success == o.success && status == o.status && onMainThread == o.onMainThread;
  }
};

class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loom::App::SetStartUpLogger(log.Get());
    Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold");
    auto* bus = Loom::App::Event();
    for (const char* id : {NetEvents::NET_CONNECT_COMPLETED, NetEvents::SUBNET_CONNECT_COMPLETED}) {
      bus->AddEvent(id, Loom::EventDelegate<bool, SocketStatus>([this, id](bool success, SocketStatus status) {
                      connects.push_back({id, success, status, Engine::MainThread::IsMain()});
                    }));
    }
    bus->AddEvent(NetEvents::NET_RECEIVE, Loom::EventDelegate<int, Bytes>([this](int cmd, const Bytes& body) {
                    received.emplace_back(cmd, body);
                    receivedOnMain = receivedOnMain && Engine::MainThread::IsMain();
                  }));
  }
  void TearDown() override {
    kit.DisConnect();
    Loom::App::SetStartUpLogger(nullptr);
  }

  bool Until(const std::function<bool()>& done) { return RunUntil(runtime, done); }
  // Connects the kit to the peer and waits for both sides.
  void ConnectToPeer(std::size_t connection = 0) {
    kit.Connect("127.0.0.1", peer.Port(), 30);
    ASSERT_TRUE(Until([&] { return peer.Accepted(connection + 1) && kit.IsConnect(); }));
  }
  std::vector<std::pair<std::uint32_t, Bytes>> PeerFrames(std::size_t connection = 0) {
    return Frames(peer.Received(connection));
  }

  SharedLog log;
  TestSupport::TestRuntime runtime;
  TcpPeer peer;
  NetKit kit;
  std::vector<ConnectEvent> connects;
  std::vector<std::pair<int, Bytes>> received;
  bool receivedOnMain = true;
};

TEST_F(SocketTest, ConnectsAndCarriesFramesBothWays) {
  EXPECT_EQ(kit.GetNetStatus(), SocketStatus::None);
  ConnectToPeer();
  ASSERT_TRUE(Until([&] { return !connects.empty(); }));
  EXPECT_EQ(connects,
            (std::vector<ConnectEvent>{{NetEvents::NET_CONNECT_COMPLETED, true, SocketStatus::Connecting, true}}));
  EXPECT_EQ(log.Count('I', "Client : 连接服务器 [ 127.0.0.1:" + std::to_string(peer.Port()) + " ] 成功"), 1);

  // Client to peer: frames arrive whole and in order.
  for (int i = 0; i < 20; ++i)
    kit.client()->Send(i, Bytes(static_cast<std::size_t>(i * 300), static_cast<std::uint8_t>(i)));
  ASSERT_TRUE(Until([&] { return PeerFrames().size() == 20; }));
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(PeerFrames()[static_cast<std::size_t>(i)].first, static_cast<std::uint32_t>(i));
    EXPECT_EQ(PeerFrames()[static_cast<std::size_t>(i)].second,
              Bytes(static_cast<std::size_t>(i * 300), static_cast<std::uint8_t>(i)));
  }

  // Peer to client: two frames in one write, then one split over three writes, then an empty body.
  Bytes two = Loom::NetCoder::Encode(4, Bytes{1, 2, 3});
  const Bytes second = Loom::NetCoder::Encode(10, Bytes{4});
  two.insert(two.end(), second.begin(), second.end());
  peer.Write(0, two);
  const Bytes split = Loom::NetCoder::Encode(9, Bytes(5000, 0x5A));
  peer.Write(0, Bytes(split.begin(), split.begin() + 5));
  ASSERT_TRUE(Until([&] { return received.size() == 2; }));
  peer.Write(0, Bytes(split.begin() + 5, split.begin() + 3000));
  for (int i = 0; i < 20; ++i) runtime.Step();
  EXPECT_EQ(received.size(), 2u);
  peer.Write(0, Bytes(split.begin() + 3000, split.end()));
  peer.Write(0, Loom::NetCoder::Encode(2, Bytes{}));
  ASSERT_TRUE(Until([&] { return received.size() == 4; }));
  EXPECT_EQ(received[0], (std::pair<int, Bytes>{4, {1, 2, 3}}));
  EXPECT_EQ(received[1], (std::pair<int, Bytes>{10, {4}}));
  EXPECT_EQ(received[2], (std::pair<int, Bytes>{9, Bytes(5000, 0x5A)}));
  EXPECT_EQ(received[3], (std::pair<int, Bytes>{2, {}}));
  EXPECT_TRUE(receivedOnMain);
  // Payload bytes never reach the log.
  EXPECT_FALSE(log.Mentions("5A-5A"));
  EXPECT_FALSE(log.Mentions("9090"));
}

// Whatever ends the connection on the peer's side, the client drops it and says so.
TEST_F(SocketTest, APeerThatBreaksTheStreamIsDroppedAndReported) {
  struct Case {
    const char* name;
    std::function<void(TcpPeer&, std::size_t)> act;
    const char* log;
  };
  const Case cases[] = {
      {"reset", [](TcpPeer& p, std::size_t i) { p.Reset(i); }, "Client: 服务器断开连接 "},
      {"orderly close", [](TcpPeer& p, std::size_t i) { p.Close(i); }, "Socket异常，接收失败，可能断开连接"},
      {"frame too long",
       [](TcpPeer& p, std::size_t i) {
         p.Write(i, Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
       },
       "frame body too long"},
  };
  std::size_t connection = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ConnectToPeer(connection);
    ASSERT_TRUE(Until([&] { return connects.size() == 1; }));
    connects.clear();
    log.Clear();
    test.act(peer, connection);
    ASSERT_TRUE(Until([&] { return !connects.empty(); }));
    EXPECT_EQ(connects,
              (std::vector<ConnectEvent>{{NetEvents::NET_CONNECT_COMPLETED, false, SocketStatus::DisConnect, true}}));
    EXPECT_EQ(kit.GetNetStatus(), SocketStatus::DisConnect);
    EXPECT_TRUE(log.Mentions(test.log));
    EXPECT_TRUE(received.empty());
    // Sending now does nothing, and no stale byte reaches the next connection.
    kit.client()->Send(1, Bytes{1});
    connects.clear();
    ++connection;
  }
}

TEST_F(SocketTest, UnreadBytesOfALostConnectionNeverReachTheNextOne) {
  ConnectToPeer();
  const Bytes frame = Loom::NetCoder::Encode(3, Bytes(20, 1));
  peer.Write(0, Bytes(frame.begin(), frame.begin() + 12));  // half a frame
  for (int i = 0; i < 20; ++i) runtime.Step();
  kit.Reconnect();
  ASSERT_TRUE(Until([&] { return peer.Accepted(2) && kit.IsConnect(); }));
  peer.Write(1, Loom::NetCoder::Encode(4, Bytes{7}));
  ASSERT_TRUE(Until([&] { return !received.empty(); }));
  for (int i = 0; i < 20; ++i) runtime.Step();
  EXPECT_EQ(received, (std::vector<std::pair<int, Bytes>>{{4, {7}}}));
}

TEST_F(SocketTest, FailedConnectsReportTheStatusBeforeTheCompletion) {
  // A port nobody listens on: take the peer's and close it.
  int closedPort = 0;
  {
    TcpPeer gone;
    closedPort = gone.Port();
  }
  kit.Connect("127.0.0.1", closedPort, 30);
  ASSERT_TRUE(Until([&] { return !connects.empty(); }));
  EXPECT_EQ(connects.back(), (ConnectEvent{NetEvents::NET_CONNECT_COMPLETED, false, SocketStatus::Connecting, true}));
  EXPECT_EQ(kit.GetNetStatus(), SocketStatus::DisConnect);

  connects.clear();
  kit.Connect("localhost", peer.Port(), 30);  // not an IPv4 literal
  ASSERT_TRUE(Until([&] { return !connects.empty(); }));
  EXPECT_FALSE(connects.back().success);
  EXPECT_EQ(peer.Count(), 0u);
}

TEST_F(SocketTest, ReconnectsGoThroughConnecting) {
  ConnectToPeer();
  ASSERT_TRUE(Until([&] { return connects.size() == 1; }));
  connects.clear();

  kit.Disconnect();  // the client stays
  EXPECT_EQ(kit.GetNetStatus(), SocketStatus::DisConnect);
  EXPECT_FALSE(kit.CheckConnect(false));
  EXPECT_FALSE(kit.CheckConnect(true));  // starts a reconnect
  // On loopback the connect may already have completed on the worker thread.
  auto status = kit.GetNetStatus();
  EXPECT_TRUE(status == SocketStatus::Connecting || status == SocketStatus::Connected);
  ASSERT_TRUE(Until([&] { return peer.Accepted(2) && !connects.empty(); }));
  EXPECT_EQ(connects,
            (std::vector<ConnectEvent>{{NetEvents::NET_CONNECT_COMPLETED, true, SocketStatus::Connecting, true}}));
  EXPECT_TRUE(kit.CheckConnect(true));

  kit.DisConnect();  // the client goes
  EXPECT_EQ(kit.client(), nullptr);
  EXPECT_EQ(kit.GetNetStatus(), SocketStatus::None);
  EXPECT_FALSE(kit.CheckConnect(true));
}

TEST_F(SocketTest, ASubConnectionReportsUnderItsOwnEvent) {
  kit.Initialized(ConnectType::Sub);
  ConnectToPeer();
  ASSERT_TRUE(Until([&] { return !connects.empty(); }));
  EXPECT_EQ(connects.front().id, NetEvents::SUBNET_CONNECT_COMPLETED);
}

TEST_F(SocketTest, AReconnectWithoutAnEarlierConnectIsRefused) {
  Loom::SocketClient client;
  client.Reconnect();
  EXPECT_EQ(log.Count('E', "无host port，无法重连"), 1);
  EXPECT_EQ(client.GetStatus(), SocketStatus::None);
  client.Send(1, Bytes{1});  // no connection: nothing happens
}

}  // namespace
}  // namespace NetTest
