#pragma once
// The node of a component: before resolution it holds the body's builder; resolved, it wraps
// what the body built. Internal to the kit.

#include <functional>
#include <string>

#include "ui/component.h"
#include "ui/internal/node.h"

namespace ui {

class ComponentNode final : public CopyableWrapper<ComponentNode> {
 public:
  using Body = std::function<View(Component&)>;
  ComponentNode(std::string kind, std::shared_ptr<const Body> body,
                std::shared_ptr<const detail::ComponentInputs> inputs = nullptr, View built = {})
      : CopyableWrapper(std::move(built)), kind_(std::move(kind)), body_(std::move(body)), inputs_(std::move(inputs)) {}
  const char* kind() const override { return kind_.c_str(); }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const ComponentNode&>(other);
    return kind_ == o.kind_;
  }
  bool ignoresProposedLength(Axis axis) const override { return child().node().ignoresProposedLength(axis); }
  const Body& body() const { return *body_; }
  // Whether `other`, built by another build, would build what this one builds: it is this very
  // node, or both carry inputs and they are equal.
  bool buildsAs(const ComponentNode& other) const {
    if (this == &other) return true;
    return inputs_ && other.inputs_ && kind_ == other.kind_ && inputs_->equals(*other.inputs_);
  }
  std::shared_ptr<const Node> withBody(View built) const {
    return std::make_shared<ComponentNode>(kind_, body_, inputs_, std::move(built));
  }

 private:
  std::string kind_;
  std::shared_ptr<const Body> body_;
  std::shared_ptr<const detail::ComponentInputs> inputs_;  // none: only the very node builds as it
};

}  // namespace ui
