#pragma once
// Sets (or, given null, clears) an environment variable for one scope; the old value comes back
// at its end.
#include <cstdlib>
#include <optional>
#include <string>

namespace TestSupport {

class ScopedEnv {
 public:
  ScopedEnv(std::string name, const char* value) : _name(std::move(name)) {
    if (const char* old = std::getenv(_name.c_str())) _old = old;
    Set(value);
  }
  ScopedEnv(std::string name, const std::string& value) : ScopedEnv(std::move(name), value.c_str()) {}
  ~ScopedEnv() { Set(_old ? _old->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // A new value for the rest of the scope.
  void Set(const char* value) { value ? ::setenv(_name.c_str(), value, 1) : ::unsetenv(_name.c_str()); }

 private:
  std::string _name;
  std::optional<std::string> _old;
};

}  // namespace TestSupport
