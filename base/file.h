#pragma once
// Whole files as bytes.

#include <optional>
#include <string>

namespace base {

// The file's bytes; none when it cannot be opened or read.
std::optional<std::string> readFile(const std::string& path);

}  // namespace base
