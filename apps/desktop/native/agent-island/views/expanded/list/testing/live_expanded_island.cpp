#include "apps/desktop/native/agent-island/views/expanded/list/testing/live_expanded_island.h"

#include <cstdio>
#include <cstdlib>
#include <variant>

#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "platform/app_window.h"
#include "platform/window_content.h"
#include "ui/window_hosting.h"
#include "ui/tests/dump_queries.h"

namespace notchbar::bench {

namespace provider = AgentIslandScreenMetricsProvider;

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "the live expanded island: %s\n", what.c_str());
  std::exit(1);
}

const char* const kPhases[] = {"running", "needs-interaction", "completed", "error"};

// The first session is a running one, at the top of the list; `topDetail` is its detail.
base::Json session(std::size_t i, const std::string& runningDetail, const std::string& topDetail) {
  const std::string phase = kPhases[i % 4];
  const std::string n = std::to_string(i + 1);
  base::Json s{{"sessionId", "s" + n},
               {"title", "Session " + n + ": " + (i % 3 == 0 ? "Refactor the parser" : "Fix the flaky build")},
               {"detail", i == 0 ? topDetail : phase == "running" ? runningDetail : phase == "error" ? "The build failed" : "Step " + n},
               {"compactDetail", "Step " + n},
               {"phase", phase},
               {"agentKind", i % 2 == 0 ? "codex" : "claude"},
               {"attention", false},
               {"activityLines", base::Json::array({base::Json{{"id", "l" + n}, {"kind", "assistant"},
                                                               {"text", "Reading files"}}})},
               {"startedAt", 1767225000000.0 - 60000.0 * static_cast<double>(i)},
               {"lastActivityAt", 1767225500000.0 - 1000.0 * static_cast<double>(i)}};
  if (phase == "needs-interaction" && i % 8 == 1) {
    s["interactionKind"] = "permission";
    s["permissionAction"] = base::Json{{"requestId", "perm-" + n}, {"canAllowForSession", true}};
  }
  if (phase == "completed") s["completionToken"] = "token-" + n;
  return s;
}

// A running session that was not there before, for the top of the list.
base::Json arrived() {
  base::Json s = session(0, "Reading the brief", "Reading the brief");
  s["sessionId"] = "s0";
  s["title"] = "Session 0: Review the plan";
  s["startedAt"] = 1767225590000.0;
  return s;
}

// With `arrival`, a session that was not there before comes first, above the `count` sessions.
std::string line(const ScreenReading& screens, double measured, double updatedAt, const std::string& runningDetail,
                 const std::string& topDetail, std::size_t count = kSessions, bool arrival = false) {
  base::Json sessions = base::Json::array();
  if (arrival) sessions.push_back(arrived());
  for (std::size_t i = 0; i < count; ++i) sessions.push_back(session(i, runningDetail, topDetail));
  const std::size_t shown = sessions.size();
  const platform::Screen& main = *screens.configuration.main();
  const auto& f = main.frame;
  base::Json state{{"visible", true},
                   {"mode", "expanded"},
                   {"notchStatus", "expanded"},
                   {"displayPolicy", "auto"},
                   {"displaySurface", "sessionList"},
                   {"layoutMode", "expanded"},
                   {"appFocused", false},
                   {"smartSuppressed", false},
                   {"shadowVisible", false},
                   {"pillSnapshot", base::Json{{"priorityStatus", "running"}, {"priorityMicroTitle", ""},
                                               {"priorityCompactTitle", ""}, {"sessionCount", shown},
                                               {"runningSessionCount", 15}, {"pendingInteractionCount", 15},
                                               {"unreadCompletedCount", 15}, {"deferredRevealCount", 0},
                                               {"attentionCount", 30}}},
                   {"sessions", sessions},
                   {"totalCount", shown},
                   {"measuredContentHeight", measured},
                   {"updatedAt", updatedAt}};
  base::Json frame{{"x", f.width / 2 - 340}, {"y", 0}, {"width", 680}, {"height", 54},
                   {"displayId", provider::displayId(main)},
                   {"displayBounds", base::Json{{"x", f.x}, {"y", 0}, {"width", f.width}, {"height", f.height}}}};
  return base::Json{{"type", "update"}, {"state", state}, {"frames", base::Json::array({frame})}}.dump();
}

}  // namespace

