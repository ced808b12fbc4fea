#include "apps/desktop/native/agent-island/runtime/line_splitter.h"

namespace notchbar {

void LineSplitter::deliver(const Handler& handler) {
  if (discarding_) {
    handler(LineEvent{{}, true});
  } else {
    std::string_view line = pending_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > maxLineBytes_) {
      handler(LineEvent{{}, true});
    } else {
      handler(LineEvent{line, false});
    }
  }
  pending_.clear();
  discarding_ = false;
}

void LineSplitter::feed(std::string_view bytes, const Handler& handler) {
  while (!bytes.empty()) {
    const auto newline = bytes.find('\n');
    const auto chunk = bytes.substr(0, newline);
    if (!discarding_) {
      // One byte of slack for the "\r" of a "\r\n" terminator.
      if (pending_.size() + chunk.size() > maxLineBytes_ + 1) {
        discarding_ = true;
        pending_.clear();
        pending_.shrink_to_fit();
      } else {
        pending_.append(chunk);
      }
    }
    if (newline == std::string_view::npos) return;
    deliver(handler);
    bytes.remove_prefix(newline + 1);
  }
}

void LineSplitter::finish(const Handler& handler) {
  if (!pending_.empty() || discarding_) deliver(handler);
}

}  // namespace notchbar
