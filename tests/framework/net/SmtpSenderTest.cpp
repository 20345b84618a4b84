// The SMTP sender against a plain SMTP server on 127.0.0.1 (no certificate can be trusted there,
// so these sends run without TLS; the mail kit's own sends require it).
#include "framework/net/SmtpSender.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "framework/net/CryptoAES.h"
#include "framework/net/MailKit.h"
#include "platform/core/Settings.h"
#include "tests/framework/net/NetTestSupport.h"

namespace NetTest {
namespace {

using Loom::MailMessage;
using Loom::SendCompletedEventArgs;
using Loom::SmtpSender;
using Loom::SmtpServer;

// One connection at a time; answers as its mode says and records the dialogue.
class SmtpPeer {
 public:
  // Accept says yes to everything. The two Refuse modes answer 550 to each recipient or 535 to the
  // sign-in. Silent takes the connection but never sends a greeting, which leaves the client
  // waiting.
  enum class Mode { Accept, RefuseRecipient, RefuseLogin, Silent };

  // Port 0 lets the system choose a free port, which is then read back for Port(). The thread
  // starts last, when every member it uses has been built.
  explicit SmtpPeer(Mode mode)
      : _mode(mode), _acceptor(_io, asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)) {
    _port = _acceptor.local_endpoint().port();
    _thread = std::thread([this] { Serve(); });
  }
  // A blocked read wakes on shutdown; closing a socket another thread is blocked on would not wake it.
  ~SmtpPeer() {
    asio::error_code ignored;
    {
      // This lock pairs with the one in Serve. Either the socket is already stored and gets shut
      // down here, or Serve takes the lock later, sees _stop and returns before it reads.
      std::lock_guard lock(_mutex);
      _stop = true;
      if (_socket) _socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    }
    // The thread uses the acceptor, so it has to end before the acceptor is closed.
    _thread.join();
    _acceptor.close(ignored);
  }
  int Port() const { return _port; }
  std::string Dialogue() {
    // Returns a copy made under the lock, because the server thread may still be appending.
    std::lock_guard lock(_mutex);
    return _dialogue;
  }
  std::string Data() {
    std::lock_guard lock(_mutex);
    return _data;
  }

