// The idle island's dozing mascot on the simulated desktop under the person's Reduce Motion
// setting, the one notchbar starts under and each change of it while the island shows: still,
// it stands at its resting pose and the process wakes zero times; with the setting off it dozes
// on and wakes its process as it breathes.
//
// NOTCHBAR_SNAPSHOT_DIR keeps the pictures (scripts/demo sets it).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "testkit/case_name.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;
using testkit::Program;
using testkit::PrintTo;

struct MotionSetting {
  std::string name;
  bool atStart;
  std::optional<bool> changedTo;  // once the island shows, mid-breath
  bool still;
};

class IdleIslandMotion : public ::testing::TestWithParam<MotionSetting> {
 protected:
  Program& program() { return *program_; }
  std::uint64_t wakes() { return program().control().dump("clock")["fired"].get<std::uint64_t>(); }
  Json islandWindow() {
    const Json shell = program().control().dump("appShell");
    for (const auto& w : shell["windows"])
      if (w["panel"] == true) return w;
    ADD_FAILURE() << "no island";
    return Json::object();
  }
  // The island drawn into a PNG; its bytes.
  std::string snapshot(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/notchbar-idle-" + GetParam().name + "-" + name + ".png";
    program().control().requestOk(
        Json{{"cmd", "snapshot"}, {"window", islandWindow()["number"]}, {"path", path}, {"scale", 2}});
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::optional<Program> program_;
};

TEST_P(IdleIslandMotion, UnderReduceMotionTheMascotRestsAndTheProcessWakesZeroTimes) {
  const MotionSetting& c = GetParam();
  testkit::TempDir scratch("notchbar-idle-motion");
  const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
  const std::string folder = keep ? keep : scratch.path();

  Json scenario = twoDisplays(true);
  scenario["appShell"]["reduceMotion"] = c.atStart;
  ASSERT_NO_FATAL_FAILURE(startNotchbar(program_, scenario));
  Json state = validState();
  state["sessions"] = Json::array();
  state["totalCount"] = 0;
  program().writeLine(Json{{"type", "update"}, {"state", state}, {"frames", Json::array({carrierFrameOnDisplay(1)})}}.dump());
  program().control().sync();
  program().control().advance(1.3);  // the open spring settles; the mascot, if it dozes, has shut its eyes
  if (c.changedTo) {
    program().control().set("appShell", {{"reduceMotion", *c.changedTo}});
    program().control().sync();
  }

  // Three moments: now, and 1.3 s and 2.9 s later (eyes shut, then letters rising).
  const auto before = wakes();
  std::vector<std::string> pictures{snapshot(folder, "0.0s")};
  program().control().advance(1.3);
  program().control().sync();
  pictures.push_back(snapshot(folder, "1.3s"));
  program().control().advance(1.6);
  program().control().sync();
  pictures.push_back(snapshot(folder, "2.9s"));
  program().control().advance(10);
  const auto woken = wakes() - before;

  if (c.still) {
    EXPECT_EQ(woken, 0u) << "a still island woke its process";
    EXPECT_TRUE(pictures[0] == pictures[1] && pictures[1] == pictures[2]) << "the mascot moved";
  } else {
    EXPECT_GT(woken, 0u) << "the dozing mascot did not breathe";
    EXPECT_FALSE(pictures[0] == pictures[1] && pictures[1] == pictures[2]) << "the mascot stood still";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, IdleIslandMotion,
    ::testing::Values(MotionSetting{"Off", false, std::nullopt, false},
                      MotionSetting{"OnFromTheStart", true, std::nullopt, true},
                      MotionSetting{"TurnedOnWhileShown", false, true, true},
                      MotionSetting{"TurnedOffWhileShown", true, false, false}),
    testkit::CaseName());

}  // namespace
}  // namespace notchbar
