#include "apps/desktop/native/winprobe/element_chain.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "apps/desktop/native/winprobe/arguments.h"
#include "apps/desktop/native/winprobe/limits.h"
#include "apps/desktop/native/winprobe/records.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/permissions.h"

namespace winprobe {
namespace {

namespace ax = platform::ax;
using base::Point;
using base::Rect;

constexpr std::size_t kMaxSearchEntries = 256;
constexpr std::size_t kMaxChildren = 512;
constexpr double kMatchTolerance = 2;

bool matches(const Rect& a, const Rect& b) {
  return std::abs(a.x - b.x) < kMatchTolerance && std::abs(a.y - b.y) < kMatchTolerance &&
         std::abs(a.width - b.width) < kMatchTolerance && std::abs(a.height - b.height) < kMatchTolerance;
}

double area(const Rect& r) { return r.width * r.height; }

struct FramedElement {
  ax::Element element;
  Rect frame;
};

// One request's accessibility reads under its time budget: no read starts once the budget is
// spent, and none may wait longer than what is left of it.
class BudgetedReader {
 public:
  BudgetedReader() : start_(platform::monotonicNow()), deadline_(start_ + platform::seconds(kElementBudget)) {}

  bool deadlinePassed() const { return deadline_ <= platform::monotonicNow(); }
  bool budgetExceeded() const { return platform::monotonicNow() - start_ > platform::seconds(kElementBudget); }

  std::optional<ax::Value> attribute(ax::Element element, std::string_view name) const {
    const double remaining = platform::toSeconds(deadline_ - platform::monotonicNow());
    if (remaining <= 0) return std::nullopt;
    ax::setMessagingTimeout(element, static_cast<float>(std::min(remaining, static_cast<double>(kMessagingTimeout))));
    ax::Value value;
    if (ax::copyAttributeValue(element, name, value) != ax::Error::success) return std::nullopt;
    return value;
  }

  // Elements smaller than kMinSide on either side have no frame.
  std::optional<Rect> frame(const ax::Element& element) const {
    const auto position = attribute(element, "AXPosition");
    const auto* origin = position ? position->as<ax::Point>() : nullptr;
    if (!origin) return std::nullopt;
    const auto size = attribute(element, "AXSize");
    const auto* extent = size ? size->as<ax::Size>() : nullptr;
    if (!extent || !(extent->width >= kMinSide) || !(extent->height >= kMinSide)) return std::nullopt;
    return Rect{origin->x, origin->y, extent->width, extent->height};
  }

  std::optional<std::string> role(const ax::Element& element) const {
    const auto value = attribute(element, "AXRole");
    const auto* text = value ? value->as<std::string>() : nullptr;
    return text ? std::optional(*text) : std::nullopt;
  }

  std::optional<ax::Element> parent(const ax::Element& element) const {
    const auto value = attribute(element, "AXParent");
    const auto* parent = value ? value->as<ax::Element>() : nullptr;
    return parent ? std::optional(*parent) : std::nullopt;
  }

  // An attribute that lists elements; empty when it is absent or holds anything else.
  std::vector<ax::Element> elements(const ax::Element& element, std::string_view name) const {
    const auto value = attribute(element, name);
    const auto* list = value ? value->as<ax::ValueList>() : nullptr;
    if (!list) return {};
    std::vector<ax::Element> out;
    for (const auto& item : *list) {
      const auto* child = item.as<ax::Element>();
      if (!child) return {};
      out.push_back(*child);
    }
    return out;
  }

  // Of equal areas the earlier element wins.
  std::optional<FramedElement> smallest(const std::vector<ax::Element>& elements, Point point) const {
    std::optional<FramedElement> best;
    for (const auto& element : elements) {
      if (deadlinePassed()) break;
      const auto frame = this->frame(element);
      if (!frame || !frame->contains(point)) continue;
      if (!best || area(*frame) < area(best->frame)) best = FramedElement{element, *frame};
    }
    return best;
  }

 private:
  platform::MonoTime start_;
  platform::MonoTime deadline_;
};

// The fast way: the hit element's parents up to its window. None when the walk does not end at
// a suitable window.
std::optional<ElementChain> walkUp(const BudgetedReader& reader, ax::Element element, Point point,
                                   const std::optional<Rect>& bounds) {
  std::vector<ax::Element> visited;
  std::vector<Rect> rects;
  std::optional<Rect> webArea;
  std::optional<Rect> scrollArea;
  for (std::int64_t walked = 0; walked < kMaxDepth; ++walked) {
    if (reader.deadlinePassed()) return std::nullopt;
    if (std::find(visited.begin(), visited.end(), element) != visited.end()) return std::nullopt;
    visited.push_back(element);
    const auto frame = reader.frame(element);
    const bool holdsPoint = frame && frame->contains(point);
    if (holdsPoint && (rects.empty() || rects.back() != *frame)) rects.push_back(*frame);
    const auto role = reader.role(element);
    // Later matches lie nearer the window, so the outermost area is the one kept.
    if (holdsPoint && role == "AXWebArea") webArea = frame;
    if (holdsPoint && role == "AXScrollArea") scrollArea = frame;
    if (role == "AXWindow") {
      if (!frame || (bounds && !matches(*frame, *bounds))) return std::nullopt;
      return ElementChain{std::move(rects), webArea ? webArea : scrollArea ? scrollArea : frame};
    }
    const auto parent = reader.parent(element);
    if (!parent) return std::nullopt;
    element = *parent;
  }
  return std::nullopt;
}

std::optional<FramedElement> chooseWindow(const BudgetedReader& reader, platform::ProcessId pid, Point point,
                                          const std::optional<Rect>& bounds) {
  std::vector<ax::Element> qualifying;
  for (const auto& window : reader.elements(ax::application(pid), "AXWindows")) {
    const auto frame = reader.frame(window);
    if (!frame) continue;
    if (bounds ? matches(*frame, *bounds) : frame->contains(point)) qualifying.push_back(window);
  }
  return reader.smallest(qualifying, point);
}

struct ChainSearchEntry {
  ax::Element element;
  std::vector<Rect> chain;  // from the window down, consecutive equal frames once
  std::optional<Rect> webArea;
  std::optional<Rect> scrollArea;
  std::int64_t depth = 0;
};

struct BestChain {
  std::vector<Rect> chain;
  std::optional<Rect> preferred;
  bool throughWebArea = false;

