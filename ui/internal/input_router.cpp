#include "ui/internal/input_router.h"

#include <cmath>
#include <utility>

namespace ui {
namespace {

// The pointer's velocity is measured over this much of its latest motion.
constexpr double kVelocityWindow = 0.1;

// The placed views from the root down to the first placed as `id`; false when none is.
bool pathTo(const RenderNode& n, ViewId id, std::vector<const RenderNode*>& out) {
  out.push_back(&n);
  if (n.id == id) return true;
  for (const auto& c : n.children)
    if (pathTo(c, id, out)) return true;
  out.pop_back();
  return false;
}

// `p` (in the root's space) in the space of path[last], from its top-left corner.
bool locateAlong(const std::vector<const RenderNode*>& path, std::size_t last, Point p, Point& out) {
  for (std::size_t i = 0; i <= last; ++i) {
    const RenderNode& n = *path[i];
    if (!undoEffect(n, p)) return false;
    if (i == last) {
      out = {p.x - n.frame.x, p.y - n.frame.y};
      return true;
    }
    if (!n.node->toLocal(n, p)) return false;
  }
  return false;
}

// `p` in `space` as the view `id` sees it; false when that view is no longer shown or no
// longer takes pointer events (it left, or is playing its removal). A name no ancestor carries
// measures in the window's space.
bool inSpace(const RenderNode& root, ViewId id, const CoordinateSpace& space, Point p, Point& out) {
  std::vector<const RenderNode*> path;
  if (!pathTo(root, id, path) || !path.back()->hitTestable) return false;
  switch (space.kind) {
    case CoordinateSpace::Kind::local: return locateAlong(path, path.size() - 1, p, out);
    case CoordinateSpace::Kind::named:
      for (std::size_t i = path.size(); i-- > 0;) {
        const InputHandlers* h = path[i]->node->input();
        if (h && h->coordinateSpace == space.name) return locateAlong(path, i, p, out);
      }
      break;
    case CoordinateSpace::Kind::window: break;
  }
  out = p;
  return true;
}

bool shown(const RenderNode& root, ViewId id) {
  Point ignored;
  return inSpace(root, id, CoordinateSpace::window(), {}, ignored);
}

template <class Has>
const HitStep* innermost(const std::vector<HitStep>& path, Has has) {
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const InputHandlers* h = it->node->node->input();
    if (h && has(*h)) return &*it;
  }
  return nullptr;
}

bool onPath(const std::vector<HitStep>& path, ViewId id) {
  for (const auto& step : path)
    if (step.node->id == id) return true;
  return false;
}

// The first view `match` takes, looking only into subtrees that hold one of `holds` (any with 0).
template <class Match>
const RenderNode* findFirst(const RenderNode& n, Match match, std::uint8_t holds = 0) {
  if (holds && !(n.holds & holds)) return nullptr;
  if (match(n)) return &n;
  for (const auto& c : n.children)
    if (const RenderNode* found = findFirst(c, match, holds)) return found;
  return nullptr;
}

// Text views take keys only while they have the focus.
bool firstKeyHandler(const RenderNode& n, Key key) {
  if (!n.hitTestable) return false;
  if (const InputHandlers* h = n.node->input(); h && h->key && !h->typed && !h->acceptsFocus && h->key(key)) return true;
  for (const auto& c : n.children)
    if (firstKeyHandler(c, key)) return true;
  return false;
}

bool mostlyAlong(Axis axis, double dx, double dy) {
  return (std::fabs(dx) >= std::fabs(dy)) == (axis == Axis::horizontal);
}

}  // namespace

