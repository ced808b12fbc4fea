// The events facet: the session's pointer and keys, the process's event taps, and the world's
// record of every event on the path. Scenario section "events": {"pointer": [x, y],
// "refuseSources": false, "refuseEvents": false, "refuseTaps": false, "tapTimeout": 5}; the
// refusals stand for a window server that will not create event sources, events or taps.
// `set` takes the same fields; `inject` sends a physical event down the path; `disableTaps`
// disables every enabled tap as the window server does. Documented in
// docs/simulated-desktop/events.md.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "base/text.h"
#include "platform/key_codes.h"
#include "platform/secure_event_input.h"
#include "platform/sim/desktop.h"
#include "platform/sim/events_facet.h"
#include "platform/sim/events_source.h"

namespace platform::sim {
namespace {

std::optional<events::EventLocation> locationFromJson(const base::Json& value) {
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  const auto x = base::jsonNumber(value[0]);
  const auto y = base::jsonNumber(value[1]);
  if (!x || !y) return std::nullopt;
  return events::EventLocation{*x, *y};
}

const char* locationName(events::TapLocation location) {
  return location == events::TapLocation::hid ? "hid" : "session";
}

const char* originName(EventOrigin origin) { return origin == EventOrigin::injected ? "injected" : "posted"; }

const char* disabledName(events::TapDisabled why) {
  return why == events::TapDisabled::byTimeout ? "timeout" : "userInput";
}

base::Json tapJson(const TapRecord& tap) {
  return {{"id", tap.id},
          {"location", locationName(tap.location)},
          {"listenOnly", tap.listenOnly},
          {"mask", tap.mask},
          {"enabled", tap.enabled.load()}};
}

class EventsFacet final : public Facet {
 public:
  std::string_view name() const override { return "events"; }

  std::optional<std::string> load(const base::Json& section) override {
    std::string error;
    if (!apply(section, error)) return error;
    return std::nullopt;
  }

  base::Json dump() const override {
    base::Json posted = base::Json::array();
    for (const auto& p : posted_) posted.push_back(postedEventJson(p));
    base::Json taps = base::Json::array();
    for (const auto& tap : taps_) taps.push_back(tapJson(*tap));
    return {{"pointer", {pointer_.x, pointer_.y}},
            {"buttonsDown", buttonsDown_},
            {"keysDown", keysDown_},
            {"refuseSources", refuseSources_},
            {"refuseEvents", refuseEvents_},
            {"refuseTaps", refuseTaps_},
            {"tapTimeout", toSeconds(tapTimeout_)},
            {"taps", std::move(taps)},
            {"posted", std::move(posted)}};
  }

  base::Json set(const base::Json& request) override {
    std::string error;
    if (!apply(request, error)) return base::Json{{"error", error}};
    return base::Json::object();
  }

  std::vector<std::string> commands() const override { return {"inject", "disableTaps"}; }

  // An injected event waits for the program's taps, which must be free to reach the world.
  bool commandTakesWorldLock(std::string_view cmd) const override { return cmd != "inject"; }

  base::Json command(std::string_view cmd, const base::Json& request) override {
    if (cmd == "disableTaps") return disableAll(request);
    std::string error;
    auto event = injectedEvent(request, error);
    if (!event) return {{"error", error}};
    const auto delivered = sendThroughPath(std::move(*event), EventOrigin::injected, PostTarget::hidTap, std::nullopt);
    return {{"delivered", delivered.has_value()}};
  }

  Admission admit(events::Event& event, EventOrigin origin, PostTarget target, std::optional<pid_t> pid) {
    if (origin == EventOrigin::posted) {
      event.setIntegerField(events::EventField::eventSourceUnixProcessId, ::getpid());
      if (pid) event.setIntegerField(events::EventField::eventTargetUnixProcessId, *pid);
      if (event.source()) trackSourceKeys(*event.source(), event);
    }
    Admission admission{++sequence_, {}, tapTimeout_, events::isSecureEventInputEnabled()};
    PostedEvent entering{event, target, pid, admission.sequence, origin};
    entering.secure = admission.secure;
    desktop().log(origin == EventOrigin::injected ? "event-injected" : "event-posted", postedEventJson(entering));
    if (target == PostTarget::hidTap) {
      for (const auto location : {events::TapLocation::hid, events::TapLocation::session}) {
        for (const auto& tap : taps_) {
          if (tap->location == location && tap->enabled) admission.taps.push_back(tap);
        }
      }
    }
    return admission;
  }

