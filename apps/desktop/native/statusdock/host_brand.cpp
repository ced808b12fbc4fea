#include "apps/desktop/native/statusdock/host_brand.h"

#include <cstdlib>

namespace statusdock {

std::string HostBrand::nameFrom(const char* environmentValue) {
  return environmentValue ? std::string(environmentValue) : std::string(kDefaultName);
}

const std::string& HostBrand::name() {
  static const std::string value = nameFrom(std::getenv("TAVIK_MENUBAR_APP_NAME"));
  return value;
}

bool HostBrand::usesCustomName() { return name() != kDefaultName; }

}  // namespace statusdock
