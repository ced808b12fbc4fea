#pragma once
// The host application's display name and icon, read once from the environment
// (TAVIK_MENUBAR_APP_NAME, TAVIK_MENUBAR_APP_ICON) and fixed for the life of the process.

#include <memory>
#include <string>

#include "ui/image.h"

namespace statusdock {

struct HostBrand {
  static constexpr const char* kDefaultName = "Tavik";

  // The three values together, as the logos take them.
  struct Values {
    std::string name;
    std::shared_ptr<const ui::ImageData> icon;  // none without one
    bool usesCustomName() const { return name != kDefaultName; }
  };

  // The name for a value of TAVIK_MENUBAR_APP_NAME; null means the variable is not set. An
  // empty value is a name too.
  static std::string nameFrom(const char* environmentValue);
  // The image in the file at `path` (PNG, JPEG, GIF or SVG); none for a null path or a file that
  // cannot be read as an image. An SVG file's references to other files are not followed.
  static std::shared_ptr<const ui::ImageData> iconFrom(const char* path);

  // Read on first use and fixed for the life of the process.
  static const std::string& name();
  static bool usesCustomName();
  static const std::shared_ptr<const ui::ImageData>& icon();
  static Values values();
};

}  // namespace statusdock
