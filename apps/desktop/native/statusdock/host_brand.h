#pragma once
// The host application's display name, read once from the environment. (The host's icon comes
// with the status item.)

#include <string>

namespace statusdock {

struct HostBrand {
  static constexpr const char* kDefaultName = "Tavik";

  // The name for a value of TAVIK_MENUBAR_APP_NAME; null means the variable is not set. An
  // empty value is a name too.
  static std::string nameFrom(const char* environmentValue);

  // Read on first use and fixed for the life of the process.
  static const std::string& name();
  static bool usesCustomName();
};

}  // namespace statusdock
