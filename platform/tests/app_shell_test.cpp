// The application shell in process: the application's launch, end and appearance, and the
// monitors that see injected input, globally for other applications' windows and locally,
// before dispatch, for this application's own.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "platform/event_monitors.h"
#include "platform/haptics.h"
#include "platform/notifications.h"
#include "platform/runloop.h"
#include "platform/sim/desktop.h"
#include "platform/tests/world_log.h"
#include "platform/virtual_clock.h"

namespace {

namespace app = platform::app;
namespace ev = platform::events;
using platform::sim::Desktop;
using simtest::logSince;

base::Json control(base::Json request) { return Desktop::instance().control(request); }

void inject(base::Json request) {
  request["cmd"] = "inject";
  ASSERT_EQ(control(std::move(request))["delivered"], true);
}

base::Json click(const char* type, double x, double y) { return {{"type", type}, {"x", x}, {"y", y}}; }
base::Json key(int code, std::uint64_t flags = 0) { return {{"type", "keyDown"}, {"key", code}, {"flags", flags}}; }


// The default screen is 982 points high; this window of the program's own lies at (100, 200)
// from the top left, another application's window elsewhere.
constexpr double kScreenHeight = 982;
constexpr std::uint32_t kOwnWindow = 7001;

class AppShell : public ::testing::Test {
 protected:
  void SetUp() override {
    control({{"cmd", "set"},
             {"facet", "windows"},
             {"windows",
              {{{"number", kOwnWindow}, {"ownerPid", "self"}, {"bounds", {{"x", 100}, {"y", 200}, {"width", 300}, {"height", 400}}}},
               {{"number", 7002}, {"ownerPid", 502}, {"ownerName", "Notes"},
                {"bounds", {{"x", 600}, {"y", 200}, {"width", 500}, {"height", 400}}}}}}});
    control({{"cmd", "set"}, {"facet", "applications"}, {"frontmost", 502}});
    mark_ = Desktop::instance().logEntries().size();
  }
  void TearDown() override {
    control({{"cmd", "set"}, {"facet", "appShell"}, {"refuseGlobalMonitors", false}, {"refuseLocalMonitors", false},
             {"appearance", "light"}});
    app::setForcedAppearance(std::nullopt);
  }

  // Runs what the injected events queued for the main thread.
  void settle() { ASSERT_TRUE(clock_.advance(platform::Duration::zero())); }

  std::unique_ptr<app::EventMonitor> global(app::EventTypeMask mask, std::string name) {
    return app::addGlobalMonitor(mask, [this, name](const app::InputEvent& e) { seen_.push_back({name, e}); });
  }
  std::unique_ptr<app::EventMonitor> local(app::EventTypeMask mask, std::string name, bool consume = false) {
    return app::addLocalMonitor(mask, [this, name, consume](const app::InputEvent& e) -> std::optional<app::InputEvent> {
      seen_.push_back({name, e});
      if (consume) return std::nullopt;
      return e;
    });
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : seen_) out.push_back(name);
    return out;
  }

  platform::VirtualClock clock_;
  std::vector<std::pair<std::string, app::InputEvent>> seen_;
  std::size_t mark_ = 0;
};

TEST_F(AppShell, AClickOnAnotherApplicationsWindowReachesGlobalMonitorsLaterOnTheMainQueue) {
  auto outside = global(app::kLeftMouseDownMask | app::kRightMouseDownMask, "global");
  auto inside = local(app::kLeftMouseDownMask, "local");
  ASSERT_TRUE(outside && inside);
  inject(click("leftMouseDown", 700, 300));
  EXPECT_TRUE(seen_.empty()) << "handlers run on the main queue, not on the injecting thread";
  settle();
  ASSERT_EQ(names(), std::vector<std::string>{"global"});
  const app::InputEvent& e = seen_[0].second;
  EXPECT_EQ(e.type, ev::EventType::leftMouseDown);
  EXPECT_EQ(e.locationInScreen, (platform::Point{700, kScreenHeight - 300}));
  EXPECT_FALSE(e.windowNumber) << "another application's window is none of ours";
  // A click where no window is at all goes to the desktop, another application too.
  inject(click("rightMouseDown", 50, 900));
  settle();
  EXPECT_EQ(names(), (std::vector<std::string>{"global", "global"}));
  EXPECT_EQ(seen_[1].second.button, ev::MouseButton::right);
}

