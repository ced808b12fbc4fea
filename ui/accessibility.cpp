#include "ui/accessibility.h"

#include <string>

namespace ui {
namespace {

void collect(const base::Json& node, base::Json& out) {
  if (!node.is_object()) return;
  const std::string kind = node.value("kind", "");
  if (kind == "accessibilityHidden") return;
  if (kind == "accessibility") {
    out.push_back({{"role", "element"}, {"label", node.value("label", "")}, {"frame", node.value("frame", base::Json())}});
    return;
  }
  if (kind == "image" || kind == "symbol") {
    out.push_back({{"role", "image"}, {"label", ""}, {"frame", node.value("frame", base::Json())}});
  } else if (kind == "text") {
    out.push_back({{"role", "staticText"}, {"label", node.value("text", "")}, {"frame", node.value("frame", base::Json())}});
  }
  if (const auto children = node.find("children"); children != node.end()) {
    for (const auto& child : *children) collect(child, out);
  }
}

}  // namespace

base::Json accessibilityElements(const base::Json& renderDump) {
  base::Json out = base::Json::array();
  collect(renderDump, out);
  return out;
}

}  // namespace ui
