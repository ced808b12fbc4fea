#pragma once
// The application bundle as the guide knows it: a path on the command line, made into the
// directory file URL that the drag offers. The bundle is never opened or run.

#include <optional>
#include <string>
#include <string_view>

namespace consentcoach {

// "file://" and the absolute path (a relative one taken from `workingDirectory`), bytes
// outside the unreserved and path characters percent-encoded, ending in "/".
std::string directoryFileUrl(std::string_view path, std::string_view workingDirectory);

// Whether any file (a folder included) exists at the path; links are followed.
bool fileExists(const std::string& path);

}  // namespace consentcoach
