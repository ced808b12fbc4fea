// View trees of this application's windows: geometry, hit testing and the window a view is in.

#include "platform/app_views.h"

#include <algorithm>

namespace platform::app {

View::View(Rect frame, bool flipped) : frame_(frame), bounds_{0, 0, frame.width, frame.height}, flipped_(flipped) {}

void View::setFrame(Rect frame) {
  const bool resized = frame.width != frame_.width || frame.height != frame_.height;
  frame_ = frame;
  bounds_.width = frame.width;
  bounds_.height = frame.height;
  if (resized) didResize();
}

void View::addSubview(std::shared_ptr<View> view) {
  if (!view || view.get() == this || isDescendantOf(*view)) return;
  if (auto* old = view->superview_) {
    auto& list = old->subviews_;
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
  }
  view->superview_ = this;
  subviews_.push_back(std::move(view));
}

bool View::isDescendantOf(const View& ancestor) const {
  for (const View* v = this; v != nullptr; v = v->superview_) {
    if (v == &ancestor) return true;
  }
  return false;
}

Point View::fromSuperview(Point p) const {
  const bool superFlipped = superview_ != nullptr && superview_->flipped_;
  const double x = p.x - frame_.x + bounds_.x;
  const double dy = p.y - frame_.y;  // from the frame's edge at the superview's origin side
  const double y = (flipped_ == superFlipped ? dy : frame_.height - dy) + bounds_.y;
  return {x, y};
}

View* View::hitTest(Point p) {
  if (!frame_.contains(p)) return nullptr;
  const Point local = fromSuperview(p);
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (View* hit = (*it)->hitTest(local)) return hit;
  }
  return this;
}

Point View::convertFromWindow(Point p) const {
  std::vector<const View*> chain;
  for (const View* v = this; v != nullptr; v = v->superview_) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromSuperview(p);
  return p;
}

std::optional<std::uint32_t> View::windowNumber() const {
  const View* root = this;
  while (root->superview_ != nullptr) root = root->superview_;
  return root->window_;
}

}  // namespace platform::app
