// The event path in process: physical input injected through the control channel and events
// the program posts pass the taps (HID level, then session level, each in its order) on the
// taps' own queue, and only what the taps let through reaches the applications.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/event_taps.h"
#include "platform/events.h"
#include "platform/runloop.h"
#include "platform/sim/desktop.h"
#include "platform/tests/world_log.h"
#include "platform/sim/events_facet.h"

namespace {

namespace ev = platform::events;
using platform::sim::Desktop;
using simtest::logSince;

base::Json control(base::Json request) { return Desktop::instance().control(request); }

base::Json inject(base::Json request) {
  request["cmd"] = "inject";
  return control(std::move(request));
}

base::Json keyDown(int key) { return {{"type", "keyDown"}, {"key", key}}; }

constexpr ev::EventMask kKeyDownMask = ev::eventMaskBit(ev::EventType::keyDown);

class EventTaps : public ::testing::Test {
 protected:
  void SetUp() override {
    listener_ = platform::sim::addPostedEventListener([this](const platform::sim::PostedEvent& posted) {
      std::lock_guard guard(mutex_);
      reached_.push_back(std::string(ev::eventTypeName(posted.event.type())));
    });
    mark_ = Desktop::instance().logEntries().size();
  }
  void TearDown() override {
    platform::sim::removePostedEventListener(listener_);
    control({{"cmd", "set"}, {"facet", "events"}, {"refuseTaps", false}, {"tapTimeout", 5}});
    control({{"cmd", "set"}, {"facet", "permissions"}, {"grants", {{"inputMonitoring", true}}}});
  }

  // A tap on the test's queue that writes `name` into the record of calls for every event it
  // sees and answers with `decide`.
  std::unique_ptr<ev::EventTap> tap(std::string name, ev::TapLocation location, ev::TapPlacement placement,
                                    ev::EventMask mask = kKeyDownMask,
                                    std::function<std::optional<ev::Event>(ev::Event)> decide = {},
                                    ev::TapOptions options = ev::TapOptions::defaultTap) {
    ev::TapCallbacks callbacks;
    callbacks.onEvent = [this, name, decide](ev::Event event) -> std::optional<ev::Event> {
      record(name);
      return decide ? decide(std::move(event)) : std::optional<ev::Event>(std::move(event));
    };
    callbacks.onDisabled = [this, name](ev::TapDisabled why) {
      record(name + (why == ev::TapDisabled::byTimeout ? " disabled by timeout" : " disabled by user input"));
    };
    return ev::EventTap::create(location, placement, options, mask, *queue_, std::move(callbacks));
  }

  void record(std::string what) {
    std::lock_guard guard(mutex_);
    calls_.push_back(std::move(what));
  }
  // What the taps were called with, once the blocks queued for them have run.
  std::vector<std::string> calls() {
    queue_->sync([] {});
    std::lock_guard guard(mutex_);
    return calls_;
  }
  std::vector<std::string> reached() {
    std::lock_guard guard(mutex_);
    return reached_;
  }

  std::shared_ptr<platform::Queue> queue_ = platform::makeSerialQueue("test taps");
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::string> reached_;
  std::uint64_t listener_ = 0;
  std::size_t mark_ = 0;
};

TEST_F(EventTaps, InjectedInputIsPhysicalWhilePostedInputCarriesThePoster) {
  ASSERT_EQ(inject(keyDown(4))["delivered"], true);
  auto key = ev::Event::keyboard(nullptr, 4, false);
  ASSERT_TRUE(key);
  ev::postAtHidTap(*key);
  const auto delivered = logSince(mark_, "event-delivered");
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0]["origin"], "injected");
  EXPECT_EQ(delivered[0]["fields"]["41"], 0);
  EXPECT_EQ(delivered[0]["fields"]["45"], 1);
  EXPECT_EQ(delivered[1]["origin"], "posted");
  EXPECT_EQ(delivered[1]["fields"]["41"], ::getpid());
  EXPECT_EQ(logSince(mark_, "event-injected").size(), 1u);
  EXPECT_EQ(logSince(mark_, "event-posted").size(), 1u);
  // Another process's event arrives with that process's fields.
  ASSERT_EQ(inject({{"type", "mouseMoved"}, {"x", 5}, {"y", 6}, {"sourcePid", 4242}, {"sourceState", 70000}})["delivered"],
            true);
  const auto moved = logSince(mark_, "event-delivered").back();
  EXPECT_EQ(moved["fields"]["41"], 4242);
  EXPECT_EQ(moved["fields"]["45"], 70000);
  EXPECT_EQ(moved["location"], base::Json::array({5, 6}));
}

