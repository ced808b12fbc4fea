#include "ui/window_hosting.h"

#include <cairo.h>

#include "platform/events.h"
#include "platform/key_codes.h"
#include "ui/accessibility.h"
#include "ui/internal/help.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

ui::ScrollPhase kitPhase(platform::events::ScrollPhase phase) {
  using platform::events::ScrollPhase;
  switch (phase) {
    case ScrollPhase::none: return ui::ScrollPhase::none;
    case ScrollPhase::began: return ui::ScrollPhase::began;
    case ScrollPhase::changed: return ui::ScrollPhase::changed;
    case ScrollPhase::ended: return ui::ScrollPhase::ended;
    case ScrollPhase::cancelled: return ui::ScrollPhase::cancelled;
    case ScrollPhase::mayBegin: return ui::ScrollPhase::mayBegin;
  }
  return ui::ScrollPhase::none;
}

ui::PointerPhase kitPhase(platform::app::PointerPhase phase) {
  switch (phase) {
    case platform::app::PointerPhase::down: return ui::PointerPhase::down;
    case platform::app::PointerPhase::dragged: return ui::PointerPhase::dragged;
    case platform::app::PointerPhase::up: return ui::PointerPhase::up;
    default: return ui::PointerPhase::moved;
  }
}

// The editing commands of a window's Edit menu, by the key pressed with Command alone.
std::optional<EditCommand> editCommandOf(const std::string& characters) {
  if (characters == "a") return EditCommand::selectAll;
  if (characters == "c") return EditCommand::copy;
  if (characters == "x") return EditCommand::cut;
  if (characters == "v") return EditCommand::paste;
  return std::nullopt;
}

// A change's animation as its window follows it: a run that does not repeat, for as long as it
// moves. What repeats forever has no end to follow, so the window goes there at once.
std::optional<platform::app::ContentMotion> windowMotion(const std::optional<Animation>& animation) {
  if (!animation || animation->repeats()) return std::nullopt;
  // A curve ends after its delay and duration; a spring once it has settled, found a frame at a
  // time.
  double seconds = animation->delaySeconds() + animation->duration() / animation->speedFactor();
  if (animation->isSpring()) {
    constexpr double kFrame = 1.0 / 60;
    constexpr double kLongest = 10;
    for (seconds = 0; seconds < kLongest && !animation->isFinished(seconds);) seconds += kFrame;
  }
  if (seconds <= 0) return std::nullopt;
  return platform::app::ContentMotion{
      .duration = platform::seconds(seconds),
      .progress = [a = *animation, seconds](double fraction) { return a.progress(fraction * seconds); }};
}

}  // namespace

WindowHosting::WindowHosting(std::shared_ptr<ViewHost> host, Environment environment, PreferredSizing sizing)
    : host_(std::move(host)), environment_(std::move(environment)) {
  // The region keeps the tree shown until the next one replaces it; tests of it read that tree
  // alone, which never changes, so the window server may run them on its own thread.
  // So is what it offers assistive technology, worked out only when someone reads it.
  host_->setOnPresented([region = region_, accessibility = accessibility_,
                         current = shown_](std::shared_ptr<const RenderNode> shown) {
    *current = shown;
    region->publish([shown](platform::Point p) { return !hitPath(*shown, p).empty(); });
    accessibility->publish([shown = std::move(shown)] { return accessibilityElements(*shown); });
  });
  if (sizing != PreferredSizing::none) {
    host_->setPreferredSizing(sizing, [listener = onPreferredSize_](const PreferredSizeChange& change) {
      if (*listener) (*listener)({.size = change.size, .motion = windowMotion(change.animation)});
    });
  }
}

void WindowHosting::setOnPreferredSize(std::function<void(const platform::app::PreferredContentSize&)> changed) {
  *onPreferredSize_ = std::move(changed);
}

void WindowHosting::setSize(platform::Size size) { host_->setSize(size); }

