#pragma once
// Puts the game together on a booted engine, in one call: the component types its templates name,
// the framework's kits, the launch procedure, the start-up logger and the game's screens and flow;
// then makes the application object, whose start-up loads the root template, which starts the
// game's services.
#include <memory>
#include <string>

#include "framework/core/LogKit.h"
#include "framework/net/MailKit.h"
#include "platform/core/Node.h"

namespace Marigold {

struct GameOptions {
  // Where the log lines of the framework and the game go; null: the framework's discarding logger.
  std::shared_ptr<Loom::ILogger> logger;
};

// The mail kit's language source: the localisation kit's current language ("" without the kit).
class LingoLanguageSource : public Loom::MailKit::ILanguageSource {
 public:
  std::string CurrentLanguageName() const override;
};

// The application object ("App").
Engine::NodePtr InstallGame(const GameOptions& options = {});

}  // namespace Marigold