TEST_F(AppShell, AClickOnThisApplicationsWindowReachesLocalMonitorsWithTheLocationInTheWindow) {
  auto outside = global(app::kLeftMouseDownMask, "global");
  auto inside = local(app::kLeftMouseDownMask, "local");
  inject(click("leftMouseDown", 150, 550));
  settle();
  ASSERT_EQ(names(), std::vector<std::string>{"local"});
  const app::InputEvent& e = seen_[0].second;
  EXPECT_EQ(e.windowNumber, kOwnWindow);
  // The window spans 200..600 from the top, so its bottom is 600 points down.
  EXPECT_EQ(e.locationInWindow, (platform::Point{50, 50}));
  EXPECT_EQ(e.locationInScreen, (platform::Point{150, kScreenHeight - 550}));
}

TEST_F(AppShell, LocalMonitorsAreAskedInOrderAndAConsumedEventGoesNoFurther) {
  auto first = local(app::kLeftMouseUpMask, "first");
  auto consumer = local(app::kLeftMouseUpMask, "consumer", true);
  auto last = local(app::kLeftMouseUpMask, "last");
  inject(click("leftMouseUp", 150, 300));
  settle();
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "consumer"}));
  const auto consumed = logSince(mark_, "event-consumed");
  ASSERT_EQ(consumed.size(), 1u);
  EXPECT_EQ(consumed[0]["seq"], logSince(mark_, "event-injected").back()["seq"]);
  EXPECT_FALSE(app::currentEvent()) << "no event is being dispatched between events";
}

TEST_F(AppShell, AMonitorSeesOnlyTheTypesOfItsMask) {
  struct Case {
    app::EventTypeMask mask;
    const char* type;
    bool seen;
  };
  const Case cases[] = {
      {app::kLeftMouseUpMask, "leftMouseUp", true},
      {app::kLeftMouseUpMask, "leftMouseDown", false},
      {app::kLeftMouseUpMask, "rightMouseUp", false},
      {app::kRightMouseUpMask, "rightMouseUp", true},
      {app::kMouseMovedMask, "mouseMoved", true},
      {app::kMouseMovedMask, "leftMouseDragged", false},
      {app::kLeftMouseDraggedMask, "leftMouseDragged", true},
      {app::kRightMouseDraggedMask, "rightMouseDragged", true},
      {app::kLeftMouseDownMask | app::kMouseMovedMask, "mouseMoved", true},
  };
  for (const auto& c : cases) {
    seen_.clear();
    auto monitor = global(c.mask, "global");
    inject(click(c.type, 700, 300));
    settle();
    EXPECT_EQ(seen_.size(), c.seen ? 1u : 0u) << c.type << " with mask " << c.mask;
  }
}

TEST_F(AppShell, KeysGoToThisApplicationOnlyWhileItIsActive) {
  auto outside = global(app::kKeyDownMask, "global");
  auto inside = local(app::kKeyDownMask, "local");
  inject(key(15));
  settle();
  ASSERT_EQ(names(), std::vector<std::string>{"global"});
  app::activate(false);
  ASSERT_TRUE(app::isActive());
  inject(key(15, ev::kFlagCommand | ev::kFlagShift));
  inject(key(53));
  settle();
  ASSERT_EQ(names(), (std::vector<std::string>{"global", "local", "local"}));
  const app::InputEvent& commandR = seen_[1].second;
  EXPECT_EQ(commandR.keyCode, 15);
  EXPECT_EQ(commandR.modifierFlags, ev::kFlagCommand | ev::kFlagShift);
  EXPECT_EQ(commandR.charactersIgnoringModifiers, "R");
  EXPECT_EQ(seen_[2].second.keyCode, 53);
  EXPECT_EQ(seen_[2].second.characters, "\x1b");
}

