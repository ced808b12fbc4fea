#pragma once
// What other facets may do to the login session: the login window reads the screen lock and
// unlocks it when the right password is entered.

#include <string_view>

namespace platform::sim {

class Desktop;

// The lock state as the state file holds it now. Under the world lock.
bool sessionScreenLocked(Desktop& desktop);
// Locks or unlocks the screen as one transaction, logged as "session-locked" or
// "session-unlocked" with `by`; false when it already was so. Under the world lock.
bool changeSessionLock(Desktop& desktop, bool locked, std::string_view by);

}  // namespace platform::sim
