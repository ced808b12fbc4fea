// One pointer step of a move along the top, through the island controller (the event, the
// width and centre rules, the panel's frame, the island's layout, the model and the "layout"
// event), against the same rules called directly with the same numbers and the same panel,
// layout, model and event writing. The closing lines give the ratio of the two.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/runtime/island_controller.h"
#include "apps/desktop/native/agent-island/runtime/island_panel.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"
#include "apps/desktop/native/agent-island/views/root_view.h"
#include "base/json.h"
#include "testkit/bench/ratio_reporter.h"

namespace notchbar {
namespace {

namespace provider = AgentIslandScreenMetricsProvider;

AgentIslandDisplayState compactState() { return testing::oneSessionState("compact"); }

// A carrier on the main screen, its centre 300 points left of the screen's.
AgentIslandCarrierFrame carrierOn(const ScreenReading& screens) {
  const auto& f = screens.configuration.main()->frame;
  AgentIslandCarrierFrame frame;
  frame.width = 680;
  frame.height = 54;
  frame.x = f.width / 2 - 300 - 340;
  frame.displayId = provider::displayId(*screens.configuration.main());
  frame.displayBounds = {f.x, 0, f.width, f.height};
  return frame;
}

// Two pointer positions far from the centre, so that every step moves the panel.
constexpr double kStepA = 40;
constexpr double kStepB = 60;

// Where the event lines go, written as the program's writer writes them.
void sink(base::Json event) {
  auto line = base::writeJson(event, {.sortKeys = true, .escapeSlash = false});
  benchmark::DoNotOptimize(line);
}

void throughController(benchmark::State& state) {
  const ScreenReading screens = provider::readScreens();
  AgentIslandController controller(sink);
  controller.apply(compactState(), carrierOn(screens), screens);
  const platform::Rect panel = controller.panel()->frame();
  const platform::Point start{panel.midX(), panel.maxY() - 5};
  controller.pointerPressed(start, true, true);
  controller.pointerDragged({start.x + 20, start.y});  // the move begins
  bool flip = false;
  for (auto _ : state) {
    controller.pointerDragged({start.x + (flip ? kStepA : kStepB), start.y});
    flip = !flip;
  }
  controller.pointerReleased({start.x, start.y});
}

// The island as the controller places it, taken from a controller that is gone before the
// loop runs, so that both sides meet the same world: one panel, one thread, the same cursor.
struct Placed {
  platform::Rect panel;
  AgentIslandLayout layout;
  AgentIslandScreenMetrics metrics;
  double notchBaselineHeight = 0;
  double carrierWidth = 0;
  std::optional<double> preferredContentWidth;
  bool hardwareNotchLayoutEnabled = false;
  std::optional<platform::Rect> screen;
  bool screenHasSystemIsland = false;
};

Placed placedIsland(const ScreenReading& screens) {
  AgentIslandController placed(sink);
  placed.apply(compactState(), carrierOn(screens), screens);
  const AgentIslandModel& m = placed.model();
  const WidthRuleContext rules = placed.widthRules();
  return Placed{placed.panel()->frame(),      placed.lastLayout(),          m.screenMetrics.get(),
                m.notchBaselineHeight.get(), m.carrierWidth.get(),         m.preferredContentWidth.get(),
                m.hardwareNotchLayoutEnabled.get(), rules.screen,          rules.screenHasSystemIsland};
}

void rulesDirectly(benchmark::State& state) {
  const ScreenReading screens = provider::readScreens();
  const Placed placed = placedIsland(screens);
  // The same island, placed the same way, driven by hand.
  AgentIslandModel model;
  model.state.set(compactState());
  model.screenMetrics.set(placed.metrics);
  model.notchBaselineHeight.set(placed.notchBaselineHeight);
  model.carrierWidth.set(placed.carrierWidth);
  model.preferredContentWidth.set(placed.preferredContentWidth);
  model.hardwareNotchLayoutEnabled.set(placed.hardwareNotchLayoutEnabled);
  // The scene of a move under way.
  model.scene.set(IslandScene{placed.layout, IslandContent::compact, compactIslandContentOf(model.state.get()),
                              IslandSceneAnimation::none, true, true, "move",
                              true, 1, std::nullopt, std::nullopt});
  auto panel = AgentIslandPanel::create(agentIslandRootView(model.scene, [](const IslandViewEvent&) {}, [](base::Json) {}));
  panel->window().setFrame(placed.panel);
  panel->window().orderFront();
  const WidthRuleContext rules{placed.screen, placed.screenHasSystemIsland, &model.screenMetrics.get(),
                               &model.state.get(), model.hardwareNotchLayoutEnabled.get()};
  const AgentIslandLayout& layout = placed.layout;
  const double inset = layout.carrierInset;
  const double w = layout.width + 2 * inset;
  const platform::Rect p = placed.panel;
  const platform::Rect start{p.midX() - w / 2, p.minY(), w, p.height};
  const double startWidth = constrainedContentWidth(rules, layout.width, false, start.midX());
  PanelDragInteraction interaction{PanelDragMode::move, start.midX(), p.maxY() - 5, start, layout, startWidth};
  double lastEmit = -1e9;
  bool flip = false;
  for (auto _ : state) {
    const double x = interaction.startMouseX + (flip ? kStepA : kStepB);
    flip = !flip;
    const double c0 = start.midX() + (x - interaction.startMouseX);
    const double c1 = snappedConstrainedCenterX(rules, c0, startWidth);
    const double cw = constrainedContentWidth(rules, startWidth, false, c1);
    const double cx = snappedConstrainedCenterX(rules, c0, cw);
    const double fw = cw + 2 * inset;
    const platform::Rect target{cx - fw / 2, start.minY(), fw, start.height};
    benchmark::DoNotOptimize(compactWidthSnapMode(rules, cw, interaction));
    panel->window().setFrame(target);
    // The island laid out again for its new frame, as the views will draw it.
    const AgentIslandLayout relaid = AgentIslandLayout::compute({model.state.get(), target.width, false,
                                                                 model.notchBaselineHeight.get(), model.screenMetrics.get(),
                                                                 false, cw});
    if (model.carrierWidth.get() != target.width) model.carrierWidth.set(target.width);
    if (model.preferredContentWidth.get() != cw) model.preferredContentWidth.set(cw);
    IslandScene scene = model.scene.get();
    scene.layout = relaid;
    if (scene != model.scene.get()) model.scene.set(std::move(scene));
    const double now = platform::toSeconds(platform::monotonicNow().time_since_epoch());
    if (now - lastEmit >= kExpandedIslandLayoutEmitInterval) {
      lastEmit = now;
      if (auto pref = layoutPreference(rules, target, cw, false, true)) {
        sink(base::Json{{"type", "layout"},
                        {kLayoutCenterRatioKey, pref->centerRatio},
                        {"contentWidth", pref->contentWidth},
                        {"expanded", pref->expanded}});
      }
    }
  }
}

BENCHMARK(throughController);
BENCHMARK(rulesDirectly);

}  // namespace
}  // namespace notchbar

int main(int argc, char** argv) {
  return testkit::bench::runWithRatios(argc, argv, {{"drag step", "throughController", "rulesDirectly"}});
}
