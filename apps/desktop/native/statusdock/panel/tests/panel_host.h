#pragma once
// A view host on virtual time with the pointer moves and clicks that the panel tests make on
// views found by their accessibility label.

#include <string>

#include "ui/tests/host_fixture.h"

namespace statusdock::panel::testing {

class PanelHostTest : public ui::testing::HostTest {
 protected:
  ui::Point centreOf(const std::string& label) const {
    const ui::Rect r = frame(label);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void moveTo(ui::Point p) { host().pointer({ui::PointerPhase::moved, p}); }
  void hover(const std::string& label) { moveTo(centreOf(label)); }
  void press(const std::string& label) { host().pointer({ui::PointerPhase::down, centreOf(label)}); }
  void release(const std::string& label) { host().pointer({ui::PointerPhase::up, centreOf(label)}); }
  void click(const std::string& label) {
    const ui::Point p = centreOf(label);
    host().pointer({ui::PointerPhase::down, p});
    host().pointer({ui::PointerPhase::up, p});
    settle();
  }
  static std::vector<base::Json> shapesNamed(const base::Json& root, const std::string& name) {
    return ui::testing::findAll(root, [&](const base::Json& n) { return n.value("shape", "") == name; });
  }
};

}  // namespace statusdock::panel::testing
