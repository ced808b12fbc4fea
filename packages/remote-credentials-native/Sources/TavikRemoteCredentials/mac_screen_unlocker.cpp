#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_screen_unlocker.h"

#include <optional>
#include <string>

#include "base/text.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_console_state.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_login_window.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/native_channel.h"
#include "platform/events.h"
#include "platform/key_codes.h"
#include "platform/runloop.h"
#include "platform/user_activity.h"

namespace credentials {
namespace {

namespace ax = platform::ax;

constexpr double kPrepareSeconds = 3;
constexpr double kGoButtonSeconds = 2;
constexpr double kUnlockSeconds = 7;
constexpr platform::Duration kPreparePoll = std::chrono::milliseconds(100);
constexpr platform::Duration kGoButtonPoll = std::chrono::milliseconds(50);
constexpr platform::Duration kUnlockPoll = std::chrono::milliseconds(100);
constexpr float kActionTimeout = 2.0F;

double now() { return NativeChannel::systemUptime(); }
bool met(double start, double seconds) { return start + seconds > now(); }

// One unlock from its checks to its clean-up. Each step runs on the main queue; a wait hands
// the next step to a delayed block that keeps the run alive.
class UnlockRun : public std::enable_shared_from_this<UnlockRun> {
 public:
  UnlockRun(MacSystemAccount account, SecretBytes password, MacScreenUnlocker::CurrentCheck current,
            Completion<void> done)
      : account_(std::move(account)), password_(std::move(password)), current_(std::move(current)), done_(std::move(done)) {}

  void start() {
    if (auto r = current_(); !r) return finish(r.error());
    auto console = MacConsoleState::read(account_);
    if (!console) return finish(console.error());
    if (!console->locked) return finish({});
    if (password_.empty() || !base::isValidUtf8(asText(password_.view()))) return finish(CredentialError::invalidMessage);
    assertion_ = platform::declareRemoteUserActivity(kUnlockActivityName);
    if (!assertion_) return finish(CredentialError::unlockUnavailable);
    prepareStart_ = now();
    preparePass();
  }

 private:
  void after(platform::Duration delay, void (UnlockRun::*step)()) {
    platform::mainQueue().asyncAfter(delay, [self = shared_from_this(), step] { ((*self).*step)(); });
  }

  // ---- Bringing up the password field (at most 3 s) ------------------------------------------

  void preparePass() {
    if (!met(prepareStart_, kPrepareSeconds)) return finish(CredentialError::unlockUnavailable);
    if (auto r = current_(); !r) return finish(r.error());
    auto first = collectLoginWindow(account_, std::nullopt);
    if (!first) {
      if (first.error() == CredentialError::unlockUnavailable) return after(kPreparePoll, &UnlockRun::preparePass);
      return finish(first.error());
    }
    if (auto field = MacUnlockProfile::selectField(first->nodes)) {
      target_ = LoginWindowTarget{std::move(*first), *field};
      return typePassword();
    }
    if (returnPosted_) return after(kPreparePoll, &UnlockRun::preparePass);
    auto firstLabel = MacUnlockProfile::presentationLabel(first->nodes);
    if (!firstLabel) return after(kPreparePoll, &UnlockRun::preparePass);
    auto second = collectLoginWindow(account_, std::nullopt);
    if (!second) return finish(second.error());
    auto secondLabel = MacUnlockProfile::presentationLabel(second->nodes);
    if (!secondLabel) return finish(secondLabel.error());
    const auto at = [](const LoginWindowSnapshot& s, int i) { return s.elements[static_cast<std::size_t>(i)]; };
    if (!(second->launch == first->launch && second->elements[0] == first->elements[0] &&
          at(*second, *secondLabel) == at(*first, *firstLabel))) {
      return finish(CredentialError::invalidIdentity);
    }
    const auto down = platform::events::Event::keyboard(nullptr, platform::keys::kReturn, true);
    const auto up = platform::events::Event::keyboard(nullptr, platform::keys::kReturn, false);
    if (!down || !up) return finish(CredentialError::unlockUnavailable);
    platform::events::postAtHidTap(*down);
    platform::events::postAtHidTap(*up);
    returnPosted_ = true;
    after(kPreparePoll, &UnlockRun::preparePass);
  }

  // ---- Typing, the go button and the press ---------------------------------------------------

