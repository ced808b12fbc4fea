#pragma once
// The program's run: the normal mode, driven by the host over stdin and stdout, or the preview
// mode, which shows a view read from a file without any host.

#include <optional>
#include <string>
#include <vector>

namespace statusdock {

// Lines longer than this are refused unread (the largest views hold a few megabytes of logos).
inline constexpr std::size_t kMaxLineBytes = 32u << 20;

// Runs until the host's input ends, the host asks for shutdown, or the preview ends. Returns
// the exit status.
int runStatusdock(const std::vector<std::string>& args);

}  // namespace statusdock
