#pragma once
// The feedback mail (App::Mail): opens the device's mail application on a prefilled message whose
// body starts with a block describing the device and the player's progress; the player sends it.
//
//   App::Mail()->SendMailByMailApp({supportAddress}, title, text, "", Engine::Device::DeviceId(), level);
//
// opens "mailto:<addresses>?subject=<subject>&body=<block + text>" through Engine::Device::OpenURL.
// SendMailTo sends a mail itself, by SMTP submission with TLS (SmtpSender). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/KitMaker.h"
#include "framework/net/SmtpSender.h"

namespace Loom {

class MailKit {
 public:
  // Where the device block's language name comes from. The localisation kit lies beside this
  // layer, so the program installs an adaptor to it (SetLanguageSource) once, at start-up.
  class ILanguageSource {
   public:
    virtual ~ILanguageSource() = default;
    virtual std::string CurrentLanguageName() const = 0;  // "English"
  };
  static void SetLanguageSource(std::shared_ptr<const ILanguageSource> source);

  // What the block says about the device.
  struct DeviceInfo {
    std::string version;   // the application's version string
    std::string country;   // two-letter region code of the device, "" when unknown
    std::string language;  // name of the current language ("English")
    std::string platform;  // GetPlatformName()
  };

  // What App makes at start-up: a new kit.
  static IKitMaker<MailKit>& Maker();

  // Builds the mail link and hands it to the platform's URL opener. Addresses that could break
  // out of the link's address part (holding "?", "&", "#", "%", ",", spaces or control
  // characters) are left out with an error log.
  void SendMailByMailApp(const std::vector<std::string>& toEmails, const std::string& subject, const std::string& body,
                         const std::string& uid, const std::string& deviceId, int mainlineLevel) const;

  // "Editor", "MacOSX", "Windows", "iOS", "Android", "WebGL" or "Unsupported".
  static std::string GetPlatformName();
  // UTF-8 percent-encoding; a space is "%20", never "+".
  static std::string EscapeURL(std::string_view url);

  // The eight lines of the device block (each ending in a line feed), an empty line, the body.
  static std::string BuildMailText(const std::string& body, const std::string& uid, const std::string& deviceId,
                                   int mainlineLevel, const DeviceInfo& info);
  static std::string BuildMailLink(const std::vector<std::string>& toEmails, const std::string& subject,
                                   const std::string& mailText);

  // Sends the mail from `fromEmail` to every address through the submission host of the settings
  // (SmtpServer::FromSettings), signing in with the address and its password for this send only.
  // The callback gets the token "KY_Comment【" + PlayerTag + "】" with the outcome, failures
  // included, on the main thread.
  void SendMailTo(const std::string& PlayerTag, const std::string& fromEmail, std::string fromEmailPwd,
                  const std::vector<std::string>& toEmails, const std::string& subject, const std::string& body,
                  SendCompletedEventHandler callback) const;

  // The language is the installed source's ("" without one).
  DeviceInfo CurrentDeviceInfo() const;
};

}  // namespace Loom