void WindowHosting::setAppearance(platform::app::Appearance appearance) {
  const auto wanted = appearance == platform::app::Appearance::dark ? Appearance::dark : Appearance::light;
  if (environment_.appearance == wanted) return;
  environment_.appearance = wanted;
  host_->setEnvironment(environment_);
}

void WindowHosting::setReduceMotion(bool reduceMotion) {
  if (environment_.reduceMotion == reduceMotion) return;
  environment_.reduceMotion = reduceMotion;
  host_->setEnvironment(environment_);
}

base::Json WindowHosting::dump() const { return host_->dump(); }

void WindowHosting::draw(const platform::app::PixelBuffer& buffer, double scale) const {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(buffer.data, CAIRO_FORMAT_ARGB32, buffer.width, buffer.height, buffer.stride);
  cairo_t* cr = cairo_create(surface);
  host_->draw(cr, scale);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

void WindowHosting::pointer(const platform::app::ContentPointer& event) {
  using platform::app::PointerPhase;
  if (event.button != platform::events::MouseButton::left && event.phase != PointerPhase::moved &&
      event.phase != PointerPhase::exited) {
    return;
  }
  if (event.phase == PointerPhase::exited) {
    // Far outside every view, so that hover ends.
    host_->pointer({ui::PointerPhase::moved, Point{-1e9, -1e9}});
    return;
  }
  host_->pointer({kitPhase(event.phase), event.location});
}

void WindowHosting::scroll(const platform::app::ContentScroll& event) {
  host_->scroll({.location = event.location,
                 .dx = event.dx,
                 .dy = event.dy,
                 .phase = kitPhase(event.phase),
                 .momentumPhase = kitPhase(event.momentumPhase)});
}

bool WindowHosting::dragging(const platform::app::ContentDragging& event) {
  using platform::app::DraggingPhase;
  switch (event.phase) {
    case DraggingPhase::moved: return host_->drop({DropPhase::updated, event.location, event.text});
    case DraggingPhase::exited: return host_->drop({DropPhase::exited, {}, {}});
    case DraggingPhase::dropped: return host_->drop({DropPhase::perform, event.location, event.text});
  }
  return false;
}

bool WindowHosting::key(const platform::app::InputEvent& event) {
  using namespace platform::events;
  const KeyModifiers modifiers{.shift = (event.modifierFlags & kFlagShift) != 0,
                               .command = (event.modifierFlags & kFlagCommand) != 0};
  namespace keys = platform::keys;
  if (event.keyCode == keys::kReturn) return host_->key(Key::returnKey, modifiers);
  if (event.keyCode == keys::kEscape) return host_->key(Key::escape, modifiers);
  if (event.keyCode == keys::kDelete) return host_->key(Key::deleteBackward, modifiers);
  if (event.keyCode == keys::kLeftArrow) return host_->key(Key::leftArrow, modifiers);
  if (event.keyCode == keys::kRightArrow) return host_->key(Key::rightArrow, modifiers);
  const auto others = kFlagShift | kFlagControl | kFlagAlternate;
  if ((event.modifierFlags & kFlagCommand) != 0 && (event.modifierFlags & others) == 0) {
    if (const auto command = editCommandOf(event.characters)) return host_->command(*command);
  }
  if ((event.modifierFlags & (kFlagCommand | kFlagControl)) != 0 || event.characters.empty()) return false;
  return host_->type(event.characters);
}

std::optional<platform::cursor::StandardCursor> WindowHosting::cursorAt(platform::Point p) const {
  return host_->cursorAt(p);
}

std::optional<platform::app::ContentHelp> WindowHosting::helpAt(platform::Point p) const {
  if (!*shown_) return std::nullopt;
  return ui::helpAt(**shown_, p);
}

bool WindowHosting::performAccessibilityAction(const std::vector<std::size_t>& path, std::string_view action) {
  if (!*shown_) return false;
  // The tree the action runs on stays while its handler runs, whatever the handler changes.
  const std::shared_ptr<const RenderNode> shown = *shown_;
  return ui::performAccessibilityAction(*shown, path, action);
}

}  // namespace ui
