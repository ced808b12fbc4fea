#pragma once
// The tooltip facet: the one tooltip the window server shows for this application, like the
// cursor a small picture at a point above every window. Once the pointer has rested over a
// view with help (a window content's helpAt, a status button's tooltip) for the hover delay,
// the help appears in a box just below the pointer, kept on the pointer's screen. It stays
// while the pointer stays over that view; moving onto another view with help moves it there
// at once with the new text; it hides when the pointer leaves for a place without help, on a
// press, and when its window leaves the screen. A press spends the view's help until the
// pointer leaves the view. The delay is one timer on the platform clock, armed by movement.
//
// Scenario section "tooltip": {"delay": 1.0} (seconds); `set` takes the same field. Logged:
// "tooltip-shown" {window, text, frame} and "tooltip-hidden" {window, reason: "left" |
// "press" | "closed"}. Called under the world lock.
//
// The text shown is what a screen can hold of the help (tooltip_text.h), and it is shaped
// without the world lock: a tooltip due is taken under the lock, measured outside it, and
// shown under it again if nothing changed meanwhile. Moving onto another view with help shows
// it there on the main queue's next turn.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/content_help.h"
#include "platform/runloop.h"
#include "platform/screens.h"
#include "platform/sim/desktop.h"

namespace platform::sim {

// A tooltip on screen; its frame in the global display space (points from the top left of the
// first screen, y down).
struct ShownTooltip {
  std::uint32_t window = 0;
  std::string text;
  Rect frame;
};

class TooltipFacet final : public Facet {
 public:
  std::string_view name() const override { return "tooltip"; }
  base::Json defaultScenario() const override { return {{"delay", 1.0}}; }
  std::optional<std::string> load(const base::Json& section) override { return apply(section); }
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;

  // The pointer moved to `pointer` over `window`, where the view under it gives `help` (its
  // frame in the global display space); none where it gives none.
  void pointerMoved(std::uint32_t window, Point pointer, std::optional<app::ContentHelp> help);
  // A mouse button went down anywhere.
  void pressed();
  // The pointer left `window` for a place that is not this application's.
  void left(std::uint32_t window);
  // `window` left the screen or was closed.
  void windowGone(std::uint32_t window);
  // Whether a tooltip shows or waits for the delay, so that a press elsewhere must reach it.
  bool active() const { return shown_.has_value() || resting_.has_value(); }
  const std::optional<ShownTooltip>& shown() const { return shown_; }

 private:
  struct Resting {
    std::uint32_t window = 0;
    app::ContentHelp help;
    Point pointer;
  };
  std::optional<std::string> apply(const base::Json& section);
  // A tooltip to show, as taken under the lock; `generation` tells whether it still holds.
  struct Due {
    std::uint64_t generation = 0;
    std::uint32_t window = 0;
    std::string text;
    Point pointer;
  };
  // Shows the tooltip due, if one is, measuring its text without the world lock: once the
  // rest's delay has passed (`rested`), or where a shown tooltip moved to another view. Runs on
  // the main queue, without the lock.
  static void showWhatIsDue(bool rested);
  void arm(Duration wait);
  std::optional<Due> due(bool rested);
  void show(const Due& due, Size size);
  void hide(const char* reason);
  // The view rested on, the spent help or what shows changed: a tooltip being measured is
  // out of date.
  void changed() { ++generation_; }

  Duration delay_ = seconds(1);
  std::optional<Resting> resting_;  // the view with help the pointer is over, until it leaves
  MonoTime lastMove_{};
  bool spent_ = false;  // a press hid the resting view's help
  std::unique_ptr<Timer> timer_;
  std::optional<ShownTooltip> shown_;
  std::uint64_t generation_ = 0;
  std::uint64_t shownGeneration_ = 0;  // the generation shown_ was shown at
};

}  // namespace platform::sim
