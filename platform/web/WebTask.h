#pragma once
// The awaitable form of a request: resumes on the main thread with the response.
#include "platform/core/Task.h"
#include "platform/web/Web.h"

namespace Engine::Web {

inline Task<Response> SendAsync(Request request, ProgressCallback onProgress = {}) {
  CompletionSource<Response> source;
  Send(
      std::move(request), [source](const Response& response) mutable { source.TrySetResult(response); },
      std::move(onProgress));
  return source.GetTask();
}

}  // namespace Engine::Web
