// A picture of every session mark for people to look at, on the island's black: the status dot
// in each of its branches, companions and groups, the vendor marks in their three tints, the
// running-agent animation's frames and the status words. Drawn through the simulated desktop as
// one of this process's windows and snapshotted at scale 2; NOTCHBAR_SNAPSHOT_DIR keeps it as
// "notchbar-marks.png".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_assets.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/tests/marks_fixtures.h"
#include "apps/desktop/native/agent-island/views/marks/companion_avatar.h"
#include "apps/desktop/native/agent-island/views/marks/companion_avatar_store.h"
#include "apps/desktop/native/agent-island/views/marks/running_agent_gif.h"
#include "apps/desktop/native/agent-island/views/marks/running_mascot_icon.h"
#include "apps/desktop/native/agent-island/views/marks/status_dot.h"
#include "apps/desktop/native/agent-island/views/marks/vendor_icon.h"
#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "testkit/build_paths.h"
#include "testkit/sim_desktop.h"
#include "ui/font.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/window_hosting.h"

namespace notchbar::testing {
namespace {

namespace app = platform::app;

constexpr double kCell = 64;

// A photo of a sunset: a warm gradient over a dark hill, as a JPEG.
std::string photoJpeg() {
  const int side = 48;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, side, side);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      guchar* p = pixels + y * stride + x * 3;
      const bool hill = y > 30 + (x - 24) * (x - 24) / 60;
      p[0] = hill ? 30 : static_cast<guchar>(250 - y * 2);
      p[1] = hill ? 40 : static_cast<guchar>(120 + y * 2);
      p[2] = hill ? 50 : static_cast<guchar>(60 + y * 3);
    }
  }
  return jpegOf(pixbuf);
}

ui::View caption(const std::string& text) {
  return ui::text(text, {.lineLimit = 2, .alignment = ui::TextAlignment::center})
      .font(ui::Font::system(9))
      .foregroundColor(ui::Color::white(1, 0.55))
      .frame(kCell, 24, ui::Alignment::top());
}

ui::View cell(ui::View mark, const std::string& name) {
  return ui::vStack({mark.frame(kCell - 16, kCell - 24), caption(name)}, ui::HorizontalAlignment::center(), 2)
      .frame(kCell, kCell + 8);
}

ui::View row(const std::string& title, std::vector<ui::View> cells) {
  std::vector<ui::View> items{ui::text(title)
                                  .font(ui::Font::system(11, ui::FontWeight::semibold))
                                  .foregroundColor(ui::Color::white(1, 0.8))
                                  .frame(96, kCell, ui::Alignment::leading())};
  for (auto& c : cells) items.push_back(std::move(c));
  return ui::hStack(std::move(items), ui::VerticalAlignment::top(), 4);
}

StatusDot dot(std::string phase, bool compact, bool animation = true, std::string kind = "claude-code") {
  StatusDot d;
  d.session = sessionIn(std::move(phase), false, std::move(kind));
  d.compact = compact;
  d.showsRunningAnimation = animation;
  d.size = 28;
  return d;
}

