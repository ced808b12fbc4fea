// Modifiers that give a view input handlers, and the button built on them.

#include <string_view>

#include "ui/component.h"
#include "ui/node.h"

namespace ui {
namespace {

bool plain(const InputHandlers& h);

class InputNode final : public CopyableWrapper<InputNode> {
 public:
  InputNode(View child, InputHandlers handlers, const char* kind)
      : CopyableWrapper(std::move(child)), handlers_(std::move(handlers)), kind_(kind) {}
  const char* kind() const override { return kind_; }
  const InputHandlers* input() const override { return &handlers_; }
  // Only handlers without functions (a cursor, a named space) can be compared.
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const InputNode&>(other);
    return plain(handlers_) && plain(o.handlers_) && std::string_view(kind_) == o.kind_ &&
           handlers_.cursor == o.handlers_.cursor && handlers_.coordinateSpace == o.handlers_.coordinateSpace &&
           handlers_.autofocus == o.handlers_.autofocus;
  }

 private:
  InputHandlers handlers_;
  const char* kind_;
};

bool plain(const InputHandlers& h) {
  return !h.tap && !h.hover && !h.continuousHover && !h.drag && !h.longPress && !h.scroll && !h.key && !h.drop &&
         !h.pointer && !h.typed && !h.textKey && !h.editCommand && !h.focus && h.contextMenu.empty() &&
         h.accessibilityActions.empty();
}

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
View View::onLongPress(LongPressGesture press) const {
  return withInput(*this, {.longPress = std::move(press)}, "onLongPress");
}
View View::onScroll(std::function<void(const ScrollEvent&, Point)> handler, std::optional<Axis> axis) const {
  return withInput(*this, {.scroll = std::move(handler), .scrollAxis = axis}, "onScroll");
}
View View::coordinateSpace(std::string name) const {
  return withInput(*this, {.coordinateSpace = std::move(name)}, "coordinateSpace");
}
View View::onKey(std::function<bool(Key)> handler) const { return withInput(*this, {.key = std::move(handler)}, "onKey"); }
View View::onDrop(DropTarget target) const { return withInput(*this, {.drop = std::move(target)}, "onDrop"); }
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
