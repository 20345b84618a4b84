/*
 * Loads the key material from the settings on first use and caches it for the accessors. All four
 * values are read together under a mutex, and Reload only empties the cache, so the next accessor
 * reads them again.
 */
#include "framework/core/Define.h"

#include <mutex>
#include <optional>

#include "framework/core/LogKit.h"
#include "platform/core/Numbers.h"
#include "platform/core/Settings.h"

namespace Loom::Define::Crypto {
namespace {

struct Material {
  std::string aesKey;
  std::string aesIv;
  std::uint8_t hKey = 0;
  std::uint8_t tKey = 0;
};

// Only the setting's name is logged, never its value.
std::string ReadText16(const char* key) {
  std::string value = Engine::Settings::GetString(key);
  bool ascii = true;
  for (unsigned char c : value) ascii = ascii && c >= 0x20 && c < 0x7f;
  if (value.size() != 16 || !ascii) LogKit::E(std::string("[Crypto] setting ") + key + " is not 16 ASCII characters");
  return value;
}

// A number 0..255, or its decimal text.
std::uint8_t ReadByte(const char* key) {
  std::optional<long long> number;
  int asInt = Engine::Settings::GetInt(key, -1);
  // Any negative result, the default -1 included, moves on to the text form; 0 is a valid byte and
  // is kept.
  if (asInt >= 0)
    number = asInt;
  else
    number = Engine::ParseInt(Engine::Settings::GetString(key));
  // For example 255 passes, while 256 or unparsable text is logged and read as 0.
  if (!number || *number < 0 || *number > 255) {
    LogKit::E(std::string("[Crypto] setting ") + key + " is not a byte");
    return 0;
  }
  return static_cast<std::uint8_t>(*number);
}

std::mutex g_mutex;
std::optional<Material> g_material;

// The lock covers the loading only; the returned reference stays valid until Reload resets the
// material.
const Material& Get() {
  std::lock_guard lock(g_mutex);
  if (!g_material)
    g_material = Material{ReadText16("crypto.aesKey"), ReadText16("crypto.aesIv"), ReadByte("crypto.htxor_head_key"),
                          ReadByte("crypto.htxor_tail_key")};
  return *g_material;
}

}  // namespace

const std::string& aesKey() { return Get().aesKey; }
const std::string& aesIv() { return Get().aesIv; }
std::uint8_t HKEY() { return Get().hKey; }
std::uint8_t TKEY() { return Get().tKey; }

void Reload() {
  std::lock_guard lock(g_mutex);
  g_material.reset();
}

}  // namespace Loom::Define::Crypto
