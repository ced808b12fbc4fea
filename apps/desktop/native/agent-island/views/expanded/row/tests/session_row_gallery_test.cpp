// A picture of a session card in every phase for people to look at, on the island's black and
// at the expanded island's width, in the light and the dark appearance: running, waiting for a
// plan review, a question and a reply, a permission with and without the session-wide grant,
// completed, failed, a companion and a group chat, and a card under the pointer. Drawn through
// the simulated desktop as one of this process's windows and snapshotted at scale 2;
// NOTCHBAR_SNAPSHOT_DIR keeps them as "notchbar-row-light.png" and "notchbar-row-dark.png".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/expanded/expanded_session_row.h"
#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "testkit/build_paths.h"
#include "testkit/sim_desktop.h"
#include "ui/image.h"
#include "ui/shape_view.h"
#include "ui/window_hosting.h"

namespace notchbar::session_row_gallery_test {
namespace {

namespace app = platform::app;

constexpr double kStartedAt = 1.7e12;
constexpr double kRowWidth = 440;

AgentIslandCompanion companion(std::string name, std::string hue, std::optional<std::string> groupName = std::nullopt) {
  AgentIslandCompanion c;
  c.name = std::move(name);
  c.hue = std::move(hue);
  c.glyph = c.name.substr(0, 1);
  c.glyphIsInitial = true;
  c.groupName = std::move(groupName);
  return c;
}

AgentIslandSession session(std::string id, std::string phase, std::string title, std::string detail) {
  AgentIslandSession s;
  s.sessionId = std::move(id);
  s.title = std::move(title);
  s.projectName = "notchbar";
  s.phase = std::move(phase);
  s.agentKind = "claude-code";
  s.detail = std::move(detail);
  s.startedAt = kStartedAt;
  return s;
}

std::vector<AgentIslandSession> everyPhase() {
  std::vector<AgentIslandSession> out;
  out.push_back(session("run", "running", "Refactor the parser", "Editing parser.cpp"));
  out.back().agentKind = "codex";
  out.push_back(session("plan", "needs-interaction", "Plan the migration", ""));
  out.back().interactionKind = "plan_review";
  out.push_back(session("ask", "needs-interaction", "Pick a database", "Postgres or SQLite?"));
  out.back().interactionKind = "ask_user_question";
  out.push_back(session("perm1", "needs-interaction", "Install packages", "$ npm install left-pad"));
  out.back().interactionKind = "permission";
  out.back().permissionAction = AgentIslandPermissionAction{"r1", false};
  out.push_back(session("perm2", "needs-interaction", "Untitled", "Write to ~/.config/app.toml?"));
  out.back().interactionKind = "permission";
  out.back().permissionAction = AgentIslandPermissionAction{"r2", true};
  out.push_back(session("done", "completed", "Fix the build", ""));
  out.back().completionToken = "t1";
  out.back().messagePreview = AgentIslandActivityLine{"m", "user", "Thanks, ship it"};
  out.push_back(session("fail", "error", "Deploy the site", "exit status 2: permission denied"));
  out.push_back(session("ada", "running", "Ada", "Sketching the onboarding flow"));
  out.back().companion = companion("Ada", "teal", "Design");
  out.push_back(session("group", "running", "Design review", ""));
  out.back().groupChat = AgentIslandGroupChat{
      {companion("Ada", "teal"), companion("Bo", "orange"), companion("Cy", "purple")}, "@design"};
  out.back().activityLines = {{"l1", "assistant", "Collecting the team's notes"}};
  out.push_back(session("groupDone", "completed", "Weekly sync", ""));
  out.back().groupChat = AgentIslandGroupChat{{companion("Di", "pink")}, std::nullopt};
  out.back().activityLines = {{"l1", "status", "Done"}};
  return out;
}

ui::View gallery() {
  std::vector<ui::View> rows;
  for (const auto& s : everyPhase()) {
    rows.push_back(expandedSessionRow({s, kStartedAt + 754000, AgentIslandStrings::fallback(), "wimbly", {}, {}, {}})
                       .frame(kRowWidth, std::nullopt)
                       .id(s.sessionId));
  }
  return ui::vStack(std::move(rows), ui::HorizontalAlignment::leading(), kExpandedIslandMultiRowGap)
      .padding(18)
      .frame(kRowWidth + 36, std::nullopt, ui::Alignment::top())
      .frame(ui::FlexibleFrame{.minWidth = 0, .idealWidth = std::nullopt, .maxWidth = ui::kInfinity, .minHeight = 0,
                               .idealHeight = std::nullopt, .maxHeight = ui::kInfinity,
                               .alignment = ui::Alignment::top()})
      .background(ui::fillRect(ui::Color::black()));
}

TEST(SessionRowGallery, EveryPhaseOnTheIslandsBlackInLightAndDark) {
  setenv(kAssetDirVariable, testkit::buildBinDir().c_str(), 1);
  platform::VirtualClock clock;
  const ui::Size size{kRowWidth + 36, 800};
  const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
  const std::filesystem::path folder = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
  for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
    const std::string name = appearance == ui::Appearance::dark ? "dark" : "light";
    SCOPED_TRACE(name);
    const platform::Rect content{200, 40, size.width, size.height};
    auto window = app::Window::create({.contentRect = content, .styleMask = app::kStyleBorderless});
    ASSERT_TRUE(window);
    ui::Environment environment;
    environment.appearance = appearance;
    auto host = std::make_shared<ui::ViewHost>(gallery(), size, environment);
    window->setContent(std::make_shared<ui::WindowHosting>(host, environment));
    window->setFrame(content);
    window->orderFront();
    // The pointer over the first card: it shows brightened, with its outline.
    host->pointer({ui::PointerPhase::moved, {kRowWidth, 30}});
    ASSERT_TRUE(clock.advance(platform::seconds(0.5)));

    const std::string path = (folder / ("notchbar-row-" + name + (keep ? "" : "-test") + ".png")).string();
    // The desktop draws this process's window on its main thread, which this test plays: ask
    // from another thread and let the main queue run until the answer comes.
    auto reply = std::async(std::launch::async, [&] {
      return testkit::simRequest({{"cmd", "snapshot"}, {"window", window->windowNumber()}, {"path", path}, {"scale", 2}});
    });
    while (reply.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
      ASSERT_TRUE(clock.advance(platform::Duration::zero()));
    }
    const base::Json answer = reply.get();
    EXPECT_EQ(answer.value("width", 0), static_cast<int>(size.width * 2)) << answer.dump();
    const auto picture = ui::ImageData::fromFile(path);
    ASSERT_TRUE(picture);
    if (!keep) std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace notchbar::session_row_gallery_test
