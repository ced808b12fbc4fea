#include "ui/scroll.h"

#include <algorithm>
#include <memory>

#include "ui/internal/scroll_gesture.h"

namespace ui {
namespace {

View scrollBody(Component& c, const View& content, State<double> position, Axis axis) {
  // How far it can scroll, as the last layout found; told without a rebuild.
  const auto most = *c.state("most", std::make_shared<double>(0));
  auto metrics = [most, axis](const ScrollMetrics& m) {
    *most = axis == Axis::horizontal ? m.contentWidth - m.viewportWidth : m.contentHeight - m.viewportHeight;
  };
  return scrollView(content, axis, *position, metrics)
      .contentShape(Shape::rectangle())
      .onScroll(
          [position, axis, most](const ScrollEvent& e, Point) {
            const double next = scrolled(std::min(*position, std::max(0.0, *most)), e, axis, *most);
            if (next != *position) position.set(next);
          },
          axis);
}

}  // namespace

View scrollView(View content, State<double> position, Axis axis) {
  return component("scrollView", [content = std::move(content), position, axis](Component& c) {
    return scrollBody(c, content, position, axis);
  });
}

}  // namespace ui
