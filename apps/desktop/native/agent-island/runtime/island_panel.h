#pragma once
// A display's island window: a borderless non-activating panel that floats above the menu bar
// on every space, never takes keyboard focus, and shows the island's view tree under the
// person's Reduce Motion setting, which it follows as it changes. Main thread.

#include <memory>

#include "platform/app_window.h"
#include "platform/notifications.h"
#include "ui/view.h"
#include "ui/view_host.h"

namespace notchbar {

class AgentIslandPanel {
 public:
  // The panel, hidden, 680 × 54 at the origin, showing `root`; none when the window server
  // refuses it.
  static std::unique_ptr<AgentIslandPanel> create(ui::View root);
  // Takes the views out of the host before letting go of it: the window's content, and the
  // host with it, may outlive the panel (whoever captures the window holds its content until
  // the main queue draws it), and the views read what the panel's owner holds. A content held
  // on shows nothing and never builds those views again.
  ~AgentIslandPanel();
  AgentIslandPanel(const AgentIslandPanel&) = delete;
  AgentIslandPanel& operator=(const AgentIslandPanel&) = delete;

  platform::app::Window& window() { return *window_; }
  const platform::app::Window& window() const { return *window_; }
  ui::ViewHost& host() { return *host_; }
  const ui::ViewHost& host() const { return *host_; }

 private:
  AgentIslandPanel(std::unique_ptr<platform::app::Window> window, std::shared_ptr<ui::ViewHost> host,
                   std::unique_ptr<platform::app::NotificationObserver> displayOptions)
      : window_(std::move(window)), host_(std::move(host)), displayOptions_(std::move(displayOptions)) {}

  std::unique_ptr<platform::app::Window> window_;
  std::shared_ptr<ui::ViewHost> host_;
  std::unique_ptr<platform::app::NotificationObserver> displayOptions_;
};

}  // namespace notchbar
