// Freed memory goes back to the system once, some while after the last update: a burst starts
// no timer per update, and nothing wakes without updates.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/idle_memory_return.h"
#include "platform/virtual_clock.h"

namespace notchbar {
namespace {

constexpr double kStep = 0.05;

TEST(IdleMemoryReturn, GivesBackOnceAfterTheLastUpdateHasBeenQuietLongEnough) {
  struct Case {
    const char* name;
    std::vector<double> updatesAt;     // seconds from the start
    std::vector<double> givenBackAt;   // seconds from the start
  };
  const double quiet = IdleMemoryReturn::kQuietSeconds;
  const Case cases[] = {
      {"AtRest", {}, {}},
      {"OneUpdate", {0.1}, {0.1 + quiet}},
      {"ABurstGivesBackOnceAfterItsLastUpdate", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}, {0.7 + quiet}},
      {"TwoBurstsApart", {0.1, 0.2, 2.0, 2.1}, {0.2 + quiet, 2.1 + quiet}},
  };
  for (const auto& c : cases) {
    platform::VirtualClock clock;
    const platform::MonoTime start = platform::monotonicNow();
    const auto secondsSinceStart = [&] { return platform::toSeconds(platform::monotonicNow() - start); };
    std::vector<double> givenBack;
    IdleMemoryReturn memory([&] { givenBack.push_back(secondsSinceStart()); });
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

}  // namespace
}  // namespace notchbar
