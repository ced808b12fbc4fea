// The session facet: the login session's dictionary and its screen lock. Lock state is durable;
// pressing the lock chord (Control-Command-Q) at the HID tap locks the session after the
// scenario's delay, unless the scenario has disabled the shortcut. Documented in
// docs/simulated-desktop/session.md.

#include <unistd.h>


#include "platform/key_codes.h"
#include "platform/session.h"
#include "platform/sim/desktop.h"
#include "platform/sim/events_facet.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/session_facet.h"

namespace platform::sim {
namespace {

struct LockShortcut {
  bool enabled = true;
  double delay = 0.2;  // seconds from the chord's Q down to the lock
};

class SessionFacet final : public Facet {
 public:
  std::string_view name() const override { return "session"; }

  // The user of this process, logged in on the console, screen unlocked.
  base::Json defaultScenario() const override {
    return {{"exists", true},
            {"keys",
             {{std::string(session::kUserIdKey), ::geteuid()},
              {std::string(session::kOnConsoleKey), true},
              {std::string(session::kLoginDoneKey), true}}},
            {"locked", false},
            {"lockShortcut", {{"enabled", true}, {"delay", 0.2}}}};
  }

  std::optional<std::string> load(const base::Json& section) override {
    std::string error;
    if (!apply(withDefaults(section), error, /*fromScenario=*/true)) return error;
    addPostedEventListener(desktop(), [this](const PostedEvent& posted) { onPosted(posted); });
    return std::nullopt;
  }

  void restore(const base::Json& saved) override {
    if (const auto locked = saved.is_object() && saved.contains("locked") ? base::jsonBool(saved["locked"]) : std::nullopt) {
      locked_ = *locked;
    }
  }
  base::Json save() const override { return {{"locked", locked_}}; }

  base::Json dump() const override {
    return {{"exists", exists_},
            {"locked", locked_},
            {"dictionary", exists_ ? dictionary() : base::Json(nullptr)},
            {"lockShortcut", {{"enabled", shortcut_.enabled}, {"delay", shortcut_.delay}}},
            {"lockPending", lockPending_}};
  }

  base::Json set(const base::Json& request) override {
    std::string error;
    if (!apply(request, error, /*fromScenario=*/false)) return base::Json{{"error", error}};
    return base::Json::object();
  }

  // Another process may have locked or unlocked the screen meanwhile.
  std::optional<base::Json> currentDictionary() {
    refresh();
    if (!exists_) return std::nullopt;
    return dictionary();
  }

 private:
  base::Json withDefaults(const base::Json& section) const {
    base::Json merged = defaultScenario();
    if (section.is_object()) {
      for (const auto& [key, value] : section.items()) merged[key] = value;
    } else {
      merged = section;  // refused below
    }
    return merged;
  }

  // The dictionary as the window server would hand it over: the scenario's keys, with the
  // screen-lock key true while locked (and as the scenario left it otherwise).
  base::Json dictionary() const {
    base::Json dict = keys_;
    if (locked_ && dict.is_object()) dict[std::string(session::kScreenIsLockedKey)] = true;
    return dict;
  }

  bool apply(const base::Json& fields, std::string& error, bool fromScenario) {
    base::FieldReader reader(fields);
    const auto exists = reader.optional<bool>("exists");
    const auto keys = reader.optional<base::Json>("keys");
    const auto locked = reader.optional<bool>("locked");
    const auto shortcut = reader.optional<base::Json>("lockShortcut");
    if (!reader.ok()) {
      error = reader.error();
      return false;
    }
    LockShortcut newShortcut = shortcut_;
    if (shortcut) {
      base::FieldReader s(*shortcut);
      newShortcut.enabled = s.optionalOr<bool>("enabled", newShortcut.enabled);
      newShortcut.delay = s.optionalOr<double>("delay", newShortcut.delay);
      if (!s.ok() || !(newShortcut.delay >= 0)) {
        error = "lockShortcut: expected {\"enabled\": boolean, \"delay\": seconds >= 0}";
        return false;
      }
    }
    if (exists) exists_ = *exists;
    if (keys) keys_ = *keys;  // any value: a session dictionary of the wrong shape is a case too
    shortcut_ = newShortcut;
    if (locked && fromScenario) locked_ = *locked;
    if (locked && !fromScenario && changeLock(*locked)) {
      desktop().log(*locked ? "session-locked" : "session-unlocked", {{"by", "set"}});
    }
    return true;
  }

  // Whether the lock state changed, judged on the state file's latest value.
  bool changeLock(bool locked) {
    return transact([&] {
      if (locked == locked_) return false;
      locked_ = locked;
      return true;
    });
  }

  // The system shortcut acts on the key-down of Q while Control and Command are held.
  void onPosted(const PostedEvent& posted) {
    const auto& e = posted.event;
    if (posted.target != PostTarget::hidTap || e.type() != events::EventType::keyDown) return;
    if (e.integerField(events::EventField::keyboardEventKeycode) != keys::kQ) return;
    const auto chord = events::kFlagControl | events::kFlagCommand;
    if ((e.flags() & chord) != chord) return;
    desktop().log("lock-shortcut", {{"enabled", shortcut_.enabled}});
    if (!shortcut_.enabled || !exists_ || locked_ || lockPending_) return;
    lockPending_ = true;
    auto& scheduler = Scheduler::instance();
    scheduler.schedule(scheduler.now() + platform::seconds(shortcut_.delay), [](Block block) { block(); },
                       [] { withFacet<SessionFacet>([](SessionFacet& facet) { facet.lockByShortcut(); }); });
  }

 public:
  void lockByShortcut() {
    lockPending_ = false;
    if (exists_ && changeLock(true)) desktop().log("session-locked", {{"by", "shortcut"}});
  }

  bool lockedNow() {
    refresh();
    return locked_;
  }

  bool changeLockBy(bool locked, std::string_view by) {
    if (!changeLock(locked)) return false;
    desktop().log(locked ? "session-locked" : "session-unlocked", {{"by", std::string(by)}});
    return true;
  }

 private:
  bool exists_ = true;
  base::Json keys_ = base::Json::object();
  bool locked_ = false;
  bool lockPending_ = false;
  LockShortcut shortcut_;
};

SIMDESK_FACET(SessionFacet);

}  // namespace

bool sessionScreenLocked(Desktop& desktop) { return desktop.facet<SessionFacet>().lockedNow(); }

bool changeSessionLock(Desktop& desktop, bool locked, std::string_view by) {
  return desktop.facet<SessionFacet>().changeLockBy(locked, by);
}
}  // namespace platform::sim

namespace platform::session {

std::optional<base::Json> copyCurrentDictionary() {
  return sim::withFacet<sim::SessionFacet>([](sim::SessionFacet& facet) { return facet.currentDictionary(); });
}

}  // namespace platform::session