  void typePassword() {
    if (auto r = current_(); !r) return finish(r.error());
    if (auto v = validateLoginWindow(*target_, account_, false); !v) return finish(v.error());
    auto field = fieldElement();
    ax::setMessagingTimeout(field, kActionTimeout);
    ax::Value text{std::string(asText(password_.view()))};
    const auto set = ax::setAttributeValue(field, "AXValue", text);
    auto& typed = std::get<std::string>(text.data);
    wipe(typed.data(), typed.size());
    cleanupNeeded_ = true;
    if (set != ax::Error::success) return finish(CredentialError::unlockUnavailable);
    if (auto r = current_(); !r) return finish(r.error());
    goStart_ = now();
    waitForGoButton();
  }

  void waitForGoButton() {
    if (!met(goStart_, kGoButtonSeconds)) return finish(CredentialError::unlockUnavailable);
    if (auto r = current_(); !r) return finish(r.error());
    auto snapshot = validateLoginWindow(*target_, account_, false);
    if (!snapshot) return finish(snapshot.error());
    auto selection = MacUnlockProfile::select(snapshot->nodes);
    if (!selection) return after(kGoButtonPoll, &UnlockRun::waitForGoButton);
    const auto button = snapshot->elements[static_cast<std::size_t>(selection->button)];
    press(button);
  }

  void press(const ax::Element& firstButton) {
    if (auto r = current_(); !r) return finish(r.error());
    auto snapshot = validateLoginWindow(*target_, account_, false);
    if (!snapshot) return finish(snapshot.error());
    auto selection = MacUnlockProfile::select(snapshot->nodes);
    if (!selection) return finish(selection.error());
    auto button = snapshot->elements[static_cast<std::size_t>(selection->button)];
    if (!(button == firstButton)) return finish(CredentialError::unlockUnavailable);
    ax::setMessagingTimeout(button, kActionTimeout);
    const auto pressed = ax::performAction(button, "AXPress");
    if (pressed != ax::Error::success && pressed != ax::Error::cannotComplete) {
      return finish(CredentialError::unlockUnavailable);
    }
    unlockStart_ = now();
    waitForUnlock();
  }

  void waitForUnlock() {
    if (!met(unlockStart_, kUnlockSeconds)) return finish(CredentialError::unlockUnavailable);
    if (auto r = current_(); !r) return finish(r.error());
    auto console = MacConsoleState::read(account_);
    if (!console) return finish(console.error());
    if (!console->locked) return finish({});
    after(kUnlockPoll, &UnlockRun::waitForUnlock);
  }

  // ---- The way out ---------------------------------------------------------------------------

  ax::Element fieldElement() const {
    return target_->snapshot.elements[static_cast<std::size_t>(target_->selection.field)];
  }

  // Best effort: only a login window that still validates as the target's own window is
  // touched.
  void cleanUp() {
    if (!cleanupNeeded_ || !target_) return;
    if (!validateLoginWindow(*target_, account_, true)) return;
    auto field = fieldElement();
    ax::setMessagingTimeout(field, kActionTimeout);
    (void)ax::setAttributeValue(field, "AXValue", ax::Value(std::string()));
  }

  void finish(Result<void> outcome) {
    cleanUp();
    if (assertion_) platform::releasePowerAssertion(*assertion_);
    assertion_.reset();
    target_.reset();
    password_.clear();
    auto done = std::move(done_);
    done(outcome);
  }

  MacSystemAccount account_;
  SecretBytes password_;
  MacScreenUnlocker::CurrentCheck current_;
  Completion<void> done_;
  std::optional<platform::PowerAssertionId> assertion_;
  std::optional<LoginWindowTarget> target_;
  bool returnPosted_ = false;
  bool cleanupNeeded_ = false;
  double prepareStart_ = 0;
  double goStart_ = 0;
  double unlockStart_ = 0;
};

}  // namespace

void MacScreenUnlocker::unlock(MacSystemAccount account, SecretBytes password, CurrentCheck current,
                               Completion<void> done) {
  if (*busy_) return done(CredentialError::unlockUnavailable);
  *busy_ = true;
  // A run's delayed blocks may outlast the unlocker at the end of the process.
  auto run = std::make_shared<UnlockRun>(std::move(account), std::move(password), std::move(current),
                                         [busy = std::weak_ptr<bool>(busy_), done = std::move(done)](Result<void> outcome) {
                                           if (auto flag = busy.lock()) *flag = false;
                                           done(outcome);
                                         });
  run->start();
}

}  // namespace credentials
