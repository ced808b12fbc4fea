#include "ui/scroll.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

View scrollViewKeepingPosition(View content, Axis axis) {
  // The content in a component of its own, made once here: a step of scrolling builds the scroll
  // view's body again around the very same component, which is kept as it was resolved and
  // placed, rows and all.
  View kept = component("scrollContent", [content = std::move(content)](Component&) { return content; });
  return component("scrollView", [kept = std::move(kept), axis](Component& c) {
    return scrollBody(c, kept, c.state(kScrollPosition, 0.0), axis);
  });
}

View lazyList(State<double> position, std::size_t count, double rowHeight, std::function<View(std::size_t)> row) {
  return component("lazyList", [position, count, rowHeight, row = std::move(row)](Component& c) {
    const auto viewport = *c.state("viewport", std::make_shared<double>(0));
    const double total = static_cast<double>(count) * rowHeight;
    const double offset = *position;
    View rows = geometryReader([=](Size size) {
      *viewport = size.height;
      const double shown = std::clamp(offset, 0.0, std::max(0.0, total - size.height));
      std::vector<View> built;
      if (rowHeight > 0 && count > 0) {
        const auto first = static_cast<std::size_t>(std::floor(shown / rowHeight));
        const auto end = std::min(count, static_cast<std::size_t>(std::ceil((shown + size.height) / rowHeight)));
        for (std::size_t i = first; i < end; ++i)
          built.push_back(row(i)
                              .frame(size.width, rowHeight, Alignment::leading())
                              .offset(0, static_cast<double>(i) * rowHeight - shown)
                              .id(std::to_string(i)));
      }
      return zStack(std::move(built), Alignment::topLeading()).frame(size.width, size.height, Alignment::topLeading());
    });
    return rows.clipped().contentShape(Shape::rectangle()).onScroll(
        [position, total, viewport](const ScrollEvent& e, Point) {
          const double most = total - *viewport;
          const double next = scrolled(std::min(*position, std::max(0.0, most)), e, Axis::vertical, most);
          if (next != *position) position.set(next);
        },
        Axis::vertical);
  });
}

}  // namespace ui
