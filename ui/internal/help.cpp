#include "ui/internal/help.h"

#include <memory>
#include <string>
#include <utility>

#include "ui/internal/node.h"

namespace ui {
namespace {

class HelpNode final : public CopyableWrapper<HelpNode> {
 public:
  HelpNode(View child, std::string text) : CopyableWrapper(std::move(child)), text_(std::move(text)) {}
  const char* kind() const override { return "help"; }
  bool sameAs(const Node& other) const override { return text_ == static_cast<const HelpNode&>(other).text_; }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["help"] = text_; }
  const std::string* helpText() const override { return &text_; }

 private:
  std::string text_;
};

}  // namespace

View View::help(std::string text) const { return View(std::make_shared<HelpNode>(*this, std::move(text))); }

std::optional<platform::app::ContentHelp> helpAt(const RenderNode& root, Point p) {
  const std::vector<HitStep> path = hitPath(root, p);
  for (std::size_t i = path.size(); i-- > 0;) {
    if (const std::string* text = path[i].node->node->helpText()) {
      const Point shift = shiftAlong(path, i);
      return platform::app::ContentHelp{*text, path[i].node->frame.offsetBy(shift.x, shift.y)};
    }
  }
  return std::nullopt;
}

}  // namespace ui
