#pragma once
// A view host as a window's content: the window gives it its size and appearance, draws it,
// dumps it, asks it for cursors, reads what it offers assistive technology, and hands its views
// the pointer, scroll and key events and the drags from other applications that reach the
// window. So a window and the kit meet without either knowing how the other is made. Its hit
// region follows the views shown: a point takes the pointer where a view would take it. Main
// thread only, but for the hit region.

#include <memory>

#include "platform/window_content.h"
#include "ui/view_host.h"

namespace ui {

class WindowHosting final : public platform::app::WindowContent {
 public:
  // `sizing` is the size it tells its window it prefers (ui/view_host.h).
  explicit WindowHosting(std::shared_ptr<ViewHost> host, Environment environment = {},
                         PreferredSizing sizing = PreferredSizing::none);

  ViewHost& host() { return *host_; }

  void setSize(platform::Size size) override;
  void setAppearance(platform::app::Appearance appearance) override;
  // The person changed their Reduce Motion setting: the views are built again with it.
  void setReduceMotion(bool reduceMotion);
  base::Json dump() const override;
  void draw(const platform::app::PixelBuffer& buffer, double scale) const override;
  const platform::app::HitRegion& hitRegion() const override { return *region_; }
  void pointer(const platform::app::ContentPointer& event) override;
  void scroll(const platform::app::ContentScroll& event) override;
  bool key(const platform::app::InputEvent& event) override;
  // A drag from another application reaches the views as a drag of the kit's own does.
  bool dragging(const platform::app::ContentDragging& event) override;
  std::optional<platform::cursor::StandardCursor> cursorAt(platform::Point p) const override;
  std::optional<platform::app::ContentHelp> helpAt(platform::Point p) const override;
  const platform::app::AccessibilityPublication& accessibility() const override { return *accessibility_; }
  bool performAccessibilityAction(const std::vector<std::size_t>& path, std::string_view action) override;
  std::optional<platform::Size> preferredSize() const override { return host_->preferredSize(); }
  void setOnPreferredSize(std::function<void(const platform::app::PreferredContentSize&)> changed) override;

 private:
  std::shared_ptr<ViewHost> host_;
  Environment environment_;
  // Shared with the host's hook, which may outlive this content.
  std::shared_ptr<platform::app::HitRegion> region_ = std::make_shared<platform::app::HitRegion>();
  std::shared_ptr<platform::app::AccessibilityPublication> accessibility_ =
      std::make_shared<platform::app::AccessibilityPublication>();
  // The tree shown now, whose views an accessibility action reaches; shared with the hook.
  std::shared_ptr<std::shared_ptr<const RenderNode>> shown_ = std::make_shared<std::shared_ptr<const RenderNode>>();
  // The window's listener of the preferred size; shared with the host's hook.
  std::shared_ptr<std::function<void(const platform::app::PreferredContentSize&)>> onPreferredSize_ =
      std::make_shared<std::function<void(const platform::app::PreferredContentSize&)>>();
};

}  // namespace ui
