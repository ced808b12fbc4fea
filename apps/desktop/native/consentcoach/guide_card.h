#pragma once
// The guide card's state: which permission it asks for, whether the application row has been
// dragged, and the completion that follows 1.1 s after both permissions are reported granted.
// What the card shows is derived from that state and published as a scene the card view
// observes; only the card assigns it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "apps/desktop/native/consentcoach/guide_copy.h"
#include "platform/clock.h"
#include "platform/runloop.h"
#include "ui/observable.h"

namespace consentcoach {

enum class Permission { accessibility, screenRecording, complete };
std::string_view rawValue(Permission permission);

// The three renderings: the drag step, waiting for the switch, and complete.
struct CardScene {
  std::string eyebrow;
  std::string title;
  std::string status;
  std::string appName = "Velonix";
  bool dragEnabled = true;
  bool coachVisible = false;
  std::string coachLabel;
  // The row fades a little while held down; the whole card fades behind a drag of the row. Each
  // alpha comes with how long its last change takes to play (0: at once).
  double rowAlpha = 1;
  double rowFade = 0;
  double materialAlpha = 1;
  double materialFade = 0;
  // When the drag coach's repeating motion began; none while it stands still.
  std::optional<platform::MonoTime> coachMotionBegan;
  bool operator==(const CardScene&) const = default;
};

class GuideCard {
 public:
  explicit GuideCard(GuideLocale locale);
  ~GuideCard();
  GuideCard(const GuideCard&) = delete;
  GuideCard& operator=(const GuideCard&) = delete;

  // The host's view of the permissions; both granted arms the completion, any other update
  // cancels it.
  void update(bool accessibilityGranted, bool screenRecordingGranted, bool draggedAccessibility,
              bool draggedScreenRecording);
  // The row's drag: its start dims the card, its end (accepted or not) counts as dragged.
  void dragBegan();
  void dragEnded();
  void setPressed(bool pressed);

  Permission permission() const { return permission_; }
  bool hasBeenDragged() const { return hasBeenDragged_; }
  bool completionArmed() const { return closeTimer_ != nullptr; }
  const GuideCopy& copy() const { return copy_; }
  const CardScene& scene() const { return scene_.get(); }
  // Announced once for each change of what the card shows.
  const ui::Published<CardScene, GuideCard>& publishedScene() const { return scene_; }

  // Told when the completion falls due.
  std::function<void()> onComplete;

 private:
  void render();

  const GuideCopy& copy_;
  Permission permission_ = Permission::accessibility;
  bool hasBeenDragged_ = false;
  bool dragging_ = false;
  bool pressed_ = false;
  double rowFade_ = 0;
  double materialFade_ = 0;
  std::optional<platform::MonoTime> coachMotionBegan_;
  std::unique_ptr<platform::Timer> closeTimer_;
  // Declared before the scene, which announces through it.
  ui::Signal<> changed_;
  ui::Published<CardScene, GuideCard> scene_{CardScene{}, changed_};
  // Lets the completion timer find the card only while it lives.
  std::shared_ptr<GuideCard*> self_ = std::make_shared<GuideCard*>(this);
};

}  // namespace consentcoach
