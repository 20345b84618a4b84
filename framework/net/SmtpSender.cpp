/*
 * Sends a plain-text mail over SMTP without blocking the caller. SendAsync checks the host and
 * addresses, then gives a MailJob to the web worker; the job's Prepare sets up the libcurl
 * transfer, and Finish or Fail ends it. Every outcome that is reported travels through Complete to
 * the main thread, carrying the caller's userState.
 */
#include "framework/net/SmtpSender.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "framework/net/CryptoAES.h"
#include "platform/core/MainThread.h"
#include "platform/core/Numbers.h"
#include "platform/core/Settings.h"
#include "platform/web/CurlJob.h"

namespace Loom {
namespace {

// Line feeds, lone or after a carriage return, become CRLF.
std::string WithCrlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Dropping each carriage return and writing a fresh pair at the line feed keeps "\r\n" from
    // becoming "\r\r\n". A carriage return without a line feed disappears.
    if (text[i] == '\r') continue;
    if (text[i] == '\n')
      out += "\r\n";
    else
      out += text[i];
  }
  return out;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Feeds the message to libcurl.
struct Upload {
  std::string data;
  std::size_t at = 0;
  static std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto& upload = *static_cast<Upload*>(self);
    // With 100 bytes of data and a 64-byte buffer the calls return 64, 36 and then 0, which tells
    // libcurl the message is over. The position never passes the end, so the subtraction cannot
    // wrap.
    const std::size_t n = std::min(size * count, upload.data.size() - upload.at);
    std::memcpy(buffer, upload.data.data() + upload.at, n);
    upload.at += n;
    return n;
  }
};

