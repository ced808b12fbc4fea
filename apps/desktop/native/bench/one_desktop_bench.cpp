// What one desktop across processes costs: this process reads statusdock's open panel and
// presses in it, as deskhand does, and captures the notebook's display with notchbar's island on
// it, both programs running in processes of their own on the same user session; and what
// statusdock pays to publish its windows when its panel opens or closes. Run by hand:
//   build/release/bin/one_desktop_bench --benchmark_repetitions=5
// The owner's publishing cost per change is the `publish_us` counter (its own clock, from its
// dump); per frame it publishes nothing.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "apps/desktop/native/deskhand/handoff_snapshot.h"
#include "apps/desktop/native/statusdock/tests/host_lines.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/accessibility.h"
#include "platform/pixel_surface.h"
#include "platform/sim/drawing/compositor.h"
#include "platform/sim/peer_channel.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace {

namespace ax = platform::ax;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "one desktop bench: %s\n", what);
    std::abort();
  }
}

const std::string kStatusLabel = "Tavik, $4.20";

// Two programs on one session, and this process on it too.
struct Session {
  testkit::TempDir dir{"one-desktop-bench"};
  std::optional<testkit::Program> statusdock;
  std::optional<testkit::Program> notchbar;

  Session() {
    const base::Json screens = notchbar::testing::twoDisplays();
    std::ofstream(dir.file("scenario.json")) << screens.dump();
    ::setenv("SIMDESK_SCENARIO", dir.file("scenario.json").c_str(), 1);
    ::setenv("SIMDESK_STATE", dir.file("state.json").c_str(), 1);

    testkit::LaunchOptions dock;
    dock.program = testkit::binaryPath("statusdock");
    dock.scenario = screens;
    dock.stateFile = dir.file("state.json");
    statusdock.emplace(testkit::Program::start(std::move(dock)));
    check(statusdock->readLine() == R"({"type":"ready"})", "statusdock is not ready");
    statusdock->write(R"({"type":"update","view":)" + statusdock::testing::validViewJson().dump() + "}\n");
    togglePanel(statusdock::testing::kOpened);

    testkit::LaunchOptions island;
    island.program = testkit::binaryPath("notchbar");
    island.scenario = screens;
    island.stateFile = dir.file("state.json");
    notchbar.emplace(testkit::Program::start(std::move(island)));
    check(notchbar->readJsonLine().has_value(), "notchbar wrote no screen metrics");
    check(notchbar->readLine() == R"({"type":"ready"})", "notchbar is not ready");
    base::Json state = notchbar::testing::validState();
    state["mode"] = "expanded";
    state["notchStatus"] = "expanded";
    state["displaySurface"] = "sessionList";
    notchbar->writeLine(base::Json{{"type", "update"},
                                   {"state", state},
                                   {"frames", base::Json::array({notchbar::testing::carrierFrameOnDisplay(1)})}}
                            .dump());
    notchbar->control().sync();
    notchbar->control().advance(2);
    notchbar->control().sync();
  }

  void togglePanel(const std::string& expected) {
    statusdock->control().sync();
    statusdock->control().requestOk({{"cmd", "click"}, {"label", kStatusLabel}});
    statusdock->control().sync();
    check(statusdock->readLine() == expected, "the panel did not open or close");
    statusdock->control().advance(0.3);
    statusdock->control().sync();
  }
};

Session& session() {
  static Session* s = new Session();
  return *s;
}

// The first element below `from` whose description is `label`, depth first.
std::optional<ax::Element> labelled(const ax::Element& from, const std::string& label) {
  ax::Value children;
  if (ax::copyAttributeValue(from, "AXChildren", children) != ax::Error::success) return std::nullopt;
  for (const auto& child : *children.as<ax::ValueList>()) {
    const auto& element = *child.as<ax::Element>();
    ax::Value description;
    if (ax::copyAttributeValue(element, "AXDescription", description) == ax::Error::success &&
        description == ax::Value(label)) {
      return element;
    }
    if (auto below = labelled(element, label)) return below;
  }
  return std::nullopt;
}