 private:
  void Serve() {
    asio::error_code error;
    auto socket = std::make_shared<asio::ip::tcp::socket>(_io);
    // Polled, so that a peer nobody connects to still stops.
    _acceptor.non_blocking(true);
    for (;;) {
      if (_stop) return;
      _acceptor.accept(*socket, error);
      if (!error) break;
      // These two errors only mean that nobody has connected yet. Another error ends the thread.
      if (error != asio::error::would_block && error != asio::error::try_again) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // From here on a read may block, since the destructor can now wake it through _socket.
    socket->non_blocking(false);
    {
      std::lock_guard lock(_mutex);
      if (_stop) return;
      _socket = socket;
    }
    // Keeps the connection open without a word until the destructor sets _stop, so the client
    // meets silence and not a close.
    if (_mode == Mode::Silent) {
      while (!_stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    Say(*socket, "220 loopback ESMTP");
    std::string buffer;
    bool inData = false;
    char chunk[1024];
    while (!_stop) {
      const std::size_t n = socket->read_some(asio::buffer(chunk), error);
      if (error) return;
      // A read may bring part of a line or several lines at once. The buffer keeps what is left
      // over, and the inner loop takes out whole pieces until none remains.
      buffer.append(chunk, n);
      for (;;) {
        if (inData) {
          const std::size_t end = buffer.find("\r\n.\r\n");
          if (end == std::string::npos) break;
          // Keeps the line end of the last text line and drops the closing dot. For
          // "hi\r\n.\r\nQUIT\r\n" the match is at 2: "hi\r\n" is recorded, 7 characters are erased
          // and "QUIT\r\n" stays for the command branch.
          Record(_data, buffer.substr(0, end + 2));
          buffer.erase(0, end + 5);
          inData = false;
          Say(*socket, "250 queued");
          continue;
        }
        const std::size_t end = buffer.find("\r\n");
        if (end == std::string::npos) break;
        const std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        // Only command lines go into the dialogue, credentials included; the mail text goes into
        // _data.
        Record(_dialogue, line + "\n");
        inData = Answer(*socket, line);
      }
    }
  }
  // True when the mail text follows.
  bool Answer(asio::ip::tcp::socket& socket, const std::string& line) {
    // Checked first, because the line after a bare AUTH PLAIN is encoded credentials and matches
    // no command. A client that sends them on the AUTH line itself is answered by the other AUTH
    // branch.
    if (_awaitingCredentials) {
      _awaitingCredentials = false;
      Say(socket, _mode == Mode::RefuseLogin ? "535 authentication failed" : "235 accepted");
    } else if (line.starts_with("EHLO")) {
      // The reply does not offer STARTTLS, which the mail kit test below depends on.
      Say(socket, "250-loopback\r\n250 AUTH PLAIN LOGIN");
    } else if (line == "AUTH PLAIN") {
      _awaitingCredentials = true;
      Say(socket, "334 ");
    } else if (line.starts_with("AUTH")) {
      Say(socket, _mode == Mode::RefuseLogin ? "535 authentication failed" : "235 accepted");
    } else if (line.starts_with("RCPT")) {
      Say(socket, _mode == Mode::RefuseRecipient ? "550 no such mailbox" : "250 ok");
    } else if (line == "DATA") {
      Say(socket, "354 go on");
      return true;
    } else if (line == "QUIT") {
      Say(socket, "221 bye");
    } else {
      Say(socket, "250 ok");
    }
    return false;
  }
  void Say(asio::ip::tcp::socket& socket, const std::string& reply) {
    // A failed write is ignored here; the thread leaves its loop through a read error or _stop.
    asio::error_code ignored;
    asio::write(socket, asio::buffer(reply + "\r\n"), ignored);
  }
  void Record(std::string& into, const std::string& text) {
    std::lock_guard lock(_mutex);
    into += text;
  }

  Mode _mode;
  asio::io_context _io;
  asio::ip::tcp::acceptor _acceptor;
  int _port = 0;
  // Touched only by the server thread, so it needs no lock, unlike the two recorded texts.
  bool _awaitingCredentials = false;
  // Atomic because the loops of Serve read it without the lock.
  std::atomic<bool> _stop = false;
  std::mutex _mutex;
  std::shared_ptr<asio::ip::tcp::socket> _socket;
  std::string _dialogue;
  std::string _data;
  std::thread _thread;
};

class SmtpSenderTest : public ::testing::Test {
 protected:
  SmtpServer Plain(const SmtpPeer& peer, int timeoutMs = 10000) {
    return SmtpServer{"127.0.0.1", peer.Port(), timeoutMs, false};
  }
  // Sends and waits for the one completion.
  SendCompletedEventArgs Send(SmtpServer server, MailMessage message, const std::string& token = "t") {
    std::optional<SendCompletedEventArgs> result;
    int calls = 0;
    SmtpSender::SendAsync(std::move(server), std::move(message), "me@example.com", "pa55word", token,
                          [&](const SendCompletedEventArgs& e) {
                            result = e;
                            ++calls;
                          });
    EXPECT_TRUE(RunUntil(
        runtime, [&] { return calls > 0; }, 20000));
    // Three more frames give a second completion the chance to show up before the count is
    // checked.
    runtime.Step(3);
    EXPECT_EQ(calls, 1);
    // If no completion came, the caller gets a failed result that says so, and its own checks can
    // still run.
    return result.value_or(SendCompletedEventArgs{"none", false, "no completion"});
  }

  TestSupport::TestRuntime runtime;
  const MailMessage mail{
      "me@example.com", {"help@example.com", "desk@example.org"}, "Hello there 你好", "line one\n.dot line\nend"};
};

TEST_F(SmtpSenderTest, TheServerGetsTheSignInTheEnvelopeAndTheText) {
  SmtpPeer peer(SmtpPeer::Mode::Accept);
  const auto result = Send(Plain(peer), mail, "KY_Comment【p1】");
  EXPECT_TRUE(result.success) << result.error;
  EXPECT_EQ(result.userState, "KY_Comment【p1】");
  const std::string dialogue = peer.Dialogue();
  // The length is given because the text starts with a zero byte and would otherwise be cut to
  // nothing: 1 + 14 + 1 + 8 = 24. The whole encoded value is searched for, so it may stand on the
  // AUTH line or on a line of its own.
  EXPECT_NE(dialogue.find(Loom::CryptoAES::ToBase64(std::string("\0me@example.com\0pa55word", 24))), std::string::npos)
      << dialogue;
  EXPECT_NE(dialogue.find("MAIL FROM:<me@example.com>"), std::string::npos);
  EXPECT_NE(dialogue.find("RCPT TO:<help@example.com>"), std::string::npos);
  EXPECT_NE(dialogue.find("RCPT TO:<desk@example.org>"), std::string::npos);
  const std::string data = peer.Data();
  // A subject with non-ASCII characters travels as a Base64 encoded word in UTF-8.
  EXPECT_NE(data.find("Subject: =?UTF-8?B?" + Loom::CryptoAES::ToBase64("Hello there 你好") + "?=\r\n"),
            std::string::npos);
  EXPECT_NE(data.find("To: help@example.com, desk@example.org\r\n"), std::string::npos);
  // The body arrives unchanged, a leading dot included (dot-stuffed on the wire).
  EXPECT_NE(data.find("\r\n\r\nline one\r\n..dot line\r\nend\r\n"), std::string::npos) << data;
}

TEST_F(SmtpSenderTest, RefusalsAndSilenceEndInAFailedCompletion) {
  for (auto mode : {SmtpPeer::Mode::RefuseRecipient, SmtpPeer::Mode::RefuseLogin}) {
    SmtpPeer peer(mode);
    const auto result = Send(Plain(peer), mail);
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.error.empty());
    // After a refusal no complete mail text may have reached the peer.
    EXPECT_EQ(peer.Data(), "");
  }
  SmtpPeer silent(SmtpPeer::Mode::Silent);
  // The limit of 300 ms is the only thing that ends this send, as the peer neither answers nor
  // closes.
  const auto result = Send(Plain(silent, 300), mail);
  EXPECT_FALSE(result.success);
  EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
}

TEST_F(SmtpSenderTest, AddressesThatCouldInjectCommandsAndAMissingHostFailWithoutAConnection) {
  SmtpPeer peer(SmtpPeer::Mode::Accept);
  // The first entry would end the RCPT line and begin a second one. The others hold a space, lack
  // an @ or are empty.
  for (const char* bad : {"x@example.com>\r\nRCPT TO:<spy@example.com", "a b@example.com", "nobody", ""}) {
    MailMessage message = mail;
    message.to = {bad};
    EXPECT_FALSE(Send(Plain(peer), message).success);
  }
  EXPECT_FALSE(Send(SmtpServer{}, mail).success);
  // One check covers all the sends above: not a single command line reached the peer.
  EXPECT_EQ(peer.Dialogue(), "");
}

TEST_F(SmtpSenderTest, TheMailKitRequiresTlsSoAServerWithoutItGetsNoCredentials) {
  // Read before the override below, so these are the values without the test's host and port.
  const SmtpServer defaults = SmtpServer::FromSettings();
  EXPECT_TRUE(defaults.startTls);
  EXPECT_EQ(defaults.port, 587);
  EXPECT_EQ(defaults.timeoutMs, 10000);

  SmtpPeer peer(SmtpPeer::Mode::Accept);
  // Only host and port are replaced, so the TLS requirement stays on. Reload afterwards drops the
  // override for the tests that follow.
  Engine::Settings::OverrideForTests({{"mail", {{"smtp_host", "127.0.0.1"}, {"smtp_port", peer.Port()}}}});
  std::optional<SendCompletedEventArgs> result;
  Loom::MailKit().SendMailTo("p7", "me@example.com", "pa55word", {"help@example.com"}, "s", "b",
                             [&](const SendCompletedEventArgs& e) { result = e; });
  EXPECT_TRUE(RunUntil(
      runtime, [&] { return result.has_value(); }, 20000));
  Engine::Settings::Reload();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->userState, "KY_Comment【p7】");
  EXPECT_FALSE(result->success);
  // The client opens with EHLO, finds no STARTTLS in the answer and has to give up before any AUTH
  // line.
  EXPECT_EQ(peer.Dialogue().rfind("EHLO", 0), 0u) << peer.Dialogue();
  EXPECT_EQ(peer.Dialogue().find("AUTH"), std::string::npos) << peer.Dialogue();
}

}  // namespace
}  // namespace NetTest