UpdateLines updateLines(const ScreenReading& screens, double measured, std::size_t sessions) {
  return {line(screens, measured, 1767225600000.0, "Running the tests", "Running the tests", sessions),
          line(screens, measured, 1767225601000.0, "Running the tests", "Running the tests again", sessions)};
}

UpdateLines everyRunningUpdateLines(const ScreenReading& screens, double measured) {
  return {updateLine(screens, measured, 1767225600000.0, "Running the tests"),
          updateLine(screens, measured, 1767225601000.0, "Running the tests again")};
}

std::string updateLine(const ScreenReading& screens, double measured, double updatedAt, const std::string& runningDetail) {
  return line(screens, measured, updatedAt, runningDetail, runningDetail);
}

LiveExpandedIsland::LiveExpandedIsland(std::size_t sessions)
    : sessions_(sessions),
      screens_(provider::readScreens()),
      controller_(std::make_unique<AgentIslandController>([this](base::Json e) { events_.push_back(std::move(e)); })) {
  if (!screens_.configuration.main()) fail("no main screen");
  // The list tells its height; the host echoes it, as it does.
  applyLine(updateLines(screens_, 0, sessions_).first);
  clock_.advance(platform::seconds(1));
  double measured = 0;
  for (const base::Json& e : events_)
    if (e["type"] == "content-height") measured = e["height"].get<double>();
  if (measured <= 0) fail("the list reported no height");
  measured_ = measured;
  lines_ = updateLines(screens_, measured, sessions_);
  everyRunningLines_ = everyRunningUpdateLines(screens_, measured);
  applyLine(lines_.first);
  clock_.advance(platform::seconds(1));
  if (!controller_->panel() || !controller_->panel()->content()) fail("the island has no panel");
  const auto lists = ui::testing::ofKind(dump(), "scrollView");
  if (lists.empty()) fail("the list does not scroll");
  const ui::Rect r = ui::testing::frameOf(lists.front());
  listMiddle_ = {r.x + r.width / 2, r.y + r.height / 2};
}

LiveExpandedIsland::~LiveExpandedIsland() = default;

void LiveExpandedIsland::applyLine(const std::string& text) {
  HostCommand command = interpretHostLine(text);
  auto* update = std::get_if<ApplyUpdate>(&command);
  if (!update) fail("the update line does not decode");
  controller_->apply(std::move(update->state), update->frames.front(), screens_);
}

void LiveExpandedIsland::scrollList(double dy) {
  controller_->panel()->content()->scroll({listMiddle_, 0, -dy});
  clock_.advance(platform::Duration::zero());
}

void LiveExpandedIsland::draw(cairo_t* cr) const {
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_surface_flush(target);
  const platform::app::PixelBuffer buffer{cairo_image_surface_get_data(target), cairo_image_surface_get_width(target),
                                          cairo_image_surface_get_height(target),
                                          cairo_image_surface_get_stride(target)};
  controller_->panel()->content()->draw(buffer, kScale);
  cairo_surface_mark_dirty(target);
}

double LiveExpandedIsland::width() const { return controller_->panel()->frame().width; }
double LiveExpandedIsland::height() const { return controller_->panel()->frame().height; }
void LiveExpandedIsland::advance(double seconds) { clock_.advance(platform::seconds(seconds)); }

std::string LiveExpandedIsland::arrivalLine() const {
  return line(screens_, measured_, 1767225600000.0, "Running the tests", "Running the tests", sessions_, true);
}

std::string LiveExpandedIsland::lineAt(double updatedAt, const std::string& runningDetail) const {
  return updateLine(screens_, measured_, updatedAt, runningDetail);
}

ui::ViewHost& LiveExpandedIsland::host() const {
  auto* hosting = dynamic_cast<ui::WindowHosting*>(controller_->panel()->content());
  if (!hosting) fail("the panel shows no view host");
  return hosting->host();
}
base::Json LiveExpandedIsland::dump() const { return controller_->panel()->content()->dump(); }

}  // namespace notchbar::bench