TEST_F(AppShell, TheScenarioCanRefuseEitherKindOfMonitor) {
  control({{"cmd", "set"}, {"facet", "appShell"}, {"refuseGlobalMonitors", true}});
  EXPECT_FALSE(global(app::kLeftMouseUpMask, "global"));
  EXPECT_TRUE(local(app::kLeftMouseUpMask, "local"));
  control({{"cmd", "set"}, {"facet", "appShell"}, {"refuseGlobalMonitors", false}, {"refuseLocalMonitors", true}});
  EXPECT_TRUE(global(app::kLeftMouseUpMask, "global"));
  EXPECT_FALSE(local(app::kLeftMouseUpMask, "local"));
  EXPECT_EQ(control({{"cmd", "set"}, {"facet", "appShell"}, {"appearance", "grey"}})["ok"], false);
}

TEST_F(AppShell, ADestroyedMonitorSeesNothingNotEvenWhatWasAlreadyQueuedForIt) {
  auto monitor = global(app::kLeftMouseDownMask, "global");
  inject(click("leftMouseDown", 700, 300));
  monitor.reset();
  settle();
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(logSince(mark_, "monitor-removed").size(), 1u);
  const auto world = control({{"cmd", "dump"}, {"facet", "appShell"}})["world"]["appShell"];
  EXPECT_TRUE(world["monitors"].empty());
}

TEST_F(AppShell, TheForcedAppearanceWinsOverTheSystemsUntilItIsLifted) {
  EXPECT_EQ(app::effectiveAppearance(), app::Appearance::light);
  control({{"cmd", "set"}, {"facet", "appShell"}, {"appearance", "dark"}});
  EXPECT_EQ(app::effectiveAppearance(), app::Appearance::dark);
  app::setForcedAppearance(app::Appearance::light);
  EXPECT_EQ(app::effectiveAppearance(), app::Appearance::light);
  app::setForcedAppearance(std::nullopt);
  EXPECT_EQ(app::effectiveAppearance(), app::Appearance::dark);
}

// The application's life, on the real clock: it runs its main loop only once run() is called.
TEST(Application, RunFinishesLaunchingOnTheMainThreadAndATerminateEndsItInOrderWithStatusZero) {
  ASSERT_TRUE(app::setActivationPolicy(platform::ActivationPolicy::accessory));
  EXPECT_EQ(app::activationPolicy(), platform::ActivationPolicy::accessory);
  std::vector<std::string> steps;
  const auto mainThread = std::this_thread::get_id();
  const int status = app::run({.didFinishLaunching =
                                   [&] {
                                     EXPECT_TRUE(std::this_thread::get_id() == mainThread);
                                     steps.push_back("launched");
                                     app::terminate();
                                     platform::mainQueue().async([&] { steps.push_back("queued before the end"); });
                                   },
                               .willTerminate = [&] { steps.push_back("will terminate"); }});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"launched", "will terminate"}));
  const auto world = control({{"cmd", "dump"}, {"facet", "appShell"}})["world"]["appShell"];
  EXPECT_EQ(world["activationPolicy"], "accessory");
  EXPECT_EQ(world["launched"], true);
  EXPECT_EQ(world["terminated"], true);
}

// What the machine tells the application through its two notification centres, each reaching
// only the observers of its centre and name, later on the main queue.
// The process id is remembered once asked; a forked child must not answer with its parent's.
TEST(Application, TheProcessIdIsTheChildsOwnAfterAFork) {
  ASSERT_EQ(platform::currentProcessId(), ::getpid());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(platform::currentProcessId() == ::getpid() ? 0 : 1);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(platform::currentProcessId(), ::getpid());
}