TEST_F(EventTaps, HidTapsComeFirstThenSessionTapsInTheirInsertionOrder) {
  const auto older = tap("older session", ev::TapLocation::session, ev::TapPlacement::headInsert);
  const auto newer = tap("newer session", ev::TapLocation::session, ev::TapPlacement::headInsert);
  const auto last = tap("appended session", ev::TapLocation::session, ev::TapPlacement::tailAppend);
  const auto hid = tap("hid", ev::TapLocation::hid, ev::TapPlacement::tailAppend);
  ASSERT_TRUE(older && newer && last && hid);
  ASSERT_EQ(inject(keyDown(0))["delivered"], true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"hid", "newer session", "older session", "appended session"}));
  EXPECT_EQ(reached(), std::vector<std::string>{"keyDown"});
}

TEST_F(EventTaps, ATapSeesOnlyTheTypesOfItsMask) {
  const auto keys = tap("keys", ev::TapLocation::session, ev::TapPlacement::headInsert);
  const auto mouse = tap("mouse", ev::TapLocation::session, ev::TapPlacement::headInsert,
                         ev::eventMaskBit(ev::EventType::leftMouseDown) | ev::eventMaskBit(ev::EventType::scrollWheel));
  inject({{"type", "mouseMoved"}});
  inject({{"type", "leftMouseDown"}, {"x", 1}, {"y", 1}});
  inject(keyDown(1));
  inject({{"type", "scrollWheel"}, {"dy", 3}});
  EXPECT_EQ(calls(), (std::vector<std::string>{"mouse", "keys", "mouse"}));
}

TEST_F(EventTaps, ADroppedEventReachesNeitherLaterTapsNorApplications) {
  const auto later = tap("later", ev::TapLocation::session, ev::TapPlacement::headInsert);
  const auto dropper = tap("dropper", ev::TapLocation::session, ev::TapPlacement::headInsert, kKeyDownMask,
                           [](ev::Event) { return std::nullopt; });
  EXPECT_EQ(inject(keyDown(2))["delivered"], false);
  auto key = ev::Event::keyboard(nullptr, 3, true);
  ASSERT_TRUE(key);
  ev::postAtHidTap(*key);
  EXPECT_EQ(calls(), (std::vector<std::string>{"dropper", "dropper"}));
  EXPECT_TRUE(reached().empty());
  EXPECT_TRUE(logSince(mark_, "event-delivered").empty());
  const auto dropped = logSince(mark_, "event-dropped");
  ASSERT_EQ(dropped.size(), 2u);
  EXPECT_EQ(dropped[0]["origin"], "injected");
  EXPECT_EQ(dropped[1]["origin"], "posted");
  EXPECT_EQ(dropped[0]["location"], "session");
  EXPECT_EQ(dropped[0]["type"], "keyDown");
}

