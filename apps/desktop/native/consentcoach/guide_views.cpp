#include "apps/desktop/native/consentcoach/guide_views.h"

#include <utility>

#include "apps/desktop/native/consentcoach/layout.h"
#include "ui/color.h"
#include "ui/font.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace consentcoach {
namespace {

using ui::Alignment;
using ui::Color;
using ui::Font;
using ui::FontWeight;
using ui::Shape;
using ui::View;

constexpr double kRowHeight = 64;
constexpr double kRowInset = 16;
constexpr double kRowBottom = 18;

// Colours that follow the appearance, as the system's label colours do.
const Color kLabel = Color::primary();
const Color kSecondaryLabel = Color::dynamic(Color::rgb(0, 0, 0, 0.5), Color::rgb(1, 1, 1, 0.55));
const Color kTertiaryLabel = Color::dynamic(Color::rgb(0, 0, 0, 0.26), Color::rgb(1, 1, 1, 0.25));
const Color kAccent = Color::hex(0x007AFF);
const Color kControlBackground = Color::dynamic(Color::whiteColor(), Color::hex(0x1E1E1E));
const Color kSeparator = Color::dynamic(Color::rgb(0, 0, 0, 0.1), Color::rgb(1, 1, 1, 0.1));
const Color kMaterial = Color::dynamic(Color::rgb(0.96, 0.96, 0.97, 0.94), Color::rgb(0.14, 0.14, 0.15, 0.94));
const Color kPill = Color::dynamic(Color::rgb(1, 1, 1, 0.92), Color::rgb(0.25, 0.25, 0.27, 0.92));

ui::StrokeStyle hairline(double width) {
  ui::StrokeStyle style;
  style.lineWidth = width;
  return style;
}

// Placed at `frame` inside a parent laid out from its top left.
View placed(View view, const base::Rect& frame, Alignment alignment = Alignment::center()) {
  return view.frame(frame.width, frame.height, alignment).offset(frame.x, frame.y);
}

View line(std::string content, Font font, Color color, ui::TextAlignment alignment = ui::TextAlignment::leading) {
  ui::TextStyle style;
  style.lineLimit = 1;
  style.alignment = alignment;
  return ui::text(std::move(content), style).font(font).foregroundColor(color);
}

// The application's icon from its bundle, scaled to fit; a mark of the guide's own when the
// icon could not be decoded.
View appIcon(const ui::ImageData* icon) {
  if (icon != nullptr) return ui::image(*icon, ui::ImageOptions{.resizable = true, .contentMode = ui::ContentMode::fit});
  return ui::zStack({
      ui::fill(Shape::roundedRectangle(10, ui::CornerStyle::continuous), Color::hex(0x3C5BF0)),
      ui::fill(Shape::roundedRectangle(10, ui::CornerStyle::continuous), Color::hex(0x8A4DF5).opacity(0.45))
          .padding(ui::EdgeInsets{22, 0, 0, 0}),
      line("V", Font::system(24, FontWeight::bold), Color::whiteColor(), ui::TextAlignment::center),
  });
}

std::optional<ui::Animation> fade(double seconds) {
  if (seconds <= 0) return std::nullopt;
  return ui::Animation::easeInOut(seconds);
}

View applicationRow(const CardScene& scene, const ui::ImageData* icon,
                    std::function<void(const ui::PointerEvent&)> onPointer) {
  const double width = kCardFrame.width - 2 * kRowInset;
  const Shape shape = Shape::roundedRectangle(12, ui::CornerStyle::continuous);
  View row = ui::zStack(
      {
          ui::fill(shape, kControlBackground).shadow(Color::rgb(0, 0, 0, 0.28), 14, 0, 5),
          ui::strokeBorder(shape, kSeparator, hairline(1)),
          placed(appIcon(icon), {12, (kRowHeight - 44) / 2, 44, 44}),
          placed(line(scene.appName, Font::system(15, FontWeight::medium), kLabel), {68, 0, 200, kRowHeight},
                 Alignment::leading()),
          placed(line(scene.status, Font::system(12), kSecondaryLabel, ui::TextAlignment::trailing),
                 {width - 14 - 180, 0, 180, kRowHeight}, Alignment::trailing()),
      },
      Alignment::topLeading());
  return row.frame(width, kRowHeight)
      .opacity(scene.rowAlpha)
      .animation(fade(scene.rowFade), scene.rowAlpha)
      .contentShape(shape)
      .accessibilityLabel("Velonix")
      .accessibilityAddTraits(ui::AccessibilityTrait::button)
      .onPointer(std::move(onPointer));
}

View dragCoach(const CardScene& scene) {
  if (!scene.coachVisible) return ui::emptyView();
  View coach = ui::zStack(
      {
          placed(ui::symbol("cursorarrow").font(Font::system(17, FontWeight::medium)).foregroundColor(kLabel),
                 {0, 3, 34, 34}),
          placed(ui::zStack({ui::fill(Shape::roundedRectangle(13, ui::CornerStyle::continuous), kPill),
                             line(scene.coachLabel, Font::system(12, FontWeight::medium), kLabel,
                                  ui::TextAlignment::center)}),
                 {38, 7, 52, 26}),
      },
      Alignment::topLeading())
      .frame(92, 40, Alignment::topLeading())
      .allowsHitTesting(false);
  if (!scene.coachMotionBegan) return coach;
  return ui::withLayerAnimation(std::move(coach), coachMotion(*scene.coachMotionBegan));
}

View card(const CardScene& scene, const ui::ImageData* icon, std::function<void(const ui::PointerEvent&)> onRowPointer) {
  const Shape shape = Shape::roundedRectangle(14, ui::CornerStyle::continuous);
  const double w = kCardFrame.width;
  const double h = kCardFrame.height;
  View material = ui::zStack(
                      {
                          ui::fill(shape, kMaterial),
                          ui::strokeBorder(shape, Color::rgb(1, 1, 1, 0.13), hairline(0.5)),
                          placed(line(scene.eyebrow, Font::system(11, FontWeight::medium, ui::FontDesign::monospaced),
                                      kTertiaryLabel),
                                 {16, 12, w - 32, 15}, Alignment::leading()),
                          placed(line(scene.title, Font::system(20, FontWeight::semibold), kLabel), {16, 30, w - 32, 28},
                                 Alignment::leading()),
                      },
                      Alignment::topLeading())
                      .frame(w, h);
  const base::Rect row{kRowInset, h - kRowBottom - kRowHeight, w - 2 * kRowInset, kRowHeight};
  // The row lies on the material and fades with it.
  View dimmable = ui::zStack({material, placed(applicationRow(scene, icon, std::move(onRowPointer)), row)},
                             Alignment::topLeading())
                      .frame(w, h, Alignment::topLeading())
                      .opacity(scene.materialAlpha)
                      .animation(fade(scene.materialFade), scene.materialAlpha);
  return ui::zStack({dimmable, placed(dragCoach(scene), {w - 24 - 92, h - 30 - 40, 92, 40})}, Alignment::topLeading())
      .frame(w, h)
      .contentShape(shape);
}

}  // namespace

