#pragma once
// Lookups in a render-tree dump, for tests.

#include <functional>
#include <string>
#include <vector>

#include "base/json.h"
#include "ui/geometry.h"

namespace ui::testing {

inline void collect(const base::Json& node, const std::function<bool(const base::Json&)>& match,
                    std::vector<base::Json>& out) {
  if (match(node)) out.push_back(node);
  if (node.contains("children"))
    for (const auto& c : node["children"]) collect(c, match, out);
}

inline std::vector<base::Json> findAll(const base::Json& root, const std::function<bool(const base::Json&)>& match) {
  std::vector<base::Json> out;
  collect(root, match, out);
  return out;
}

inline std::vector<base::Json> ofKind(const base::Json& root, const std::string& kind) {
  return findAll(root, [&](const base::Json& n) { return n["kind"] == kind; });
}

// The view wrapped by accessibilityLabel(label).
inline base::Json labelled(const base::Json& root, const std::string& label) {
  auto found = findAll(root, [&](const base::Json& n) { return n.value("label", "") == label; });
  if (found.empty()) return base::Json::object();
  return found.front();
}

inline Rect frameOf(const base::Json& node) {
  if (!node.contains("frame")) return {-999, -999, -999, -999};
  const auto& f = node["frame"];
  return {f[0].get<double>(), f[1].get<double>(), f[2].get<double>(), f[3].get<double>()};
}

inline base::Json textNode(const base::Json& root, const std::string& text) {
  auto found = findAll(root, [&](const base::Json& n) { return n.value("text", "") == text; });
  if (found.empty()) return base::Json::object();
  return found.front();
}

}  // namespace ui::testing

// Found by argument-dependent lookup, so it lives beside the type.
namespace base {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace base
