#pragma once
// What the user did on the island's views, handed to the island's controller as values. The
// views report; the controller decides what it means and changes the model.

#include <functional>
#include <variant>

namespace notchbar {

// The zone of the island under the pointer changed: over the menu-bar zone, over the expanded
// panel below it (both false: over neither).
struct IslandHoverChanged {
  bool menuBar = false;
  bool panel = false;
  bool operator==(const IslandHoverChanged&) const = default;
};

// One tap on the island.
struct IslandTapped {
  bool operator==(const IslandTapped&) const = default;
};

using IslandViewEvent = std::variant<IslandHoverChanged, IslandTapped>;
using IslandViewEventSink = std::function<void(const IslandViewEvent&)>;

}  // namespace notchbar
