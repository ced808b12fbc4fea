#include "apps/desktop/native/agent-island/views/content/expanded_content_height.h"

#include <algorithm>

#include "ui/shape_view.h"

namespace notchbar {

const ui::PreferenceKey<double>& expandedContentHeightPreferenceKey() {
  static const ui::PreferenceKey<double> key{"ExpandedContentHeight", 0,
                                             [](const double& a, const double& b) { return std::max(a, b); }};
  return key;
}

ui::View expandedContentHeightReader() {
  return ui::geometryReader([](ui::Size size) {
    return ui::fill(ui::Shape::rectangle(), ui::Color::clear()).preference(expandedContentHeightPreferenceKey(), size.height);
  });
}

}  // namespace notchbar
