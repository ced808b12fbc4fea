// Modifiers that say how changes below them move (transitions, keyed animations, transactions)
// and what they report to their ancestors after layout (preferences).

#include "ui/internal/node.h"

namespace ui {
namespace {

class TransitionNode final : public CopyableWrapper<TransitionNode> {
 public:
  TransitionNode(View child, Transition transition) : CopyableWrapper(std::move(child)), transition_(transition) {}
  const char* kind() const override { return "transition"; }
  bool sameAs(const Node& other) const override { return transition_ == static_cast<const TransitionNode&>(other).transition_; }
  const Transition* transition() const override { return &transition_; }

 private:
  Transition transition_;
};

class TransactionNode final : public CopyableWrapper<TransactionNode> {
 public:
  TransactionNode(View child, TransactionRule rule, const char* kind)
      : CopyableWrapper(std::move(child)), rule_(std::move(rule)), kind_(kind) {}
  const char* kind() const override { return kind_; }
  // A keyed animation built again with an equal key and animation is the same rule; an edit
  // of the transaction is a function, never known to be the same.
  bool sameAs(const Node& other) const override {
    const TransactionRule& o = static_cast<const TransactionNode&>(other).rule_;
    if (rule_.change || o.change || !rule_.keyEqual || rule_.keyEqual != o.keyEqual) return false;
    return rule_.animation == o.animation && rule_.keyEqual(rule_.key, o.key);
  }
  const TransactionRule* transactionRule() const override { return &rule_; }

 private:
  TransactionRule rule_;
  const char* kind_;
};

class PreferenceValueNode final : public CopyableWrapper<PreferenceValueNode> {
 public:
  PreferenceValueNode(View child, std::string key, std::any value)
      : CopyableWrapper(std::move(child)), entry_(std::move(key), std::move(value)) {}
  const char* kind() const override { return "preference"; }
  const std::pair<std::string, std::any>* preferenceValue() const override { return &entry_; }

 private:
  std::pair<std::string, std::any> entry_;
};

class PreferenceReaderNode final : public CopyableWrapper<PreferenceReaderNode> {
 public:
  PreferenceReaderNode(View child, View::PreferenceReader reader)
      : CopyableWrapper(std::move(child)), reader_(std::move(reader)) {}
  const char* kind() const override { return "onPreferenceChange"; }
  const View::PreferenceReader* preferenceReader() const override { return &reader_; }

 private:
  View::PreferenceReader reader_;
};

}  // namespace

View View::preferenceValue(std::string key, std::any value) const {
  return View(std::make_shared<PreferenceValueNode>(*this, std::move(key), std::move(value)));
}

View View::preferenceReader(PreferenceReader reader) const {
  return View(std::make_shared<PreferenceReaderNode>(*this, std::move(reader)));
}

View View::transition(Transition transition) const {
  return View(std::make_shared<TransitionNode>(*this, transition));
}

View View::animationKeyed(std::optional<Animation> animation, std::any value, AnyEquality equal) const {
  TransactionRule rule;
  rule.key = std::move(value);
  rule.keyEqual = equal;
  rule.animation = animation;
  return View(std::make_shared<TransactionNode>(*this, std::move(rule), "animation"));
}

View View::transaction(std::function<void(Transaction&)> change) const {
  TransactionRule rule;
  rule.change = std::move(change);
  return View(std::make_shared<TransactionNode>(*this, std::move(rule), "transaction"));
}

}  // namespace ui