TEST_F(EventTaps, AChangedEventGoesOnAsTheTapLeftIt) {
  const auto second = tap("second", ev::TapLocation::session, ev::TapPlacement::tailAppend,
                          ev::eventMaskBit(ev::EventType::keyUp));
  const auto changer = tap("changer", ev::TapLocation::hid, ev::TapPlacement::headInsert, kKeyDownMask, [](ev::Event e) {
    e.setType(ev::EventType::keyUp);
    e.setFlags(e.flags() | ev::kFlagShift);
    return std::optional<ev::Event>(std::move(e));
  });
  ASSERT_EQ(inject(keyDown(5))["delivered"], true);
  // The next tap judges the changed type by its own mask.
  EXPECT_EQ(calls(), (std::vector<std::string>{"changer", "second"}));
  const auto delivered = logSince(mark_, "event-delivered");
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0]["type"], "keyUp");
  EXPECT_NE(delivered[0]["flags"].get<std::uint64_t>() & ev::kFlagShift, 0u);
}

TEST_F(EventTaps, ADisabledTapIsToldWhyAndSeesNothingUntilEnabled) {
  for (const auto& [reason, told] : {std::pair{"timeout", "t disabled by timeout"},
                                     std::pair{"userInput", "t disabled by user input"}}) {
    {
      std::lock_guard guard(mutex_);
      calls_.clear();
    }
    const auto t = tap("t", ev::TapLocation::session, ev::TapPlacement::headInsert);
    ASSERT_EQ(control({{"cmd", "disableTaps"}, {"reason", reason}})["ok"], true);
    EXPECT_FALSE(t->isEnabled());
    ASSERT_EQ(inject(keyDown(6))["delivered"], true);
    EXPECT_EQ(calls(), std::vector<std::string>{told});
    t->enable(true);
    inject(keyDown(6));
    EXPECT_EQ(calls(), (std::vector<std::string>{told, "t"}));
    // The program's own disabling is no notice.
    t->enable(false);
    inject(keyDown(6));
    EXPECT_EQ(calls(), (std::vector<std::string>{told, "t"}));
  }
}

TEST_F(EventTaps, ATapThatDoesNotAnswerInTimeIsDisabledAndTheEventGoesOn) {
  control({{"cmd", "set"}, {"facet", "events"}, {"tapTimeout", 0.05}});
  const auto stuck = tap("stuck", ev::TapLocation::session, ev::TapPlacement::headInsert, kKeyDownMask,
                         [](ev::Event) { return std::optional<ev::Event>(); });
  // The tap's run loop stays busy until the path has given up on it, whatever the machine's
  // speed; by then the tap is off, so its callback never gets the event.
  std::mutex gateMutex;
  std::condition_variable gateOpened;
  bool open = false;
  queue_->async([&] {
    std::unique_lock lock(gateMutex);
    gateOpened.wait(lock, [&] { return open; });
  });
  EXPECT_EQ(inject(keyDown(7))["delivered"], true);
  {
    std::lock_guard guard(gateMutex);
    open = true;
  }
  gateOpened.notify_all();
  EXPECT_EQ(calls(), std::vector<std::string>{"stuck disabled by timeout"});
  EXPECT_FALSE(stuck->isEnabled());
  EXPECT_EQ(reached(), std::vector<std::string>{"keyDown"});
}

TEST_F(EventTaps, CreationFailsWhenTheSystemRefusesAndARemovedTapIsOutOfThePath) {
  control({{"cmd", "set"}, {"facet", "events"}, {"refuseTaps", true}});
  EXPECT_FALSE(tap("refused", ev::TapLocation::session, ev::TapPlacement::headInsert));
  control({{"cmd", "set"}, {"facet", "events"}, {"refuseTaps", false}});
  auto dropper = tap("dropper", ev::TapLocation::session, ev::TapPlacement::headInsert, kKeyDownMask,
                     [](ev::Event) { return std::nullopt; });
  ASSERT_TRUE(dropper);
  EXPECT_EQ(inject(keyDown(8))["delivered"], false);
  dropper.reset();
  EXPECT_EQ(inject(keyDown(8))["delivered"], true);
}

