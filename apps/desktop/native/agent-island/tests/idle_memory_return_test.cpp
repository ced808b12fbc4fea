// Freed memory goes back to the system once, some while after the last update: a burst starts
// no timer per update, and nothing wakes without updates. Views still moving then hold what the
// burst gave them until they arrive: memory goes back once more when they have stopped.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/idle_memory_return.h"
#include "platform/virtual_clock.h"
#include "ui/animation.h"
#include "ui/component.h"
#include "ui/view.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace notchbar::idle_memory_return_test {
namespace {

constexpr double kStep = 0.05;

TEST(IdleMemoryReturn, GivesBackOnceAfterTheLastUpdateHasBeenQuietLongEnough) {
  struct Case {
    const char* name;
    std::vector<double> updatesAt;     // seconds from the start
    std::vector<double> givenBackAt;   // seconds from the start
    double movingUntil = 0;            // views move until then
  };
  const double quiet = IdleMemoryReturn::kQuietSeconds;
  const Case cases[] = {
      {"AtRest", {}, {}},
      {"OneUpdate", {0.1}, {0.1 + quiet}},
      {"ABurstGivesBackOnceAfterItsLastUpdate", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}, {0.7 + quiet}},
      {"TwoBurstsApart", {0.1, 0.2, 2.0, 2.1}, {0.2 + quiet, 2.1 + quiet}},
      {"ViewsThatStoppedBeforeTheQuietEndedAskForNoMore", {0.1}, {0.1 + quiet}, 0.1 + quiet - kStep},
      // Looked at each quiet while they move: the first look after they stop gives back again.
      {"ViewsStillMovingGiveBackOnceMoreWhenTheyStop", {0.1}, {0.1 + quiet, 0.1 + 3 * quiet}, 0.1 + 2.5 * quiet},
      {"AnUpdateWhileViewsMoveWaitsForQuietAgain", {0.1, 0.8}, {0.1 + quiet, 0.8 + quiet}, 0.9},
  };
  for (const auto& c : cases) {
    platform::VirtualClock clock;
    const platform::MonoTime start = platform::monotonicNow();
    const auto secondsSinceStart = [&] { return platform::toSeconds(platform::monotonicNow() - start); };
    std::vector<double> givenBack;
    IdleMemoryReturn memory([&](IdleMemoryReturn::Occasion) { givenBack.push_back(secondsSinceStart()); },
                            [&] { return secondsSinceStart() < c.movingUntil - 1e-9; });
    std::size_t next = 0;
    for (int step = 0; step * kStep < 6; ++step) {
      // Each update is done in the step of the clock it falls in, as the main queue would.
      while (next < c.updatesAt.size() && c.updatesAt[next] <= secondsSinceStart() + 1e-9) {
        memory.workDone();
        ++next;
      }
      ASSERT_TRUE(clock.advance(platform::seconds(kStep)));
    }
    ASSERT_EQ(givenBack.size(), c.givenBackAt.size()) << c.name;
    for (std::size_t i = 0; i < givenBack.size(); ++i) {
      EXPECT_NEAR(givenBack[i], c.givenBackAt[i], 1e-6) << c.name << " #" << i;
    }
  }
}

// What the island gives back: after a quiet, freed memory goes back only where enough was freed
// since it last went back; once views that were still moving have stopped, it goes back whatever
// they freed, as it lies on pages what stays left alone.
TEST(IdleMemoryReturn, FreedMemoryGoesBackAfterAQuietWhenEnoughWasFreedAndOnceViewsHaveStopped) {
  using Occasion = IdleMemoryReturn::Occasion;
  constexpr std::size_t kMegabyte = 1024 * 1024;
  struct Step {
    Occasion occasion;
    std::size_t freedSince;  // since the last step
    bool givenBack;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"AQuietAfterMuchWasFreed", {{Occasion::quiet, 8 * kMegabyte, true}}},
      {"AQuietAfterLittleWasFreed", {{Occasion::quiet, kMegabyte / 4, false}}},
      {"LittleMoreSinceTheLastReturn", {{Occasion::quiet, 8 * kMegabyte, true}, {Occasion::quiet, kMegabyte / 4, false}}},
      {"ViewsThatStoppedFreedLittle", {{Occasion::quiet, 8 * kMegabyte, true}, {Occasion::stopped, kMegabyte / 4, true}}},
      {"ViewsThatStoppedFreedNothing", {{Occasion::quiet, 8 * kMegabyte, true}, {Occasion::stopped, 0, true}}},
  };
  for (const Case& c : cases) {
    std::size_t held = 0;
    int letGo = 0, returned = 0;
    auto giveBack = IdleMemoryReturn::lettingGoThenReturning(
        [&] { ++letGo; }, {[&] { return held; }, [&] { ++returned; }});
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      held += step.freedSince;
      const int before = returned;
      giveBack(step.occasion);
      EXPECT_EQ(letGo, static_cast<int>(i + 1)) << c.name << " #" << i << ": the hosts let go each time";
      EXPECT_EQ(returned - before, step.givenBack ? 1 : 0) << c.name << " #" << i;
    }
  }
}

// A churn of rows of identities never seen before, each fading out for longer than the island
// waits before it gives memory back: once all is still, the host keeps nothing for the rows that
// left (a give-back then finds nothing more to let go), and shows what a host that showed the
// last rows alone shows.
TEST(IdleMemoryReturn, ViewsThatLeftDuringAChurnKeepNothingOnceAllIsStill) {
  platform::VirtualClock clock;
  constexpr int kRounds = 12;
  constexpr int kRows = 8;
  const ui::Size size{200, 240};
  const auto rows = [](int round) {
    std::vector<ui::View> shown;
    for (int i = 0; i < kRows; ++i) {
      const std::string name = std::to_string(round) + "-" + std::to_string(i);
      shown.push_back(ui::text("row " + name).padding(2).transition(ui::Transition::opacity()).id(name));
    }
    return ui::vStack(std::move(shown));
  };
  std::optional<ui::State<int>> round;
  ui::ViewHost host(ui::component("Churn",
                                  [&](ui::Component& c) {
                                    round = c.state("round", 0);
                                    return rows(**round);
                                  }),
                    size);
  IdleMemoryReturn memory([&](IdleMemoryReturn::Occasion) { host.giveBackMemory(); }, [&] { return host.isMoving(); });
  const auto fadeOut = ui::Animation::linear(3 * IdleMemoryReturn::kQuietSeconds);
  for (int r = 1; r <= kRounds; ++r) {
    round->set(r, fadeOut);
    host.flush();
    memory.workDone();
    ASSERT_TRUE(clock.advance(platform::seconds(kStep)));
  }
  ASSERT_TRUE(host.isMoving());
  for (int step = 0; step * kStep < 8 * IdleMemoryReturn::kQuietSeconds; ++step) {
    ASSERT_TRUE(clock.advance(platform::seconds(kStep)));
  }
  ASSERT_FALSE(host.isMoving());

  const ui::ViewHost::LayoutMemory keptOnceStill = host.layoutMemory();
  host.giveBackMemory();
  EXPECT_EQ(keptOnceStill.viewsKept, host.layoutMemory().viewsKept);
  EXPECT_EQ(keptOnceStill.slots, keptOnceStill.viewsKept);
  ui::ViewHost lastRowsAlone(ui::component("Churn", [&](ui::Component&) { return rows(kRounds); }), size);
  EXPECT_EQ(host.dump(), lastRowsAlone.dump());
  EXPECT_EQ(host.rasterize(1).pixels, lastRowsAlone.rasterize(1).pixels);
}

}  // namespace
}  // namespace notchbar::idle_memory_return_test
