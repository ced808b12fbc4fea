#include "apps/desktop/native/statusdock/panel/page_height.h"

#include <cmath>
#include <string>

#include "ui/color.h"
#include "ui/shape_view.h"

namespace statusdock::panel {

std::optional<double> wantedHeight(double above, double content, double below) {
  if (content <= 0) return std::nullopt;
  return std::ceil(above + content + below + 1);
}

void askHeight(const ui::State<double>& asked, std::optional<double> wanted) {
  if (!wanted || *wanted <= 0) return;
  const double difference = *wanted - *asked;
  if (difference > 0.5 || difference < -0.5) asked.set(*wanted);
}

ui::View askingHeight(ui::View page, double asked) { return page.idealSize(std::nullopt, asked); }

ui::PreferenceKey<double> heightKey(const char* region) {
  return ui::PreferenceKey<double>{std::string("statusdock.height.") + region, 0,
                                   [](const double&, const double& next) { return next; }};
}

ui::View measured(ui::View region, const ui::PreferenceKey<double>& key) {
  return region.background(ui::geometryReader([key](ui::Size size) {
    return ui::fillRect(ui::Color::clear()).allowsHitTesting(false).preference(key, size.height);
  }));
}

}  // namespace statusdock::panel
