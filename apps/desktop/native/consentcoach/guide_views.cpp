#include "apps/desktop/native/consentcoach/guide_views.h"

#include <utility>

#include "apps/desktop/native/consentcoach/layout.h"
#include "ui/color.h"
#include "ui/component.h"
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

Shape continuousRoundedRectangle(double radius) { return Shape::roundedRectangle(radius, ui::CornerStyle::continuous); }

// As wide as offered (and as tall, with `fill`), content placed by `alignment`.
ui::FlexibleFrame filling(Alignment alignment, bool fill = false) {
  ui::FlexibleFrame frame;
  frame.maxWidth = ui::kInfinity;
  if (fill) frame.maxHeight = ui::kInfinity;
  frame.alignment = alignment;
  return frame;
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
  const Shape tile = continuousRoundedRectangle(kAppIconCornerRadius);
  return ui::zStack({
      ui::fill(tile, Color::hex(0x3C5BF0)),
      ui::fill(tile, Color::hex(0x8A4DF5).opacity(0.45)).padding(ui::EdgeInsets{kAppIconSize / 2, 0, 0, 0}),
      line("V", Font::system(24, FontWeight::bold), Color::whiteColor(), ui::TextAlignment::center),
  });
}

std::optional<ui::Animation> fade(double seconds) {
  if (seconds <= 0) return std::nullopt;
  return ui::Animation::easeInOut(seconds);
}

// What each part of the card shows, so that a change of the scene builds again only the parts
// whose values changed.
struct HeadingValues {
  std::string eyebrow;
  std::string title;
  bool operator==(const HeadingValues&) const = default;
};

struct RowValues {
  std::string appName;
  std::string status;
  double alpha = 1;
  double fadeSeconds = 0;
  const ui::ImageData* icon = nullptr;
  // Forwards to the card's owner, whichever build made it: left out of ==.
  std::function<void(const ui::PointerEvent&)> onPointer;
  bool operator==(const RowValues& other) const {
    return appName == other.appName && status == other.status && alpha == other.alpha &&
           fadeSeconds == other.fadeSeconds && icon == other.icon;
  }
};

struct CoachValues {
  bool visible = false;
  std::string label;
  std::optional<platform::MonoTime> motionBegan;
  bool operator==(const CoachValues&) const = default;
};

View cardHeading(HeadingValues values) {
  return ui::component("GuideCardHeading", std::move(values), [](ui::Component&, const HeadingValues& v) {
    return ui::vStack(
        {
            line(v.eyebrow, Font::system(11, FontWeight::medium, ui::FontDesign::monospaced), kTertiaryLabel)
                .frame(std::nullopt, kEyebrowHeight, Alignment::leading()),
            line(v.title, Font::system(20, FontWeight::semibold), kLabel)
                .frame(std::nullopt, kTitleHeight, Alignment::leading()),
        },
        ui::HorizontalAlignment::leading(), kHeadingSpacing);
  });
}

View applicationRow(RowValues values) {
  return ui::component("GuideCardRow", std::move(values), [](ui::Component&, const RowValues& v) {
    const Shape shape = continuousRoundedRectangle(kRowCornerRadius);
    View iconAndName =
        ui::hStack({appIcon(v.icon).frame(kAppIconSize, kAppIconSize),
                    line(v.appName, Font::system(15, FontWeight::medium), kLabel)
                        .frame(kAppNameWidth, kRowHeight, Alignment::leading())},
                   ui::VerticalAlignment::center(), kIconNameSpacing)
            .padding(ui::EdgeInsets{0, kRowLeadingInset, 0, 0});
    View status = line(v.status, Font::system(12), kSecondaryLabel, ui::TextAlignment::trailing)
                      .frame(kStatusWidth, kRowHeight, Alignment::trailing())
                      .padding(ui::EdgeInsets{0, 0, 0, kRowTrailingInset});
    return ui::zStack({
                          ui::fill(shape, kControlBackground).shadow(Color::rgb(0, 0, 0, 0.28), 14, 0, 5),
                          ui::strokeBorder(shape, kSeparator, hairline(1)),
                          iconAndName.frame(filling(Alignment::leading())),
                          status.frame(filling(Alignment::trailing())),
                      })
        .frame(filling(Alignment::center()))
        .frame(std::nullopt, kRowHeight)
        .opacity(v.alpha)
        .animation(fade(v.fadeSeconds), v.alpha)
        .contentShape(shape)
        .accessibilityLabel("Velonix")
        .accessibilityAddTraits(ui::AccessibilityTrait::button)
        .onPointer(v.onPointer);
  });
}

View dragCoach(CoachValues values) {
  return ui::component("GuideCardCoach", std::move(values), [](ui::Component&, const CoachValues& v) {
    if (!v.visible) return ui::emptyView();
    View pill = ui::zStack({ui::fill(continuousRoundedRectangle(kCoachPillSize.height / 2), kPill),
                            line(v.label, Font::system(12, FontWeight::medium), kLabel, ui::TextAlignment::center)});
    View coach = ui::hStack({ui::symbol("cursorarrow")
                                 .font(Font::system(17, FontWeight::medium))
                                 .foregroundColor(kLabel)
                                 .frame(kCoachPointerSize, kCoachPointerSize),
                             pill.frame(kCoachPillSize.width, kCoachPillSize.height)},
                            ui::VerticalAlignment::center(), kCoachPointerSpacing)
                     .frame(kCoachSize.width, kCoachSize.height, Alignment::leading())
                     .allowsHitTesting(false);
    if (!v.motionBegan) return coach;
    return ui::withLayerAnimation(std::move(coach), coachMotion(*v.motionBegan));
  });
}

