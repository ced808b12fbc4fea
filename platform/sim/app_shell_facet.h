#pragma once
// The application shell facet: this process as an application (activation policy, launch and
// end, appearance), its windows and status items, the event monitors through which it watches
// input, and what it records of the user's surroundings (cursor changes, haptic feedback).
// Input reaches it from the event path: every event delivered to the session is routed, under
// the world lock, either to this application (an event over one of its windows, a key while
// it is active or has a key window, an event posted to this process) or to another one; the
// matching monitors and this application's windows are handed the event on the main queue.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/cubic_curve.h"
#include "platform/app_window.h"
#include "platform/application.h"
#include "platform/event_monitors.h"
#include "platform/notifications.h"
#include "platform/sim/desktop.h"
#include "platform/sim/events_facet.h"
#include "platform/sim/windows_facet.h"
#include "platform/status_item.h"

namespace platform::sim {

enum class MonitorKind { global, local };

// One monitor as the world keeps it. `removed` is read on the main thread, where the handler
// runs, without the world lock.
struct MonitorRecord {
  std::uint64_t id = 0;
  MonitorKind kind = MonitorKind::global;
  app::EventTypeMask mask = 0;
  app::GlobalMonitorHandler global;
  app::LocalMonitorHandler local;
  std::atomic<bool> removed{false};
};

// One notification observer as the world keeps it; `removed` as for monitors.
struct ObserverRecord {
  std::uint64_t id = 0;
  app::NotificationCenter center = app::NotificationCenter::application;
  std::string name;
  app::NotificationHandler handler;
  std::atomic<bool> removed{false};
};

// A value that may be on its way from one value to another on the platform clock.
template <class T>
struct Animated {
  T from{};
  T to{};
  MonoTime start{};
  Duration duration{};
  base::CubicCurve curve{};
  // In place of the curve: how far it has come at each fraction of the duration.
  std::function<double(double)> progress{};

  T at(MonoTime now) const;
  void set(T value) {
    from = to = value;
    duration = Duration::zero();
    progress = nullptr;
  }
  void animateTo(T value, MonoTime now, Duration d, base::CubicCurve c) {
    from = at(now);
    to = value;
    start = now;
    duration = d;
    curve = c;
    progress = nullptr;
  }
  void animateTo(T value, MonoTime now, Duration d, std::function<double(double)> p) {
    animateTo(value, now, d, base::CubicCurve{});
    progress = std::move(p);
  }
};

// What the status bar shows of one status item's button.
struct StatusButtonState {
  std::string autosaveName;
  app::ImageRef image;
  app::AttributedTitle title;
  app::ImagePosition imagePosition = app::ImagePosition::noImage;
  std::optional<std::string> toolTip;
  std::optional<std::string> accessibilityLabel;
  bool highlighted = false;
  std::function<void()> action;
  app::EventTypeMask actionMask = app::kLeftMouseUpMask;
  std::vector<std::function<void(app::Appearance)>> appearanceObservers;
  bool placed = false;
};

// One window of this application as the world keeps it: read and written under the world lock,
// while its content and delegate are called on the main thread outside it.
struct WindowRecord {
  std::uint32_t number = 0;
  app::WindowOptions options;
  int level = app::kNormalLevel;
  std::uint64_t collectionBehavior = 0;
  bool opaque = true;
  bool hasShadow = true;
  bool hidesOnDeactivate = false;
  bool movable = true;
  std::string title;
  bool titleVisible = true;
  bool titlebarAppearsTransparent = false;
  Animated<double> alpha;
  Animated<Rect> frame;  // the screens' space
  Size contentMinSize{};  // what a resize by the user stops at
  bool visible = false;
  // Closed by its close button and not ordered in since: closing it again tells nobody.
  bool closed = false;
  // Minimised: off the screen, still open, until restored.
  bool miniaturized = false;
  std::shared_ptr<app::WindowContent> content;
  app::WindowDelegate delegate;
  // The window of a status item's button: placed by the status bar, never key.
  std::shared_ptr<StatusButtonState> statusButton;
};

// A centre by the name the control channel and the log use.
std::optional<app::NotificationCenter> notificationCenterNamed(std::string_view name);

class AppShellFacet final : public Facet {
 public:
  std::string_view name() const override { return "appShell"; }
  std::optional<std::string> load(const base::Json& section) override;
  base::Json dump() const override;
  bool dumpTakesWorldLock() const override { return false; }
  base::Json set(const base::Json& request) override;
  std::vector<std::string> commands() const override;
  bool commandTakesWorldLock(std::string_view cmd) const override;
  base::Json command(std::string_view cmd, const base::Json& request) override;

  // The application.
  bool setActivationPolicy(ActivationPolicy policy);
  ActivationPolicy activationPolicy() const { return policy_; }
  // The policy the running-application list shows: a program that neither runs as an
  // application nor chooses a policy is a command-line tool, prohibited.
  ActivationPolicy listedActivationPolicy() const {
    return launched_ || policyChosen_ ? policy_ : ActivationPolicy::prohibited;
  }
  void launched();
  void terminated();
  app::Appearance systemAppearance() const { return systemAppearance_; }
  app::Appearance effectiveAppearance() const { return forcedAppearance_.value_or(systemAppearance_); }
  void setForcedAppearance(std::optional<app::Appearance> appearance);
  std::optional<app::Appearance> forcedAppearance() const { return forcedAppearance_; }
  bool reduceMotion() const { return reduceMotion_; }
  bool increaseContrast() const { return increaseContrast_; }

