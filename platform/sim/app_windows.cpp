// The program's side of this application's windows: handles over the facet's window records.
// State changes are made under the world lock; the content and the delegate are called on the
// main thread outside it.

#include "platform/app_window.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/sim/app_shell_facet.h"

namespace platform::sim {
namespace {

// Reads or writes window state under the world lock.
template <class Work>
auto underLock(Work&& work) {
  return withAppShell([&](AppShellFacet&) { return work(); });
}

// Tells the delegates of a change of key window, outside the lock.
void tellKeyChange(const std::shared_ptr<WindowRecord>& resigned, const std::shared_ptr<WindowRecord>& became) {
  if (resigned && resigned->delegate.didResignKey) resigned->delegate.didResignKey();
  if (became && became->delegate.didBecomeKey) became->delegate.didBecomeKey();
}

// The content of `record` prefers `wanted`: a window that follows its content moves there, its
// top left corner staying put, and the content takes the new size; then the delegate is told.
void contentPrefers(const std::shared_ptr<WindowRecord>& record, const app::PreferredContentSize& wanted) {
  std::optional<Size> resized;
  const auto [content, tell] = withAppShell([&](AppShellFacet& f) {
    const Rect now = record->frame.to;
    const Rect next{now.x, now.maxY() - wanted.size.height, wanted.size.width, wanted.size.height};
    if (record->options.followsContentSize && next != now) {
      const Duration duration = wanted.motion ? wanted.motion->duration : Duration::zero();
      if (wanted.motion) {
        record->frame.animateTo(next, monotonicNow(), duration, wanted.motion->progress);
      } else {
        record->frame.set(next);
      }
      f.publish(*record);
      f.record("window-follows-content", {{"window", record->number},
                                          {"width", next.width},
                                          {"height", next.height},
                                          {"duration", toSeconds(duration)}});
      if (next.size() != now.size()) resized = next.size();
    }
    return std::pair{record->content, record->delegate.contentPrefersSize};
  });
  if (resized && content) content->setSize(*resized);
  if (tell) tell(wanted.size);
}

class SimAppWindow final : public app::Window {
 public:
  explicit SimAppWindow(std::shared_ptr<WindowRecord> record) : r_(std::move(record)) {}
  ~SimAppWindow() override {
    const auto willClose = underLock([&] { return r_->closed ? std::function<void()>() : r_->delegate.willClose; });
    if (willClose) willClose();
    const auto resigned = withAppShell([&](AppShellFacet& f) {
      auto was = f.keyWindow() == r_->number ? f.resignKey() : nullptr;
      f.removeWindow(r_->number);
      return was;
    });
    (void)resigned;  // a closing window is not told it resigned key
  }
  SimAppWindow(const SimAppWindow&) = delete;
  SimAppWindow& operator=(const SimAppWindow&) = delete;

  std::uint32_t windowNumber() const override { return r_->number; }
  std::uint64_t styleMask() const override { return r_->options.styleMask; }
  bool isPanel() const override { return r_->options.panel; }

  void setLevel(int level) override {
    change([&] { r_->level = level; });
  }
  int level() const override {
    return underLock([&] { return r_->level; });
  }
  void setCollectionBehavior(std::uint64_t behavior) override {
    change([&] { r_->collectionBehavior = behavior; });
  }
  std::uint64_t collectionBehavior() const override {
    return underLock([&] { return r_->collectionBehavior; });
  }
  void setOpaque(bool opaque) override {
    change([&] { r_->opaque = opaque; });
  }
  void setHasShadow(bool shadow) override {
    change([&] { r_->hasShadow = shadow; });
  }
  void setHidesOnDeactivate(bool hides) override {
    change([&] { r_->hidesOnDeactivate = hides; });
  }
  void setMovable(bool movable) override {
    change([&] { r_->movable = movable; });
  }
  void setTitle(std::string title) override {
    change([&] { r_->title = std::move(title); });
  }
  void setTitleVisible(bool visible) override {
    change([&] { r_->titleVisible = visible; });
  }
  void setTitlebarAppearsTransparent(bool transparent) override {
    change([&] { r_->titlebarAppearsTransparent = transparent; });
  }

  bool canBecomeKey() const override { return r_->options.canBecomeKey && !r_->statusButton; }
  bool canBecomeMain() const override { return r_->options.canBecomeMain && !r_->statusButton; }
  bool isKey() const override {
    return Desktop::instance().facet<AppShellFacet>().isShownKey(r_->number);
  }

  double alpha() const override {
    return underLock([&] { return r_->alpha.at(monotonicNow()); });
  }
  void setAlpha(double alpha) override {
    change([&] { r_->alpha.set(std::clamp(alpha, 0.0, 1.0)); });
  }
  Rect frame() const override {
    return underLock([&] { return r_->frame.at(monotonicNow()); });
  }
  void setFrame(Rect frame) override {
    const Size before = underLock([&] { return r_->frame.to.size(); });
    change([&] { r_->frame.set(frame); });
    resizeContent(before, frame.size());
  }
  void animate(const app::AnimationGroup& group, std::optional<double> alpha, std::optional<Rect> frame,
               Block completion) override {
    const Size before = underLock([&] { return r_->frame.to.size(); });
    change([&] {
      const auto now = monotonicNow();
      if (alpha) r_->alpha.animateTo(std::clamp(*alpha, 0.0, 1.0), now, group.duration, group.curve);
      if (frame) r_->frame.animateTo(*frame, now, group.duration, group.curve);
      withAppShell([&](AppShellFacet& f) {
        f.record("window-animated", {{"window", r_->number},
                                     {"duration", toSeconds(group.duration)},
                                     {"curve", {group.curve.x1, group.curve.y1, group.curve.x2, group.curve.y2}}});
      });
    });
    if (frame) resizeContent(before, frame->size());
    if (completion) mainQueue().asyncAfter(group.duration, std::move(completion));
  }

