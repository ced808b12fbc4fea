#pragma once
// What a window's content offers assistive technology: a tree of elements, each with the role,
// texts, traits and actions a screen reader or an automation client reads, and its frame in
// the content's space. The content publishes the tree whenever what it shows changes; the
// accessibility interface reads it on whatever thread asks, while the content goes on changing
// on the main thread. Actions are performed on the main thread, by the content itself.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/geometry.h"

namespace platform::app {

struct AccessibleElement {
  std::string role;  // the accessibility role, e.g. "AXButton", "AXStaticText", "AXHeading"
  // The kind of that role it is, e.g. "AXSecureTextField" or "AXSwitch"; empty for none.
  std::string subrole;
  std::string label;
  std::optional<std::string> value;
  std::optional<std::string> hint;
  // What the element is, besides its role: "button", "header", "selected", "image",
  // "staticText", in that order when present.
  std::vector<std::string> traits;
  // Has the keyboard focus of its window.
  bool focused = false;
  base::Rect frame;  // points from the content's top left, y down
  // "AXPress" when pressing it does what a click does, then its named actions.
  std::vector<std::string> actions;
  std::vector<AccessibleElement> children;

  bool has(std::string_view trait) const {
    for (const auto& t : traits) {
      if (t == trait) return true;
    }
    return false;
  }
  bool operator==(const AccessibleElement&) const = default;
};

using AccessibleElements = std::vector<AccessibleElement>;

// The tree as published. Making it is left until someone reads it, since most trees shown are
// never read; the maker reads only what it holds itself. The maker it replaces is destroyed
// outside the lock, by the publisher.
class AccessibilityPublication {
 public:
  using Maker = std::function<AccessibleElements()>;

  // The elements shown now, in reading order; none until the content publishes.
  std::shared_ptr<const AccessibleElements> elements() const {
    const std::lock_guard lock(mutex_);
    if (!made_ && maker_) made_ = std::make_shared<const AccessibleElements>(maker_());
    return made_ ? made_ : std::make_shared<const AccessibleElements>();
  }
  void publish(Maker maker) {
    std::shared_ptr<const AccessibleElements> old;
    {
      const std::lock_guard lock(mutex_);
      std::swap(maker_, maker);
      old = std::exchange(made_, nullptr);
    }
  }

 private:
  mutable std::mutex mutex_;
  Maker maker_;
  mutable std::shared_ptr<const AccessibleElements> made_;
};

// The element at `path` (child indices from the top level), or none.
inline const AccessibleElement* elementAtPath(const AccessibleElements& top, const std::vector<std::size_t>& path) {
  const AccessibleElements* level = &top;
  const AccessibleElement* found = nullptr;
  for (const std::size_t i : path) {
    if (i >= level->size()) return nullptr;
    found = &(*level)[i];
    level = &found->children;
  }
  return found;
}

// The frame of the first element, in reading order, labelled `label`.
inline std::optional<base::Rect> frameOfLabel(const AccessibleElements& elements, std::string_view label) {
  for (const auto& e : elements) {
    if (e.label == label) return e.frame;
    if (auto inside = frameOfLabel(e.children, label)) return inside;
  }
  return std::nullopt;
}

}  // namespace platform::app