void Wipe(std::string& secret) {
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

void Complete(const SendCompletedEventHandler& completed, SendCompletedEventArgs args) {
  if (!completed) return;
  // The handler and the result are captured by value, because the job may be gone when the main
  // thread runs this.
  Engine::MainThread::Post([completed, args = std::move(args)] { completed(args); });
}

// The whole exchange, driven by the web worker thread; the completion goes to the main thread.
class MailJob : public Engine::Web::CurlJob {
 public:
  MailJob(SmtpServer server, MailMessage message, std::string user, std::string password, SendCompletedEventArgs args,
          SendCompletedEventHandler completed)
      : _server(std::move(server)),
        _message(std::move(message)),
        _user(std::move(user)),
        _password(std::move(password)),
        _args(std::move(args)),
        _completed(std::move(completed)) {}

  ~MailJob() override {
    // libcurl does not take ownership of the recipient list, so the job frees it.
    curl_slist_free_all(_recipients);
    if (_curl) curl_easy_cleanup(_curl);
    Wipe(_password);
    Wipe(_user);
  }

  // An empty return means the transfer is ready; other text is the error. The message text,
  // recipient list and error buffer are members because libcurl reads or writes them through
  // pointers during the transfer.
  std::string Prepare() override {
    _curl = curl_easy_init();
    if (!_curl) return "the mail transfer could not start";
    _upload.data = SmtpSender::BuildMessage(_message);
    for (const auto& to : _message.to) _recipients = curl_slist_append(_recipients, ("<" + to + ">").c_str());
    _url = _server.Url();
    _from = "<" + _message.from + ">";

    CURL* curl = _curl;
    curl_easy_setopt(curl, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, rather than going on
    // to send the password in plain text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(_server.startTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_USERNAME, _user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, _password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, _from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, _recipients);
    // For SMTP, upload mode is what makes libcurl send a mail, pulling its text through the read
    // function.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Upload::Read);
    curl_easy_setopt(curl, CURLOPT_READDATA, &_upload);
    // The limit covers the whole transfer, connecting included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(_server.timeoutMs));
    // libcurl runs on a worker thread here, where signal-based time-outs would disturb the
    // process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, _errors);
    // libcurl keeps its own copies of the credentials; ours are not needed past this point.
    Wipe(_password);
    Wipe(_user);
    return "";
  }

  CURL* Easy() const override { return _curl; }

  void Finish(CURLcode code) override {
    if (code == CURLE_OK) return End("", true);
    // The buffer holds libcurl's detailed message when it wrote one; otherwise the general text
    // for the code is used.
    End(*_errors ? std::string(_errors) : std::string(curl_easy_strerror(code)), true);
  }

  void Fail(std::string error, bool postCompletion) override { End(std::move(error), postCompletion); }

 private:
  void End(std::string error, bool postCompletion) {
    _args.error = std::move(error);
    // Success is derived from the error text, so a failure has to arrive with a non-empty one.
    _args.success = _args.error.empty();
    // Without postCompletion the handler is never called. The result is moved out here, so a job
    // can report only once.
    if (postCompletion) Complete(_completed, std::move(_args));
  }

  SmtpServer _server;
  MailMessage _message;
  std::string _user;
  std::string _password;
  SendCompletedEventArgs _args;
  SendCompletedEventHandler _completed;
  CURL* _curl = nullptr;
  curl_slist* _recipients = nullptr;
  Upload _upload;
  std::string _url;
  std::string _from;
  char _errors[CURL_ERROR_SIZE] = {};
};

}  // namespace

// Fields not set here keep the defaults of SmtpServer.
SmtpServer SmtpServer::FromSettings() {
  SmtpServer server;
  server.host = Engine::Settings::GetString("mail.smtp_host");
  server.port = Engine::Settings::GetInt("mail.smtp_port", 587);
  return server;
}

// The smtp scheme opens the connection unencrypted; the upgrade to TLS comes from the startTls
// option in Prepare.
std::string SmtpServer::Url() const { return "smtp://" + host + ":" + Engine::FormatInt(port); }

// Addresses are placed between angle brackets and in the comma-separated "To" header, so brackets
// and separators are refused. Refusing control characters keeps an address from adding header
// lines.
bool SmtpSender::IsPlainAddress(const std::string& address) {
  if (address.empty() || address.find('@') == std::string::npos) return false;
  return std::none_of(address.begin(), address.end(), [](unsigned char c) {
    return c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ';';
  });
}

std::string SmtpSender::BuildMessage(const MailMessage& message) {
  std::string to;
  for (const auto& address : message.to) to += (to.empty() ? "" : ", ") + address;
  std::string text;
  text += "From: " + message.from + "\n";
  text += "To: " + to + "\n";
  // As Base64 in an encoded word, the subject may hold any UTF-8 text, and a line break in it
  // cannot start a new header.
  text += "Subject: =?UTF-8?B?" + CryptoAES::ToBase64(message.subject) + "?=\n";
  text += "MIME-Version: 1.0\n";
  text += "Content-Type: text/plain; charset=UTF-8\n";
  text += "Content-Transfer-Encoding: 8bit\n";
  // The empty line ends the headers; what follows is the body.
  text += "\n";
  text += message.body;
  // The headers are already in the text, so back() is valid even with an empty body.
  if (text.back() != '\n') text += "\n";
  return WithCrlf(text);
}

void SmtpSender::SendAsync(SmtpServer server, MailMessage message, std::string user, std::string password,
                           std::string userState, SendCompletedEventHandler completed) {
  SendCompletedEventArgs args{std::move(userState), false, ""};
  // The explicit empty test is needed because all_of is true for an empty list.
  const bool plain = IsPlainAddress(message.from) && !message.to.empty() &&
                     std::all_of(message.to.begin(), message.to.end(), IsPlainAddress);
  if (server.host.empty() || HasLineBreak(server.host) || !plain) {
    Wipe(password);
    args.error = server.host.empty() ? "no SMTP host is configured" : "an address is not a plain mail address";
    // A refused mail is reported through the same handler as a failed transfer, so callers have
    // one place to look.
    Complete(completed, std::move(args));
    return;
  }
  Engine::Web::RunOnWorker(std::make_unique<MailJob>(std::move(server), std::move(message), std::move(user),
                                                     std::move(password), std::move(args), std::move(completed)));
}

}  // namespace Loom
