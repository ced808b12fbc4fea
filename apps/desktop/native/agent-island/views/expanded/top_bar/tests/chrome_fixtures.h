#pragma once
// What the tests of the island's chrome (the top bar, its toolbar, the idle island) share: quota
// chips of chosen widths, distinct texts for every string, and lookups in the render tree.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "base/json.h"
#include "ui/tests/dump_queries.h"

namespace notchbar::testing {

// A chip the host measured `width` wide; its accessibility label is "quota <id>".
inline AgentIslandQuotaItem quotaChip(std::string id, double width, bool lowest = false) {
  AgentIslandQuotaItem item;
  item.id = id;
  item.logoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle cx="5" cy="5" r="4"/></svg>)";
  item.text = "42%";
  item.level = "ok";
  item.accessibilityLabel = "quota " + id;
  item.lowest = lowest;
  item.width = width;
  item.textWidth = 20;
  return item;
}

inline AgentIslandStrings chromeStrings() {
  AgentIslandStrings s = AgentIslandStrings::fallback();
  s.muteSound = "Mute";
  s.enableSound = "Unmute";
  s.settings = "Settings";
  s.newMessage = "New message";
  s.newConversationTitle = "Start a conversation";
  s.newConversationHint = "Ask anything";
  return s;
}

// Every node on the way down to the first one `match` takes, outermost first.
inline bool pathTo(const base::Json& node, const std::function<bool(const base::Json&)>& match,
                   std::vector<base::Json>& path) {
  path.push_back(node);
  if (match(node)) return true;
  if (node.contains("children"))
    for (const auto& c : node["children"])
      if (pathTo(c, match, path)) return true;
  path.pop_back();
  return false;
}

// The narrowest clip on the way down to the view labelled `label`; none: -1.
inline double narrowestClip(const base::Json& root, const std::string& label) {
  std::vector<base::Json> path;
  if (!pathTo(root, [&](const base::Json& n) { return n.value("label", "") == label; }, path)) return -1;
  double narrowest = -1;
  for (const auto& n : path)
    if (n["kind"] == "clip") {
      const double w = ui::testing::frameOf(n).width;
      narrowest = narrowest < 0 ? w : std::min(narrowest, w);
    }
  return narrowest;
}

// The alpha of a dumped colour ("#RRGGBBAA"), 0 to 1.
inline double alphaOf(const base::Json& color) {
  return static_cast<double>(std::stoul(color.get<std::string>().substr(7, 2), nullptr, 16)) / 255;
}

// The first symbol node below the view labelled `label`.
inline base::Json symbolIn(const base::Json& root, const std::string& label) {
  const auto symbols = ui::testing::ofKind(ui::testing::labelled(root, label), "symbol");
  return symbols.empty() ? base::Json::object() : symbols.front();
}

}  // namespace notchbar::testing
