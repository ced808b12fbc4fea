#pragma once
// The application's icon as the card shows it and the drag carries it: read through the
// workspace from the bundle (its own icon, or the system's generic one), never by opening the
// bundle as anything but files to read.

#include <optional>
#include <string>

#include "platform/app_image.h"
#include "ui/image.h"

namespace consentcoach {

// None only when the icon's bytes cannot be decoded; the card then draws its own.
std::optional<ui::ImageData> loadAppIcon(const std::string& bundlePath);

// The drag's image: the icon, 64 × 64 points, drawn at any scale.
platform::app::ImageRef dragImage(std::optional<ui::ImageData> icon);

}  // namespace consentcoach
