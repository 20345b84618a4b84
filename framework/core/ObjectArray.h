#pragma once
// Positional arguments of procedures and views: any values, read back with std::any_cast.
#include <any>
#include <vector>

namespace Loom {

using ObjectArray = std::vector<std::any>;

}  // namespace Loom
