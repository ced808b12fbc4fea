// The help texts of the panel and of the status button as the simulated desktop shows them:
// the pointer, moved onto a view by its accessibility label, rests there for the hover delay,
// and the desktop's tooltip shows the view's help, or nothing for a view without any.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/desktop/native/statusdock/panel/tests/open_panel.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/sim/desktop.h"
#include "platform/virtual_clock.h"

namespace statusdock::panel {
namespace {

using platform::sim::Desktop;

class PanelTooltips : public testing::OpenPanel {
 protected:
  // A control request that waits for the main thread, which the test plays meanwhile.
  base::Json control(base::Json request) {
    std::atomic<bool> done = false;
    base::Json reply;
    std::thread asker([&] {
      reply = Desktop::instance().control(request);
      done = true;
    });
    while (!done) EXPECT_TRUE(clock.advance(platform::Duration::zero()));
    asker.join();
    return reply;
  }
  std::optional<std::string> tooltipAfterResting(const std::string& label) {
    // Away first, so each rest starts afresh.
    EXPECT_EQ(control({{"cmd", "move"}, {"x", 40}, {"y", 600}})["ok"], true);
    const base::Json moved = control({{"cmd", "move"}, {"label", label}});
    EXPECT_EQ(moved["delivered"], true) << label << ": " << moved.dump();
    EXPECT_TRUE(clock.advance(platform::seconds(1)));
    const base::Json shown = control({{"cmd", "dump"}, {"facet", "tooltip"}})["world"]["tooltip"]["shown"];
    if (shown.is_null()) return std::nullopt;
    return shown["text"].get<std::string>();
  }
  std::string statusButtonLabel() {
    const base::Json shell = control({{"cmd", "dump"}, {"facet", "appShell"}});
    for (const auto& w : shell["world"]["appShell"]["windows"]) {
      if (w.contains("statusButton")) return w["statusButton"]["accessibilityLabel"];
    }
    return {};
  }
};

TEST_F(PanelTooltips, RestingOnAViewShowsItsHelpAndTheStatusButtonItsHeadline) {
  base::Json v = statusdock::testing::validViewJson();
  v["strings"] = {{"openApp", "Open app"}, {"settings", "Settings"}, {"refresh", "Refresh"},
                  {"remoteControlTitle", "Controlled remotely"}};
  v["remotelyControlled"] = true;
  v["remoteControllerNames"] = {"Ann", "Bo"};
  open(v);
  struct Case {
    std::string label;
    std::optional<std::string> tooltip;
  };
  const std::vector<Case> cases{
      {"Refresh", "Refresh \u2318R"},
      {"Settings", "Settings \u2318,"},
      {"Controlled remotely, Ann \u00B7 Bo", "Ann \u00B7 Bo\nSettings"},
      {"Open app", std::nullopt},
      {"T, $1.50", "T"},  // a task row shows its whole title
      {statusButtonLabel(), "All good"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(tooltipAfterResting(c.label), c.tooltip);
  }
}

}  // namespace
}  // namespace statusdock::panel
