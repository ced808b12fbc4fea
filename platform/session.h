#pragma once
// The login session as the window server describes it: the current session dictionary, a
// string-keyed dictionary whose values may be of any kind and whose keys may each be absent.
// A process without a window-server session gets no dictionary at all.

#include <optional>
#include <string_view>

#include "base/json.h"

namespace platform::session {

// Keys of the dictionary (their prefixes differ from key to key).
inline constexpr std::string_view kUserIdKey = "kCGSSessionUserIDKey";         // number
inline constexpr std::string_view kOnConsoleKey = "kCGSSessionOnConsoleKey";   // boolean
inline constexpr std::string_view kLoginDoneKey = "kCGSessionLoginDoneKey";    // boolean
inline constexpr std::string_view kScreenIsLockedKey = "CGSSessionScreenIsLocked";  // boolean, often absent

// The current session dictionary, as the window server hands it over. None when the process
// has no window-server session. The value is not checked: callers test that it is an object
// and test each key's kind themselves.
std::optional<base::Json> copyCurrentDictionary();

}  // namespace platform::session
