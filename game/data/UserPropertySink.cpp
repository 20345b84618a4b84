/*
 * Keeps one process-wide, non-owning sink pointer: a later Install replaces the earlier sink, and
 * dropped values are not replayed.
 */
#include "game/data/UserPropertySink.h"

namespace Marigold {

namespace {
IUserPropertySink* installed = nullptr;
}  // namespace

void IUserPropertySink::Install(IUserPropertySink* sink) { installed = sink; }

void SetUserProperty(const std::string& key, const std::string& value) {
  if (installed) installed->SetUserProperty(key, value);
}

}  // namespace Marigold
