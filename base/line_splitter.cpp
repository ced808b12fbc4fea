#include "base/line_splitter.h"

namespace base {
namespace {

// The bytes a line may hold while it is being read: an uncounted "\r" needs one of slack, since
// whether a "\r" is the line's last byte shows only when its "\n" comes.
std::size_t keptBytesLimit(const LineSplitter::Options& options) {
  const bool slack = options.carriageReturn == LineSplitter::CarriageReturn::droppedUncounted &&
                     options.maxLineBytes < std::numeric_limits<std::size_t>::max();
  return options.maxLineBytes + (slack ? 1 : 0);
}

}  // namespace

void LineSplitter::deliver(const Handler& handler, bool unterminated) {
  if (discarding_) {
    handler(Line{{}, true, unterminated});
  } else {
    std::string_view line = pending_;
    if (options_.carriageReturn != CarriageReturn::kept && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.size() > options_.maxLineBytes) {
      handler(Line{{}, true, unterminated});
    } else {
      handler(Line{line, false, unterminated});
    }
  }
  pending_.clear();
  discarding_ = false;
}

void LineSplitter::feed(std::string_view bytes, const Handler& handler) {
  const std::size_t limit = keptBytesLimit(options_);
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    const std::string_view part = bytes.substr(0, newline);
    if (!discarding_) {
      if (part.size() > limit - pending_.size()) {
        discarding_ = true;
        pending_.clear();
        pending_.shrink_to_fit();
      } else {
        pending_.append(part);
      }
    }
    if (newline == std::string_view::npos) return;
    deliver(handler);
    bytes.remove_prefix(newline + 1);
  }
}

void LineSplitter::finish(const Handler& handler) {
  if (midLine()) deliver(handler, true);
}

}  // namespace base
