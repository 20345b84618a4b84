#pragma once
// Sends one plain-text mail by SMTP submission, in the background, over libcurl (on the web
// worker thread, beside the HTTP transfers). With STARTTLS
// required (the default) the server's certificate is checked by the standard rules (trusted
// chain, validity, host name) and nothing is sent before the channel is encrypted; the settings
// of no other connection change. The credentials serve that one send: they are neither kept
// nor logged.
//
//   SmtpSender::SendAsync(SmtpServer::FromSettings(), message, user, password, "token",
//                         [](const SendCompletedEventArgs& e) { ... });
//
// The completion runs on the main thread (queued), once for every send, failures included.
#include <functional>
#include <string>
#include <vector>

namespace Loom {

struct SmtpServer {
  std::string host;
  int port = 587;
  int timeoutMs = 10000;
  bool startTls = true;

  // The settings "mail.smtp_host" and "mail.smtp_port" (587 when absent), TLS required.
  static SmtpServer FromSettings();
  // "smtp://host:port".
  std::string Url() const;
};

struct MailMessage {
  std::string from;
  std::vector<std::string> to;
  std::string subject;
  std::string body;
};

struct SendCompletedEventArgs {
  std::string userState;  // the token given to SendAsync
  bool success = false;
  std::string error;  // why it failed, "" on success
};
using SendCompletedEventHandler = std::function<void(const SendCompletedEventArgs&)>;

class SmtpSender {
 public:
  // An empty host, or a sender or recipient that is not a plain address (no line breaks, no
  // angle brackets, no spaces), fails without a connection.
  static void SendAsync(SmtpServer server, MailMessage message, std::string user, std::string password,
                        std::string userState, SendCompletedEventHandler completed);

  // The message as sent: headers (the subject as a UTF-8 encoded word), an empty line, the body,
  // every line ending in CRLF.
  static std::string BuildMessage(const MailMessage& message);
  static bool IsPlainAddress(const std::string& address);
};

}  // namespace Loom
