#include "apps/desktop/native/statusdock/panel/controls.h"

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/shapes.h"
#include "platform/runloop.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

const ui::Animation kPressDown = ui::Animation::easeOut(0.12);
const ui::Animation kMarkRelease = ui::Animation::spring(0.35, 0.6);
const ui::Animation kMarkEntrance = ui::Animation::timingCurve(0.22, 1, 0.36, 1, 0.7).delay(0.45);

}  // namespace

std::function<void(bool)> quickHover(const ui::State<bool>& hovering) {
  return [hovering](bool inside) { hovering.set(inside, Motion::quick); };
}

ui::View iconButton(IconButtonOptions options) {
  return ui::component("IconButton", [options = std::move(options)](ui::Component& c) {
    ui::State<bool> hovering = c.state("hovering", false);
    const bool over = *hovering;
    ui::View glyph = ui::symbol(options.systemName)
                         .font(ui::Font::system(12, ui::FontWeight::medium))
                         .foregroundColor(color(over ? Palette::ink : Palette::ink2))
                         .rotationEffect(options.rotation)
                         .frame(kIconButtonSize, kIconButtonSize);
    ui::View face = glyph.background(ui::fill(ui::Shape::circle(), over ? color(Palette::ink5) : ui::Color::clear()))
                        .contentShape(ui::Shape::circle());
    return ui::button(options.action, [face](bool) { return face; })
        .onHover(quickHover(hovering))
        .accessibilityLabel(options.label)
        .help(options.help.value_or(options.label));
  });
}

ui::View brandPromptMark(int replayToken) {
  return ui::component("BrandPromptMark", [replayToken](ui::Component& c) {
    ui::State<bool> shown = c.state("shown", true);
    const bool reduceMotion = c.environment().reduceMotion;
    auto replay = [shown, reduceMotion] {
      if (reduceMotion) {
        shown.set(true);
        return;
      }
      shown.set(false, ui::Transaction{std::nullopt, true});
      platform::mainQueue().async([shown] { shown.set(true, kMarkEntrance); });
    };
    c.onAppear(replay);
    c.onChange<int>("replayToken", replayToken, [replay](const int&, const int&) { replay(); });
    return ui::fill(ui::Shape::custom("brandPrompt", brandPromptPath), color(Palette::brand))
        .frame(kPromptMarkWidth, kPromptMarkHeight)
        .opacity(*shown ? 1 : 0)
        .offset(*shown ? 0 : -5, 0);
  });
}

ui::View pressScaled(ui::View label, bool pressed, double scale) {
  return label.scaleEffect(pressed ? scale : 1).animation(kPressDown, pressed);
}

ui::View pressScaleButton(std::function<void()> action, std::function<ui::View(bool pressed)> label) {
  return ui::button(std::move(action), [label = std::move(label)](bool pressed) {
    return pressScaled(label(pressed), pressed);
  });
}

ui::View inkPillButton(InkPillOptions options) {
  return ui::component("InkPillButton", [options = std::move(options)](ui::Component& c) {
    ui::State<bool> hovering = c.state("hovering", false);
    const bool over = *hovering;
    const bool reduceMotion = c.environment().reduceMotion;
    auto label = [options, over, reduceMotion](bool pressed) {
      std::vector<ui::View> row;
      if (options.brandMark) {
        const double shift = reduceMotion ? 0 : pressed ? 4 : over ? 2 : 0;
        const double squeeze = pressed && !reduceMotion ? 0.8 : 1;
        row.push_back(brandPromptMark(options.replayToken)
                          .scaleEffect(squeeze, 1, ui::UnitPoint::trailing())
                          .offset(shift, 0)
                          .animation(pressed ? kPressDown : kMarkRelease, pressed)
                          .animation(kMarkRelease, over)
                          .padding(ui::EdgeInsets{0, 0, 0, -2}));
      }
      // The pill hugs its texts: they are never cut to make room for the page around it.
      row.push_back(ui::text(options.title, oneLine()).font(ui::Font::system(12, ui::FontWeight::semibold)).fixedSize());
      if (options.shortcut) {
        row.push_back(
            ui::text(*options.shortcut).font(ui::Font::system(12, ui::FontWeight::medium)).opacity(0.55).fixedSize());
      }
      ui::View pill = ui::hStack(std::move(row), ui::VerticalAlignment::center(), 8)
                          .padding(ui::EdgeInsets{0, options.brandMark ? 12.0 : 14.0, 0, 14})
                          .frame(std::nullopt, options.height);
      if (options.fullWidth) pill = pill.frame(maxWidthFrame(ui::kInfinity));
      pill = pill.foregroundColor(color(Palette::onInk))
                 .background(ui::fill(ui::Shape::capsule(), color(Palette::cta)))
                 .contentShape(ui::Shape::capsule());
      return pressScaled(pill, pressed);
    };
    return ui::button(options.action, label, options.disabled)
        .opacity(options.disabled ? 0.4 : 1)
        .onHover(quickHover(hovering))
        .accessibilityLabel(options.title);
  });
}

namespace {
ui::View tileEdge(const ui::Shape& shape) {
  ui::StrokeStyle hair;
  hair.lineWidth = 0.5;
  return ui::strokeBorder(shape, color(Palette::line), hair).allowsHitTesting(false);
}
}  // namespace

ui::View tile(ui::View content, double radius) {
  const ui::Shape shape = ui::Shape::roundedRectangle(radius);
  return content.background(ui::fill(shape, color(Palette::tile))).overlay(tileEdge(shape));
}

ui::View tileBackdrop(double radius) {
  const ui::Shape shape = ui::Shape::roundedRectangle(radius);
  return ui::fill(shape, color(Palette::tile)).overlay(tileEdge(shape));
}

ui::View hairline() { return ui::fillRect(color(Palette::line)).frame(std::nullopt, kHairline); }

ui::View edgeLine(bool visible) {
  return hairline().opacity(visible ? 1 : 0).animation(Motion::quick, visible);
}

}  // namespace statusdock::panel
