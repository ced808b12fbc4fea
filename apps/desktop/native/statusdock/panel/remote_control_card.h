#pragma once
// The card that says this Mac is being controlled remotely, and by whom; a click asks the host
// for its remote-control settings.

#include <functional>
#include <string>
#include <vector>

#include "ui/view.h"

namespace statusdock::panel {

struct RemoteControlCard {
  std::string title{};
  std::string detail{};            // the second line while `names` is empty
  std::vector<std::string> names{};  // who is controlling; replaces `detail`
  std::string actionLabel{};       // what a click does
  std::function<void()> action{};

  // The names joined with " · ", or the detail.
  std::string secondLine() const;
  // What accessibility reads: the title, a comma, the second line.
  std::string accessibilityLabel() const;
  // Its help: the second line, a line break, then what a click does.
  std::string toolTip() const;
};

ui::View remoteControlStatus(RemoteControlCard card);

}  // namespace statusdock::panel