  void deliver(const PostedEvent& posted) {
    if (posted.target == PostTarget::hidTap) track(posted.event);
    base::Json entry = postedEventJson(posted);
    entry["origin"] = originName(posted.origin);
    desktop().log("event-delivered", std::move(entry));
    posted_.push_back(posted);
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& [_, listener] : listeners) listener(posted);
  }

  void drop(const PostedEvent& posted, const TapRecord& tap) {
    desktop().log("event-dropped", {{"seq", posted.sequence},
                                    {"origin", originName(posted.origin)},
                                    {"type", std::string(events::eventTypeName(posted.event.type()))},
                                    {"tap", tap.id},
                                    {"location", locationName(tap.location)}});
  }

  std::shared_ptr<TapRecord> addTap(events::TapLocation location, events::TapPlacement placement,
                                    events::TapOptions options, events::EventMask mask, Queue& queue,
                                    events::TapCallbacks callbacks) {
    if (refuseTaps_) return nullptr;
    auto tap = std::make_shared<TapRecord>();
    tap->id = nextTapId_++;
    tap->location = location;
    tap->placement = placement;
    tap->listenOnly = options == events::TapOptions::listenOnly;
    tap->mask = mask;
    tap->queue = &queue;
    tap->callbacks = std::move(callbacks);
    // Head insertion puts the tap before every tap of its location that is there already.
    const auto position = placement == events::TapPlacement::headInsert ? taps_.begin() : taps_.end();
    taps_.insert(position, tap);
    desktop().log("tap-created", tapJson(*tap));
    return tap;
  }

  void removeTap(const std::shared_ptr<TapRecord>& tap) {
    tap->removed = true;
    tap->enabled = false;
    std::erase(taps_, tap);
    desktop().log("tap-removed", {{"id", tap->id}});
  }

  void enable(const std::shared_ptr<TapRecord>& tap, bool enabled) {
    if (tap->enabled.exchange(enabled) == enabled) return;
    desktop().log(enabled ? "tap-enabled" : "tap-disabled", {{"id", tap->id}, {"by", "program"}});
  }

  void disable(const std::shared_ptr<TapRecord>& tap, events::TapDisabled why) {
    if (tap->removed || !tap->enabled.exchange(false)) return;
    desktop().log("tap-disabled", {{"id", tap->id}, {"by", disabledName(why)}});
    tap->queue->async([tap, why] {
      if (!tap->removed && tap->callbacks.onDisabled) tap->callbacks.onDisabled(why);
    });
  }

  std::uint64_t addListener(PostedEventListener listener) {
    const auto id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
  }
  void removeListener(std::uint64_t id) { listeners_.erase(id); }

  bool refuseEvents() const { return refuseEvents_; }
  bool refuseSources() const { return refuseSources_; }
  std::int64_t nextPrivateStateId() { return nextStateId_++; }
  events::EventLocation pointer() const { return pointer_; }
  std::uint32_t buttonsDown() const { return buttonsDown_; }
  bool keyDown(std::uint16_t code) const { return keysDown_.contains(code); }

 private:
  base::Json disableAll(const base::Json& request) {
    base::FieldReader reader(request);
    const auto reason = reader.optionalOr<std::string>("reason", "timeout");
    if (!reader.ok() || (reason != "timeout" && reason != "userInput")) {
      return {{"error", "reason: expected \"timeout\" or \"userInput\""}};
    }
    const auto why = reason == "timeout" ? events::TapDisabled::byTimeout : events::TapDisabled::byUserInput;
    base::Json disabled = base::Json::array();
    for (const auto& tap : std::vector(taps_)) {
      if (!tap->enabled) continue;
      disable(tap, why);
      disabled.push_back(tap->id);
    }
    return {{"disabled", std::move(disabled)}};
  }

