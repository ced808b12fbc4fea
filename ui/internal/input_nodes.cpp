// Modifiers that give a view input handlers, and the button built on them.

#include <memory>
#include <string_view>
#include <utility>

#include "ui/component.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

// Which handlers a set holds, and all it holds besides functions.
bool sameShape(const InputHandlers& a, const InputHandlers& b) {
  const auto both = [](const auto& x, const auto& y) { return static_cast<bool>(x) == static_cast<bool>(y); };
  const auto sameCommands = [&](const std::vector<Command>& x, const std::vector<Command>& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (x[i].title != y[i].title || !both(x[i].action, y[i].action)) return false;
    }
    return true;
  };
  const bool sameDrag = a.drag.has_value() == b.drag.has_value() &&
                        (!a.drag || (a.drag->minimumDistance == b.drag->minimumDistance &&
                                     a.drag->coordinateSpace == b.drag->coordinateSpace && a.drag->axis == b.drag->axis &&
                                     a.drag->priority == b.drag->priority && both(a.drag->onChanged, b.drag->onChanged) &&
                                     both(a.drag->onEnded, b.drag->onEnded)));
  const bool sameDrop = a.drop.has_value() == b.drop.has_value() &&
                        (!a.drop || (both(a.drop->entered, b.drop->entered) && both(a.drop->updated, b.drop->updated) &&
                                     both(a.drop->exited, b.drop->exited) && both(a.drop->perform, b.drop->perform)));
  return both(a.tap, b.tap) && both(a.hover, b.hover) && both(a.continuousHover, b.continuousHover) && sameDrag &&
         both(a.scroll, b.scroll) && a.scrollAxis == b.scrollAxis && both(a.scrollFirst, b.scrollFirst) && a.coordinateSpace == b.coordinateSpace && both(a.key, b.key) && sameDrop && both(a.pointer, b.pointer) &&
         both(a.typed, b.typed) && both(a.textKey, b.textKey) && both(a.editCommand, b.editCommand) &&
         both(a.focus, b.focus) && a.autofocus == b.autofocus && a.acceptsFocus == b.acceptsFocus && a.cursor == b.cursor &&
         sameCommands(a.contextMenu, b.contextMenu) && sameCommands(a.accessibilityActions, b.accessibilityActions);
}

// A view's handlers are known by the view's identity (its component's, and its place in the
// body) and by the modifier's name: a rebuilt view with the same handlers is the same view, and
// the placed one calls the rebuilt functions from then on.
class InputNode final : public CopyableWrapper<InputNode> {
 public:
  InputNode(View child, InputHandlers handlers, const char* kind)
      : CopyableWrapper(std::move(child)), handlers_(std::make_shared<const InputHandlers>(std::move(handlers))), kind_(kind) {}
  const char* kind() const override { return kind_; }
  const InputHandlers* input() const override { return handlers_.get(); }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const InputNode&>(other);
    return std::string_view(kind_) == o.kind_ && sameShape(*handlers_, *o.handlers_);
  }
  void adoptHandlers(const Node& rebuilt) const override {
    const auto& o = static_cast<const InputNode&>(rebuilt);
    if (o.handlers_ == handlers_) return;
    // A handler may be running now (a rebuild made from within it); it stays until the next.
    replaced_ = std::exchange(handlers_, o.handlers_);
  }

 private:
  mutable std::shared_ptr<const InputHandlers> handlers_;
  mutable std::shared_ptr<const InputHandlers> replaced_;
  const char* kind_;
};


View withInput(const View& v, InputHandlers h, const char* kind) {
  return View(std::make_shared<InputNode>(v, std::move(h), kind));
}

}  // namespace

View View::onTap(std::function<void(Point)> action) const { return withInput(*this, {.tap = std::move(action)}, "onTap"); }
View View::onTap(std::function<void()> action) const {
  return onTap([action = std::move(action)](Point) { action(); });
}
View View::onHover(std::function<void(bool)> inside) const {
  return withInput(*this, {.hover = std::move(inside)}, "onHover");
}
View View::onContinuousHover(std::function<void(std::optional<Point>)> location) const {
  return withInput(*this, {.continuousHover = std::move(location)}, "onContinuousHover");
}
View View::gesture(DragGesture drag) const { return withInput(*this, {.drag = std::move(drag)}, "gesture"); }
View View::onScroll(std::function<void(const ScrollEvent&, Point)> handler, std::optional<Axis> axis) const {
  return withInput(*this, {.scroll = std::move(handler), .scrollAxis = axis}, "onScroll");
}
View View::coordinateSpace(std::string name) const {
  return withInput(*this, {.coordinateSpace = std::move(name)}, "coordinateSpace");
}
View View::onKey(std::function<bool(Key)> handler) const { return withInput(*this, {.key = std::move(handler)}, "onKey"); }
View View::onDrop(DropTarget target) const { return withInput(*this, {.drop = std::move(target)}, "onDrop"); }
View View::onDrag(std::function<std::string()> item) const {
  return withInput(*this, {.dragItem = std::move(item)}, "onDrag");
}
View View::onPointer(std::function<void(const PointerEvent&)> handler) const {
  return withInput(*this, {.pointer = std::move(handler)}, "onPointer");
}

View View::cursor(platform::cursor::StandardCursor cursor) const {
  return withInput(*this, {.cursor = cursor}, "cursor");
}
View View::contextMenu(std::vector<Command> commands) const {
  return withInput(*this, {.contextMenu = std::move(commands)}, "contextMenu");
}
View View::accessibilityAction(std::string name, std::function<void()> action) const {
  return withInput(*this, {.accessibilityActions = {Command{std::move(name), std::move(action)}}}, "accessibilityAction");
}
View View::onInput(InputHandlers handlers) const { return withInput(*this, std::move(handlers), "input"); }

View button(std::function<void()> action, std::function<View(bool pressed)> label, bool disabled) {
  return component("button", [action = std::move(action), label = std::move(label), disabled](Component& c) {
    State<bool> pressed = c.state("pressed", false);
    View shown = label(*pressed && !disabled).contentShape(Shape::rectangle());
    if (disabled) return shown.allowsHitTesting(false);
    return shown.onTap(action).onPointer([pressed](const PointerEvent& e) {
      if (e.phase == PointerPhase::down) pressed.set(true);
      if (e.phase == PointerPhase::up) pressed.set(false);
    });
  });
}

}  // namespace ui