TEST_F(AppShell, SystemNotificationsReachTheObserversOfTheirCentreAndNameOnTheMainQueue) {
  using app::NotificationCenter;
  std::vector<std::pair<std::string, base::Json>> seen;
  const auto observe = [&](NotificationCenter center, std::string_view name) {
    return app::observeNotifications(center, std::string(name), [&seen, center](const app::Notification& n) {
      seen.emplace_back((center == NotificationCenter::workspace ? "workspace " : "application ") + n.name, n.userInfo);
    });
  };
  auto screens = observe(NotificationCenter::application, app::kScreenParametersChanged);
  auto wake = observe(NotificationCenter::workspace, app::kDidWake);
  auto space = observe(NotificationCenter::workspace, app::kActiveSpaceChanged);
  auto activation = observe(NotificationCenter::workspace, app::kDidActivateApplication);
  auto wrongCentre = observe(NotificationCenter::application, app::kDidWake);

  const base::Json screenList = control({{"cmd", "dump"}, {"facet", "screens"}})["world"]["screens"];
  struct Case {
    const char* name;
    base::Json change;
    std::string expected;
    base::Json userInfo;
  };
  const Case cases[] = {
      {"screens replaced", {{"cmd", "set"}, {"facet", "screens"}, {"screens", screenList["screens"]}, {"main", screenList["main"]}},
       "application screenParametersChanged", base::Json::object()},
      {"another application in front", {{"cmd", "set"}, {"facet", "applications"}, {"frontmost", 503}},
       "workspace didActivateApplication", {{"pid", 503}}},
      {"the machine wakes", {{"cmd", "notify"}, {"center", "workspace"}, {"name", "didWake"}}, "workspace didWake",
       base::Json::object()},
      {"another space", {{"cmd", "notify"}, {"center", "workspace"}, {"name", "activeSpaceChanged"}},
       "workspace activeSpaceChanged", base::Json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    const auto reply = control(c.change);
    ASSERT_NE(reply["ok"], false) << reply.dump();
    EXPECT_TRUE(seen.empty()) << "observers run on the main queue";
    settle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, c.expected);
    EXPECT_EQ(seen[0].second, c.userInfo);
  }
  // The same front application again is no activation.
  seen.clear();
  control({{"cmd", "set"}, {"facet", "applications"}, {"frontmost", 503}});
  settle();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(control({{"cmd", "notify"}, {"center", "dock"}, {"name", "didWake"}})["ok"], false);
}

TEST_F(AppShell, AnObserverGoneBeforeItsTurnSeesNothingAndTheProgramsOwnPostsCarryTheirInformation) {
  std::vector<base::Json> results;
  auto kept = app::observeNotifications(app::NotificationCenter::application, "islandCompletionActionResult",
                                        [&](const app::Notification& n) { results.push_back(n.userInfo); });
  auto dropped = app::observeNotifications(app::NotificationCenter::application, "islandCompletionActionResult",
                                           [&](const app::Notification&) { results.push_back("dropped"); });
  app::postNotification(app::NotificationCenter::application,
                        {"islandCompletionActionResult", {{"requestId", "r1"}, {"success", true}}});
  dropped.reset();
  settle();
  EXPECT_EQ(results, std::vector<base::Json>{base::Json({{"requestId", "r1"}, {"success", true}})});
  // Only its own centre: the workspace's namesake reaches nobody.
  app::postNotification(app::NotificationCenter::workspace, {"islandCompletionActionResult"});
  settle();
  EXPECT_EQ(results.size(), 1u);
  const auto world = control({{"cmd", "dump"}, {"facet", "appShell"}})["world"]["appShell"];
  ASSERT_EQ(world["observers"].size(), 1u);
  EXPECT_EQ(world["observers"][0]["name"], "islandCompletionActionResult");
  kept.reset();
  EXPECT_TRUE(control({{"cmd", "dump"}, {"facet", "appShell"}})["world"]["appShell"]["observers"].empty());
}

TEST_F(AppShell, HapticFeedbackIsRecordedWithItsPatternAndTime) {
  app::performHapticFeedback(app::HapticPattern::alignment, app::HapticPerformanceTime::now);
  app::performHapticFeedback(app::HapticPattern::levelChange, app::HapticPerformanceTime::defaultTime);
  const auto logged = logSince(mark_, "haptic");
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0]["pattern"], "alignment");
  EXPECT_EQ(logged[0]["performanceTime"], "now");
  EXPECT_EQ(logged[1]["pattern"], "levelChange");
  EXPECT_EQ(logged[1]["performanceTime"], "default");
  const auto haptics = control({{"cmd", "dump"}, {"facet", "appShell"}})["world"]["appShell"]["haptics"];
  ASSERT_GE(haptics.size(), 2u);
  EXPECT_EQ(haptics.back()["pattern"], "levelChange");
}

}  // namespace
