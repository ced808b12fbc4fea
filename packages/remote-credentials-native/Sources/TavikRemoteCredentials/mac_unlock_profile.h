#pragma once
// What the login window must look like before a password is typed into it. Its accessibility
// tree is read into flat nodes (MacUnlockWindowCollector, a bounded depth-first walk), and pure
// rules (MacUnlockProfile) pick the window, the password field, the account label and the go
// button, or refuse: a sheet or dialog, a list of users, a password reset, a second text field
// or another user's name fails the whole snapshot, and the caller decides whether to try
// again. Every refusal is unlockUnavailable.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

struct MacUnlockProfile {
  struct Node {
    std::optional<int> parent;  // index in the same window's list; none for the window
    std::string role;           // never empty
    std::string subrole;
    std::string identifier;
    bool enabled = false;
    bool writable = false;        // the password field's value is settable
    bool press = false;           // offers "AXPress"
    bool matchesAccount = false;  // the account label shows one of the account's names
    bool operator==(const Node&) const = default;
  };
  using Nodes = std::vector<Node>;

  struct FieldSelection {
    int field = 0;
    std::optional<int> label;
    bool operator==(const FieldSelection&) const = default;
  };
  struct Selection {
    int field = 0;
    int button = 0;
    std::optional<int> label;
    bool operator==(const Selection&) const = default;
  };

  // The password presentation, its go button not necessarily ready.
  static Result<FieldSelection> selectField(const Nodes& nodes);
  // The account-label presentation: the selected user's name, no password field yet.
  static Result<int> presentationLabel(const Nodes& nodes);
  // The password presentation ready to be submitted.
  static Result<Selection> select(const Nodes& nodes);
  // The one window, of several, that shows either presentation.
  static Result<std::size_t> selectWindow(const std::vector<Nodes>& windows);

 private:
  static Result<std::optional<int>> accountLabel(const Nodes& nodes);
};

inline constexpr std::size_t kUnlockMaxWindows = 16;
inline constexpr std::size_t kUnlockMaxElements = 256;
inline constexpr int kUnlockMaxDepth = 12;
inline constexpr double kUnlockWalkSeconds = 2.0;

namespace MacUnlockWindowCollector {

template <class E>
struct Collected {
  std::vector<E> elements;
  MacUnlockProfile::Nodes nodes;
};

// Walks every window depth first (at most 256 elements over all windows, depth 12, 2 seconds
// by `now`), refuses an element met twice, and returns the lists of the one window the profile
// picks. With `cleanupWindow`, only that window is walked.
template <class E>
Result<Collected<E>> collect(const std::vector<E>& windows, const std::optional<E>& cleanupWindow,
                             const std::function<double()>& now, const std::function<bool(const E&, const E&)>& equal,
                             const std::function<Result<MacUnlockProfile::Node>(const E&, std::optional<int>)>& read,
                             const std::function<Result<std::vector<E>>(const E&)>& children) {
  std::vector<E> kept;
  for (const auto& window : windows) {
    if (!cleanupWindow || equal(window, *cleanupWindow)) kept.push_back(window);
  }
  if (kept.empty() || kept.size() > kUnlockMaxWindows || (cleanupWindow && kept.size() != 1)) {
    return CredentialError::unlockUnavailable;
  }
  const double deadline = now() + kUnlockWalkSeconds;
  std::vector<E> visited;
  std::vector<Collected<E>> walked;
  std::function<Result<void>(const E&, std::optional<int>, int, Collected<E>&)> visit =
      [&](const E& element, std::optional<int> parent, int depth, Collected<E>& into) -> Result<void> {
    if (!(deadline > now()) || depth > kUnlockMaxDepth) return CredentialError::unlockUnavailable;
    if (visited.size() >= kUnlockMaxElements) return CredentialError::unlockUnavailable;
    for (const auto& seen : visited) {
      if (equal(seen, element)) return CredentialError::unlockUnavailable;
    }
    visited.push_back(element);
    into.elements.push_back(element);
    const int index = static_cast<int>(into.nodes.size());
    auto node = read(element, parent);
    if (!node) return node.error();
    into.nodes.push_back(std::move(*node));
    auto below = children(element);
    if (!below) return below.error();
    for (const auto& child : *below) {
      if (auto r = visit(child, index, depth + 1, into); !r) return r;
    }
    return {};
  };
  for (const auto& window : kept) {
    Collected<E> one;
    if (auto r = visit(window, std::nullopt, 0, one); !r) return r.error();
    walked.push_back(std::move(one));
  }
  if (!(now() < deadline)) return CredentialError::unlockUnavailable;
  std::vector<MacUnlockProfile::Nodes> lists;
  for (const auto& w : walked) lists.push_back(w.nodes);
  auto chosen = MacUnlockProfile::selectWindow(lists);
  if (!chosen) return chosen.error();
  return std::move(walked[*chosen]);
}

}  // namespace MacUnlockWindowCollector

}  // namespace credentials
