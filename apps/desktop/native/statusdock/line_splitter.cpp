#include "apps/desktop/native/statusdock/line_splitter.h"

namespace statusdock {

LineSplitter::LineSplitter(std::size_t maxLineBytes, OnLine onLine, OnOverlong onOverlong)
    : maxLineBytes_(maxLineBytes), onLine_(std::move(onLine)), onOverlong_(std::move(onOverlong)) {}

void LineSplitter::emit() {
  if (discarding_) {
    discarding_ = false;
    onOverlong_();
  } else {
    std::string_view line = pending_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    onLine_(line);
  }
  pending_.clear();
}

void LineSplitter::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    const std::string_view part = bytes.substr(0, newline);
    if (!discarding_) {
      if (pending_.size() + part.size() > maxLineBytes_) {
        discarding_ = true;
        pending_.clear();
        pending_.shrink_to_fit();
      } else {
        pending_.append(part);
      }
    }
    if (newline == std::string_view::npos) return;
    emit();
    bytes.remove_prefix(newline + 1);
  }
}

void LineSplitter::finish() {
  if (discarding_ || !pending_.empty()) emit();
}

}  // namespace statusdock
