#include "apps/desktop/native/deskhand/session_lock.h"

#include <unistd.h>

#include <mutex>

#include "apps/desktop/native/deskhand/entry.h"
#include "apps/desktop/native/deskhand/input_synthesis.h"
#include "platform/key_codes.h"
#include "platform/permissions.h"
#include "platform/session.h"

namespace deskhand {
namespace {

namespace session = platform::session;

std::optional<base::Json> currentDictionaryObject() {
  auto dictionary = session::copyCurrentDictionary();
  if (!dictionary || !dictionary->is_object()) return std::nullopt;
  return dictionary;
}

bool screenLocked(const base::Json& dictionary) { return sessionFlag(dictionary, session::kScreenIsLockedKey); }

bool callerPresent(bool requireCaller, const native_caller::DesktopInputCaller& caller) {
  return !requireCaller || caller.code().has_value();
}

void pressLockChord(StreamState& state) {
  std::lock_guard guard(state.lock);
  namespace keys = platform::keys;
  key(state, keys::kControl, true);
  key(state, keys::kCommand, true);
  key(state, keys::kQ, true);
  key(state, keys::kQ, false);
  key(state, keys::kCommand, false);
  key(state, keys::kControl, false);
}

}  // namespace

bool sessionFlag(const base::Json& dictionary, std::string_view key) {
  const auto it = dictionary.find(key);
  return it != dictionary.end() && it->is_boolean() && it->get<bool>();
}

std::optional<base::Json> ownedConsoleSession() {
  auto dictionary = currentDictionaryObject();
  if (!dictionary) return std::nullopt;
  const auto user = dictionary->find(session::kUserIdKey);
  if (user == dictionary->end()) return std::nullopt;
  const auto uid = base::jsonInteger<std::uint32_t>(*user);
  if (!uid || *uid != ::geteuid()) return std::nullopt;
  if (!sessionFlag(*dictionary, session::kOnConsoleKey)) return std::nullopt;
  if (!sessionFlag(*dictionary, session::kLoginDoneKey)) return std::nullopt;
  return dictionary;
}

bool lockOwnedSession(StreamState& state, bool requireCaller, const native_caller::DesktopInputCaller& caller) {
  const auto session = ownedConsoleSession();
  if (!session) return false;
  if (!callerPresent(requireCaller, caller)) return false;
  // Already locked: nothing to press, so no trust needed.
  if (screenLocked(*session)) return true;
  if (!platform::permissions::isProcessTrusted()) return false;
  if (!ownedConsoleSession()) return false;

  pressLockChord(state);
  const auto deadline = platform::monotonicNow() + platform::seconds(kLockConfirmSeconds);
  while (platform::monotonicNow() < deadline) {
    const auto now = ownedConsoleSession();
    if (!now) return false;
    if (!callerPresent(requireCaller, caller)) return false;
    if (screenLocked(*now)) return true;
    platform::sleepFor(kLockPollInterval);
  }
  return false;
}

const char* lockStateWord() {
  const auto dictionary = currentDictionaryObject();
  if (!dictionary || !sessionFlag(*dictionary, session::kLoginDoneKey)) return "unavailable";
  return screenLocked(*dictionary) ? "locked" : "unlocked";
}

int runLockState(platform::LineWriter& out) {
  out.writeLine(lockStateWord());
  return kExitOk;
}

int runLockScreen(StreamState& state, const native_caller::DesktopInputCaller& caller, platform::LineWriter& out) {
  if (!lockOwnedSession(state, true, caller)) return kExitRefused;
  out.writeLine("locked");
  return kExitOk;
}

}  // namespace deskhand
