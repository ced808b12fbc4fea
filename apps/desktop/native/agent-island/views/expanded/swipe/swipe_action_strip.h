#pragma once
// The coloured strip behind a swiped card: mark read on the left while the card moves right,
// archive on the right while it moves left. Only the part the card has uncovered shows; it is
// brighter once the swipe is armed. It is a button for assistive technology, which cannot
// swipe; the pointer's clicks reach the gesture layer above it instead.

#include <functional>
#include <optional>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "ui/view.h"

namespace notchbar {

struct SwipeActionStrip {
  AgentIslandStrings strings;
  double offset = 0;  // the card's
  bool armed = false;
  std::function<void()> commit;
};

// The strip as drawn for one side and arming, kept from frame to frame of a swipe: a frame that
// only moves the card builds and lays out none of it again. Its commit is the first one given.
class SwipeActionStripCache {
 public:
  const ui::View& strip(const SwipeActionStrip& strip);

 private:
  struct Key {
    bool markRead = true;
    bool armed = false;
    AgentIslandStrings strings;
    bool operator==(const Key&) const = default;
  };
  std::optional<Key> key_;
  ui::View view_;
};

ui::View swipeActionStrip(const SwipeActionStrip& strip, SwipeActionStripCache& cache);

}  // namespace notchbar