ui::View gallery() {
  AgentIslandCompanion ada = companionNamed("Ada", "teal", "A", true);
  AgentIslandCompanion fox = companionNamed("Fox", "amber", "🦊", false);
  AgentIslandCompanion sun = companionNamed("Sun", "pink", "S", true);
  sun.imageJpeg = base64Of(photoJpeg());
  const std::vector<AgentIslandCompanion> crowd{ada, fox, sun, companionNamed("Bo", "blue", "B"),
                                                companionNamed("Cy", "green", "C"), companionNamed("Di", "red", "D"),
                                                companionNamed("Ed", "graphite", "E"), companionNamed("Flo", "orange", "F")};
  const auto group = [&](std::size_t n) {
    return groupAvatar(AgentIslandGroupChat{{crowd.begin(), crowd.begin() + static_cast<std::ptrdiff_t>(n)}, std::nullopt}, 36);
  };
  const auto withPhase = [](std::string phase, bool attention) { return sessionIn(std::move(phase), attention); };

  std::vector<ui::View> rows;
  rows.push_back(row("Status dot", {cell(statusDot(dot("running", false)), "running"),
                                    cell(statusDot(dot("running", false, true, "codex")), "codex"),
                                    cell(statusDot(dot("running", false, true, "pi")), "pi"),
                                    cell(statusDot(dot("running", true)), "compact"),
                                    cell(statusDot(dot("completed", true)), "completed"),
                                    cell(statusDot(dot("needs-interaction", true)), "input"),
                                    cell(statusDot(dot("error", true)), "error"),
                                    cell(statusDot(dot("running", false, false)), "still run"),
                                    cell(statusDot(dot("completed", false, false)), "still done"),
                                    cell(statusDot(dot("needs-interaction", false, false)), "still input")}));
  rows.push_back(row("Companions", {cell(companionAvatar(ada, 36), "initial"), cell(companionAvatar(fox, 36), "emoji"),
                                    cell(companionAvatar(sun, 36), "photo"),
                                    cell(companionStatusAvatar(withPhase("running", false), ada, 36), "running"),
                                    cell(companionStatusAvatar(withPhase("needs-interaction", false), fox, 36), "input"),
                                    cell(companionStatusAvatar(withPhase("error", false), sun, 36), "error"),
                                    cell(companionStatusAvatar(withPhase("completed", true), ada, 28), "unread 28"),
                                    cell(companionStatusAvatar(withPhase("completed", true), ada, 20), "unread 20"),
                                    cell(companionStatusAvatar(withPhase("completed", false), fox, 36), "done")}));
  rows.push_back(row("Groups", {cell(group(0), "none"), cell(group(1), "one"), cell(group(2), "two"),
                                cell(group(3), "three"), cell(group(4), "four"), cell(group(5), "five"),
                                cell(group(8), "eight")}));
  std::vector<ui::View> vendors;
  for (const char* kind : {"claude-code", "codex", "pi"}) {
    vendors.push_back(cell(sessionVendorIcon(withPhase("running", false), true, false, 28).id(kind), std::string(kind) + " run"));
  }
  for (const char* kind : {"claude-code", "codex", "pi"}) {
    AgentIslandSession s = sessionIn("completed", true, kind);
    vendors.push_back(cell(sessionVendorIcon(s, false, true, 28), "unread"));
    vendors.push_back(cell(sessionVendorIcon(s, false, false, 28), "done"));
  }
  // The kinds above only label the cells; each icon reads its session's kind.
  vendors[1] = cell(sessionVendorIcon(sessionIn("running", false, "codex"), true, false, 28), "codex run");
  vendors[2] = cell(sessionVendorIcon(sessionIn("running", false, "pi"), true, false, 28), "pi run");
  rows.push_back(row("Vendor marks", std::move(vendors)));

  std::vector<ui::View> running;
  if (const auto& gif = AgentIslandAssets::runningAgentGifImage()) {
    for (std::size_t f : {0u, 3u, 6u, 9u}) {
      running.push_back(cell(ui::image(gif->frame(f), {.resizable = true, .contentMode = ui::ContentMode::fit})
                                 .frame(36, 36)
                                 .clipShape(ui::Shape::circle()),
                             "frame " + std::to_string(f)));
    }
  }
  running.push_back(cell(runningAgentGifIcon(36), "playing"));
  running.push_back(cell(runningMascotIcon("wimbly", AgentIslandMascotAnimationState::working, 28, ui::Namespace::global()),
                         "mascot icon"));
  rows.push_back(row("Running", std::move(running)));

  AgentIslandStrings strings;
  strings.running = "Running";
  strings.done = "Done";
  strings.input = "Input";
  strings.error = "Error";
  std::vector<ui::View> words;
  for (const auto& [phase, attention] : std::vector<std::pair<std::string, bool>>{
           {"running", false}, {"needs-interaction", true}, {"completed", true}, {"completed", false}, {"error", false}}) {
    words.push_back(cell(sessionStatusLabel(sessionIn(phase, attention), strings), phase));
  }
  rows.push_back(row("Status word", std::move(words)));

  return ui::vStack(std::move(rows), ui::HorizontalAlignment::leading(), 6)
      .padding(16)
      .frame(ui::FlexibleFrame{.minWidth = 0, .idealWidth = std::nullopt, .maxWidth = ui::kInfinity, .minHeight = 0,
                               .idealHeight = std::nullopt, .maxHeight = ui::kInfinity,
                               .alignment = ui::Alignment::topLeading()})
      .background(ui::fillRect(ui::Color::black()))
      .appearance(ui::Appearance::dark);
}

