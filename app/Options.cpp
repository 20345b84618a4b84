/*
 * Turns the command-line words into one Options value in a single left-to-right pass, or into an
 * error message and no value. Flags with a value take the next word through a shared helper that
 * moves the loop's own index. The first bad word ends the pass, and a repeated flag overwrites its
 * earlier value.
 */
#include "app/Options.h"

#include "platform/core/Numbers.h"
#include "platform/render/Display.h"
#include "platform/web/Url.h"

const char* const kUsage =
    "usage: marigold [--offscreen] [--frames N] [--size WxH] [--screenshot PATH] [--data-dir DIR] [--log]\n"
    "                [--content-host URL] [--sample NAME]\n"
    "  --offscreen        draw into an offscreen surface (no window, no sound device)\n"
    "  --frames N         run N frames, then exit\n"
    "  --size WxH         window or surface size in pixels\n"
    "  --screenshot PATH  write the last frame as PNG on exit\n"
    "  --data-dir DIR     keep saved progress in DIR\n"
    "  --log              print the game's log to the console\n"
    "  --content-host URL download levels and rooms from URL (http or https) for this run\n"
    "  --sample NAME      run a framework sample instead of the game: audio, config, empty-scene, scene\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word whatever it looks like: "--data-dir --log" sets the folder to "--log"
    // and leaves logging off.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      // Moving i here keeps the loop from reading the value as a flag: for "--frames 5 --log", i
      // goes 0, 1, then 2.
      return args[++i];
    };
    if (a == "--offscreen") {
      o.offscreen = true;
    } else if (a == "--log") {
      o.log = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after help, so a bad flag later in the line still gives an error.
      o.help = true;
    } else if (a == "--frames") {
      auto v = value();
      if (!v) return std::nullopt;
      auto n = Engine::ParseInt(*v);
      // Negatives are refused because -1 means "no limit"; the upper bound keeps the cast to int
      // lossless. 0 is accepted and runs no frames.
      if (!n || *n < 0 || *n > 100000000) {
        error = "--frames takes a count";
        return std::nullopt;
      }
      o.frames = static_cast<int>(*n);
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--screenshot") {
      auto v = value();
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--content-host") {
      auto v = value();
      if (!v) return std::nullopt;
      // Slashes are cut before the check, so a value of slashes alone is judged as an empty
      // string.
      std::string url = *v;
      while (!url.empty() && url.back() == '/') url.pop_back();
      if (!Engine::Web::IsAbsoluteUrl(url, /*allowPlainHttp=*/true)) {
        error = "--content-host takes an absolute http or https address, for example http://127.0.0.1:8000";
        return std::nullopt;
      }
      o.contentHost = url;
    } else if (a == "--sample") {
      auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--sample takes a sample's name";
        return std::nullopt;
      }
      o.sample = *v;
    } else if (a == "--size") {
      auto v = value();
      if (!v) return std::nullopt;
      // Width and height are written in place; a failure discards the whole of o.
      if (!Engine::ParseSize(*v, o.width, o.height)) {
        error = "--size takes WxH, for example 540x960";
        return std::nullopt;
      }
    } else {
      error = "unknown flag " + a;
      return std::nullopt;
    }
  }
  return o;
}
