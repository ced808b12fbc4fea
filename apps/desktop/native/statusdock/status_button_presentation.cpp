#include "apps/desktop/native/statusdock/status_button_presentation.h"

namespace statusdock {

namespace app = platform::app;

void StatusButtonPresentation::updateIcon(app::StatusButton& button, bool controlled, Logos& logos) {
  const bool dark = button.effectiveAppearance() == app::Appearance::dark;
  app::ImageRef icon = logos.statusIcon(dark, controlled);
  if (button.image() != icon) button.setImage(std::move(icon));
}

void StatusButtonPresentation::update(app::StatusButton& button, const std::optional<MBView>& view, Logos& logos,
                                      const std::string& brandName) {
  updateIcon(button, view && view->remotelyControlled.value_or(false), logos);

  const std::string title = view ? view->statusTitle() : std::string();
  const std::string text = title.empty() ? std::string() : std::string(kTitleGap) + title;
  if (button.attributedTitle().text != text) {
    app::AttributedTitle next{text, std::nullopt};
    if (!title.empty()) {
      next.attributes = app::TitleAttributes{.fontSize = kTitleFontSize, .monospacedDigits = true, .baselineOffset = 0};
    }
    button.setAttributedTitle(std::move(next));
  }

  const auto position = title.empty() ? app::ImagePosition::imageOnly : app::ImagePosition::imageLeading;
  if (button.imagePosition() != position) button.setImagePosition(position);

  const std::string label = title.empty() ? brandName : brandName + ", " + title;
  if (button.accessibilityLabel() != label) button.setAccessibilityLabel(label);

  const std::optional<std::string> toolTip = view ? std::optional(view->headlinePrimary) : std::nullopt;
  if (button.toolTip() != toolTip) button.setToolTip(toolTip);
}

}  // namespace statusdock
