#pragma once
// What the status button shows of the host's latest view: the icon for the menu bar's
// appearance (with the remote-control dot while this Mac is remote-controlled), the status
// title after it, the accessibility label and the tooltip. Each property is written only when
// it differs from what the button shows, so an update that changes nothing writes nothing.
// Main thread only.

#include <optional>

#include "apps/desktop/native/statusdock/logos.h"
#include "apps/desktop/native/statusdock/records.h"
#include "platform/status_item.h"

namespace statusdock {

struct StatusButtonPresentation {
  // A thin space keeps the title off the icon.
  static constexpr std::string_view kTitleGap = "\u2009";
  static constexpr double kTitleFontSize = 13;

  static void update(platform::app::StatusButton& button, const std::optional<MBView>& view, Logos& logos,
                     const std::string& brandName);
  static void updateIcon(platform::app::StatusButton& button, bool controlled, Logos& logos);
};

}  // namespace statusdock
