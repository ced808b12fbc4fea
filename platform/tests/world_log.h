#pragma once
// The world's log as in-process tests read it.

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/sim/desktop.h"

namespace simtest {

// Log entries of one kind made after `mark` entries.
inline std::vector<base::Json> logSince(std::size_t mark, std::string_view kind) {
  std::vector<base::Json> out;
  const auto entries = platform::sim::Desktop::instance().logEntries();
  for (std::size_t i = mark; i < entries.size(); ++i) {
    if (entries[i]["log"] == kind) out.push_back(entries[i]);
  }
  return out;
}

}  // namespace simtest
