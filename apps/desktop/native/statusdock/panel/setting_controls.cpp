#include "apps/desktop/native/statusdock/panel/setting_controls.h"

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

constexpr double kSwitchWidth = 26;
constexpr double kSwitchHeight = 15;
constexpr double kKnobInset = 1.5;
constexpr double kSegmentHeight = 20;

}  // namespace

ui::View settingSwitch(bool on, std::string label, std::function<void(bool)> set) {
  const double knob = kSwitchHeight - 2 * kKnobInset;
  const double travel = kSwitchWidth - 2 * kKnobInset - knob;
  ui::View track = ui::fill(ui::Shape::capsule(), color(on ? Palette::focus : Palette::ink4));
  // The knob sits at either end of its travel by the padding around it: one view where an
  // offset inside the padding would be another, in every switch of a list of rows.
  const double before = on ? travel : 0;
  ui::View dot = ui::fill(ui::Shape::circle(), ui::Color::whiteColor())
                     .shadow(ui::Color::rgb(0, 0, 0, 0.25), 1, 0, 0.5)
                     .frame(knob, knob)
                     .padding(ui::EdgeInsets{kKnobInset, kKnobInset + before, kKnobInset, kKnobInset + travel - before});
  // The padded knob is the switch's size, so the track behind it needs no frame of its own;
  // the track's capsule, which covers the knob, is where the switch takes a press.
  return dot.background(track)
      .onTap([on, set = std::move(set)] { set(!on); })
      .accessibilityElement()
      .accessibilityLabel(std::move(label))
      .accessibilityValue(on ? "1" : "0")
      .accessibilityRole(ui::AccessibilityRole::toggleSwitch);
}

ui::View segmentedPicker(std::vector<Segment> segments, std::string selected,
                         std::function<void(const std::string&)> choose) {
  std::vector<ui::View> cells;
  for (const Segment& s : segments) {
    const bool chosen = s.tag == selected;
    ui::View cell = ui::text(s.label, oneLine())
                        .font(ui::Font::system(11, chosen ? ui::FontWeight::medium : ui::FontWeight::regular))
                        .foregroundColor(color(chosen ? Palette::ink : Palette::ink2))
                        .padding(ui::EdgeInsets::horizontal(9))
                        .frame(std::nullopt, kSegmentHeight - 4);
    if (chosen) {
      cell = cell.background(ui::fill(ui::Shape::roundedRectangle(4.5), color(Palette::tile))
                                 .shadow(ui::Color::rgb(0, 0, 0, 0.12), 1, 0, 0.5));
    }
    ui::View segment = cell.contentShape(ui::Shape::rectangle())
                           .onTap([choose, tag = s.tag] { choose(tag); })
                           .accessibilityElement()
                           .accessibilityLabel(s.label)
                           .accessibilityAddTraits(ui::AccessibilityTrait::button);
    if (chosen) segment = segment.accessibilityAddTraits(ui::AccessibilityTrait::selected);
    cells.push_back(segment);
  }
  return ui::hStack(std::move(cells), ui::VerticalAlignment::center(), 0)
      .padding(2)
      .background(ui::fill(ui::Shape::roundedRectangle(6), color(Palette::ink5)))
      .fixedSize();
}

}  // namespace statusdock::panel
