#include "apps/desktop/native/statusdock/host_brand.h"

#include <cstdlib>

#include "base/file.h"

namespace statusdock {

std::string HostBrand::nameFrom(const char* environmentValue) {
  return environmentValue ? std::string(environmentValue) : std::string(kDefaultName);
}

std::shared_ptr<const ui::ImageData> HostBrand::iconFrom(const char* path) {
  if (!path) return nullptr;
  const auto bytes = base::readFile(path);
  if (!bytes) return nullptr;
  auto image = ui::ImageData::fromBytes(*bytes);
  if (!image) image = ui::ImageData::fromSvg(*bytes);
  if (!image) return nullptr;
  return std::make_shared<const ui::ImageData>(std::move(*image));
}

const std::string& HostBrand::name() {
  static const std::string value = nameFrom(std::getenv("TAVIK_MENUBAR_APP_NAME"));
  return value;
}

bool HostBrand::usesCustomName() { return name() != kDefaultName; }

const std::shared_ptr<const ui::ImageData>& HostBrand::icon() {
  static const std::shared_ptr<const ui::ImageData> value = iconFrom(std::getenv("TAVIK_MENUBAR_APP_ICON"));
  return value;
}

HostBrand::Values HostBrand::values() { return Values{name(), icon()}; }

}  // namespace statusdock
