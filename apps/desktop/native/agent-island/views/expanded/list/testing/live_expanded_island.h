#pragma once
// The expanded island of sixty sessions (or another count) as the program shows it, for the
// list's tests and its benchmarks: an island controller on the virtual clock, fed host update
// lines as the program's reader hands them over, its panel drawn at scale 2.

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/island_controller.h"
#include "base/json.h"
#include "platform/virtual_clock.h"
#include "ui/view_host.h"

namespace notchbar::bench {

inline constexpr double kScale = 2;
inline constexpr std::size_t kSessions = 60;

// Two update lines of the same sixty sessions on the session-list surface, a moment apart: the
// host's time moved on and the detail of the running sessions changed. The list's reported
// height is echoed in both.
struct UpdateLines {
  std::string first;
  std::string second;
};
// As the host sends them: one session changed between the two, the running one at the top of
// the list, in sight.
UpdateLines updateLines(const ScreenReading& screens, double measuredContentHeight, std::size_t sessions = kSessions);
// A heavier pair: all fifteen running sessions changed at once, two of them in sight.
UpdateLines everyRunningUpdateLines(const ScreenReading& screens, double measuredContentHeight);
// One such line: the host's time `updatedAt` (milliseconds since 1970) and the running sessions'
// detail.
std::string updateLine(const ScreenReading& screens, double measuredContentHeight, double updatedAt,
                       const std::string& runningDetail);

class LiveExpandedIsland {
 public:
  explicit LiveExpandedIsland(std::size_t sessions = kSessions);
  ~LiveExpandedIsland();

  // Decodes `line` as the program's reader does and applies it as its main thread does.
  void applyLine(const std::string& line);
  // A scroll-wheel movement over the list, `dy` points down the list.
  void scrollList(double dy);
  // The panel's frame at scale 2 into `cr`'s image surface, from its origin.
  void draw(cairo_t* cr) const;
  double width() const;
  double height() const;
  base::Json dump() const;
  const UpdateLines& lines() const { return lines_; }
  const UpdateLines& everyRunningLines() const { return everyRunningLines_; }
  // Runs what comes due on the virtual clock in the next `seconds`.
  void advance(double seconds);
  // The first line with a session that was not there before at the top of the list, above all the others.
  std::string arrivalLine() const;
  // A line like the first one, at another time and with another running detail.
  std::string lineAt(double updatedAt, const std::string& runningDetail) const;
  // The panel's view host, for what a step cost.
  ui::ViewHost& host() const;
  // What working out the expanded content of the latest update cost.
  const ExpandedContentWork& contentWork() const { return controller_->expandedContentWork(); }
  // The events the island wrote, oldest first.
  const std::vector<base::Json>& events() const { return events_; }

 private:
  std::size_t sessions_;
  platform::VirtualClock clock_;
  ScreenReading screens_;
  std::vector<base::Json> events_;
  std::unique_ptr<AgentIslandController> controller_;
  UpdateLines lines_;
  UpdateLines everyRunningLines_;
  double measured_ = 0;  // the list's height as the host echoes it
  platform::Point listMiddle_;  // where a scroll reaches the list, in the panel's space
};

}  // namespace notchbar::bench