// The card: its heading and the application row on a material that fades behind a drag of the
// row, with the drag coach over the row's right end.
View card(const CardScene& scene, const ui::ImageData* icon, std::function<void(const ui::PointerEvent&)> onRowPointer) {
  const Shape shape = continuousRoundedRectangle(kCardCornerRadius);
  View material = ui::zStack({ui::fill(shape, kMaterial), ui::strokeBorder(shape, Color::rgb(1, 1, 1, 0.13), hairline(0.5))});
  View content =
      ui::vStack({cardHeading({scene.eyebrow, scene.title}), ui::spacer(0),
                  applicationRow({scene.appName, scene.status, scene.rowAlpha, scene.rowFade, icon, std::move(onRowPointer)})},
                 ui::HorizontalAlignment::leading(), 0)
          .padding(ui::EdgeInsets{kCardTopInset, kCardSideInset, kCardBottomInset, kCardSideInset});
  // The row lies on the material and fades with it.
  View dimmable = ui::zStack({material, content.frame(filling(Alignment::topLeading(), true))})
                      .opacity(scene.materialAlpha)
                      .animation(fade(scene.materialFade), scene.materialAlpha);
  View coach = dragCoach({scene.coachVisible, scene.coachLabel, scene.coachMotionBegan})
                   .frame(kCoachSize.width, kCoachSize.height)
                   .padding(ui::EdgeInsets{0, 0, kCoachBottomInset, kCoachTrailingInset});
  return ui::zStack({dimmable, coach.frame(filling(Alignment::bottomTrailing(), true))})
      .frame(kCardFrame.width, kCardFrame.height)
      .contentShape(shape);
}

}  // namespace

base::Rect rowFrameInHost() {
  return base::Rect{kCardFrame.x + kCardSideInset, kCardFrame.y + kCardFrame.height - kCardBottomInset - kRowHeight,
                    kCardFrame.width - 2 * kCardSideInset, kRowHeight};
}

ui::View cardHostView(const CardScene& scene, const ui::ImageData* icon,
                      std::function<void(const ui::PointerEvent&)> onRowPointer) {
  return card(scene, icon, std::move(onRowPointer))
      .padding(ui::EdgeInsets{kCardFrame.y, kCardFrame.x, 0, 0})
      .frame(kHostSize.width, kHostSize.height, Alignment::topLeading());
}

ui::View cardHostView(const ui::Published<CardScene, GuideCard>& scene, const ui::ImageData* icon,
                      std::function<void(const ui::PointerEvent&)> onRowPointer) {
  return ui::component("GuideCardHost", [&scene, icon, onRowPointer = std::move(onRowPointer)](ui::Component& c) {
    c.observe(scene);
    return cardHostView(scene.get(), icon, onRowPointer);
  });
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
  View close = ui::button(std::move(onClose),
                          [](bool pressed) {
                            return ui::symbol("xmark.circle.fill")
                                .font(Font::system(18))
                                .foregroundColor(kTertiaryLabel)
                                .opacity(pressed ? 0.6 : 1);
                          })
                   .frame(kCloseButtonSize, kCloseButtonSize)
                   .contentShape(Shape::circle())
                   .accessibilityLabel(copy.close);
  View arrow = ui::symbol("arrow.right")
                   .font(Font::system(19, FontWeight::semibold))
                   .foregroundColor(kAccent)
                   .frame(kArrowSize, kArrowSize)
                   .accessibilityLabel(copy.pointsToSwitch);
  View instruction = line(copy.turnThisOn, Font::system(13, FontWeight::semibold), kAccent, ui::TextAlignment::trailing)
                         .frame(std::nullopt, kSwitchGuideSize.height, Alignment::trailing())
                         .frame(filling(Alignment::trailing()))
                         .padding(ui::EdgeInsets{0, kCloseSpacing, 0, kArrowSpacing});
  return ui::hStack({close, instruction,
                     ui::withLayerAnimation(arrow.allowsHitTesting(false),
                                            nudgeBegan ? std::optional(arrowNudge(*nudgeBegan)) : std::nullopt)},
                    ui::VerticalAlignment::center(), 0)
      .padding(ui::EdgeInsets{0, 0, 0, kArrowTrailingInset})
      .frame(kSwitchGuideSize.width, kSwitchGuideSize.height, Alignment::topLeading());
}

ui::View switchGuideView(const GuideCopy& copy, std::function<void()> onClose,
                         const ui::Published<std::optional<platform::MonoTime>>& nudgeBegan) {
  return ui::component("SwitchGuide", [&copy, onClose = std::move(onClose), &nudgeBegan](ui::Component& c) {
    c.observe(nudgeBegan);
    return switchGuideView(copy, onClose, nudgeBegan.get());
  });
}

}  // namespace consentcoach
