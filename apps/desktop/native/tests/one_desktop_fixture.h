#pragma once
// What the one-desktop end-to-end tests share: programs started on one user session (one state
// file), statusdock with its panel open, notchbar with its island expanded, and readers of the
// desktop (winprobe, deskhand as its host starts it, framecast).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "apps/desktop/native/statusdock/tests/host_lines.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "testkit/handoff_reader.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace one_desktop_test {

using testkit::Program;

inline const std::string kStatusLabel = "Tavik, $4.20";

class OneDesktop : public ::testing::Test {
 protected:
  std::string stateFile() const { return dir_.file("state.json"); }

  // statusdock with its status item shown and its panel open and faded in.
  Program startStatusdockWithOpenPanel() {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("statusdock");
    options.scenario = base::Json{{"clock", {{"virtual", true}}}};
    options.stateFile = stateFile();
    Program p = Program::start(std::move(options));
    EXPECT_EQ(p.readLine(), R"({"type":"ready"})");
    p.write(R"({"type":"update","view":)" + statusdock::testing::validViewJson().dump() + "}\n");
    p.control().sync();
    p.control().requestOk({{"cmd", "click"}, {"label", kStatusLabel}});
    p.control().sync();
    EXPECT_EQ(p.readLine(), statusdock::testing::kOpened);
    p.control().advance(0.3);
    p.control().sync();
    return p;
  }

  // notchbar with an expanded island of one session, settled, on each of `displays` (1: the
  // notebook, 2: the external display).
  Program startNotchbarExpanded(std::vector<std::int64_t> displays = {1}) {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("notchbar");
    options.scenario = notchbar::testing::twoDisplays();
    options.stateFile = stateFile();
    Program p = Program::start(std::move(options));
    EXPECT_TRUE(p.readJsonLine());  // screen metrics
    EXPECT_EQ(p.readLine(), R"({"type":"ready"})");
    base::Json state = notchbar::testing::validState();
    state["mode"] = "expanded";
    state["notchStatus"] = "expanded";
    state["displaySurface"] = "sessionList";
    base::Json frames = base::Json::array();
    for (const auto display : displays) frames.push_back(notchbar::testing::carrierFrameOnDisplay(display));
    p.writeLine(base::Json{{"type", "update"}, {"state", state}, {"frames", frames}}.dump());
    p.control().sync();
    p.control().advance(2);  // the open spring and the figures' count-up settle
    p.control().sync();
    return p;
  }

  Program startWinprobe() {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("winprobe");
    options.scenario = base::Json{{"clock", {{"virtual", true}, {"autoAdvance", true}}}};
    options.stateFile = stateFile();
    return Program::start(std::move(options));
  }

  // deskhand started by its signed host for one handoff request, as the host application runs
  // it; its reply, or null.
  base::Json handoff(const base::Json& request) { return reader_.ask(request); }

  static base::Json ask(Program& p, const base::Json& request) {
    p.writeLine(request.dump());
    auto reply = p.readJsonLine();
    return reply ? *reply : base::Json(nullptr);
  }

  // The window list's entries of one process, front to back, as `reader` lists them.
  static base::Json windowsOf(Program& reader, pid_t owner) {
    base::Json out = base::Json::array();
    for (const auto& w : reader.control().dump("windows")) {
      if (w["ownerPid"] == owner) out.push_back(w);
    }
    return out;
  }
  static std::optional<base::Json> runningEntry(Program& reader, pid_t pid) {
    const base::Json running = reader.control().dump("applications")["running"];
    for (const auto& app : running) {
      if (app["pid"] == pid) return app;
    }
    return std::nullopt;
  }

  testkit::TempDir dir_{"one-desktop"};
  testkit::HandoffReader reader_{stateFile()};
};

}  // namespace one_desktop_test
