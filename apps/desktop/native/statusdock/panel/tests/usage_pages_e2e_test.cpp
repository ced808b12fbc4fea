// The detail and usage pages in the real program, driven through the control channel on the
// virtual clock: the rings' and the harness bar's growth at chosen times, replayed each time the
// panel opens and still under Reduce Motion; the usage page's pickers writing nothing to the
// host and their choices outliving the panel; a task tap handing the session to the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/tests/host_lines.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/key_codes.h"
#include "testkit/program.h"
#include "ui/tests/dump_queries.h"

namespace statusdock {
namespace {

using testkit::Program;
using testing::kClosed;
using testing::kMarkerEvent;
using testing::kMarkerLine;
using testing::kOpened;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::ofKind;

using platform::keys::kEscape;

base::Json pagesView() {
  base::Json v = testing::validViewJson();
  v["strings"] = {{"expandUsage", "Open usage"}, {"range7", "7 days"}, {"range30", "30 days"},
                  {"range90", "90 days"},        {"listModels_other", "Models {{n}}"}, {"listTasks", "Tasks"},
                  {"back", "Back"}};
  v["details"]["a"]["rings"] = {{{"fraction", 0.8}, {"color", "claude"}}, {{"fraction", 0.5}, {"color", "codex"}},
                                {{"fraction", 0.2}, {"color", "pi"}}};
  v["usage"]["scopes"]["all"]["daily"] = {{{"money", {1, 3, 0}}, {"paid", 0}, {"tokens", {0, 0, 0}}}};
  return v;
}

class UsagePagesE2E : public ::testing::Test {
 protected:
  void start(bool reduceMotion = false) {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("statusdock");
    options.scenario = base::Json{{"clock", {{"virtual", true}}}, {"appShell", {{"reduceMotion", reduceMotion}}}};
    program_.emplace(Program::start(std::move(options)));
    ASSERT_EQ(program_->readLine(), R"({"type":"ready"})");
    update(pagesView());
  }
  testkit::ControlChannel& control() { return program_->control(); }
  void update(const base::Json& view) {
    program_->write(R"({"type":"update","view":)" + view.dump() + "}\n");
    control().sync();
  }
  void advance(double seconds) {
    control().advance(seconds);
    control().sync();
  }
  void click(const std::string& label) {
    const base::Json reply = control().request({{"cmd", "click"}, {"label", label}});
    ASSERT_TRUE(reply["ok"].get<bool>()) << label << ": " << reply.dump();
    control().sync();
  }
  void expectNothingWritten(const std::string& context) {
    program_->write(kMarkerLine);
    EXPECT_EQ(program_->readLine(), kMarkerEvent) << context;
  }
  base::Json content() {
    const base::Json shell = control().dump("appShell");
    for (const auto& w : shell["windows"]) {
      if (w["panel"] == true) return w["content"];
    }
    return nullptr;
  }
  void open() {
    const base::Json shell = control().dump("appShell");
    for (const auto& w : shell["windows"]) {
      if (w.contains("statusButton")) click(w["statusButton"]["accessibilityLabel"]);
    }
    ASSERT_EQ(program_->readLine(), kOpened);
    advance(1);
  }
  void closeWithEscape() {
    control().requestOk({{"cmd", "key"}, {"key", kEscape}, {"flags", 0}});
    control().sync();
    ASSERT_EQ(program_->readLine(), kClosed);
    advance(1);
  }
  bool shows(const std::string& label) {
    return !findAll(content(), [&](const base::Json& n) { return n.value("label", "") == label; }).empty();
  }
  // The rings' arcs, outermost first: the fraction each is drawn at.
  std::vector<double> arcs() {
    std::vector<double> out;
    for (const base::Json& n : ofKind(content(), "animatableContent")) {
      if (ofKind(n, "geometryReader").empty()) out.push_back(n["values"][0].get<double>());
    }
    return out;
  }
  // The harness bar's capsules, left to right: their widths.
  std::vector<double> capsules() {
    std::vector<double> out;
    for (const base::Json& bar : ofKind(content(), "HarnessBar")) {
      for (const base::Json& n : findAll(bar, [](const base::Json& s) { return s.value("shape", "") == "capsule"; })) {
        out.push_back(frameOf(n).width);
      }
    }
    return out;
  }

