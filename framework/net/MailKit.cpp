/*
 * Composes the feedback text and carries it out of the program by one of two routes.
 * SendMailByMailApp gathers the device facts, puts them in a block above the player's text, packs
 * the result into a mailto link and opens it; SendMailTo adds no block and hands the message to
 * SmtpSender. The installed language source is static, so every kit shares it, and it must be set
 * before a mail is built for the language line to be filled.
 */
#include "framework/net/MailKit.h"

#include <cctype>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/Utility.h"
#include "framework/res/GameSetting.h"
#include "platform/core/Device.h"
#include "platform/core/Numbers.h"

namespace Loom {
namespace {

// The address goes into the link unescaped, so characters that would end or split the address part
// are refused: "x?cc=y" would otherwise open the field list early.
bool IsSafeAddress(std::string_view address) {
  if (address.empty()) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f || c == '?' || c == '&' || c == '#' || c == '%' || c == ',') return false;
  return true;
}

// The region subtag of a language tag ("pt-BR" gives "BR", "zh-Hant-TW" gives "TW").
std::string RegionOf(std::string_view tag) {
  std::size_t start = tag.find('-');
  // For "zh-Hant-TW" the first pass looks at "Hant", which is not two letters, and the second at
  // "TW". The leading subtag is never tested, so a bare "en" gives "".
  while (start != std::string_view::npos) {
    const std::size_t end = tag.find('-', start + 1);
    const std::string_view part = tag.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
    if (part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
        std::isalpha(static_cast<unsigned char>(part[1]))) {
      return {static_cast<char>(std::toupper(static_cast<unsigned char>(part[0]))),
              static_cast<char>(std::toupper(static_cast<unsigned char>(part[1])))};
    }
    start = end;
  }
  return "";
}

// A function-local static is built on first use, so installing a source during another file's
// static initialisation finds it ready.
std::shared_ptr<const MailKit::ILanguageSource>& LanguageSource() {
  static std::shared_ptr<const MailKit::ILanguageSource> source;
  return source;
}

}  // namespace

void MailKit::SetLanguageSource(std::shared_ptr<const ILanguageSource> source) { LanguageSource() = std::move(source); }

IKitMaker<MailKit>& MailKit::Maker() {
  static PlainKitMaker<MailKit> maker;
  return maker;
}

std::string MailKit::GetPlatformName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__EMSCRIPTEN__)
  return "WebGL";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
  return "iOS";
#else
  return "MacOSX";
#endif
#elif defined(_WIN32)
  return "Windows";
#else
  return "Unsupported";
#endif
}

std::string MailKit::EscapeURL(std::string_view url) { return Utility::Url::Escape(url); }

MailKit::DeviceInfo MailKit::CurrentDeviceInfo() const {
  DeviceInfo info;
  // Without settings the version stays empty; the block keeps its "VERSION:" line all the same.
  if (const auto* setting = GameSettingData::Setting()) info.version = setting->appInfo.appVersion;
  info.country = RegionOf(Engine::Device::Language());
  if (const auto& source = LanguageSource()) info.language = source->CurrentLanguageName();
  info.platform = GetPlatformName();
  return info;
}

std::string MailKit::BuildMailText(const std::string& body, const std::string& uid, const std::string& deviceId,
                                   int mainlineLevel, const DeviceInfo& info) {
  std::string text;
  text += "--------------------\n";
  text += "USER_ID:" + uid + "\n";
  text += "VERSION:" + info.version + "\n";
  text += "DEVICEID:" + deviceId + "\n";
  text += "COUNTRY:" + info.country + "\n";
  text += "LANGUAGE:" + info.language + "\n";
  text += "Platform:" + info.platform + "\n";
  text += Format("MainlineLevel:{0}", {Engine::FormatInt(mainlineLevel)}) + "\n";
  text += "\n";
  text += body;
  return text;
}

std::string MailKit::BuildMailLink(const std::vector<std::string>& toEmails, const std::string& subject,
                                   const std::string& mailText) {
  std::string addresses;
  for (const auto& address : toEmails) {
    if (!IsSafeAddress(address)) {
      LogKit::E("[Mail] an address that is not a plain mail address is left out");
      continue;
    }
    // Testing the joined text rather than a position keeps a skipped first address from leaving a
    // leading comma. When no address passes, the link is still built with an empty recipient part.
    if (!addresses.empty()) addresses += ",";
    addresses += address;
  }
  // Escaping turns a "&" or line feed inside the two texts into percent codes, so neither text can
  // end its field.
  return "mailto:" + addresses + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(mailText);
}

void MailKit::SendMailByMailApp(const std::vector<std::string>& toEmails, const std::string& subject,
                                const std::string& body, const std::string& uid, const std::string& deviceId,
                                int mainlineLevel) const {
  const std::string text = BuildMailText(body, uid, deviceId, mainlineLevel, CurrentDeviceInfo());
  Engine::Device::OpenURL(BuildMailLink(toEmails, subject, text));
}

void MailKit::SendMailTo(const std::string& PlayerTag, const std::string& fromEmail, std::string fromEmailPwd,
                         const std::vector<std::string>& toEmails, const std::string& subject, const std::string& body,
                         SendCompletedEventHandler callback) const {
  // The address is both the sender and the sign-in name, hence its two uses here.
  SmtpSender::SendAsync(SmtpServer::FromSettings(), MailMessage{fromEmail, toEmails, subject, body}, fromEmail,
                        std::move(fromEmailPwd), "KY_Comment【" + PlayerTag + "】", std::move(callback));
}

}  // namespace Loom
