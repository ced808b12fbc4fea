#pragma once
// The coloured strip behind a swiped card: mark read on the left while the card moves right,
// archive on the right while it moves left. Only the part the card has uncovered shows; it is
// brighter once the swipe is armed. It is a button for assistive technology, which cannot
// swipe; the pointer's clicks reach the gesture layer above it instead.

#include <functional>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "ui/view.h"

namespace notchbar {

struct SwipeActionStrip {
  std::string word;   // the label's, for the side the card uncovers (swipeStripWord)
  double offset = 0;  // the card's
  bool armed = false;
  std::function<void()> commit;
};

// The word of the strip's label on the side a card at `offset` uncovers.
std::string swipeStripWord(const AgentIslandStrings& strings, double offset);

// The strip as drawn for one side and arming, kept from frame to frame of a swipe: a
// frame that only moves the card builds and lays out none of it again, and draws it from the
// layer kept for its rounded outline.
class SwipeActionStripCache {
 public:
  const ui::View& strip(const SwipeActionStrip& strip);

 private:
  struct Key {
    bool markRead = true;
    bool armed = false;
    std::string word;
    bool operator==(const Key&) const = default;
  };
  std::optional<Key> key_;
  ui::View view_;
};

// The strip to lay behind the card, offered the row's size.
ui::View swipeActionStrip(const SwipeActionStrip& strip, SwipeActionStripCache& cache);

}  // namespace notchbar