DragValue InputRouter::Drag::value(platform::MonoTime now, Point location) {
  samples.push_back({now, location});
  const platform::MonoTime windowStart = now - platform::seconds(kVelocityWindow);
  while (samples.size() > 2 && samples[1].time <= windowStart) samples.pop_front();
  // The oldest sample inside the window, or the one just before the latest when the pointer
  // rested longer than the window.
  const Sample& from = samples.front().time >= windowStart || samples.size() < 3 ? samples.front() : samples[1];
  const double dt = platform::toSeconds(now - from.time);
  DragValue v;
  v.time = now;
  v.startLocation = start;
  v.location = location;
  if (dt > 0) v.velocity = {(location.x - from.location.x) / dt, (location.y - from.location.y) / dt};
  v.predictedEndLocation = {location.x + v.velocity.width * kDragGlideSeconds,
                            location.y + v.velocity.height * kDragGlideSeconds};
  return v;
}

void InputRouter::pointer(const RenderNode& root, const PointerEvent& event) {
  // A drag goes to the views its press found: only a press, a release that may tap and a move
  // look for the views under the pointer.
  const std::vector<HitStep> path =
      event.phase == PointerPhase::dragged ? std::vector<HitStep>{} : hitPath(root, event.location);
  const platform::MonoTime now = platform::monotonicNow();
  auto tellStream = [&] {
    if (!stream_) return;
    Point local;
    if (inSpace(root, stream_->id, CoordinateSpace::local(), event.location, local))
      stream_->handlers.pointer({event.phase, local, event.clickCount});
  };
  switch (event.phase) {
    case PointerPhase::down: {
      auto take = [&](auto has) -> std::optional<Press> {
        if (const HitStep* s = innermost(path, has)) return Press{s->node->id, *s->node->node->input()};
        return std::nullopt;
      };
      tap_ = take([](const InputHandlers& h) { return bool(h.tap); });
      stream_ = take([](const InputHandlers& h) { return bool(h.pointer); });
      dragSource_ = take([](const InputHandlers& h) { return bool(h.dragItem); });
      carried_.reset();
      pressedAt_ = event.location;
      dragging_ = false;
      drags_.clear();
      // High-priority drags from the outermost in, then the others from the innermost out.
      for (const auto& step : path)
        if (const InputHandlers* h = step.node->node->input(); h && h->drag && h->drag->priority == GesturePriority::high)
          drags_.push_back(Drag{.press = Press{step.node->id, *h}});
      for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (const InputHandlers* h = it->node->node->input(); h && h->drag && h->drag->priority == GesturePriority::normal)
          drags_.push_back(Drag{.press = Press{it->node->id, *h}});
      for (Drag& d : drags_) {
        d.failed = !inSpace(root, d.press.id, d.press.handlers.drag->coordinateSpace, event.location, d.start);
        d.last = d.start;
        d.samples.push_back({now, d.start});
      }
      if (const HitStep* s = innermost(path, [](const InputHandlers& h) { return h.typed || h.acceptsFocus; }))
        focused_ = s->node->id;
      tellStream();
      return;
    }
    case PointerPhase::dragged: {
      if (carried_ || (dragSource_ && !dragging_ &&
                       std::hypot(event.location.x - pressedAt_.x, event.location.y - pressedAt_.y) >= kDragItemDistance)) {
        carry(root, event.location);
        return;
      }
      dragged(root, event.location, now);
      tellStream();
      return;
    }
    case PointerPhase::up: {
      dragSource_.reset();
      if (carried_) {
        // Dropped on the target under the pointer; where none takes it, the last one is left.
        const std::string text = *std::exchange(carried_, std::nullopt);
        drop(root, {DropPhase::perform, event.location, text});
      } else if (dragging_) {
        endDrags(&root, event.location, now);
      } else if (tap_ && onPath(path, tap_->id)) {
        Point local;
        if (inSpace(root, tap_->id, CoordinateSpace::local(), event.location, local)) tap_->handlers.tap(local);
      }
      tellStream();
      tap_.reset();
      drags_.clear();
      stream_.reset();
      dragging_ = false;
      return;
    }
    case PointerPhase::moved: {
      hover(path);
      if (const HitStep* s = innermost(path, [](const InputHandlers& h) { return bool(h.pointer); }))
        s->node->node->input()->pointer({event.phase, s->local(), event.clickCount});
      return;
    }
  }
}

