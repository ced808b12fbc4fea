#include "apps/desktop/native/statusdock/bridge.h"

#include <cerrno>
#include <string>

#include <unistd.h>

namespace statusdock {

void Bridge::emit(const base::Json& event) {
  std::lock_guard<std::mutex> hold(lock_);
  auto text = base::writeJson(event, {.sortKeys = true, .escapeSlash = true});
  if (!text) {
    err_(kEncodeFailure);
    return;
  }
  text->push_back('\n');
  out_(*text);
}

void Bridge::emitSettings(base::Json patch) {
  emit(base::Json{{"type", "settings"}, {"patch", std::move(patch)}});
}

Bridge::Sink fdSink(int fd) {
  return [fd](std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  };
}

}  // namespace statusdock
