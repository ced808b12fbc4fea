#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/replay_window.h"

namespace credentials {

bool ReplayWindow::accepts(std::uint64_t sequence) const {
  if (sequence == 0 || received_.contains(sequence)) return false;
  return sequence > highest_ || highest_ - sequence < kSize;
}

void ReplayWindow::record(std::uint64_t sequence) {
  if (sequence > highest_) highest_ = sequence;
  // Numbers at or below highest - kSize can no longer be accepted, so they need no record.
  if (highest_ >= kSize) received_.erase(received_.begin(), received_.upper_bound(highest_ - kSize));
  received_.insert(sequence);
}

}  // namespace credentials