void InputRouter::carry(const RenderNode& root, Point p) {
  if (!carried_) {
    // The press is a drag of the source's text from here on: no tap or gesture.
    carried_ = dragSource_->handlers.dragItem();
    dragSource_.reset();
    tap_.reset();
    drags_.clear();
    dragging_ = false;
  }
  carriedAt_ = p;
  drop(root, {DropPhase::updated, p, *carried_});
}

void InputRouter::carryOn(const RenderNode& root) {
  if (carried_) drop(root, {DropPhase::updated, carriedAt_, *carried_});
}

void InputRouter::dragged(const RenderNode& root, Point p, platform::MonoTime now) {
  if (!dragging_) {
    Drag* winner = nullptr;
    for (Drag& d : drags_) {
      if (d.failed) continue;
      const DragGesture& g = *d.press.handlers.drag;
      Point at;
      if (!inSpace(root, d.press.id, g.coordinateSpace, p, at)) {
        d.failed = true;
        continue;
      }
      d.last = at;
      d.samples.push_back({now, at});
      const double dx = at.x - d.start.x, dy = at.y - d.start.y;
      if (std::hypot(dx, dy) < g.minimumDistance) break;  // not decided yet: those after it wait
      if (g.axis && !mostlyAlong(*g.axis, dx, dy)) {
        d.failed = true;
        continue;
      }
      winner = &d;
      break;
    }
    if (!winner) return;
    Drag won = std::move(*winner);
    won.samples.pop_back();  // told again below, as the drag's first change
    drags_.assign(1, std::move(won));
    dragging_ = true;
    tap_.reset();  // a press that moved is a drag, not a tap
  }
  Drag& d = drags_.front();
  Point at;
  if (!inSpace(root, d.press.id, d.press.handlers.drag->coordinateSpace, p, at)) {
    endDrags(nullptr, std::nullopt, now);
    return;
  }
  d.last = at;
  if (d.press.handlers.drag->onChanged) d.press.handlers.drag->onChanged(d.value(now, at));
}

// Ends the drag that started: where `p` is in its space, or where it was last when its view is
// gone (`p` absent, or the view no longer shown in `root`).
void InputRouter::endDrags(const RenderNode* root, std::optional<Point> p, platform::MonoTime now) {
  if (!dragging_ || drags_.empty()) return;
  Drag d = std::move(drags_.front());
  drags_.clear();
  dragging_ = false;
  Point at = d.last;
  if (root && p) inSpace(*root, d.press.id, d.press.handlers.drag->coordinateSpace, *p, at);
  if (d.press.handlers.drag->onEnded) d.press.handlers.drag->onEnded(d.value(now, at));
}

void InputRouter::treeChanged(const RenderNode& root) {
  const platform::MonoTime now = platform::monotonicNow();
  if (dragging_ && !drags_.empty() && !shown(root, drags_.front().press.id)) endDrags(nullptr, std::nullopt, now);
  for (Drag& d : drags_)
    if (!shown(root, d.press.id)) d.failed = true;
  if (tap_ && !shown(root, tap_->id)) tap_.reset();
  if (stream_ && !shown(root, stream_->id)) stream_.reset();
  if (scrollTarget_ && !shown(root, scrollTarget_->id)) scrollTarget_.reset();
  if (firstScrollTarget_ && !shown(root, firstScrollTarget_->id)) firstScrollTarget_.reset();
  carryOn(root);
  updateFocus(root);
}

void InputRouter::hover(const std::vector<HitStep>& path) {
  std::unordered_map<ViewId, InputHandlers> now;
  for (const auto& step : path) {
    const InputHandlers* h = step.node->node->input();
    if (h && (h->hover || h->continuousHover)) now.emplace(step.node->id, *h);
  }
  for (const auto& [id, h] : hovered_) {
    if (now.contains(id)) continue;
    if (h.hover) h.hover(false);
    if (h.continuousHover) h.continuousHover(std::nullopt);
  }
  for (const auto& step : path) {
    const auto it = now.find(step.node->id);
    if (it == now.end()) continue;
    if (!hovered_.contains(step.node->id) && it->second.hover) it->second.hover(true);
    if (it->second.continuousHover) it->second.continuousHover(step.local());
  }
  hovered_ = std::move(now);
}

