#pragma once
// For tests that hold the simulated desktop in their own process rather than starting a
// program: requests go to it as a program's control channel would carry them, and a facet's
// built-in section can be read or put back.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace testkit {

// The desktop's answer to a control request.
base::Json simRequest(const base::Json& request);

// Every entry of the world's log so far.
std::vector<base::Json> simLog();

// `set` on the facet named, with `fields`; the answer, and a test failure when it is refused.
base::Json simSet(std::string_view facet, base::Json fields);

// The facet's section of the built-in desktop.
base::Json simDefault(std::string_view facet);

// Puts the built-in sections of these facets back, as if nothing had changed them.
void simRestoreDefaults(std::initializer_list<std::string_view> facets);

}  // namespace testkit
