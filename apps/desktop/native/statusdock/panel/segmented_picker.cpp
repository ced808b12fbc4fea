#include "apps/desktop/native/statusdock/panel/segmented_picker.h"

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

constexpr double kHeight = 20;
constexpr double kInset = 2;
// The raised face of the chosen segment: near white in light, a pale lift in dark.
constexpr PanelColor kFace = PanelColor::dynamic(greyColor(1.0, 0.95), hexColor(0xF2EFE9, 0.16));

}  // namespace

ui::View segmentedPicker(std::vector<std::string> titles, std::optional<std::size_t> selected,
                         std::function<void(std::size_t)> choose) {
  std::vector<ui::View> segments;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const bool chosen = selected == i;
    ui::View face = ui::text(titles[i], oneLine())
                        .font(ui::Font::system(11, chosen ? ui::FontWeight::semibold : ui::FontWeight::medium))
                        .foregroundColor(color(chosen ? Palette::ink : Palette::ink2))
                        .padding(ui::EdgeInsets::horizontal(9))
                        .frame(std::nullopt, kHeight - 2 * kInset)
                        .background(ui::fill(ui::Shape::roundedRectangle(5),
                                             chosen ? color(kFace) : ui::Color::clear()))
                        .contentShape(ui::Shape::rectangle());
    ui::View button = ui::button([choose, i] { choose(i); }, [face](bool) { return face; })
                          .accessibilityLabel(titles[i]);
    segments.push_back(chosen ? button.accessibilityAddTraits(ui::AccessibilityTrait::selected) : button);
  }
  return ui::hStack(std::move(segments), ui::VerticalAlignment::center(), 0)
      .animation(Motion::quick, selected.value_or(titles.size()))
      .padding(kInset)
      .background(ui::fill(ui::Shape::roundedRectangle(7), color(Palette::ink5)))
      .fixedSize();
}

}  // namespace statusdock::panel
