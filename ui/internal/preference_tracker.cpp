#include "ui/internal/preference_tracker.h"

namespace ui {
namespace {

void reduceBelow(const RenderNode& n, const View::PreferenceReader& reader, std::any& acc) {
  if (!(n.holds & kHoldsPreferenceValue)) return;
  if (const auto* entry = n.node->preferenceValue(); entry && entry->first == reader.key) reader.reduce(acc, entry->second);
  for (const auto& c : n.children) reduceBelow(c, reader, acc);
}

void visit(const RenderNode& n, std::unordered_map<ViewId, std::any>& told, std::unordered_map<ViewId, std::any>& now,
           std::vector<std::function<void()>>& work) {
  if (!(n.holds & kHoldsPreferenceReader)) return;
  if (const View::PreferenceReader* reader = n.node->preferenceReader()) {
    std::any acc = reader->initial;
    reduceBelow(n, *reader, acc);
    const auto old = told.find(n.id);
    if (old == told.end() || !old->second.has_value() || old->second.type() != acc.type() ||
        !reader->equal(old->second, acc))
      work.push_back([deliver = reader->deliver, acc] { deliver(acc); });
    now[n.id] = std::move(acc);
  }
  for (const auto& c : n.children) visit(c, told, now, work);
}

}  // namespace

std::vector<std::function<void()>> PreferenceTracker::collect(const RenderNode& root) {
  std::unordered_map<ViewId, std::any> now;
  std::vector<std::function<void()>> work;
  visit(root, told_, now, work);
  told_ = std::move(now);
  return work;
}

}  // namespace ui