  bool apply(const base::Json& fields, std::string& error) {
    base::FieldReader reader(fields);
    const auto pointer = reader.optional<base::Json>("pointer");
    const auto refuseSources = reader.optional<bool>("refuseSources");
    const auto refuseEvents = reader.optional<bool>("refuseEvents");
    const auto refuseTaps = reader.optional<bool>("refuseTaps");
    const auto tapTimeout = reader.optional<double>("tapTimeout");
    if (!reader.ok()) {
      error = reader.error();
      return false;
    }
    std::optional<events::EventLocation> location;
    if (pointer) {
      location = locationFromJson(*pointer);
      if (!location) {
        error = "pointer: expected [x, y]";
        return false;
      }
    }
    if (tapTimeout && !(*tapTimeout > 0 && *tapTimeout <= 3600)) {
      error = "tapTimeout: expected seconds > 0";
      return false;
    }
    if (location) pointer_ = *location;
    if (refuseSources) refuseSources_ = *refuseSources;
    if (refuseEvents) refuseEvents_ = *refuseEvents;
    if (refuseTaps) refuseTaps_ = *refuseTaps;
    if (tapTimeout) tapTimeout_ = std::chrono::milliseconds(static_cast<std::int64_t>(std::lround(*tapTimeout * 1000)));
    return true;
  }

  // What the session keeps: the pointer follows mouse events, keys go down and up.
  void track(const events::Event& event) {
    using events::EventType;
    switch (event.type()) {
      case EventType::keyDown:
        keysDown_.insert(static_cast<std::uint16_t>(event.integerField(events::EventField::keyboardEventKeycode)));
        break;
      case EventType::keyUp:
        keysDown_.erase(static_cast<std::uint16_t>(event.integerField(events::EventField::keyboardEventKeycode)));
        break;
      case EventType::flagsChanged:
        trackModifierKey(event);
        break;
      case EventType::scrollWheel:
      case EventType::gesture:
      case EventType::magnify:
      case EventType::rotate:
      case EventType::null:
        break;
      case EventType::leftMouseDown: pressButton(event, 1u, true); break;
      case EventType::leftMouseUp: pressButton(event, 1u, false); break;
      case EventType::rightMouseDown: pressButton(event, 2u, true); break;
      case EventType::rightMouseUp: pressButton(event, 2u, false); break;
      case EventType::otherMouseDown: pressButton(event, 4u, true); break;
      case EventType::otherMouseUp: pressButton(event, 4u, false); break;
      default:
        pointer_ = event.location();
        break;
    }
  }

  void pressButton(const events::Event& event, std::uint32_t bit, bool down) {
    pointer_ = event.location();
    buttonsDown_ = down ? (buttonsDown_ | bit) : (buttonsDown_ & ~bit);
  }

  // The hardware reports a modifier key only through flags: it is down while the flags of its
  // last flags-changed event hold its modifier.
  void trackModifierKey(const events::Event& event) {
    const auto code = static_cast<std::uint16_t>(event.integerField(events::EventField::keyboardEventKeycode));
    const auto flag = keys::modifierFlagOfKey(code);
    if (!flag) return;
    if ((event.flags() & *flag) != 0) {
      keysDown_.insert(code);
    } else {
      keysDown_.erase(code);
    }
  }

  static void trackSourceKeys(events::EventSource::Shared& source, const events::Event& event) {
    const auto code = static_cast<std::uint16_t>(event.integerField(events::EventField::keyboardEventKeycode));
    if (event.type() == events::EventType::keyDown) source.keysDown.insert(code);
    if (event.type() == events::EventType::keyUp) source.keysDown.erase(code);
  }

  events::EventLocation pointer_;
  std::uint32_t buttonsDown_ = 0;
  std::set<std::uint16_t> keysDown_;
  bool refuseSources_ = false;
  bool refuseEvents_ = false;
  bool refuseTaps_ = false;
  // Real time: the window server's patience with a callback does not stop with a virtual clock.
  std::chrono::milliseconds tapTimeout_{5000};
  std::int64_t nextStateId_ = 0x10000;
  std::uint64_t sequence_ = 0;
  std::vector<PostedEvent> posted_;
  std::vector<std::shared_ptr<TapRecord>> taps_;  // in path order within each location
  std::uint64_t nextTapId_ = 1;
  std::map<std::uint64_t, PostedEventListener> listeners_;
  std::uint64_t nextListenerId_ = 1;
};

SIMDESK_FACET(EventsFacet);

template <class Work>
auto withEvents(Work&& work) {
  return withFacet<EventsFacet>(std::forward<Work>(work));
}

}  // namespace

