// `--display-modes` and `--display-mode` end to end, and the choice of one mode per size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/display_modes.h"
#include "testkit/host_bundle.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace deskhand {
namespace {

using platform::displays::ModeInfo;
using testkit::ExitStatus;

ModeInfo mode(std::int32_t id, std::size_t width, std::size_t height, std::size_t pixelWidth, double hz,
              bool usable = true) {
  return ModeInfo{id, width, height, pixelWidth, height * pixelWidth / width, hz, 0, usable};
}

std::vector<std::int32_t> ids(const std::vector<ModeInfo>& modes) {
  std::vector<std::int32_t> out;
  for (const auto& m : modes) out.push_back(m.ioDisplayModeId);
  return out;
}

TEST(DisplayModeChoice, OneModePerSizeInTheSystemsOrder) {
  const ModeInfo other = mode(99, 1280, 800, 2560, 60);
  struct Case {
    const char* what;
    std::vector<ModeInfo> all;
    ModeInfo current;
    std::vector<std::int32_t> listed;
  };
  const Case cases[] = {
      {"more pixels win", {mode(10, 1440, 900, 1440, 60), mode(11, 1440, 900, 2880, 60), other}, other, {99, 11}},
      {"more pixels stay", {mode(11, 1440, 900, 2880, 60), mode(10, 1440, 900, 1440, 60), other}, other, {99, 11}},
      {"the current mode keeps its size",
       {mode(10, 1440, 900, 1440, 60), mode(11, 1440, 900, 2880, 60)}, mode(10, 1440, 900, 1440, 60), {10}},
      {"the current mode takes its size",
       {mode(11, 1440, 900, 2880, 60), mode(10, 1440, 900, 1440, 60)}, mode(10, 1440, 900, 1440, 60), {10}},
      {"a higher refresh rate wins", {mode(20, 1440, 900, 2880, 60), mode(21, 1440, 900, 2880, 120), other}, other,
       {99, 21}},
      {"a later mode better in one way wins",
       {mode(30, 1440, 900, 2880, 60), mode(31, 1440, 900, 1440, 120), mode(32, 1440, 900, 2880, 60), other}, other,
       {99, 32}},
      {"modes the desktop cannot use are left out",
       {mode(40, 1440, 900, 1440, 60), mode(41, 1440, 900, 2880, 120, false), mode(42, 800, 600, 800, 60, false)},
       other, {40}},
      {"sorted by width, then height",
       {mode(50, 1024, 768, 1024, 60), mode(51, 1024, 640, 1024, 60), mode(52, 800, 600, 800, 60),
        mode(53, 1920, 1080, 1920, 60)},
       other, {52, 51, 50, 53}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids(distinctModes(c.all, c.current)), c.listed) << c.what;
}

// Display 1 (online in the default screens) offers these; display 2 is not attached.
base::Json modesWorld(base::Json extra = base::Json::object()) {
  base::Json sections = base::Json::parse(R"({"displayModes": {"displays": [{"display": 1, "current": 3, "modes": [
      {"id": 1, "width": 1440, "height": 900, "pixelWidth": 1440, "pixelHeight": 900},
      {"id": 2, "width": 1440, "height": 900, "pixelWidth": 2880, "pixelHeight": 1800},
      {"id": 3, "width": 1512, "height": 982, "pixelWidth": 3024, "pixelHeight": 1964, "refreshRate": 120},
      {"id": 4, "width": 1024, "height": 640, "lowResolutionDuplicate": true},
      {"id": 5, "width": 3024, "height": 1964, "ioFlags": 33554432},
      {"id": 6, "width": 640, "height": 480, "usable": false},
      {"id": -7, "width": 800, "height": 500}]}]}})");
  for (auto& [key, value] : extra.items()) sections["displayModes"][key] = value;
  return sections;
}

class DisplayModes : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::HostBundleLayout layout;
    layout.program = testkit::binaryPath("deskhand");
    bundle_.emplace(testkit::HostBundle::create(layout));
  }

  testkit::RunResult run(std::vector<std::string> args, const base::Json& scenario = modesWorld()) const {
    auto options = bundle_->launch(std::move(args), {}, scenario);
    options.stateFile = state_.file("state.json");
    return testkit::runToEnd(std::move(options));
  }

  std::optional<testkit::HostBundle> bundle_;
  testkit::TempDir state_{"display-modes-state"};
};

// Low-resolution duplicates are listed too; ids are texts; arguments after the display do not
// count, not even `--check`; no Accessibility trust is needed.
TEST_F(DisplayModes, ListShowsEachSizeOnceWithItsFlags) {
  const char* listed = R"([{"current":false,"height":500,"id":"-7","native":false,"width":800},)"
                       R"({"current":false,"height":640,"id":"4","native":false,"width":1024},)"
                       R"({"current":false,"height":900,"id":"2","native":false,"width":1440},)"
                       R"({"current":true,"height":982,"id":"3","native":false,"width":1512},)"
                       R"({"current":false,"height":1964,"id":"5","native":true,"width":3024}])"
                       "\n";
  base::Json untrusted = modesWorld();
  untrusted["permissions"] = {{"grants", {{"accessibility", false}}}};
  for (const auto& args : {std::vector<std::string>{"--display-modes", "1"},
                           std::vector<std::string>{"--display-modes", "1", "--check"}}) {
    for (const auto& scenario : {modesWorld(), untrusted}) {
      const testkit::RunResult r = run(args, scenario);
      EXPECT_EQ(r.output, listed);
      EXPECT_EQ(r.status, ExitStatus::exited(0));
    }
  }
}

