#include "framework/net/SmtpSender.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include "framework/net/CryptoAES.h"
#include "platform/core/MainThread.h"
#include "platform/core/Numbers.h"
#include "platform/core/Settings.h"

namespace Loom {
namespace {

// Line feeds, lone or after a carriage return, become CRLF.
std::string WithCrlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') out += "\r\n";
    else out += text[i];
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

// The whole exchange, on a background thread. "" when the server took the mail.
std::string Transfer(const SmtpServer& server, const MailMessage& message, std::string& user, std::string& password) {
  CURL* curl = curl_easy_init();
  if (!curl) return "the mail transfer could not start";
  char errors[CURL_ERROR_SIZE] = {};
  Upload upload{SmtpSender::BuildMessage(message)};
  curl_slist* recipients = nullptr;
  for (const auto& to : message.to) recipients = curl_slist_append(recipients, ("<" + to + ">").c_str());
  const std::string url = server.Url();
  const std::string from = "<" + message.from + ">";

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(server.startTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Upload::Read);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(server.timeoutMs));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);

  const CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  Wipe(password);
  Wipe(user);
  if (code == CURLE_OK) return "";
  return *errors ? std::string(errors) : std::string(curl_easy_strerror(code));
}

void Complete(const SendCompletedEventHandler& completed, SendCompletedEventArgs args) {
  if (!completed) return;
  Engine::MainThread::Post([completed, args = std::move(args)] { completed(args); });
}

}  // namespace

SmtpServer SmtpServer::FromSettings() {
  SmtpServer server;
  server.host = Engine::Settings::GetString("mail.smtp_host");
  server.port = Engine::Settings::GetInt("mail.smtp_port", 587);
  return server;
}

std::string SmtpServer::Url() const { return "smtp://" + host + ":" + Engine::FormatInt(port); }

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
  text += "Subject: =?UTF-8?B?" + CryptoAES::ToBase64(message.subject) + "?=\n";
  text += "MIME-Version: 1.0\n";
  text += "Content-Type: text/plain; charset=UTF-8\n";
  text += "Content-Transfer-Encoding: 8bit\n";
  text += "\n";
  text += message.body;
  if (text.back() != '\n') text += "\n";
  return WithCrlf(text);
}

void SmtpSender::SendAsync(SmtpServer server, MailMessage message, std::string user, std::string password,
                           std::string userState, SendCompletedEventHandler completed) {
  SendCompletedEventArgs args{std::move(userState), false, ""};
  const bool plain = IsPlainAddress(message.from) && !message.to.empty() &&
                     std::all_of(message.to.begin(), message.to.end(), IsPlainAddress);
  if (server.host.empty() || HasLineBreak(server.host) || !plain) {
    Wipe(password);
    args.error = server.host.empty() ? "no SMTP host is configured" : "an address is not a plain mail address";
    Complete(completed, std::move(args));
    return;
  }
  std::thread([server = std::move(server), message = std::move(message), user = std::move(user),
               password = std::move(password), args = std::move(args), completed = std::move(completed)]() mutable {
    args.error = Transfer(server, message, user, password);
    args.success = args.error.empty();
    Complete(completed, std::move(args));
  }).detach();
}

}  // namespace Loom
