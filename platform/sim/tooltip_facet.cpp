#include "platform/sim/tooltip_facet.h"

#include <algorithm>

#include "platform/sim/drawing.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/tooltip_text.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

// The box's top stands this far below the pointer, clear of the arrow drawn there.
constexpr double kBelowPointer = 18;
// Where there is no room below, its bottom stands this far above the pointer.
constexpr double kAbovePointer = 6;

// The screen under `p`, in the global display space; the first one when none is.
std::optional<Rect> screenAt(Point p) {
  const auto screens = currentScreens();
  std::optional<Rect> first;
  for (const auto& screen : screens.screens) {
    const Rect frame = screenSpaceToTopLeft(screen.frame, screens);
    if (frame.contains(p)) return frame;
    if (!first) first = frame;
  }
  return first;
}

Rect placed(Point pointer, Size size) {
  Rect box{pointer.x, pointer.y + kBelowPointer, size.width, size.height};
  if (const auto screen = screenAt(pointer)) {
    if (box.maxY() > screen->maxY()) box.y = pointer.y - kAbovePointer - size.height;
    box.x = std::max(screen->x, std::min(box.x, screen->maxX() - size.width));
    box.y = std::max(screen->y, box.y);
  }
  return box;
}

}  // namespace

std::optional<std::string> TooltipFacet::apply(const base::Json& section) {
  base::FieldReader reader(section);
  const auto delay = reader.optional<double>("delay");
  if (!reader.ok()) return reader.error();
  if (delay && !(*delay >= 0 && *delay <= 60)) return "delay: expected seconds from 0 to 60";
  if (delay) delay_ = seconds(*delay);
  return std::nullopt;
}

base::Json TooltipFacet::dump() const {
  base::Json shown = nullptr;
  if (shown_) shown = {{"window", shown_->window}, {"text", shown_->text}, {"frame", rectToJson(shown_->frame)}};
  return {{"delay", toSeconds(delay_)}, {"shown", std::move(shown)}};
}

base::Json TooltipFacet::set(const base::Json& request) {
  if (auto error = apply(request)) return {{"error", *error}};
  return base::Json::object();
}

void TooltipFacet::pointerMoved(std::uint32_t window, Point pointer, std::optional<app::ContentHelp> help) {
  if (!help || help->text.empty()) {
    resting_.reset();
    spent_ = false;
    timer_.reset();
    changed();
    hide("left");
    return;
  }
  const bool same = resting_ && resting_->window == window && resting_->help == *help;
  if (!same) {
    spent_ = false;
    changed();
  }
  resting_ = Resting{window, std::move(*help), pointer};
  lastMove_ = monotonicNow();
  if (shown_) {
    // A tooltip stays where it appeared while the pointer stays over its view; over another
    // view with help it moves there at once.
    if (!same) mainQueue().async([] { showWhatIsDue(false); });
    return;
  }
  if (spent_ || timer_) return;
  arm(delay_);
}

void TooltipFacet::arm(Duration wait) {
  // The block reaches the facet through the world; it never outlives the process's desktop.
  timer_ = scheduleTimer(mainQueue(), wait, false, [] { showWhatIsDue(true); });
}

void TooltipFacet::showWhatIsDue(bool rested) {
  const auto due = withFacet<TooltipFacet>([rested](TooltipFacet& f) { return f.due(rested); });
  if (!due) return;
  // A process that cannot draw cannot set the text either: the box is empty then.
  const auto* drawing = drawingLibrary().drawing;
  const Size size = drawing ? drawing->tooltipSize(due->text) : Size{};
  withFacet<TooltipFacet>([&](TooltipFacet& f) { f.show(*due, size); });
}

std::optional<TooltipFacet::Due> TooltipFacet::due(bool rested) {
  if (rested) {
    timer_.reset();
    if (!resting_ || spent_ || shown_) return std::nullopt;
    // The pointer moved meanwhile: the rest counts from its last move.
    const MonoTime due = lastMove_ + delay_;
    const MonoTime now = monotonicNow();
    if (now < due) {
      arm(due - now);
      return std::nullopt;
    }
  } else if (!resting_ || spent_ || !shown_ || shownGeneration_ == generation_) {
    return std::nullopt;
  }
  return Due{generation_, resting_->window, tooltipTextThatCanShow(resting_->help.text), resting_->pointer};
}

void TooltipFacet::show(const Due& due, Size size) {
  if (due.generation != generation_) return;
  const Rect frame = placed(due.pointer, size);
  shown_ = ShownTooltip{due.window, due.text, frame};
  shownGeneration_ = generation_;
  desktop().log("tooltip-shown", {{"window", due.window}, {"text", due.text}, {"frame", rectToJson(frame)}});
}

void TooltipFacet::hide(const char* reason) {
  if (!shown_) return;
  const auto window = shown_->window;
  shown_.reset();
  desktop().log("tooltip-hidden", {{"window", window}, {"reason", reason}});
}

void TooltipFacet::pressed() {
  timer_.reset();
  spent_ = resting_.has_value();
  changed();
  hide("press");
}

void TooltipFacet::left(std::uint32_t window) {
  if (!resting_ || resting_->window != window) return;
  resting_.reset();
  spent_ = false;
  timer_.reset();
  changed();
  hide("left");
}

void TooltipFacet::windowGone(std::uint32_t window) {
  if (shown_ && shown_->window == window) {
    changed();
    hide("closed");
  }
  if (resting_ && resting_->window == window) {
    resting_.reset();
    spent_ = false;
    timer_.reset();
    changed();
  }
}

namespace {
SIMDESK_FACET(TooltipFacet);
}  // namespace

}  // namespace platform::sim
