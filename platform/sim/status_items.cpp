// The program's side of status items: the button's properties live in the facet's record of
// the button's window, so that the status bar places it, routes clicks to it and dumps it.

#include "platform/status_item.h"

#include "platform/sim/app_shell_facet.h"

namespace platform::sim {
namespace {

// Reads or writes window state under the world lock.
template <class Work>
auto underLock(Work&& work) {
  return withAppShell([&](AppShellFacet&) { return work(); });
}

class SimStatusButton final : public app::StatusButton {
 public:
  explicit SimStatusButton(std::shared_ptr<WindowRecord> window) : w_(std::move(window)), b_(w_->statusButton) {}

  void setImage(app::ImageRef image) override {
    relayout([&] { b_->image = std::move(image); });
  }
  app::ImageRef image() const override {
    return underLock([&] { return b_->image; });
  }
  void setAttributedTitle(app::AttributedTitle title) override {
    relayout([&] { b_->title = std::move(title); });
  }
  app::AttributedTitle attributedTitle() const override {
    return underLock([&] { return b_->title; });
  }
  void setImagePosition(app::ImagePosition position) override {
    relayout([&] { b_->imagePosition = position; });
  }
  app::ImagePosition imagePosition() const override {
    return underLock([&] { return b_->imagePosition; });
  }
  void setToolTip(std::optional<std::string> toolTip) override {
    underLock([&] { b_->toolTip = std::move(toolTip); });
  }
  std::optional<std::string> toolTip() const override {
    return underLock([&] { return b_->toolTip; });
  }
  void setAccessibilityLabel(std::optional<std::string> label) override {
    underLock([&] { b_->accessibilityLabel = std::move(label); });
  }
  std::optional<std::string> accessibilityLabel() const override {
    return underLock([&] { return b_->accessibilityLabel; });
  }
  void highlight(bool highlighted) override {
    withAppShell([&](AppShellFacet& f) {
      if (b_->highlighted == highlighted) return;
      b_->highlighted = highlighted;
      f.record("status-item-highlighted", {{"window", w_->number}, {"highlighted", highlighted}});
    });
  }
  bool isHighlighted() const override {
    return underLock([&] { return b_->highlighted; });
  }
  void setAction(std::function<void()> action, app::EventTypeMask mask) override {
    underLock([&] {
      b_->action = std::move(action);
      b_->actionMask = mask;
    });
  }

  std::optional<std::uint32_t> windowNumber() const override {
    return underLock([&]() -> std::optional<std::uint32_t> {
      if (!b_->placed) return std::nullopt;
      return w_->number;
    });
  }
  std::optional<Rect> frameInScreen() const override {
    return underLock([&]() -> std::optional<Rect> {
      if (!b_->placed) return std::nullopt;
      return w_->frame.to;
    });
  }

  app::Appearance effectiveAppearance() const override {
    return withAppShell([](AppShellFacet& f) { return f.systemAppearance(); });
  }
  void observeAppearance(std::function<void(app::Appearance)> observer) override {
    const auto now = withAppShell([&](AppShellFacet& f) {
      b_->appearanceObservers.push_back(observer);
      return f.systemAppearance();
    });
    observer(now);
  }

 private:
  // A change of what the button shows changes its width, so the status bar places the items
  // again.
  template <class Work>
  void relayout(Work&& work) {
    withAppShell([&](AppShellFacet& f) {
      work();
      f.placeStatusItems();
    });
  }

  std::shared_ptr<WindowRecord> w_;
  std::shared_ptr<StatusButtonState> b_;
};

class SimStatusItem final : public app::StatusItem {
 public:
  explicit SimStatusItem(std::shared_ptr<WindowRecord> window) : button_(window), window_(std::move(window)) {}
  ~SimStatusItem() override {
    withAppShell([&](AppShellFacet& f) {
      f.removeWindow(window_->number);
      f.placeStatusItems();
    });
  }
  SimStatusItem(const SimStatusItem&) = delete;
  SimStatusItem& operator=(const SimStatusItem&) = delete;

  void setAutosaveName(std::string name) override {
    withAppShell([&](AppShellFacet&) { window_->statusButton->autosaveName = std::move(name); });
  }
  const std::string& autosaveName() const override { return window_->statusButton->autosaveName; }
  app::StatusButton& button() override { return button_; }

 private:
  SimStatusButton button_;
  std::shared_ptr<WindowRecord> window_;
};

}  // namespace
}  // namespace platform::sim

namespace platform::app {

std::unique_ptr<StatusItem> StatusItem::create() {
  auto window = sim::withAppShell([](sim::AppShellFacet& f) { return f.addStatusItem(); });
  if (!window) return nullptr;
  return std::make_unique<sim::SimStatusItem>(std::move(window));
}

}  // namespace platform::app