// Shows `view` in a borderless window of this process and snapshots it through the simulated
// desktop at scale 2, as "<name>.png" in NOTCHBAR_SNAPSHOT_DIR (kept) or the temporary folder
// (removed); `wait` seconds pass on the virtual clock first.
void snapshotThroughDesktop(platform::VirtualClock& clock, ui::View view, ui::Size size, const std::string& name,
                            double wait) {
  const platform::Rect content{200, 100, size.width, size.height};
  auto window = app::Window::create({.contentRect = content, .styleMask = app::kStyleBorderless});
  ASSERT_TRUE(window);
  ui::Environment environment;
  environment.appearance = ui::Appearance::dark;
  auto host = std::make_shared<ui::ViewHost>(std::move(view), size, environment);
  window->setContent(std::make_shared<ui::WindowHosting>(host, environment));
  window->setFrame(content);
  window->orderFront();
  ASSERT_TRUE(clock.advance(platform::seconds(wait)));

  const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
  const std::filesystem::path folder = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
  const std::string path = (folder / (keep ? name + ".png" : name + "-test.png")).string();
  // The desktop draws this process's window on its main thread, which this test plays: ask from
  // another thread and let the main queue run until the answer comes.
  auto reply = std::async(std::launch::async, [&] {
    return testkit::simRequest({{"cmd", "snapshot"}, {"window", window->windowNumber()}, {"path", path}, {"scale", 2}});
  });
  while (reply.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    ASSERT_TRUE(clock.advance(platform::Duration::zero()));
  }
  const base::Json answer = reply.get();
  const ui::Size pixels{2 * size.width, 2 * size.height};
  EXPECT_EQ(answer.value("width", 0.0), pixels.width) << answer.dump();
  EXPECT_EQ(answer.value("height", 0.0), pixels.height);
  const auto picture = ui::ImageData::fromFile(path);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size(), pixels);
  if (!keep) std::filesystem::remove(path);
}

TEST(MarksGallery, EveryMarkDrawnOnTheIslandsBlackThroughTheSimulatedDesktop) {
  // The running-agent animation is found where the build wrote it, as the island finds it.
  setenv(kAssetDirVariable, testkit::buildBinDir().c_str(), 1);
  platform::VirtualClock clock;
  AgentIslandCompanionAvatarStore::shared().clear();
  // Half a second in: the breathing marks part way up, the mascots moving.
  snapshotThroughDesktop(clock, gallery(), {800, 500}, "notchbar-marks", 0.5);
}

// The cc mark alone as the icon draws it, in a frame of 13, 26 and 52 points (icons of 20, 40
// and 80), each in its three tints: running, unread and done; one picture per size.
TEST(MarksGallery, TheDefaultMarkAt13_26And52Points) {
  platform::VirtualClock clock;
  for (const double mark : {13.0, 26.0, 52.0}) {
    const double icon = mark * 20 / 13;
    std::vector<ui::View> tints;
    for (const auto& [running, highlighted] : std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}) {
      tints.push_back(sessionVendorIcon(sessionIn(running ? "running" : "completed", highlighted), running, highlighted, icon));
    }
    const double side = icon + 8;
    ui::View picture = ui::hStack(std::move(tints), ui::VerticalAlignment::center(), 8)
                           .padding(4)
                           .frame(3 * icon + 24, side)
                           .background(ui::fillRect(ui::Color::black()))
                           .environment(kAgentIslandMascotAnimationsActive, false);
    snapshotThroughDesktop(clock, std::move(picture), {3 * icon + 24, side},
                           "notchbar-cc-mark-" + std::to_string(static_cast<int>(mark)), 0);
  }
}

}  // namespace
}  // namespace notchbar::testing
