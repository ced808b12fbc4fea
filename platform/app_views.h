#pragma once
// The view objects of this application's windows, as a window toolkit's classes see them: a
// tree of views under each window's content view, each with its frame in its superview, its
// bounds, whether it counts y downwards (flipped), and hit testing. Views are objects with an
// identity: the handle a host hands around for a window is the address of its content view, and
// is only ever matched against the live views, never used as one. Values can be attached to a
// view or a window under a key of the caller's, as the object runtime's associated objects, and
// go with their object. Main thread only.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/screens.h"

namespace platform::app {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;
  bool operator==(const Color&) const = default;
};
inline constexpr Color kClearColor{0, 0, 0, 0};
inline constexpr Color kWindowBackgroundLight{0.93, 0.93, 0.93, 1};

// Values attached to one object under keys that are addresses of the caller's own.
class Attachments {
 public:
  void set(const void* key, std::any value) { values_[key] = std::move(value); }
  void remove(const void* key) { values_.erase(key); }
  template <class T>
  std::optional<T> get(const void* key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&it->second)) return *value;
    return std::nullopt;
  }
  bool has(const void* key) const { return values_.contains(key); }

 private:
  std::map<const void*, std::any> values_;
};

class View : public std::enable_shared_from_this<View> {
 public:
  explicit View(Rect frame, bool flipped = false);
  virtual ~View() = default;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // In the superview's space (for a content view: the window's content area, y up).
  Rect frame() const { return frame_; }
  void setFrame(Rect frame);
  Rect bounds() const { return bounds_; }
  void setBoundsOrigin(Point origin) { bounds_.x = origin.x, bounds_.y = origin.y; }
  bool isFlipped() const { return flipped_; }

  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adds on top of the others; a view has one superview.
  void addSubview(std::shared_ptr<View> view);
  // The view itself or one under it.
  bool isDescendantOf(const View& ancestor) const;
  // The frontmost, deepest view at `p` in the superview's space; null outside this view.
  View* hitTest(Point p);
  // A point of the window's content area (origin at its bottom left, y up) in this view's bounds.
  Point convertFromWindow(Point p) const;

  // The window whose content view tree holds this view; none while it is in no window.
  std::optional<std::uint32_t> windowNumber() const;

  bool wantsRestingTouches() const { return wantsRestingTouches_; }
  void setWantsRestingTouches(bool wants) { wantsRestingTouches_ = wants; }

  Attachments& attachments() { return attachments_; }

 protected:
  // The window changes for the whole tree: a content view is placed in or taken out of one.
  friend class WindowObject;
  void setWindowNumber(std::optional<std::uint32_t> number) { window_ = number; }
  // Called when the view's frame or appearance changes, so it lays itself out again.
  virtual void didResize() {}

 private:
  Point fromSuperview(Point p) const;

  Rect frame_;
  Rect bounds_;
  bool flipped_;
  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::optional<std::uint32_t> window_;  // set on a content view only
  bool wantsRestingTouches_ = false;
  Attachments attachments_;
};

}  // namespace platform::app