void InputRouter::scroll(const RenderNode& root, const ScrollEvent& event) {
  const bool begins = event.phase == ScrollPhase::began || event.phase == ScrollPhase::mayBegin;
  if (begins || (event.phase == ScrollPhase::none && event.momentumPhase == ScrollPhase::none)) {
    scrollTarget_.reset();
    heldScrollStart_.reset();
    firstScrollTarget_.reset();
    firstScrollChosen_ = false;
  }
  // Worked out once for the event, when a target is to be chosen.
  std::optional<std::vector<HitStep>> hit;
  const auto pathHere = [&]() -> const std::vector<HitStep>& {
    if (!hit) hit = hitPath(root, event.location);
    return *hit;
  };
  std::optional<Point> firstLocal;
  if (!firstScrollChosen_) {
    // Chosen once per gesture, where it begins: the view stays with it wherever it goes.
    firstScrollChosen_ = true;
    if (const HitStep* s = innermost(pathHere(), [](const InputHandlers& h) { return bool(h.scrollFirst); })) {
      firstScrollTarget_ = Press{s->node->id, *s->node->node->input()};
      firstLocal = s->local();
    }
  } else if (firstScrollTarget_) {
    Point local;
    if (inSpace(root, firstScrollTarget_->id, CoordinateSpace::local(), event.location, local)) firstLocal = local;
    else firstScrollTarget_.reset();
  }
  if (firstScrollTarget_ && firstScrollTarget_->handlers.scrollFirst(event, *firstLocal)) return;
  if (!scrollTarget_) {
    const std::vector<HitStep>& path = pathHere();
    const bool still = event.dx == 0 && event.dy == 0;
    for (auto it = path.rbegin(); it != path.rend() && !scrollTarget_; ++it) {
      const InputHandlers* h = it->node->node->input();
      if (!h || !h->scroll) continue;
      if (h->scrollAxis && still) {
        // Which way it goes shows with its first motion: the beginning waits for it.
        if (begins) heldScrollStart_ = event;
        if (heldScrollStart_) return;
        continue;
      }
      if (!h->scrollAxis || mostlyAlong(*h->scrollAxis, event.dx, event.dy))
        scrollTarget_ = Press{it->node->id, *h};
    }
    if (!scrollTarget_) {
      heldScrollStart_.reset();
      return;
    }
  }
  Point local;
  if (!inSpace(root, scrollTarget_->id, CoordinateSpace::local(), event.location, local)) {
    scrollTarget_.reset();
    return;
  }
  if (heldScrollStart_) scrollTarget_->handlers.scroll(*std::exchange(heldScrollStart_, std::nullopt), local);
  scrollTarget_->handlers.scroll(event, local);
}

const RenderNode* InputRouter::focusTarget(const RenderNode& root) const {
  if (focused_) {
    if (const RenderNode* n = findFirst(root, [&](const RenderNode& r) { return r.id == *focused_; })) return n;
  }
  return findFirst(
      root,
      [](const RenderNode& r) {
        const InputHandlers* h = r.node->input();
        return r.hitTestable && h && h->typed && h->autofocus;
      },
      kHoldsAutofocus);
}

bool InputRouter::key(const RenderNode& root, Key key, KeyModifiers modifiers) {
  if (carried_ && key == Key::escape) {
    // Escape cancels a drag: the target under it is left and nothing is dropped.
    carried_.reset();
    drop(root, {DropPhase::exited, {}, {}});
    return true;
  }
  if (const RenderNode* f = focusTarget(root)) {
    const InputHandlers* h = f->node->input();
    if (h->textKey ? h->textKey(key, modifiers) : h->key && h->key(key)) return true;
  }
  // A key held with Command is a menu's shortcut, not the key other views listen for.
  return !modifiers.command && firstKeyHandler(root, key);
}

