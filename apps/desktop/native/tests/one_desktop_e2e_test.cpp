// One desktop across processes: what a program shows at run time (statusdock's status item and
// panel) is seen by another program started on the same user session (winprobe), as the
// window server and the workspace show it to every process, and it leaves the desktop and the
// peers' folder with the program, however the program ends.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/tests/one_desktop_fixture.h"

namespace one_desktop_test {
namespace {

TEST_F(OneDesktop, AnotherProgramListsTheRunningProgramAndItsWindowsAsTheProgramItselfDoes) {
  Program statusdock = startStatusdockWithOpenPanel();
  Program winprobe = startWinprobe();
  const auto owner = statusdock.pid();

  const auto app = runningEntry(winprobe, owner);
  ASSERT_TRUE(app) << winprobe.control().dump("applications").dump();
  EXPECT_EQ((*app)["name"], "statusdock");

  // The owner's own list and the other process's list agree window for window: number, level,
  // frame, title, alpha and whether it is on screen, in the same order.
  const base::Json own = windowsOf(statusdock, owner);
  const base::Json seen = windowsOf(winprobe, owner);
  ASSERT_EQ(own.size(), 2u) << own.dump();
  EXPECT_EQ(seen, own);
  std::vector<std::int64_t> levels;
  for (const auto& w : seen) levels.push_back(w["layer"].get<std::int64_t>());
  EXPECT_EQ(levels, (std::vector<std::int64_t>{101, 25})) << "the panel over the status item's button";

  // The window under a point of the panel is the panel, for the other program too.
  const base::Json& panel = seen[0];
  const double x = panel["bounds"]["x"].get<double>() + panel["bounds"]["width"].get<double>() / 2;
  const double y = panel["bounds"]["y"].get<double>() + panel["bounds"]["height"].get<double>() / 2;
  EXPECT_EQ(ask(winprobe, {{"op", "window-at"}, {"x", x}, {"y", y}})["hwnd"], panel["number"]);

  // Closing the panel takes it off the screen everywhere.
  statusdock.control().requestOk({{"cmd", "click"}, {"label", kStatusLabel}});
  statusdock.control().sync();
  EXPECT_EQ(statusdock.readLine(), statusdock::testing::kClosed);
  statusdock.control().advance(0.3);
  statusdock.control().sync();
  const base::Json after = windowsOf(winprobe, owner);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0]["onScreen"], false);
  EXPECT_NE(ask(winprobe, {{"op", "window-at"}, {"x", x}, {"y", y}})["hwnd"], panel["number"]);
}

TEST_F(OneDesktop, TheWindowListHoldsEveryProgramsPanelsWithTheirLevels) {
  Program statusdock = startStatusdockWithOpenPanel();
  Program notchbar = startNotchbarExpanded({1, 2});
  Program winprobe = startWinprobe();

  struct Owner {
    const char* name;
    Program& program;
    std::vector<std::int64_t> levels;  // front to back
  };
  // statusdock's panel over its status item's button, at the status bar's level; an island on
  // each display, just above the status bar.
  Owner owners[] = {{"statusdock", statusdock, {101, 25}}, {"notchbar", notchbar, {27, 27}}};
  for (Owner& owner : owners) {
    const base::Json seen = windowsOf(winprobe, owner.program.pid());
    EXPECT_EQ(seen, windowsOf(owner.program, owner.program.pid())) << owner.name;
    std::vector<std::int64_t> levels;
    for (const auto& w : seen) {
      EXPECT_EQ(w["ownerName"], owner.name);
      if (w["onScreen"] == true) levels.push_back(w["layer"].get<std::int64_t>());
    }
    EXPECT_EQ(levels, owner.levels) << owner.name << ": " << seen.dump();
  }
}

// What the peers' folder holds of a process: every name that begins with its id.
std::vector<std::string> leftInTheFolderBy(const std::string& stateFile, pid_t pid) {
  std::vector<std::string> out;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(stateFile + ".peers", error)) {
    const std::string name = entry.path().filename().string();
    const std::string id = std::to_string(pid);
    if (name.starts_with(id + ".") || name.starts_with(id + "-")) out.push_back(name);
  }
  return out;
}

TEST_F(OneDesktop, ARecordNamesTheProgramsExecutable) {
  Program statusdock = startStatusdockWithOpenPanel();
  std::ifstream in(stateFile() + ".peers/" + std::to_string(statusdock.pid()) + ".json");
  const auto record = base::parseJsonObject(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["executable"], std::filesystem::canonical(testkit::binaryPath("statusdock")).string());
}

struct EndCase {
  const char* name;
  const char* program;
  bool killed;  // killed outright, or its input ends and it quits in order
};

class AProgramThatEnds : public OneDesktop, public ::testing::WithParamInterface<EndCase> {
 protected:
  // framecast capturing the display: it shows no window, and ends through a quick exit.
  Program startFramecast() {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("framecast");
    options.args = {"1"};
    options.scenario = base::Json{{"clock", {{"virtual", true}}}};
    options.stateFile = stateFile();
    Program p = Program::start(std::move(options));
    EXPECT_TRUE(p.control().waitForLog("display-stream-started"));
    return p;
  }
};

TEST_P(AProgramThatEnds, LeavesNothingOfItOnTheDesktopNorInThePeersFolder) {
  const bool framecast = std::string(GetParam().program) == "framecast";
  Program program = framecast ? startFramecast() : startStatusdockWithOpenPanel();
  Program winprobe = startWinprobe();
  const auto owner = program.pid();
  ASSERT_TRUE(runningEntry(winprobe, owner));
  ASSERT_EQ(windowsOf(winprobe, owner).size(), framecast ? 0u : 2u);
  ASSERT_FALSE(leftInTheFolderBy(stateFile(), owner).empty());
  if (GetParam().killed) {
    program.kill(SIGKILL);
  } else {
    program.closeStdin();
  }
  ASSERT_TRUE(program.wait());
  // Before anyone reads: a program that ended in order took away what it published itself.
  if (!GetParam().killed) {
    EXPECT_EQ(leftInTheFolderBy(stateFile(), owner), std::vector<std::string>{});
  }
  EXPECT_EQ(windowsOf(winprobe, owner), base::Json::array());
  EXPECT_FALSE(runningEntry(winprobe, owner));
  // The reader that found it gone took away what it left.
  EXPECT_EQ(leftInTheFolderBy(stateFile(), owner), std::vector<std::string>{});
  // A program started afterwards finds nothing of it either.
  Program later = startWinprobe();
  EXPECT_EQ(windowsOf(later, owner), base::Json::array());
}

INSTANTIATE_TEST_SUITE_P(Ends, AProgramThatEnds,
                         ::testing::Values(EndCase{"Killed", "statusdock", true},
                                           EndCase{"EndsInOrder", "statusdock", false},
                                           EndCase{"FramecastKilled", "framecast", true},
                                           EndCase{"FramecastEndsInOrder", "framecast", false}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace one_desktop_test
