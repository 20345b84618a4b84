/*
 * Answers the game's questions about its device, from values that setters store, from the
 * environment and from the preference store. The stored values and the recorded links live in one
 * static State reached through Current(), so ResetForTests clears them together; the device id
 * goes through Prefs instead and is untouched by that reset. Language() tries environment
 * variables in turn until LanguageTag accepts one. OpenURL() records a link, then makes it pass
 * the scheme check and the setting before LaunchOpener gives it to SDL.
 */
#include "platform/core/Device.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Settings.h"

namespace Engine {
namespace {

constexpr const char* kDeviceIdKey = "engine.device_id";
constexpr const char* kDefaultLanguage = "en-US";

struct State {
  Device::Size screen{1080, 1920};
  std::optional<Device::Rect> safeArea;
  bool keepAwake = false;
  std::vector<std::string> openedUrls;
};

// Built on the first call, so the state is usable even from another file's static initialiser.
State& Current() {
  static State state;
  return state;
}

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One subtag in its usual case: language "pt", script "Hant", region "BR", variant "valencia".
std::string Subtag(std::string_view part, bool isLanguage) {
  std::string out(part);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // After the language, length alone picks the case: "br" becomes "BR", "hant" becomes "Hant",
    // and five letters or more go lowercase.
    bool upper = !isLanguage && (out.size() <= 3 || (out.size() == 4 && i == 0));
    out[i] = upper ? Upper(out[i]) : Lower(out[i]);
  }
  return out;
}

// "pt_BR.UTF-8@euro" -> "pt-BR", "zh_hant_tw" -> "zh-Hant-TW"; nullopt for "C", "POSIX" or junk.
std::optional<std::string> LanguageTag(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale == "C" || locale == "POSIX") return std::nullopt;
  std::string tag;
  // Running while start <= size makes a trailing separator yield one empty last part, which fails
  // the length test: "en_" gives nullopt, not "en". An empty locale fails the same way.
  for (std::size_t start = 0; start <= locale.size();) {
    std::size_t end = std::min(locale.find_first_of("_-", start), locale.size());
    std::string_view part = locale.substr(start, end - start);
    bool isLanguage = tag.empty();
    bool valid = part.size() >= (isLanguage ? 2u : 1u) && part.size() <= 8 &&
                 std::all_of(part.begin(), part.end(), IsAsciiAlnum);
    if (!valid) return std::nullopt;
    tag += (isLanguage ? "" : "-") + Subtag(part, isLanguage);
    start = end + 1;
  }
  return tag;
}

std::string NewDeviceId() {
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id(32, '0');
  for (char& c : id) c = "0123456789abcdef"[digit(random)];
  return id;
}

bool HasScheme(std::string_view url, std::string_view scheme) {
  return url.size() > scheme.size() &&
         std::equal(scheme.begin(), scheme.end(), url.begin(), [](char s, char u) { return s == Lower(u); });
}

bool MayOpen(std::string_view url) {
  return HasScheme(url, "http://") || HasScheme(url, "https://") || HasScheme(url, "mailto:");
}

// What the log may say of a link: a mail link carries addresses and the player's text, so only
// its kind is named.
std::string Described(std::string_view url) {
  return HasScheme(url, "mailto:") ? std::string("a mail link") : std::string(url);
}

// The desktop's own opener (the browser, the mail client) gets the link as one argument: no
// shell ever sees it.
bool LaunchOpener(const std::string& url) {
  if (::SDL_OpenURL(url.c_str()) != 0) {
    LogWarning(std::string("cannot open ") + Described(url) + ": " + ::SDL_GetError());
    return false;
  }
  LogInfo("opened " + Described(url));
  return true;
}

}  // namespace

std::string Device::Language() {
  for (const char* name : {"MARIGOLD_LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    // An unusable value does not end the search: LC_ALL=C with LANG=pt_BR.UTF-8 still gives
    // "pt-BR".
    if (auto tag = LanguageTag(value)) return *tag;
  }
  return kDefaultLanguage;
}

std::string Device::DeviceId() {
  std::string id = Prefs::GetString(kDeviceIdKey);
  if (!id.empty()) return id;
  id = NewDeviceId();
  Prefs::SetString(kDeviceIdKey, id);
  Prefs::Save();
  return id;
}

Device::Size Device::ScreenSize() { return Current().screen; }

void Device::SetScreenSize(int width, int height) { Current().screen = {width, height}; }

Device::Rect Device::SafeArea() {
  const State& state = Current();
  // Until an area is set, the answer follows later SetScreenSize calls; once set, it stays as
  // given when the screen size changes.
  if (state.safeArea) return *state.safeArea;
  return {0, 0, static_cast<float>(state.screen.width), static_cast<float>(state.screen.height)};
}

void Device::SetSafeArea(Rect area) { Current().safeArea = area; }

bool Device::KeepAwake() { return Current().keepAwake; }

void Device::SetKeepAwake(bool keepAwake) { Current().keepAwake = keepAwake; }

bool Device::OpenURL(std::string url) {
  // Recorded before the checks, so OpenedUrls() also lists links that are refused or not opened.
  Current().openedUrls.push_back(url);
  if (!MayOpen(url)) {
    LogWarning("refused to open a link that is neither http(s) nor mailto");
    return false;
  }
  if (!Settings::GetBool("device.allow_open_url", false)) {
    LogInfo("would open " + Described(url) + " (opening links is off in the settings)");
    return false;
  }
  return LaunchOpener(url);
}

const std::vector<std::string>& Device::OpenedUrls() { return Current().openedUrls; }

void Device::ClearOpenedUrls() { Current().openedUrls.clear(); }

void Device::ResetForTests() { Current() = State{}; }

}  // namespace Engine
