#pragma once
// The lines the end-to-end tests wait for on statusdock's output, and the marker that shows
// everything written before it has been written.

#include <string>

namespace statusdock::testing {

inline const std::string kOpened = R"({"open":true,"type":"panel"})";
inline const std::string kClosed = R"({"open":false,"type":"panel"})";
// A line that answers with a fixed error: whatever came before it has been written.
inline const std::string kMarkerLine = "{\"type\":\"marker\"\n";
inline const std::string kMarkerEvent =
    R"({"message":"Could not decode menu bar update: the line is not valid JSON","type":"error"})";

}  // namespace statusdock::testing