  // A chain through a web area beats any without; otherwise the longer chain wins.
  void consider(const ChainSearchEntry& entry) {
    const bool longer = entry.chain.size() > chain.size();
    const bool better = entry.webArea ? (!throughWebArea || longer) : (!throughWebArea && longer);
    if (!better) return;
    chain = entry.chain;
    preferred = entry.webArea ? entry.webArea : entry.scrollArea;
    throughWebArea = entry.webArea.has_value();
  }
};

std::vector<ChainSearchEntry> expand(const BudgetedReader& reader, const ChainSearchEntry& entry, Point point) {
  auto children = reader.elements(entry.element, "AXChildren");
  if (children.size() > kMaxChildren) children.resize(kMaxChildren);
  std::vector<FramedElement> inside;
  for (const auto& child : children) {
    if (reader.budgetExceeded()) break;
    const auto frame = reader.frame(child);
    if (frame && frame->contains(point)) inside.push_back(FramedElement{child, *frame});
  }
  std::stable_sort(inside.begin(), inside.end(),
                   [](const FramedElement& a, const FramedElement& b) { return area(a.frame) < area(b.frame); });
  // Largest first onto the stack, so that the smallest child is taken next.
  std::vector<ChainSearchEntry> pushed;
  for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
    ChainSearchEntry next{it->element, entry.chain, entry.webArea, entry.scrollArea, entry.depth + 1};
    if (next.chain.empty() || next.chain.back() != it->frame) next.chain.push_back(it->frame);
    if (!next.webArea || !next.scrollArea) {
      const auto role = reader.role(it->element);
      if (!next.webArea && role == "AXWebArea") next.webArea = it->frame;
      if (!next.scrollArea && role == "AXScrollArea") next.scrollArea = it->frame;
    }
    pushed.push_back(std::move(next));
  }
  return pushed;
}

// The slow way: depth first down the chosen window, smallest child first.
ElementChain searchDown(const BudgetedReader& reader, const FramedElement& window, Point point) {
  std::vector<ChainSearchEntry> stack{ChainSearchEntry{window.element, {window.frame}, std::nullopt, std::nullopt, 0}};
  BestChain best;
  std::size_t processed = 0;
  while (!stack.empty()) {
    ChainSearchEntry entry = std::move(stack.back());
    stack.pop_back();
    if (reader.budgetExceeded() || processed >= kMaxSearchEntries) break;
    best.consider(entry);
    if (entry.depth < kMaxDepth) {
      for (auto& next : expand(reader, entry, point)) stack.push_back(std::move(next));
    }
    ++processed;
  }
  return ElementChain{std::vector<Rect>(best.chain.rbegin(), best.chain.rend()),
                      best.preferred ? best.preferred : window.frame};
}

}  // namespace

base::Json ElementChain::toJson() const {
  base::Json list = base::Json::array();
  for (const auto& rect : rects) list.push_back(rectArray(rect));
  base::Json out{{"rects", std::move(list)}};
  if (preferred) out["preferredRect"] = rectArray(*preferred);
  return out;
}

ElementChain elementChain(platform::ProcessId pid, Point point, const std::optional<Rect>& bounds) {
  if (!platform::permissions::isProcessTrusted()) return {};
  const BudgetedReader reader;
  ax::Element application = ax::application(pid);
  ax::setMessagingTimeout(application, kMessagingTimeout);
  ax::Element hit;
  if (ax::copyElementAtPosition(application, static_cast<float>(point.x), static_cast<float>(point.y), hit) ==
      ax::Error::success) {
    if (auto chain = walkUp(reader, hit, point, bounds)) return std::move(*chain);
  }
  const auto window = chooseWindow(reader, pid, point, bounds);
  if (!window) return {};
  return searchDown(reader, *window, point);
}

base::Json elementsOperation(const ProbeContext& /*context*/, const base::Json& request) {
  const auto pid = integerArgument<platform::ProcessId>(request, "pid");
  const auto point = pointArgument(request);
  if (!pid || !point) return {{"error", "invalid-request"}};
  return elementChain(*pid, *point, rectArgument(request, "rect")).toJson();
}

}  // namespace winprobe
