#pragma once
// "{0}"-style placeholders for the framework's log texts: Format("sdkInt = {0}", {"33"}).
#include <initializer_list>
#include <string>
#include <string_view>

namespace Loom {

// Replaces every "{n}" with the n-th argument; a placeholder without an argument stays as it is.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace Loom
