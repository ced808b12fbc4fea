#pragma once
// The window objects facet: the objects of this application's windows as their toolkit entered
// them, what they show as the window server knows it (background colour, appearance, visual
// effect views and their layers), and the background blur radius the window server keeps per
// window. Scenario and `set`: {"refuseBlur": false, "maxBlurRadius": 64}. `dump` lists the
// windows; each change is logged ("window-backgroundColor", "window-effectViews",
// "window-appearance", "window-blur-radius").

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/sim/desktop.h"
#include "platform/window_objects.h"

namespace platform::sim {

class WindowObjectsFacet final : public Facet {
 public:
  std::string_view name() const override { return "windowObjects"; }
  base::Json defaultScenario() const override;
  std::optional<std::string> load(const base::Json& section) override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;

  void enter(std::shared_ptr<app::WindowObject> object);
  // The entered objects of open windows, front to back; forgets those of closed windows.
  std::vector<std::shared_ptr<app::WindowObject>> open();
  // What a window's objects show now; each part that changed is logged.
  void published(std::uint32_t window, base::Json shown);

  // The window server's side: 0 when it takes the radius.
  std::int32_t setBlurRadius(std::int32_t connection, std::uint32_t window, std::int32_t radius);
  int blurRadius(std::uint32_t window) const;

 private:
  std::optional<std::string> apply(const base::Json& fields);

  bool refuseBlur_ = false;
  int maxBlurRadius_ = 64;
  std::map<std::uint32_t, std::shared_ptr<app::WindowObject>> objects_;
  std::map<std::uint32_t, base::Json> shown_;
  std::map<std::uint32_t, int> blur_;
};

// This process's window server connection.
std::int32_t mainConnectionId();

}  // namespace platform::sim
