#include "platform/sdk/StandIn.h"

#include <fstream>
#include <random>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/core/Task.h"

namespace Engine::Sdk {
namespace {

std::uint64_t& CurrentEpoch() {
  // Starts at 1 because EpochState starts its own copy at 0, which therefore never matches a real
  // epoch.
  static std::uint64_t epoch = 1;
  return epoch;
}

std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

double Now() { return Runtime::Current() ? Runtime::Current()->UnscaledTime() : 0.0; }

// The parameters are taken by value because they must live in the coroutine's frame across the
// wait; references could dangle once Deliver returns.
Task<void> DeliverLater(double delaySeconds, std::function<void()> callback, std::uint64_t epoch) {
  if (delaySeconds > 0) {
    co_await Delay(delaySeconds, /*ignoreTimeScale=*/true);
  } else {
    co_await NextFrame();
  }
  // Checked after the wait, not before it: a reset during the delay must stop the callback from
  // touching the new epoch's state.
  if (epoch == CurrentEpoch()) callback();
}

std::string KnobKey(std::string_view sdk, std::string_view name) {
  return "stand_ins." + std::string(sdk) + "." + std::string(name);
}

void CollectIdentifiers(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_string()) {
    // Short texts ("true", "1") would mask ordinary words and numbers.
    if (node.get_ref<const std::string&>().size() >= 6) out.push_back(node.get<std::string>());
  } else if (node.is_structured()) {
    // Iterating a JSON object yields its values, so member names are not collected as identifiers.
    for (const auto& child : node) CollectIdentifiers(child, out);
  }
}

// True for a missing or empty file too: there is no line to finish.
bool EndsWithNewline(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opened at the end, so the position is the file size; the early return also keeps the seek
  // below from going before the first byte.
  if (!in || in.tellg() <= 0) return true;
  in.seekg(-1, std::ios::end);
  return in.get() == '\n';
}

}  // namespace

void Deliver(double delaySeconds, std::function<void()> callback) {
  DeliverLater(delaySeconds, std::move(callback), CurrentEpoch()).Forget();
}

std::uint64_t Epoch() { return CurrentEpoch(); }

void ResetForTests() {
  // Nothing is cancelled here: pending deliveries still wake up, find a different epoch and do
  // nothing, and each EpochState is rebuilt at its next use.
  ++CurrentEpoch();
  Calls().clear();
}

double Knob(std::string_view sdk, std::string_view name, double fallback) {
  return Settings::GetDouble(KnobKey(sdk, name), fallback);
}

bool KnobBool(std::string_view sdk, std::string_view name, bool fallback) {
  return Settings::GetBool(KnobKey(sdk, name), fallback);
}

std::string KnobString(std::string_view sdk, std::string_view name, std::string_view fallback) {
  return Settings::GetString(KnobKey(sdk, name), fallback);
}

void Journal::Record(std::string_view sdk, std::string_view op, nlohmann::json args) {
  // The Sdk:: prefix is needed, since plain Calls() inside a Journal member would name the
  // read-only Journal::Calls.
  Sdk::Calls().push_back({std::string(sdk), std::string(op), std::move(args), Now()});
}

// This is the live list, so a later Record may invalidate iterators and element references; Of
// returns copies that stay valid.
const std::vector<Call>& Journal::Calls() { return Sdk::Calls(); }

std::vector<Call> Journal::Of(std::string_view sdk, std::string_view op) {
  std::vector<Call> found;
  for (const auto& call : Sdk::Calls())
    if (call.sdk == sdk && call.op == op) found.push_back(call);
  return found;
}

std::size_t Journal::Count(std::string_view sdk, std::string_view op) { return Of(sdk, op).size(); }

void Journal::Clear() { Sdk::Calls().clear(); }

std::filesystem::path ChannelLogPath(std::string_view channel) {
  return Paths::PersistentDataPath() / "analytics" / (std::string(channel) + ".jsonl");
}

std::string MaskIdentifiers(std::string text) {
  std::vector<std::string> identifiers;
  auto section = Settings::Root().find("sdk");
  if (section != Settings::Root().end()) CollectIdentifiers(*section, identifiers);
  for (const auto& id : identifiers) {
    // The search resumes 4 characters on, the length of "<id>", so the replacement is not scanned
    // again. A match at 10 continues from 14, whatever the identifier's length was.
    for (auto at = text.find(id); at != std::string::npos; at = text.find(id, at + 4))
      text.replace(at, id.size(), "<id>");
  }
  return text;
}

void AppendToChannel(std::string_view channel, const nlohmann::ordered_json& line) {
  auto path = ChannelLogPath(channel);
  if (!Files::CreateDirectories(path.parent_path())) {
    LogError("cannot create the folder of the channel log " + path.string());
    return;
  }
  std::ofstream out(path, std::ios::app | std::ios::binary);
  // A last line cut short by a kill is closed first, so that it cannot swallow this one.
  if (!EndsWithNewline(path)) out << '\n';
  // Indent -1 keeps the record on one line, with line breaks inside strings escaped, as
  // ReadChannel splits on newlines. The replace handler substitutes invalid UTF-8, where the
  // default one would throw.
  out << MaskIdentifiers(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << '\n';
  if (!out) LogError("cannot append to the channel log " + path.string());
}

std::vector<nlohmann::ordered_json> ReadChannel(std::string_view channel) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(ChannelLogPath(channel), std::ios::binary);
  for (std::string text; std::getline(in, text);) {
    auto line = Engine::ParseJson<nlohmann::ordered_json>(text);
    // A line that does not parse, such as one cut short, is skipped without losing those after it.
    if (!line.is_discarded()) lines.push_back(std::move(line));
  }
  return lines;
}

std::string KeptValue(std::string_view name, const std::function<std::string()>& make) {
  auto path = Paths::PersistentDataPath() / "sdk" / std::string(name);
  // An empty file counts as no value, so make() runs again and the file is rewritten.
  if (auto kept = Files::ReadAll(path); kept && !kept->empty()) return *kept;
  std::string value = make();
  // A failed write is only logged: the caller still gets a value, but the next call finds nothing
  // kept and makes another.
  if (!Files::WriteAtomic(path, value)) LogError("cannot keep the stand-in value " + path.string());
  return value;
}

std::string RandomHex(std::size_t digits) {
  static std::random_device device;
  static const char* kHex = "0123456789abcdef";
  std::string text(digits, '0');
  for (auto& c : text) c = kHex[device() % 16];
  return text;
}

}  // namespace Engine::Sdk
