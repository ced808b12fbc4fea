#pragma once
// The real path of a file.

#include <optional>
#include <string>

namespace base {

// The absolute path of what `path` names, with every link, "." and ".." resolved, as
// std::filesystem::canonical gives it; none when nothing is there. Resolved by the kernel in
// one walk rather than with one call per folder.
std::optional<std::string> canonicalPath(const std::string& path);

}  // namespace base
