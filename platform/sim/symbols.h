#pragma once
// The simulated system libraries' table of names for run-time lookup. Each facility that has
// such names enters them from its own file; the scenario's "symbols" section can make names
// missing: {"missing": ["CGCursorIsVisible", ...]}.

#include <string_view>

namespace platform::sim {

// `address` must stay valid for the whole process (a function-pointer variable or a constant).
bool registerSymbol(std::string_view name, const void* address);

}  // namespace platform::sim

#define SIMDESK_SYMBOL(tag, name, address) \
  [[maybe_unused]] static const bool simdeskSymbol##tag = ::platform::sim::registerSymbol(name, address)
