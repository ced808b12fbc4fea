#pragma once
// The preview mode's command-line options.

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/store_types.h"
#include "platform/application.h"
#include "platform/clock.h"

namespace statusdock {

struct PreviewOptions {
  static constexpr platform::Duration kDefaultDelay = std::chrono::milliseconds(1200);

  // "--appearance": dark for "dark", light for any other value; none follows the system.
  std::optional<platform::app::Appearance> appearance;
  // "--page": "usage" or "wide", "manage", "detail:<id>"; anything else is the main page.
  Page page = Page::main();
  // "--short": the compact layout whatever the screen.
  bool forceShort = false;
  // "--list tasks": the usage page lists tasks.
  bool listTasks = false;
  // "--snapshot <png>": write the panel there and end.
  std::optional<std::string> snapshotPath;
  // "--delay <seconds>": from the panel being ready to the snapshot.
  platform::Duration delay = kDefaultDelay;

  // The first occurrence of each option counts; an option whose value would be missing (it is
  // the last argument) is ignored.
  static PreviewOptions fromArgs(const std::vector<std::string>& args);
};

}  // namespace statusdock