base::Rect rowFrameInHost() {
  return base::Rect{kCardFrame.x + kRowInset, kCardFrame.y + kCardFrame.height - kRowBottom - kRowHeight,
                    kCardFrame.width - 2 * kRowInset, kRowHeight};
}

ui::View cardHostView(const CardScene& scene, const ui::ImageData* icon,
                      std::function<void(const ui::PointerEvent&)> onRowPointer) {
  return ui::zStack({placed(card(scene, icon, std::move(onRowPointer)), kCardFrame)}, Alignment::topLeading())
      .frame(kHostSize.width, kHostSize.height, Alignment::topLeading());
}

ui::LayerAnimation coachMotion(platform::MonoTime began) {
  // Layer positions are y upwards: lifted by 9 and carried up by 62 are -9 and -62 here.
  const ui::LayerPose rest{0, 0, 1};
  const ui::LayerPose lifted{-5, -9, 1.05};
  const ui::LayerPose carried{-32, -62, 1.05};
  return ui::LayerAnimation{began, 2.0,
                            {{0, rest}, {0.12, lifted}, {0.46, carried}, {0.62, carried}, {1, rest}},
                            {ui::kEaseOutTiming, ui::kEaseInEaseOutTiming, ui::kLinearTiming, ui::kEaseInEaseOutTiming}};
}

ui::LayerAnimation arrowNudge(platform::MonoTime began) {
  return ui::LayerAnimation{began, 1.6,
                            {{0, {0, 0, 1}}, {0.24, {6, 0, 1}}, {0.48, {0, 0, 1}}, {1, {0, 0, 1}}},
                            {ui::kEaseInEaseOutTiming, ui::kEaseInEaseOutTiming, ui::kLinearTiming}};
}

ui::View switchGuideView(const GuideCopy& copy, std::function<void()> onClose,
                         std::optional<platform::MonoTime> nudgeBegan) {
  const double w = kSwitchGuideSize.width;
  const double h = kSwitchGuideSize.height;
  View close = ui::button(std::move(onClose),
                          [](bool pressed) {
                            return ui::symbol("xmark.circle.fill")
                                .font(Font::system(18))
                                .foregroundColor(kTertiaryLabel)
                                .opacity(pressed ? 0.6 : 1);
                          })
                   .frame(24, 24)
                   .contentShape(Shape::circle())
                   .accessibilityLabel(copy.close);
  View arrow = ui::symbol("arrow.right")
                   .font(Font::system(19, FontWeight::semibold))
                   .foregroundColor(kAccent)
                   .frame(28, 28)
                   .accessibilityLabel(copy.pointsToSwitch);
  View instruction = line(copy.turnThisOn, Font::system(13, FontWeight::semibold), kAccent, ui::TextAlignment::trailing);
  return ui::zStack(
             {
                 placed(close, {0, (h - 24) / 2, 24, 24}),
                 placed(instruction, {32, 0, w - 4 - 28 - 10 - 32, h}, Alignment::trailing()),
                 placed(ui::withLayerAnimation(arrow.allowsHitTesting(false),
                                               nudgeBegan ? std::optional(arrowNudge(*nudgeBegan)) : std::nullopt),
                        {w - 4 - 28, (h - 28) / 2, 28, 28}),
             },
             Alignment::topLeading())
      .frame(w, h, Alignment::topLeading());
}

}  // namespace consentcoach