// A listen-only tap that would drop everything, placed before an active tap: the event still
// reaches the active tap and the applications, unchanged.
TEST_F(EventTaps, AListenOnlyTapSeesEventsButCannotChangeOrDropThem) {
  const auto active = tap("active", ev::TapLocation::session, ev::TapPlacement::tailAppend);
  const auto watcher = tap("watcher", ev::TapLocation::session, ev::TapPlacement::headInsert, kKeyDownMask,
                           [](ev::Event) { return std::optional<ev::Event>(); }, ev::TapOptions::listenOnly);
  ASSERT_TRUE(active && watcher);
  EXPECT_EQ(inject(keyDown(9))["delivered"], true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"watcher", "active"}));
  EXPECT_EQ(reached(), std::vector<std::string>{"keyDown"});
  const auto created = logSince(mark_, "tap-created");
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0]["listenOnly"], false);
  EXPECT_EQ(created[1]["listenOnly"], true);
}

// Posting from the thread that runs a listen-only tap: the path must not wait for a callback
// that cannot run until the post returns, so the tap is not disabled by timeout and still
// sees the event afterwards.
TEST_F(EventTaps, PostingFromAListenOnlyTapsOwnQueueNeitherWaitsForItNorDisablesIt) {
  const auto watcher = tap("watcher", ev::TapLocation::session, ev::TapPlacement::headInsert, kKeyDownMask, {},
                           ev::TapOptions::listenOnly);
  ASSERT_TRUE(watcher);
  queue_->sync([] {
    auto key = ev::Event::keyboard(nullptr, 10, true);
    ASSERT_TRUE(key);
    ev::postAtHidTap(*key);
  });
  EXPECT_EQ(calls(), std::vector<std::string>{"watcher"});
  EXPECT_TRUE(watcher->isEnabled());
  EXPECT_TRUE(logSince(mark_, "tap-disabled").empty());
  EXPECT_EQ(reached(), std::vector<std::string>{"keyDown"});
}

TEST_F(EventTaps, WatchingTheKeyboardNeedsInputMonitoring) {
  control({{"cmd", "set"}, {"facet", "permissions"}, {"grants", {{"inputMonitoring", false}}}});
  const auto flags = ev::eventMaskBit(ev::EventType::flagsChanged);
  const auto mouseUp = ev::eventMaskBit(ev::EventType::leftMouseUp);
  EXPECT_FALSE(tap("keys", ev::TapLocation::session, ev::TapPlacement::headInsert, kKeyDownMask | flags, {},
                   ev::TapOptions::listenOnly));
  EXPECT_FALSE(tap("flags", ev::TapLocation::session, ev::TapPlacement::headInsert, flags, {},
                   ev::TapOptions::listenOnly));
  // Watching the mouse, or filtering actively, is not what Input Monitoring guards.
  EXPECT_TRUE(tap("mouse", ev::TapLocation::session, ev::TapPlacement::headInsert, mouseUp, {},
                  ev::TapOptions::listenOnly));
  EXPECT_TRUE(tap("active", ev::TapLocation::session, ev::TapPlacement::headInsert));
  control({{"cmd", "set"}, {"facet", "permissions"}, {"grants", {{"inputMonitoring", true}}}});
  EXPECT_TRUE(tap("keys", ev::TapLocation::session, ev::TapPlacement::headInsert, kKeyDownMask | flags, {},
                  ev::TapOptions::listenOnly));
}

TEST_F(EventTaps, InjectedKeysCarryTheCharactersTheRequestGives) {
  ASSERT_EQ(inject({{"type", "keyDown"}, {"key", 122}, {"unicode", "\uF704"}})["delivered"], true);
  const auto delivered = logSince(mark_, "event-delivered");
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0]["unicode"], "\uF704");
}

TEST_F(EventTaps, InjectRefusesWhatIsNoInputEvent) {
  for (const base::Json& request : {base::Json{{"type", "keyDown"}}, base::Json{{"type", "null"}},
                                    base::Json{{"type", "keyDown"}, {"key", -1}}, base::Json::object(),
                                    base::Json{{"type", "leftMouseUp"}, {"unicode", "a"}}}) {
    EXPECT_EQ(inject(request)["ok"], false) << request;
  }
}

}  // namespace