  // Reads `read` at each of `times` (seconds from now), printing the table under `title`.
  template <class Read>
  std::vector<std::vector<double>> sample(const char* title, const std::vector<double>& times, Read read) {
    std::printf("%s\n", title);
    std::vector<std::vector<double>> rows;
    double at = 0;
    for (double t : times) {
      advance(t - at);
      at = t;
      rows.push_back(read());
      std::printf("  t=%.2f s:", t);
      for (double v : rows.back()) std::printf(" %8.3f", v);
      std::printf("\n");
    }
    return rows;
  }

  std::optional<Program> program_;
};

const std::vector<double> kTimes = {0, 0.03, 0.09, 0.15, 0.3, 0.7};
const std::vector<double> kFractions = {0.8, 0.5, 0.2};
// The bar is the panel's 320 points less 18 on each side; codex spent 3 of 4, claude-code 1.
const std::vector<double> kCapsules = {0.75 * 282, 0.25 * 282};

void expectRows(const std::vector<std::vector<double>>& rows, const std::vector<double>& finals,
                const std::function<double(std::size_t, double)>& progress, const std::string& context) {
  ASSERT_EQ(rows.size(), kTimes.size()) << context;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), finals.size()) << context << " at " << kTimes[r];
    for (std::size_t i = 0; i < finals.size(); ++i) {
      EXPECT_NEAR(rows[r][i], finals[i] * progress(i, kTimes[r]), 1e-3) << context << " at " << kTimes[r] << " #" << i;
    }
  }
}

// The outer ring starts at once and each further one 0.06 s later, again from nothing on the
// next opening of the panel; the harness bar stands at its lengths from the first frame.
TEST_F(UsagePagesE2E, TheRingsGrowInEachTimeThePanelOpensAndTheHarnessBarStands) {
  start();
  auto ring = [](std::size_t i, double t) { return Motion::fill.delay(0.06 * static_cast<double>(i)).progress(t); };
  auto bar = [](std::size_t, double) { return 1.0; };
  for (int opening = 1; opening <= 2; ++opening) {
    const std::string name = "opening " + std::to_string(opening);
    open();
    click("A");  // the source's cell opens its detail page
    expectRows(sample(("rings, " + name).c_str(), kTimes, [this] { return arcs(); }), kFractions, ring, name);
    click("Back");
    advance(1);
    click("Open usage");
    expectRows(sample(("harness bar, " + name).c_str(), kTimes, [this] { return capsules(); }), kCapsules, bar, name);
    click("Back");
    advance(1);
    closeWithEscape();
  }
}

TEST_F(UsagePagesE2E, UnderReduceMotionTheRingsAndTheBarStandAtTheirValuesFromTheStart) {
  start(true);
  auto still = [](std::size_t, double) { return 1.0; };
  open();
  click("A");
  expectRows(sample("rings, reduce motion", kTimes, [this] { return arcs(); }), kFractions, still, "rings");
  click("Back");
  advance(1);
  click("Open usage");
  expectRows(sample("harness bar, reduce motion", kTimes, [this] { return capsules(); }), kCapsules, still, "bar");
}

// The range picker and the list switch only change what the page shows: nothing reaches the host,
// the panel stays open, and the range is still chosen when the panel opens again.
TEST_F(UsagePagesE2E, ThePickersWriteNothingAndTheRangeOutlivesThePanel) {
  start();
  open();
  click("Open usage");
  advance(1);
  ASSERT_TRUE(shows("Models 30"));
  click("7 days");
  expectNothingWritten("range");
  EXPECT_TRUE(shows("Models 7"));
  click("Tasks");
  expectNothingWritten("list");
  EXPECT_TRUE(shows("T, $1.50"));
  click("Back");
  advance(1);
  closeWithEscape();

  open();
  click("Open usage");  // the month card opens the usage page on its models
  advance(1);           // the main page, whose task rows share the labels, has slid away
  EXPECT_TRUE(shows("Models 7"));
  EXPECT_FALSE(shows("T, $1.50"));
  click("Tasks");
  click("T, $1.50");
  EXPECT_EQ(program_->readLine(), R"({"sessionId":"s1","type":"open-session"})");
  EXPECT_EQ(program_->readLine(), kClosed);
  expectNothingWritten("after the tap");
}

}  // namespace
}  // namespace statusdock