bool InputRouter::command(const RenderNode& root, EditCommand command) {
  const RenderNode* f = focusTarget(root);
  if (!f) return false;
  const InputHandlers* h = f->node->input();
  return h->editCommand && h->editCommand(command);
}

void InputRouter::updateFocus(const RenderNode& root) {
  const RenderNode* f = focusTarget(root);
  const std::optional<ViewId> now = f ? std::optional(f->id) : std::nullopt;
  const std::optional<ViewId> told = toldFocused_ ? std::optional(toldFocused_->id) : std::nullopt;
  if (now == told) return;
  const std::optional<Press> lost = std::exchange(toldFocused_, f ? std::optional(Press{f->id, *f->node->input()})
                                                                 : std::nullopt);
  if (lost && lost->handlers.focus) lost->handlers.focus(false);
  if (toldFocused_ && toldFocused_->handlers.focus) toldFocused_->handlers.focus(true);
}

bool InputRouter::type(const RenderNode& root, const std::string& text) {
  const RenderNode* f = focusTarget(root);
  if (!f || !f->node->input()->typed) return false;
  f->node->input()->typed(text);
  return true;
}

bool InputRouter::drop(const RenderNode& root, const DropEvent& event) {
  const std::vector<HitStep> path = hitPath(root, event.location);
  const HitStep* s = innermost(path, [](const InputHandlers& h) { return h.drop.has_value(); });
  const bool same = s && dropTarget_ && dropTarget_->id == s->node->id;
  if (dropTarget_ && (!same || event.phase == DropPhase::exited)) {
    if (dropTarget_->handlers.drop->exited) dropTarget_->handlers.drop->exited();
    dropTarget_.reset();
  }
  if (!s || event.phase == DropPhase::exited) return false;
  const DropTarget& target = *s->node->node->input()->drop;
  if (!same) {
    dropTarget_ = Press{s->node->id, *s->node->node->input()};
    if (target.entered) target.entered();
  }
  if (event.phase == DropPhase::perform) {
    dropTarget_.reset();
    return target.perform && target.perform(event.text, s->local());
  }
  if (target.updated) target.updated(s->local());
  return true;
}

}  // namespace ui

namespace ui {
namespace {

// The label a view carries on itself or on the chain of single children right below it.
const std::string* ownLabel(const RenderNode& n) {
  for (const RenderNode* at = &n;; at = &at->children.front()) {
    if (const std::string* label = at->node->accessibilityLabel()) return label;
    if (at->children.size() != 1) return nullptr;
  }
}

void collectActions(const RenderNode& n, const std::string* above, const std::string& label,
                    std::vector<Command>& out) {
  if (const std::string* own = n.node->accessibilityLabel()) above = own;
  if (const InputHandlers* h = n.node->input(); h && !h->accessibilityActions.empty()) {
    const std::string* mine = above ? above : ownLabel(n);
    if (mine && *mine == label) out.insert(out.end(), h->accessibilityActions.begin(), h->accessibilityActions.end());
  }
  for (const auto& c : n.children) collectActions(c, above, label, out);
}

}  // namespace

std::optional<platform::cursor::StandardCursor> InputRouter::cursorAt(const RenderNode& root, Point p) const {
  const std::vector<HitStep> path = hitPath(root, p);
  if (const HitStep* s = innermost(path, [](const InputHandlers& h) { return h.cursor.has_value(); }))
    return s->node->node->input()->cursor;
  return std::nullopt;
}

std::vector<Command> InputRouter::contextMenu(const RenderNode& root, Point p) const {
  const std::vector<HitStep> path = hitPath(root, p);
  if (const HitStep* s = innermost(path, [](const InputHandlers& h) { return !h.contextMenu.empty(); }))
    return s->node->node->input()->contextMenu;
  return {};
}

std::vector<Command> InputRouter::accessibilityActions(const RenderNode& root, const std::string& label) const {
  std::vector<Command> out;
  collectActions(root, nullptr, label, out);
  return out;
}

}  // namespace ui
