// The program's side of the application object.

#include "platform/application.h"

#include "platform/applications.h"
#include "platform/sim/app_shell_facet.h"
#include "platform/sim/applications_facet.h"

namespace platform::app {

bool setActivationPolicy(ActivationPolicy policy) {
  return sim::withAppShell([&](sim::AppShellFacet& f) { return f.setActivationPolicy(policy); });
}

ActivationPolicy activationPolicy() {
  return sim::withAppShell([](sim::AppShellFacet& f) { return f.activationPolicy(); });
}

int run(ApplicationDelegate delegate) {
  mainQueue().async([launched = std::move(delegate.didFinishLaunching)] {
    sim::withAppShell([](sim::AppShellFacet& f) { f.launched(); });
    if (launched) launched();
  });
  runMain();
  if (delegate.willTerminate) delegate.willTerminate();
  sim::withAppShell([](sim::AppShellFacet& f) { f.terminated(); });
  return 0;
}

void terminate() {
  mainQueue().async([] { stopMain(); });
}

void activate(bool ignoringOtherApps) {
  activateApplication(currentProcessId(), ActivationOptions{.ignoringOtherApps = ignoringOtherApps});
}

// Asked on every event by whatever follows input, so it takes the world lock only while an
// activation is on its way.
bool isActive() {
  const ProcessId self = currentProcessId();
  if (const auto known = sim::Desktop::instance().facet<sim::ApplicationsFacet>().isFrontmostWithoutLock(self)) {
    return *known;
  }
  return sim::withFacet<sim::ApplicationsFacet>([&](sim::ApplicationsFacet& f) { return f.frontmostPid() == self; });
}

Appearance effectiveAppearance() {
  return sim::withAppShell([](sim::AppShellFacet& f) { return f.effectiveAppearance(); });
}

void setForcedAppearance(std::optional<Appearance> appearance) {
  sim::withAppShell([&](sim::AppShellFacet& f) { f.setForcedAppearance(appearance); });
}

std::optional<Appearance> forcedAppearance() {
  return sim::withAppShell([](sim::AppShellFacet& f) { return f.forcedAppearance(); });
}

bool reduceMotion() {
  return sim::withAppShell([](sim::AppShellFacet& f) { return f.reduceMotion(); });
}

bool increaseContrast() {
  return sim::withAppShell([](sim::AppShellFacet& f) { return f.increaseContrast(); });
}

}  // namespace platform::app
