#pragma once
// The password panel: a small window of the application that asks the local user for the
// remote account's password (a lock symbol, a title, the account line, a secure field, an
// explanation, Cancel and the confirm button) and reports it, or a cancellation, exactly once.
// The field never gives its text away: not to accessibility, not to dumps or pictures, and the
// text is wiped as soon as it was taken. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_labels.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/password_prompt.h"
#include "platform/app_window.h"
#include "ui/component.h"
#include "ui/observable.h"
#include "ui/view_host.h"

namespace credentials {

inline constexpr double kPasswordPanelWidth = 360;
inline constexpr double kPasswordPanelHeight = 220;

// What the panel shows: its texts in the language it was made for, and its appearance.
struct PasswordPanelScene {
  std::string title;
  std::string accountLine;
  std::string placeholder;
  std::string explanation;
  std::string cancelTitle;
  std::string verifyTitle;
  bool dark = false;
  bool operator==(const PasswordPanelScene&) const = default;
};

class CredentialPasswordForm final : public PasswordPrompt,
                                     public std::enable_shared_from_this<CredentialPasswordForm> {
 public:
  // Builds the panel; nothing is shown yet. `saveRequired` has no effect: a typed password is
  // always offered for saving. None when the window server refuses the window.
  static std::shared_ptr<CredentialPasswordForm> create(CredentialLabels labels, std::string account,
                                                        bool saveRequired, Completion completion);
  ~CredentialPasswordForm() override;

  // Shows the panel centred on the main screen, in the dark appearance exactly for "dark",
  // activates the application and gives the field the focus.
  void present(std::string_view theme) override;
  // What the confirm button and Return do: a password of 1 to 4096 bytes without a zero byte
  // completes the form; anything else beeps and keeps it open.
  void verify();
  // What Cancel, Escape and the title bar's close button do; also how the viewer ends an open
  // panel.
  void cancel() override;
  bool finished() const { return finished_; }
  platform::app::Window* window() const { return window_.get(); }

  CredentialPasswordForm(const CredentialPasswordForm&) = delete;
  CredentialPasswordForm& operator=(const CredentialPasswordForm&) = delete;

 private:
  CredentialPasswordForm(const CredentialLabels& labels, const std::string& account, Completion completion);
  // The panel's views, following its published scene.
  ui::View root();
  // Empties the field, wiping what it held.
  void clearField();
  void finish(Result<EnteredPassword> outcome);
  // Secure event input while the field may take typing.
  void secureInput(bool on);

  Completion completion_;
  // Declared before the scene, which announces through it.
  ui::Signal<> changed_;
  ui::Published<PasswordPanelScene> scene_;
  bool finished_ = false;
  bool secureInput_ = false;
  std::unique_ptr<platform::app::Window> window_;
  std::shared_ptr<ui::ViewHost> host_;
  // The field's state, as the panel's body made it; set once the body has run.
  std::optional<ui::State<base::SecretBytes>> field_;
};

}  // namespace credentials
