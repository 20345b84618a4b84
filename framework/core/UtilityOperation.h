#pragma once
// Starts long-running work on the package system's operation scheduler, which steps it once per
// frame until it succeeds or fails (config loads, file downloads, package updates).
//
//   auto load = std::make_shared<LoadConfigOperation>(param);
//   Utility::Operation::StartOperation(load);
//   co_await *load;
#include <memory>

#include "platform/assets/Operation.h"

namespace Loom::Utility::Operation {

inline void StartOperation(const std::shared_ptr<Engine::Assets::AsyncOperationBase>& operation) {
  Engine::Assets::StartOperation(operation);
}

}  // namespace Loom::Utility::Operation