  // Monitors: none when the scenario refuses the kind.
  std::shared_ptr<MonitorRecord> addMonitor(MonitorKind kind, app::EventTypeMask mask, app::GlobalMonitorHandler global,
                                            app::LocalMonitorHandler local);
  void removeMonitor(const std::shared_ptr<MonitorRecord>& monitor);
  // A local monitor consumed an event; logged.
  void consumed(std::uint64_t sequence, std::uint64_t monitorId);

  // Notification observers, and posting to them: the matching handlers run later on the main
  // queue.
  std::shared_ptr<ObserverRecord> addObserver(app::NotificationCenter center, std::string name,
                                              app::NotificationHandler handler);
  void removeObserver(const std::shared_ptr<ObserverRecord>& observer);
  void post(app::NotificationCenter center, app::Notification notification);
  base::Json observersJson() const;

  // The event the application is dispatching now, set on the main thread around a dispatch.
  std::optional<app::InputEvent> currentEvent() const { return current_; }
  void setCurrentEvent(std::optional<app::InputEvent> event) { current_ = std::move(event); }

  // Windows, front to back. A new window is off screen until it is ordered in.
  std::shared_ptr<WindowRecord> addWindow(const app::WindowOptions& options);
  void removeWindow(std::uint32_t number);
  std::shared_ptr<WindowRecord> window(std::uint32_t number) const;
  const std::vector<std::shared_ptr<WindowRecord>>& windows() const { return windows_; }
  // Tells the window list what the window shows now (frame, alpha, level, visibility).
  void publish(const WindowRecord& window);
  void orderFront(WindowRecord& window);
  void orderOut(WindowRecord& window);
  // Minimises or restores a titled, miniaturizable window; false when it cannot be. Logged.
  bool setMiniaturized(WindowRecord& window, bool miniaturized);
  // The key window changes; returns the window that resigned key, whose delegate the caller
  // tells outside the lock.
  std::shared_ptr<WindowRecord> makeKey(const std::shared_ptr<WindowRecord>& window);
  std::shared_ptr<WindowRecord> resignKey();
  std::optional<std::uint32_t> keyWindow() const { return keyWindow_; }
  // Whether `number` is the key window and shown, answered without the world lock: whatever
  // follows input asks it on every event. The answer is the one left by the last change made
  // under the lock.
  bool isShownKey(std::uint32_t number) const { return shownKey_.load(std::memory_order_acquire) == std::uint64_t{number}; }
  // The window the pointer was last over, for hover and its leaving.
  std::optional<std::uint32_t> hoverWindow() const { return hoverWindow_; }
  void setHoverWindow(std::optional<std::uint32_t> number) { hoverWindow_ = number; }

  // Status items: the button's window, placed in the menu bar now or after the scenario's
  // delay.
  std::shared_ptr<WindowRecord> addStatusItem();
  void placeStatusItems();
  // The button's width for what it shows.
  static double statusButtonWidth(const StatusButtonState& button);

  void record(std::string_view kind, base::Json details);

 private:
  std::optional<std::string> apply(const base::Json& fields);
  // Everything the dump shows but the windows' contents.
  base::Json dumpUnderLock() const;
  // The window as the window server lists it.
  SimWindow listed(const WindowRecord& window) const;
  void route(const PostedEvent& posted);
  void changeAppearance(app::Appearance appearance);
  // Called under the lock after every change of the key window or of a window's visibility.
  void noteShownKey();

  ActivationPolicy policy_ = ActivationPolicy::regular;
  bool policyChosen_ = false;
  bool launched_ = false;
  bool terminated_ = false;
  app::Appearance systemAppearance_ = app::Appearance::light;
  std::optional<app::Appearance> forcedAppearance_;
  bool reduceMotion_ = false;
  bool increaseContrast_ = false;
  bool refuseGlobalMonitors_ = false;
  bool refuseLocalMonitors_ = false;
  bool refuseWindows_ = false;
  double statusItemDelay_ = 0;
  std::vector<std::shared_ptr<MonitorRecord>> monitors_;
  std::vector<std::shared_ptr<ObserverRecord>> observers_;
  std::uint64_t nextObserverId_ = 1;  // in the order they were added
  std::uint64_t nextMonitorId_ = 1;
  std::optional<app::InputEvent> current_;
  std::vector<std::shared_ptr<WindowRecord>> windows_;  // front to back
  std::uint32_t nextWindowNumber_ = 0x8000;
  std::optional<std::uint32_t> keyWindow_;
  static constexpr std::uint64_t kNoShownKey = UINT64_MAX;  // no window number reads so
  std::atomic<std::uint64_t> shownKey_{kNoShownKey};
  std::optional<std::uint32_t> hoverWindow_;
  std::optional<std::uint32_t> pressWindow_;  // the window a mouse button went down in
  std::vector<base::Json> haptics_;
};

// Whether a window has a close button in a title bar: titled and closable.
bool hasCloseButton(const WindowRecord& window);
// Whether a key down is the standard close command: Command-W and no other modifier.
bool isCloseCommand(const app::InputEvent& event);
// Closes a window on screen with a close button as pressing that button does: the delegate's
// shouldClose may keep it open; otherwise willClose runs, a key window resigns key and the
// window leaves the screen. On the main thread, without the world lock; whether it closed.
bool performClose(const std::shared_ptr<WindowRecord>& window);

// Runs `work` on the facet under the world lock.
template <class Work>
auto withAppShell(Work&& work) {
  return withFacet<AppShellFacet>(std::forward<Work>(work));
}

}  // namespace platform::sim