// A switch lasts for the session and the next process finds it; the id of a mode that lost its
// size to another is still taken.
TEST_F(DisplayModes, SwitchChangesTheCurrentModeForTheNextProcess) {
  for (const char* id : {"1", "4", "5", "5", "3"}) {
    const testkit::RunResult r = run({"--display-mode", "1", id});
    EXPECT_EQ(r.output, "ready\n") << id;
    EXPECT_EQ(r.status, ExitStatus::exited(0)) << id;
    ASSERT_EQ(r.logOf("display-mode-changed").size(), 1u) << id;
    EXPECT_EQ(r.logOf("display-mode-changed")[0]["mode"], std::stoi(id));
    EXPECT_EQ(r.logOf("display-mode-changed")[0]["option"], "forSession");
    const auto listed = base::parseJson(run({"--display-modes", "1"}).output);
    ASSERT_TRUE(listed.has_value()) << id;
    std::string current;
    for (const auto& m : *listed) {
      if (m["current"] == true) current = m["id"];
    }
    EXPECT_EQ(current, id);
  }
}

TEST_F(DisplayModes, RefusalsEndWithTheirStatusAndWriteNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    base::Json extra;
    int status;
  };
  const Case cases[] = {
      {"display 0", {"--display-modes", "0"}, {}, 2},
      {"a display not attached", {"--display-modes", "2"}, {}, 2},
      {"letters for the display", {"--display-modes", "one"}, {}, 2},
      {"a negative display", {"--display-modes", "-1"}, {}, 2},
      {"a display beyond 32 bits", {"--display-modes", "4294967297"}, {}, 2},
      {"a display with no mode list", {"--display-modes", "1"}, {{"displays", {{{"display", 1}, {"current", 3}}}}}, 2},
      {"a display with no current mode", {"--display-mode", "1", "3"},
       {{"displays", {{{"display", 1}, {"modes", base::Json::array()}}}}}, 2},
      {"only the display", {"--display-mode", "1"}, {}, 2},
      {"one argument too many", {"--display-mode", "1", "3", "x"}, {}, 2},
      {"letters for the mode", {"--display-mode", "1", "three"}, {}, 2},
      {"a mode the display does not offer", {"--display-mode", "1", "8"}, {}, 2},
      {"a mode the desktop cannot use", {"--display-mode", "1", "6"}, {}, 2},
      {"a negative mode id", {"--display-mode", "1", "-7"}, {}, 2},
      {"a negative mode id's unsigned twin", {"--display-mode", "1", "4294967289"}, {}, 2},
      {"an offline display", {"--display-mode", "2", "3"}, {}, 2},
      {"the system refuses to begin", {"--display-mode", "1", "2"}, {{"refuse", "begin"}}, 3},
      {"the system refuses the mode", {"--display-mode", "1", "2"}, {{"refuse", "configure"}}, 3},
      {"the system refuses to complete", {"--display-mode", "1", "2"}, {{"refuse", "complete"}}, 3},
  };
  for (const Case& c : cases) {
    const testkit::RunResult r = run(c.args, modesWorld(c.extra));
    EXPECT_EQ(r.output, "") << c.what;
    EXPECT_EQ(r.status, ExitStatus::exited(c.status)) << c.what;
    EXPECT_TRUE(r.logOf("display-mode-changed").empty()) << c.what;
  }
}

// A refused step leaves the display as it was; a refused mode cancels the transaction.
TEST_F(DisplayModes, ARefusedStepChangesNothing) {
  for (const char* step : {"begin", "configure", "complete"}) {
    const testkit::RunResult r = run({"--display-mode", "1", "2"}, modesWorld({{"refuse", step}}));
    std::vector<std::string> steps;
    for (const auto& entry : r.logOf("display-configuration")) {
      steps.push_back(entry["step"].get<std::string>() + " " + entry["result"].get<std::string>());
    }
    const std::vector<std::string> expected =
        std::string(step) == "begin"       ? std::vector<std::string>{"begin refused"}
        : std::string(step) == "configure" ? std::vector<std::string>{"begin success", "configure refused", "cancel success"}
                                           : std::vector<std::string>{"begin success", "configure success", "complete refused"};
    EXPECT_EQ(steps, expected) << step;
    EXPECT_NE(run({"--display-modes", "1"}).output.find(R"({"current":true,"height":982,"id":"3")"), std::string::npos)
        << step;
  }
}

}  // namespace
}  // namespace deskhand
