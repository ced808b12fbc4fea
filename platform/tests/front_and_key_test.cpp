// Whether this application is in front and whether its window is key: asked on every event by
// whatever follows input, and answered without the world lock. Every change of the front (at
// once, after an activation delay, by another process through the shared state) and of the key
// window (made key, ordered out and in, another window taking key, a window closing) must reach
// the answer.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app_window.h"
#include "platform/application.h"
#include "platform/applications.h"
#include "platform/sim/desktop.h"
#include "platform/virtual_clock.h"
#include "platform/window_objects.h"

namespace {

namespace app = platform::app;
using platform::sim::Desktop;

// The front is shared with other processes through the state file, read when the desktop is
// made: this binary's own, set before any test reaches the desktop.
const std::filesystem::path kStatePath =
    std::filesystem::temp_directory_path() / ("front_and_key_test_" + std::to_string(::getpid()) + ".json");
[[maybe_unused]] const bool kStateSet = ::setenv("SIMDESK_STATE", kStatePath.c_str(), 1) == 0;

base::Json control(base::Json request) { return Desktop::instance().control(request); }

class FrontAndKey : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(kStatePath);
    const auto self = platform::currentProcessId();
    // This application takes 2 s to come forward when asked, Safari 1.5 s.
    control({{"cmd", "set"},
             {"facet", "applications"},
             {"running",
              {{{"pid", 502}, {"name", "Notes"}, {"bundleId", "com.apple.Notes"}},
               {{"pid", 503}, {"name", "Safari"}, {"bundleId", "com.apple.Safari"}, {"activation", 1.5}},
               {{"pid", self}, {"name", "self"}, {"bundleId", "test.self"}, {"activation", 2}}}},
             {"frontmost", 502}});
  }
  void TearDown() override { std::filesystem::remove(kStatePath); }

  void advance(double s) { ASSERT_TRUE(clock_.advance(platform::seconds(s))); }

  static bool frontIsSelfUnderLock() {
    const auto front = platform::frontmostApplication();
    return front && front->pid == platform::currentProcessId();
  }

  platform::VirtualClock clock_;
};

// Another process of the same user session brings `pid` forward.
void activateFromAnotherProcess(platform::ProcessId pid) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(platform::activateApplication(pid) ? 0 : 1);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(FrontAndKey, TheAnswersFollowEveryChangeOfTheFrontAndOfTheKeyWindow) {
  auto window = app::Window::create({.contentRect = {100, 300, 300, 400}});
  auto other = app::Window::create({.contentRect = {500, 300, 300, 400}});
  const app::WindowObject object(window->windowNumber());

  struct Step {
    const char* what;
    std::function<void()> act;
    bool active;
    bool key;
  };
  const Step steps[] = {
      {"at the start", [] {}, false, false},
      {"the window is made key", [&] { window->makeKeyAndOrderFront(); }, false, true},
      {"this application asks to come forward", [] { app::activate(false); }, false, true},
      {"1.9 s later it is still on its way", [&] { advance(1.9); }, false, true},
      {"once due it is in front", [&] { advance(0.1); }, true, true},
      {"Safari asks to come forward", [] { platform::activateApplication(503); }, true, true},
      {"Safari's delay passes", [&] { advance(1.5); }, false, true},
      {"the scenario puts this application in front", [] {
         control({{"cmd", "set"}, {"facet", "applications"}, {"frontmost", "self"}});
       }, true, true},
      {"the window is ordered out", [&] { window->orderOut(); }, true, false},
      {"it is ordered in without being made key", [&] { window->orderFront(); }, true, false},
      {"it is made key again", [&] { window->makeKeyAndOrderFront(); }, true, true},
      {"another window takes key", [&] { other->makeKeyAndOrderFront(); }, true, false},
      {"that window closes", [&] { other.reset(); }, true, false},
      {"the window takes key once more", [&] { window->makeKeyAndOrderFront(); }, true, true},
      {"another process brings Notes forward, seen once the shared state is read", [] {
         activateFromAnotherProcess(502);
         control({{"cmd", "dump"}, {"facet", "applications"}});
       }, false, true},
      {"this application asks again and comes after its delay", [&] {
         app::activate(false);
         advance(2);
       }, true, true},
      {"the window closes", [&] { window.reset(); }, true, false},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(app::isActive(), step.active) << step.what;
    EXPECT_EQ(frontIsSelfUnderLock(), step.active) << step.what << " (as the world holds it)";
    EXPECT_EQ(object.isKey(), step.key) << step.what;
    if (window) {
      EXPECT_EQ(window->isKey(), step.key) << step.what;
    }
  }
}

}  // namespace
