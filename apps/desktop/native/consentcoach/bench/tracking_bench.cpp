// One tracking pass of the guide (the System Settings snapshot, the front check, the sheet
// bookkeeping and the card's placement, a panel already shown) against the same window-list,
// application, screen and accessibility reads made alone. The pass must cost little more than
// what it reads: its own work is a few comparisons.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "apps/desktop/native/consentcoach/coordinator.h"
#include "apps/desktop/native/consentcoach/permission_update.h"
#include "apps/desktop/native/consentcoach/settings_window.h"
#include "base/json.h"
#include "platform/accessibility.h"
#include "platform/applications.h"
#include "platform/displays.h"
#include "platform/permissions.h"
#include "platform/process.h"
#include "platform/screens.h"
#include "platform/windows.h"
#include "testkit/bench/ratio_reporter.h"
#include "testkit/temp_dir.h"

namespace {

namespace ax = platform::ax;
using consentcoach::kSystemSettingsBundleIdentifier;

base::Json scenario() {
  // System Settings in front, with its window among the default desktop's.
  return {{"clock", {{"virtual", true}}},
          {"systemSettings", {{"running", true}, {"pid", 730}, {"window", 4100},
                              {"bounds", {{"x", 160}, {"y", 120}, {"width", 900}, {"height", 640}}}}},
          {"applications", {{"frontmost", 730}}}};
}

std::shared_ptr<consentcoach::Coordinator> coordinator() {
  static const auto made = [] {
    auto events = std::make_shared<consentcoach::GuideEvents>([](std::string_view) { return true; });
    auto c = consentcoach::Coordinator::create("/Applications/Operilo.app", "file:///Applications/Operilo.app/",
                                               consentcoach::GuideLocale::en, events);
    // The drag step, attached once: every pass measured finds the card shown and in place.
    c->apply(*consentcoach::PermissionUpdate::fromLine(
        R"({"type":"update","accessibilityGranted":false,"screenRecordingGranted":false})"));
    if (c->presentation() != consentcoach::Presentation::drag) std::abort();
    return c;
  }();
  return made;
}

void trackingPass(benchmark::State& state) {
  const auto guide = coordinator();
  for (auto _ : state) guide->refreshAttachment();
}

// What the pass reads from the platform, in the same order, with nothing decided.
void readsAlone(benchmark::State& state) {
  for (auto _ : state) {
    const auto apps = platform::runningApplicationsWithBundleId(kSystemSettingsBundleIdentifier);
    const auto pid = apps.front().pid;
    auto windows = platform::windowList({.onScreenOnly = true, .excludeDesktopElements = true});
    benchmark::DoNotOptimize(windows);
    for (const auto& screen : platform::currentScreens().screens) {
      if (const auto* id = std::get_if<std::int64_t>(&screen.displayNumber)) {
        benchmark::DoNotOptimize(platform::displays::bounds(static_cast<platform::displays::DisplayId>(*id)));
      }
    }
    benchmark::DoNotOptimize(platform::permissions::isProcessTrusted());
    ax::Value list;
    ax::copyAttributeValue(ax::application(pid), "AXWindows", list);
    for (const auto& item : *list.as<ax::ValueList>()) {
      const auto& window = *item.as<ax::Element>();
      ax::Value role;
      ax::Value children;
      ax::Value modal;
      benchmark::DoNotOptimize(ax::copyAttributeValue(window, "AXRole", role));
      benchmark::DoNotOptimize(ax::copyAttributeValue(window, "AXChildren", children));
      benchmark::DoNotOptimize(ax::copyAttributeValue(window, "AXModal", modal));
    }
    auto front = platform::frontmostApplication();
    benchmark::DoNotOptimize(front);
    // The clamp's screens.
    auto screens = platform::currentScreens();
    benchmark::DoNotOptimize(screens);
  }
}

BENCHMARK(trackingPass);
BENCHMARK(readsAlone);

}  // namespace

int main(int argc, char** argv) {
  testkit::TempDir dir("consentcoach-bench");
  dir.write("scenario.json", scenario().dump());
  ::setenv("SIMDESK_SCENARIO", dir.file("scenario.json").c_str(), 1);
  platform::initProcess(argc, argv);
  return testkit::bench::runWithRatios(argc, argv, {{"tracking pass/reads alone", "trackingPass", "readsAlone"}});
}
