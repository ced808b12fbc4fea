// The events facet: posting, the pointer, key state, and the world's record of every posted
// event. Scenario section "events": {"pointer": [x, y], "refuseSources": false,
// "refuseEvents": false}; the refusals stand for a window server that will not create event
// sources or events. `set` takes the same fields; `dump` shows the pointer, the keys down and
// every posted event.

#include <unistd.h>

#include <map>
#include <set>

#include "base/text.h"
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
    return {{"pointer", {pointer_.x, pointer_.y}},
            {"keysDown", keysDown_},
            {"refuseSources", refuseSources_},
            {"refuseEvents", refuseEvents_},
            {"posted", std::move(posted)}};
  }

  base::Json set(const base::Json& request) override {
    std::string error;
    if (!apply(request, error)) return base::Json{{"error", error}};
    return base::Json::object();
  }

  void post(events::Event event, PostTarget target, std::optional<pid_t> pid) {
    event.setIntegerField(events::EventField::eventSourceUnixProcessId, ::getpid());
    if (pid) event.setIntegerField(events::EventField::eventTargetUnixProcessId, *pid);
    PostedEvent posted{std::move(event), target, pid, ++sequence_};
    if (target == PostTarget::hidTap) track(posted.event);
    if (posted.event.source()) trackSourceKeys(*posted.event.source(), posted.event);
    desktop().log("event-posted", postedEventJson(posted));
    posted_.push_back(posted);
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& [_, listener] : listeners) listener(posted);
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
  bool keyDown(std::uint16_t code) const { return keysDown_.contains(code); }

 private:
  bool apply(const base::Json& fields, std::string& error) {
    base::FieldReader reader(fields);
    const auto pointer = reader.optional<base::Json>("pointer");
    const auto refuseSources = reader.optional<bool>("refuseSources");
    const auto refuseEvents = reader.optional<bool>("refuseEvents");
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
    if (location) pointer_ = *location;
    if (refuseSources) refuseSources_ = *refuseSources;
    if (refuseEvents) refuseEvents_ = *refuseEvents;
    return true;
  }

  // What the hardware stream keeps: the pointer follows mouse events, keys go down and up.
  void track(const events::Event& event) {
    using events::EventType;
    switch (event.type()) {
      case EventType::keyDown:
        keysDown_.insert(static_cast<std::uint16_t>(event.integerField(events::EventField::keyboardEventKeycode)));
        break;
      case EventType::keyUp:
        keysDown_.erase(static_cast<std::uint16_t>(event.integerField(events::EventField::keyboardEventKeycode)));
        break;
      case EventType::scrollWheel:
      case EventType::flagsChanged:
      case EventType::null:
        break;
      default:
        pointer_ = event.location();
        break;
    }
  }

  static void trackSourceKeys(events::EventSource::Shared& source, const events::Event& event) {
    const auto code = static_cast<std::uint16_t>(event.integerField(events::EventField::keyboardEventKeycode));
    if (event.type() == events::EventType::keyDown) source.keysDown.insert(code);
    if (event.type() == events::EventType::keyUp) source.keysDown.erase(code);
  }

  events::EventLocation pointer_;
  std::set<std::uint16_t> keysDown_;
  bool refuseSources_ = false;
  bool refuseEvents_ = false;
  std::int64_t nextStateId_ = 0x10000;
  std::uint64_t sequence_ = 0;
  std::vector<PostedEvent> posted_;
  std::map<std::uint64_t, PostedEventListener> listeners_;
  std::uint64_t nextListenerId_ = 1;
};

SIMDESK_FACET(EventsFacet);

}  // namespace

std::uint64_t addPostedEventListener(PostedEventListener listener) {
  return withFacet<EventsFacet>([&](EventsFacet& f) { return f.addListener(std::move(listener)); });
}
std::uint64_t addPostedEventListener(Desktop& desktop, PostedEventListener listener) {
  auto lock = desktop.lock();
  return desktop.facet<EventsFacet>().addListener(std::move(listener));
}
void removePostedEventListener(std::uint64_t id) {
  withFacet<EventsFacet>([&](EventsFacet& f) { f.removeListener(id); });
}
events::EventLocation pointerLocation() {
  return withFacet<EventsFacet>([](EventsFacet& f) { return f.pointer(); });
}
bool eventCreationRefused() {
  return withFacet<EventsFacet>([](EventsFacet& f) { return f.refuseEvents(); });
}
bool sourceCreationRefused() {
  return withFacet<EventsFacet>([](EventsFacet& f) { return f.refuseSources(); });
}
std::int64_t nextPrivateStateId() {
  return withFacet<EventsFacet>([](EventsFacet& f) { return f.nextPrivateStateId(); });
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
  if (!e.unicodeString().empty()) json["unicode"] = base::utf16ToUtf8Lossy(e.unicodeString());
  if (e.type() == events::EventType::scrollWheel) {
    json["scrollUnit"] = e.scrollUnit() == events::ScrollUnit::pixel ? "pixel" : "line";
    json["wheelCount"] = e.wheelCount();
  }
  return json;
}

}  // namespace platform::sim

namespace platform::events {

void postAtHidTap(const Event& event) {
  sim::withFacet<sim::EventsFacet>([&](sim::EventsFacet& f) { f.post(event, sim::PostTarget::hidTap, std::nullopt); });
}

void postToPid(pid_t pid, const Event& event) {
  sim::withFacet<sim::EventsFacet>([&](sim::EventsFacet& f) { f.post(event, sim::PostTarget::process, pid); });
}

bool keyState(SourceState /*state*/, std::uint16_t keyCode) {
  // The hardware and the session see the same keys here: this machine has no keyboard of its
  // own, so everything down was posted at the HID tap.
  return sim::withFacet<sim::EventsFacet>([&](sim::EventsFacet& f) { return f.keyDown(keyCode); });
}

}  // namespace platform::events
