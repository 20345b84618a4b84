#pragma once
// What the game asks of the phone it runs on: language, a lasting device id, screen and safe area,
// screen sleep, the platform word, and opening links.
#include <string>
#include <vector>

namespace Engine {

class Device {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };
  // In screen pixels, y up from the bottom edge.
  struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
  };

  // The platform word in content paths ("Bundles/Android/...").
  static constexpr const char* PlatformName = "Android";

  // A language tag such as "en-US", from $MARIGOLD_LANGUAGE, else the locale ($LC_ALL,
  // $LC_MESSAGES, $LANG: "pt_BR.UTF-8" gives "pt-BR"); "en-US" when none is usable.
  static std::string Language();

  // 32 lowercase hex digits, made once and kept in the preference store ("engine.device_id").
  static std::string DeviceId();

  static Size ScreenSize();
  static void SetScreenSize(int width, int height);
  // The whole screen unless set.
  static Rect SafeArea();
  static void SetSafeArea(Rect area);

  static bool KeepAwake();
  static void SetKeepAwake(bool keepAwake);

  static int AndroidApiLevel() { return 33; }

  // Records the link. When the setting "device.allow_open_url" is true and the link is http(s) or
  // mailto, it is also handed to the desktop's opener (the browser or the mail client), which is
  // started apart from the game; returns whether it was. Logs what it opens (of a mail link only
  // that it is one).
  static bool OpenURL(std::string url);
  static const std::vector<std::string>& OpenedUrls();
  static void ClearOpenedUrls();

  // Back to the defaults: 1080 x 1920, the whole screen as safe area, screen sleep allowed,
  // no recorded links.
  static void ResetForTests();
};

}  // namespace Engine