// The channel alone: a request the owner answers without looking at anything.
void BM_RoundTrip(benchmark::State& state) {
  const auto pid = session().statusdock->pid();
  const std::string folder = session().dir.file("state.json") + ".peers";
  const std::string socket = std::to_string(pid) + ".sock";
  for (auto _ : state) {
    const auto answer = platform::sim::askPeer(folder, socket, pid, {{"op", "none"}}, 5);
    check(answer.has_value(), "no answer");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMicrosecond);

void BM_ReadOneAttribute(benchmark::State& state) {
  const auto app = ax::application(session().statusdock->pid());
  for (auto _ : state) {
    ax::Value title;
    check(ax::copyAttributeValue(app, "AXTitle", title) == ax::Error::success, "no title");
    benchmark::DoNotOptimize(title);
  }
}
BENCHMARK(BM_ReadOneAttribute)->Unit(benchmark::kMicrosecond);

void BM_SnapshotOfThePanel(benchmark::State& state) {
  const base::Json request{{"op", "snapshot"}, {"pid", session().statusdock->pid()}};
  for (auto _ : state) {
    const auto reply = deskhand::handoff::snapshot(request);
    check(reply.text.has_value(), "no snapshot");
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_SnapshotOfThePanel)->Unit(benchmark::kMillisecond);

void BM_PressAButton(benchmark::State& state) {
  ax::Value windows;
  const auto app = ax::application(session().statusdock->pid());
  check(ax::copyAttributeValue(app, "AXWindows", windows) == ax::Error::success, "no windows");
  const auto tab = labelled(*windows.as<ax::ValueList>()->front().as<ax::Element>(), "tabUsage");
  check(tab.has_value(), "no usage tab");
  for (auto _ : state) check(ax::performAction(*tab, "AXPress") == ax::Error::success, "the press failed");
  // Each press makes a line for the host: take them, or the program's output would fill.
  session().statusdock->control().sync();
  while (session().statusdock->readLine(testkit::Timeout(200))) {
  }
}
BENCHMARK(BM_PressAButton)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The notebook's display at its backing scale, as a display stream draws it; `plain` draws the
// other processes' windows as the desktop would without their pixels, for the difference.
void captureDisplay(benchmark::State& state, bool plain) {
  session();
  platform::PixelSurface surface(3024, 1964);
  for (auto _ : state) {
    auto scene = platform::sim::readScene(false);
    scene.peersPlain = plain;
    platform::sim::drawArea(scene, {0, 0, 1512, 982}, {}, surface);
    benchmark::DoNotOptimize(surface.data());
  }
}
void BM_CaptureTheDisplayWithTheIsland(benchmark::State& state) { captureDisplay(state, false); }
void BM_CaptureTheDisplayDrawingPeersPlain(benchmark::State& state) { captureDisplay(state, true); }
BENCHMARK(BM_CaptureTheDisplayWithTheIsland)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureTheDisplayDrawingPeersPlain)->Unit(benchmark::kMillisecond);

// Opening or closing the panel, and what statusdock spent publishing its windows for it.
void BM_PublishAChange(benchmark::State& state) {
  auto& s = session();
  const auto published = [&] { return s.statusdock->control().dump("peers")["published"]; };
  const auto before = published();
  bool open = true;
  for (auto _ : state) {
    s.togglePanel(open ? statusdock::testing::kClosed : statusdock::testing::kOpened);
    open = !open;
  }
  if (!open) s.togglePanel(statusdock::testing::kOpened);
  const auto after = published();
  const double writes = after["writes"].get<double>() - before["writes"].get<double>();
  const double nanoseconds = after["nanoseconds"].get<double>() - before["nanoseconds"].get<double>();
  state.counters["writes_per_change"] = writes / static_cast<double>(state.iterations());
  state.counters["publish_us"] = nanoseconds / 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PublishAChange)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