std::uint64_t addPostedEventListener(PostedEventListener listener) {
  return withEvents([&](EventsFacet& f) { return f.addListener(std::move(listener)); });
}
std::uint64_t addPostedEventListener(Desktop& desktop, PostedEventListener listener) {
  auto lock = desktop.lock();
  return desktop.facet<EventsFacet>().addListener(std::move(listener));
}
void removePostedEventListener(std::uint64_t id) {
  withEvents([&](EventsFacet& f) { f.removeListener(id); });
}
events::EventLocation pointerLocation() {
  return withEvents([](EventsFacet& f) { return f.pointer(); });
}
std::uint32_t pressedMouseButtons() {
  return withEvents([](EventsFacet& f) { return f.buttonsDown(); });
}
bool eventCreationRefused() {
  return withEvents([](EventsFacet& f) { return f.refuseEvents(); });
}
bool sourceCreationRefused() {
  return withEvents([](EventsFacet& f) { return f.refuseSources(); });
}
std::int64_t nextPrivateStateId() {
  return withEvents([](EventsFacet& f) { return f.nextPrivateStateId(); });
}

Admission admitEvent(events::Event& event, EventOrigin origin, PostTarget target, std::optional<pid_t> pid) {
  return withEvents([&](EventsFacet& f) { return f.admit(event, origin, target, pid); });
}
void deliverEvent(const PostedEvent& posted) {
  withEvents([&](EventsFacet& f) { f.deliver(posted); });
}
void dropEvent(const PostedEvent& posted, const TapRecord& tap) {
  withEvents([&](EventsFacet& f) { f.drop(posted, tap); });
}
std::shared_ptr<TapRecord> addTap(events::TapLocation location, events::TapPlacement placement, events::TapOptions options,
                                  events::EventMask mask, Queue& queue, events::TapCallbacks callbacks) {
  return withEvents(
      [&](EventsFacet& f) { return f.addTap(location, placement, options, mask, queue, std::move(callbacks)); });
}
void removeTap(const std::shared_ptr<TapRecord>& tap) {
  withEvents([&](EventsFacet& f) { f.removeTap(tap); });
}
void enableTap(const std::shared_ptr<TapRecord>& tap, bool enabled) {
  withEvents([&](EventsFacet& f) { f.enable(tap, enabled); });
}
void disableTap(const std::shared_ptr<TapRecord>& tap, events::TapDisabled why) {
  withEvents([&](EventsFacet& f) { f.disable(tap, why); });
}

base::Json postedEventJson(const PostedEvent& posted) {
  const auto& e = posted.event;
  base::Json fields = base::Json::object();
  for (const auto& [field, value] : e.integerFields()) fields[std::to_string(static_cast<int>(field))] = value;
  base::Json json{{"seq", posted.sequence},
                  {"tap", posted.target == PostTarget::hidTap ? "hid" : "pid"},
                  {"type", std::string(events::eventTypeName(e.type()))},
                  {"typeCode", static_cast<int>(e.type())},
                  {"flags", e.flags()},
                  {"location", {e.location().x, e.location().y}},
                  {"fields", std::move(fields)}};
  if (posted.pid) json["pid"] = *posted.pid;
  if (const auto& at = e.windowLocation()) json["windowLocation"] = {at->x, at->y};
  if (posted.secure) {
    json["secure"] = true;
  } else if (!e.unicodeString().empty()) {
    json["unicode"] = base::utf16ToUtf8Lossy(e.unicodeString());
  }
  if (e.type() == events::EventType::scrollWheel) {
    json["scrollUnit"] = e.scrollUnit() == events::ScrollUnit::pixel ? "pixel" : "line";
    json["wheelCount"] = e.wheelCount();
  }
  if (!e.touches().empty()) {
    base::Json touches = base::Json::array();
    for (const auto& t : e.touches()) {
      touches.push_back({{"identity", t.identity},
                         {"phase", std::string(events::touchPhaseName(t.phase))},
                         {"x", t.normalizedX},
                         {"y", t.normalizedY},
                         {"indirect", t.indirect}});
    }
    json["touches"] = std::move(touches);
  }
  return json;
}

}  // namespace platform::sim

namespace platform::events {

bool keyState(SourceState /*state*/, std::uint16_t keyCode) {
  // The hardware and the session see the same keys here: every key down reached the session
  // through the path, injected or posted at the HID tap.
  return sim::withEvents([&](sim::EventsFacet& f) { return f.keyDown(keyCode); });
}

}  // namespace platform::events