  void setContentMinSize(Size size) override {
    change([&] { r_->contentMinSize = {std::max(0.0, size.width), std::max(0.0, size.height)}; });
  }
  Size contentMinSize() const override {
    return underLock([&] { return r_->contentMinSize; });
  }

  void orderFront() override {
    withAppShell([&](AppShellFacet& f) {
      r_->closed = false;
      r_->miniaturized = false;
      f.orderFront(*r_);
    });
  }
  void makeKeyAndOrderFront() override {
    orderFront();
    if (!canBecomeKey()) return;
    const auto resigned = withAppShell([&](AppShellFacet& f) { return f.makeKey(r_); });
    tellKeyChange(resigned, resigned == r_ ? nullptr : r_);
  }
  void orderOut() override {
    const auto resigned = withAppShell([&](AppShellFacet& f) {
      auto was = f.keyWindow() == r_->number ? f.resignKey() : nullptr;
      f.orderOut(*r_);
      return was;
    });
    tellKeyChange(resigned, nullptr);
  }
  bool isVisible() const override {
    return underLock([&] { return r_->visible; });
  }
  void miniaturize() override {
    const auto resigned = withAppShell([&](AppShellFacet& f) {
      const bool wasShown = r_->visible && !r_->miniaturized;
      if (!f.setMiniaturized(*r_, true) || !wasShown) return std::shared_ptr<WindowRecord>();
      return f.keyWindow() == r_->number ? f.resignKey() : nullptr;
    });
    tellKeyChange(resigned, nullptr);
  }
  void deminiaturize() override {
    withAppShell([&](AppShellFacet& f) { f.setMiniaturized(*r_, false); });
  }
  bool isMiniaturized() const override {
    return underLock([&] { return r_->miniaturized; });
  }

  double backingScaleFactor() const override {
    if (auto s = screen()) return s->backingScale;
    const auto screens = currentScreens();
    return screens.main() ? screens.main()->backingScale : 1.0;
  }
  std::optional<Screen> screen() const override {
    const Rect f = frame();
    const auto screens = currentScreens();
    std::optional<Screen> best;
    double bestArea = 0;
    for (const auto& s : screens.screens) {
      const Rect overlap = intersection(s.frame, f);
      const double area = overlap.width * overlap.height;
      if (area > bestArea) {
        bestArea = area;
        best = s;
      }
    }
    return best;
  }

  void setContent(std::shared_ptr<app::WindowContent> content) override {
    const auto [size, appearance, replaced] = withAppShell([&](AppShellFacet& f) {
      auto was = std::exchange(r_->content, content);
      return std::tuple{r_->frame.to.size(), f.effectiveAppearance(), std::move(was)};
    });
    if (replaced && replaced != content) replaced->setOnPreferredSize(nullptr);
    if (!content) return;
    std::weak_ptr<WindowRecord> weak = r_;
    auto heard = std::make_shared<bool>(false);
    content->setOnPreferredSize([weak, heard](const app::PreferredContentSize& wanted) {
      *heard = true;
      if (auto record = weak.lock()) contentPrefers(record, wanted);
    });
    content->setAppearance(appearance);
    content->setSize(size);
    // What it preferred before it came here, unless taking the window's size changed it.
    if (const auto preferred = content->preferredSize(); preferred && !*heard) {
      contentPrefers(r_, {.size = *preferred, .motion = std::nullopt});
    }
  }
  app::WindowContent* content() const override {
    return underLock([&] { return r_->content.get(); });
  }
  void setDelegate(app::WindowDelegate delegate) override {
    change([&] { r_->delegate = std::move(delegate); });
  }

 private:
  template <class Change>
  void change(Change&& work) {
    withAppShell([&](AppShellFacet& f) {
      work();
      f.publish(*r_);
    });
  }
  // The content takes the window's size; it never asks for another.
  void resizeContent(Size before, Size after) {
    if (before == after) return;
    if (auto* content = this->content()) content->setSize(after);
  }

  std::shared_ptr<WindowRecord> r_;
};

}  // namespace
}  // namespace platform::sim

namespace platform::app {

std::unique_ptr<Window> Window::create(const WindowOptions& options) {
  auto record = sim::withAppShell([&](sim::AppShellFacet& f) { return f.addWindow(options); });
  if (!record) return nullptr;
  return std::make_unique<sim::SimAppWindow>(std::move(record));
}

std::vector<std::uint32_t> applicationWindows() {
  return sim::withAppShell([](sim::AppShellFacet& f) {
    std::vector<std::uint32_t> numbers;
    for (const auto& w : f.windows()) numbers.push_back(w->number);
    return numbers;
  });
}

}  // namespace platform::app
