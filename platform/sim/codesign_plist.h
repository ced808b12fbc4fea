#pragma once
// Reads the string entries of an XML property list's top-level dictionary: what a bundle's
// Info.plist says about its identifier and executable. Values of other kinds are skipped.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sim {

// None when the text is not a well-formed property list with a dictionary at its top.
std::optional<std::map<std::string, std::string>> readPlistStrings(std::string_view xml);

}  // namespace platform::sim
