// notchbar's compact island on the simulated desktop: every state it shows around the notebook's
// 200-point notch and on the external display without one, in the panels' render trees and in
// snapshots in light and dark, and a compact island at rest that wakes nothing.
//
// NOTCHBAR_SNAPSHOT_DIR keeps the pictures (scripts/demo sets it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "base/base64.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"
#include "ui/gallery/sample_images.h"
#include "ui/tests/dump_queries.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;
using testkit::Program;

Json companion(std::string name, std::string hue, std::string glyph) {
  Json c = validCompanion();
  c["name"] = std::move(name);
  c["hue"] = std::move(hue);
  c["glyph"] = std::move(glyph);
  return c;
}

struct CompactState {
  std::string name;
  std::function<void(Json& state, Json& session)> edit;
  std::string title;  // shown beside the mark; empty for a reminder
};

std::vector<CompactState> compactStates() {
  auto phase = [](std::string p) {
    return [p](Json&, Json& session) { session["phase"] = p; };
  };
  return {
      {"running", phase("running"), "Fix the build"},
      {"needs-interaction", phase("needs-interaction"), "Fix the build"},
      {"completed", phase("completed"), "Fix the build"},
      {"error", phase("error"), "Fix the build"},
      {"reminder",
       [](Json& state, Json&) { state["compactReminder"] = Json{{"phase", "needs-interaction"}, {"until", 1.8e12}}; }, ""},
      {"group-chat",
       [](Json&, Json& session) {
         session["title"] = "Design review";
         session["groupChat"] = Json{{"avatars", Json::array({companion("Ada", "teal", "A"), companion("Bo", "orange", "B"),
                                                              companion("Cy", "purple", "C")})}};
       },
       "Design review"},
      {"companion-photo",
       [](Json&, Json& session) {
         Json c = companion("Ada", "teal", "A");
         c["imageJpeg"] = base::base64Encode(ui::samples::gradientJpeg(48, 48));
         session["companion"] = c;
         session["title"] = "Ada";
       },
       "Ada"},
      {"companion-glyph",
       [](Json&, Json& session) {
         session["companion"] = companion("Moss", "green", "\U0001F33F");
         session["title"] = "Moss";
       },
       "Moss"},
  };
}

class NotchbarCompact : public ::testing::Test {
 protected:
  void start(bool dark = false) { startNotchbar(program_, twoDisplays(dark)); }
  Program& program() { return *program_; }
  void show(const CompactState& c) {
    Json state = validState();
    state["shadowVisible"] = true;
    Json session = validSession();
    c.edit(state, session);
    state["sessions"] = Json::array({session});
    const Json frames = Json::array({carrierFrameOnDisplay(1), carrierFrameOnDisplay(2)});
    program().writeLine(Json{{"type", "update"}, {"state", state}, {"frames", frames}}.dump());
    program().control().sync();
    program().control().advance(1);  // the open spring settles
  }
  // This program's panels, the notebook's first.
  std::vector<Json> panels() {
    std::vector<Json> out;
    const Json shell = program().control().dump("appShell");
    for (const auto& w : shell["windows"])
      if (w["panel"] == true) out.push_back(w);
    std::sort(out.begin(), out.end(), [](const Json& a, const Json& b) { return a["frame"]["x"] < b["frame"]["x"]; });
    return out;
  }
  std::uint64_t wakes() { return program().control().dump("clock")["fired"].get<std::uint64_t>(); }

  std::optional<Program> program_;
};

TEST_F(NotchbarCompact, EveryStateAroundTheNotchAndOnAPlainDisplayInLightAndDark) {
  testkit::TempDir scratch("notchbar-compact");
  const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
  const std::string folder = keep ? keep : scratch.path();
  for (bool dark : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(start(dark));
    for (const CompactState& c : compactStates()) {
      show(c);
      const auto windows = panels();
      ASSERT_EQ(windows.size(), 2u) << c.name;
      for (std::size_t i = 0; i < 2; ++i) {
        const std::string where = i == 0 ? "notch" : "plain";
        const Json& t = windows[i]["content"];
        // A reminder shows no title: the session's own is looked for.
        const bool titled = ui::testing::textNode(t, c.title.empty() ? "Fix the build" : c.title).contains("frame");
        EXPECT_EQ(titled, !c.title.empty()) << c.name << " " << where;
        const std::string path =
            folder + "/notchbar-compact-" + c.name + "-" + where + (dark ? "-dark" : "-light") + ".png";
        program().control().requestOk(
            Json{{"cmd", "snapshot"}, {"window", windows[i]["number"]}, {"path", path}, {"scale", 2}});
        EXPECT_TRUE(std::filesystem::file_size(path) > 0) << path;
      }
    }
    program_.reset();
  }
}

TEST_F(NotchbarCompact, ACompactIslandAtRestWakesItsProcessZeroTimesOnceItsAnimationsEnd) {
  ASSERT_NO_FATAL_FAILURE(start());
  // An error shows a still mark and plain texts: nothing of it moves for long.
  show(compactStates()[3]);
  program().control().advance(2);
  const auto before = wakes();
  program().control().advance(10);
  EXPECT_EQ(wakes(), before);
}

}  // namespace
}  // namespace notchbar
