#pragma once
// The accessibility trees of the simulated applications, as the scenario describes them.
//
// Each element gets a stable identity: its "id" when the scenario names one, else its path of
// positions ("w0" for the first window, "w0.3.1" below it). The same scenario therefore gives
// the same identities in every process, and an element found by one process can be followed
// by the next.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/accessibility.h"
#include "platform/screens.h"

namespace platform::sim {

// What a field does with a value written to it directly.
enum class ValueRule {
  accept,     // keeps it
  refuse,     // the write fails
  ignore,     // the write succeeds and changes nothing
  uppercase,  // keeps it upper-cased, also when typed: the read-back differs
};

// What an application does when Command-V reaches it.
struct PasteBehaviour {
  enum class Insert {
    all,         // the text it read, in place of the selection
    nothing,     // reads, but inserts nothing
    first,       // only the first `count` characters of it
    replaceAll,  // the whole field becomes the text it read
    other,       // `text` in place of what it read, as an application that rewrites pastes
  };
  std::optional<double> readDelay = 0.0;  // seconds from the key to the read; none: never reads
  double insertDelay = 0;                 // seconds from the read to the insertion
  Insert insert = Insert::all;
  std::size_t count = 0;
  std::string text;
};

struct AxNode {
  std::string identity;
  int parent = -1;  // index of the parent node; -1 for a window
  int window = -1;  // index of the window the node lies in (itself for a window)
  std::vector<int> children;
  std::map<std::string, ax::Value, std::less<>> attributes;
  // Attributes whose value is another element, by that element's identity.
  std::map<std::string, std::string, std::less<>> elementAttributes;
  std::set<std::string, std::less<>> actions;
  std::set<std::string, std::less<>> settable;
  // Attributes the element supports but has no value for just now.
  std::set<std::string, std::less<>> noValue;
  std::optional<std::uint32_t> windowNumber;  // a window shown in the window server's list
  std::optional<Rect> frame;

  ValueRule valueRule = ValueRule::accept;
  std::optional<std::size_t> maxLength;  // characters kept of a written or typed value
  bool focusable = false;
  bool refusesFocus = false;               // takes neither a focus request nor a click's focus
  std::optional<std::size_t> dropsFocusAfter;  // characters typed before the focus moves away
  bool pressFails = false;                 // "AXPress" is listed but fails
  bool hidesCount = false;                 // no "AXNumberOfCharacters"
  bool listed = true;                      // a window that "AXWindows" lists
  std::optional<double> restoreDelay = 0.0;  // seconds a window takes to leave the minimised state; none: never
  // Answers nothing but its place in the tree until enhanced accessibility is switched on for
  // its window or its application.
  bool needsEnhancedAccessibility = false;
  // Text offered through text markers only, and the selection in it (UTF-16 offsets).
  std::optional<std::string> markerText;
  std::optional<ax::Range> markerSelection;
  // Attributes whose value is a list of other elements, by their identities.
  std::map<std::string, std::vector<std::string>, std::less<>> elementListAttributes;

  std::string role() const;
  bool isTextRole() const;
  bool isSecure() const;
};

struct AxApplication {
  ProcessId pid = 0;
  double latency = 0;  // seconds each message takes
  bool hung = false;   // answers no message
  std::vector<AxNode> nodes;
  std::vector<int> windows;  // every window node, listed or not, in scenario order
  std::map<std::string, int, std::less<>> byIdentity;
  std::optional<std::string> focusedWindow;
  std::optional<std::string> mainWindow;
  std::optional<std::string> focused;
  PasteBehaviour paste;

  const AxNode* node(std::string_view identity) const;
  int indexOf(std::string_view identity) const;
};

struct AxScenario {
  std::vector<AxApplication> applications;
  bool focusedApplicationReadable = true;
};

std::optional<AxScenario> axScenarioFromJson(const base::Json& section, std::string& error);

// Typed values: a JSON string, number, boolean or array stands for itself; objects name their
// type: {"point": [x, y]}, {"size": [w, h]}, {"range": [location, length]}, {"url": "..."},
// {"attributed": "..."}, {"element": "identity"} (elements only inside a tree).
std::optional<ax::Value> axValueFromJson(const base::Json& json, std::string& error);
base::Json axValueToJson(const ax::Value& value);

}  // namespace platform::sim
