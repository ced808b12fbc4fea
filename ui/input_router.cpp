#include "ui/input_router.h"

#include <cmath>
#include <utility>

namespace ui {
namespace {

// `p` (in the root's space) in the space of the placed view `id`, from its top-left corner.
bool locate(const RenderNode& n, ViewId id, Point p, Point& out) {
  if (!undoEffect(n, p)) return false;
  if (n.id == id) {
    out = {p.x - n.frame.x, p.y - n.frame.y};
    return true;
  }
  if (!n.node->toLocal(n, p)) return false;
  for (const auto& c : n.children)
    if (locate(c, id, p, out)) return true;
  return false;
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

template <class Match>
const RenderNode* findFirst(const RenderNode& n, Match match) {
  if (match(n)) return &n;
  for (const auto& c : n.children)
    if (const RenderNode* found = findFirst(c, match)) return found;
  return nullptr;
}

// Text views take keys only while they have the focus.
bool firstKeyHandler(const RenderNode& n, Key key) {
  if (!n.hitTestable) return false;
  if (const InputHandlers* h = n.node->input(); h && h->key && !h->typed && h->key(key)) return true;
  for (const auto& c : n.children)
    if (firstKeyHandler(c, key)) return true;
  return false;
}

}  // namespace

void InputRouter::pointer(const RenderNode& root, const PointerEvent& event) {
  const std::vector<HitStep> path = hitPath(root, event.location);
  auto localTo = [&](ViewId id) {
    Point local{};
    locate(root, id, event.location, local);
    return local;
  };
  switch (event.phase) {
    case PointerPhase::down: {
      auto take = [&](auto has) -> std::optional<Press> {
        if (const HitStep* s = innermost(path, has)) return Press{s->node->id, *s->node->node->input()};
        return std::nullopt;
      };
      tap_ = take([](const InputHandlers& h) { return bool(h.tap); });
      drag_ = take([](const InputHandlers& h) { return h.drag.has_value(); });
      stream_ = take([](const InputHandlers& h) { return bool(h.pointer); });
      dragging_ = false;
      if (drag_) dragStart_ = localTo(drag_->id);
      if (const HitStep* s = innermost(path, [](const InputHandlers& h) { return bool(h.typed); }))
        focused_ = s->node->id;
      if (stream_) stream_->handlers.pointer({event.phase, localTo(stream_->id), event.clickCount});
      return;
    }
    case PointerPhase::dragged: {
      if (drag_) {
        const Point at = localTo(drag_->id);
        const DragGesture& g = *drag_->handlers.drag;
        if (!dragging_ && std::hypot(at.x - dragStart_.x, at.y - dragStart_.y) >= g.minimumDistance) {
          dragging_ = true;
          tap_.reset();  // a press that moved is a drag, not a tap
        }
        if (dragging_ && g.onChanged) g.onChanged({dragStart_, at});
      }
      if (stream_) stream_->handlers.pointer({event.phase, localTo(stream_->id), event.clickCount});
      return;
    }
    case PointerPhase::up: {
      if (drag_ && dragging_ && drag_->handlers.drag->onEnded)
        drag_->handlers.drag->onEnded({dragStart_, localTo(drag_->id)});
      else if (tap_ && onPath(path, tap_->id))
        tap_->handlers.tap(localTo(tap_->id));
      if (stream_) stream_->handlers.pointer({event.phase, localTo(stream_->id), event.clickCount});
      tap_.reset();
      drag_.reset();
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
  const std::vector<HitStep> path = hitPath(root, event.location);
  if (const HitStep* s = innermost(path, [](const InputHandlers& h) { return bool(h.scroll); }))
    s->node->node->input()->scroll(event, s->local());
}

const RenderNode* InputRouter::focusTarget(const RenderNode& root) const {
  if (focused_) {
    if (const RenderNode* n = findFirst(root, [&](const RenderNode& r) { return r.id == *focused_; })) return n;
  }
  return findFirst(root, [](const RenderNode& r) {
    const InputHandlers* h = r.node->input();
    return r.hitTestable && h && h->typed && h->autofocus;
  });
}

bool InputRouter::key(const RenderNode& root, Key key, KeyModifiers modifiers) {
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
  if (!f) return false;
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
