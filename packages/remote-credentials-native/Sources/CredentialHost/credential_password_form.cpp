#include "packages/remote-credentials-native/Sources/CredentialHost/credential_password_form.h"

#include <algorithm>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_system_account.h"
#include "platform/application.h"
#include "platform/screens.h"
#include "platform/secure_event_input.h"
#include "platform/system_beep.h"
#include "ui/color.h"
#include "ui/font.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"
#include "ui/window_hosting.h"

namespace credentials {
namespace {

namespace app = platform::app;

constexpr double kContentWidth = 312;
const ui::Color kSecondaryLabel = ui::Color::dynamic(ui::Color::rgb(0, 0, 0, 0.5), ui::Color::rgb(1, 1, 1, 0.55));
const ui::Color kPanelBackground = ui::Color::dynamic(ui::Color::hex(0xECECEC), ui::Color::hex(0x323232));
const ui::Color kFieldBackground = ui::Color::dynamic(ui::Color::whiteColor(), ui::Color::hex(0x1E1E1E));
const ui::Color kAccent = ui::Color::hex(0x0A84FF);
const ui::Color kButtonBackground = ui::Color::dynamic(ui::Color::whiteColor(), ui::Color::hex(0x5A5A5A));

// As wide as offered (and as tall, with `fill`), content placed by `alignment`.
ui::FlexibleFrame filling(ui::Alignment alignment, bool fill = false) {
  ui::FlexibleFrame frame;
  frame.maxWidth = ui::kInfinity;
  if (fill) frame.maxHeight = ui::kInfinity;
  frame.alignment = alignment;
  return frame;
}

ui::View pushButton(const std::string& title, bool primary, std::function<void()> action) {
  return ui::button(std::move(action), [title, primary](bool pressed) {
           return ui::text(title, {.lineLimit = 1})
               .accessibilityLabel(title)
               .font(ui::Font::system(13))
               .foregroundColor(primary ? ui::Color::whiteColor() : ui::Color::primary())
               .padding(ui::EdgeInsets{3, 14, 3, 14})
               .background(ui::fill(ui::Shape::roundedRectangle(5), primary ? kAccent : kButtonBackground))
               .opacity(pressed ? 0.7 : 1);
         })
      .fixedSize();
}

PasswordPanelScene sceneOf(const CredentialLabels& labels, const std::string& account) {
  return PasswordPanelScene{.title = labels.text("title"),
                            .accountLine = labels.accountLine(account),
                            .placeholder = labels.text("password"),
                            .explanation = labels.text("explanation"),
                            .cancelTitle = labels.text("cancel"),
                            .verifyTitle = labels.text("verify")};
}

}  // namespace

CredentialPasswordForm::CredentialPasswordForm(const CredentialLabels& labels, const std::string& account,
                                               Completion completion)
    : completion_(std::move(completion)), scene_(sceneOf(labels, account), changed_) {}

std::shared_ptr<CredentialPasswordForm> CredentialPasswordForm::create(CredentialLabels labels, std::string account,
                                                                       bool /*saveRequired*/, Completion completion) {
  // The panel is as tall as its texts need at its fixed width: it follows its content's size.
  auto window = app::Window::create({.contentRect = {0, 0, kPasswordPanelWidth, kPasswordPanelHeight},
                                     .styleMask = app::kStyleTitled | app::kStyleClosable,
                                     .panel = true,
                                     .followsContentSize = true});
  if (!window) return nullptr;
  std::shared_ptr<CredentialPasswordForm> form(new CredentialPasswordForm(labels, account, std::move(completion)));
  // The heading shows the title; the title bar keeps only its close button over the panel's
  // background.
  window->setTitle(form->scene_.get().title);
  window->setTitleVisible(false);
  window->setTitlebarAppearsTransparent(true);
  form->window_ = std::move(window);
  form->host_ = std::make_shared<ui::ViewHost>(form->root(), ui::Size{kPasswordPanelWidth, kPasswordPanelHeight});
  form->window_->setContent(std::make_shared<ui::WindowHosting>(form->host_, ui::Environment{}, ui::PreferredSizing::ideal));
  std::weak_ptr<CredentialPasswordForm> weak = form;
  // The title bar's close button is a cancellation: the form closes the panel itself, so the
  // window is never closed under it.
  form->window_->setDelegate({.shouldClose =
                                  [weak] {
                                    if (auto self = weak.lock()) self->cancel();
                                    return false;
                                  },
                              .willClose = [weak] {
                                if (auto self = weak.lock()) self->cancel();
                              }});
  return form;
}

CredentialPasswordForm::~CredentialPasswordForm() {
  secureInput(false);
  clearField();
  if (window_) window_->setDelegate({});
}

ui::View CredentialPasswordForm::root() {
  std::weak_ptr<CredentialPasswordForm> weak = weak_from_this();
  return ui::component("CredentialPasswordForm", [weak](ui::Component& c) {
    const auto self = weak.lock();
    if (!self) return ui::emptyView();
    c.observe(self->scene_);
    const PasswordPanelScene& scene = self->scene_.get();
    auto field = c.state<base::SecretBytes>("password", base::SecretBytes());
    self->field_ = field;
    const auto verify = [weak] {
      if (auto form = weak.lock()) form->verify();
    };
    const auto cancel = [weak] {
      if (auto form = weak.lock()) form->cancel();
    };
    auto header = ui::hStack(
        {ui::symbol("lock.fill")
             .font(ui::Font::system(24))
             .foregroundColor(kSecondaryLabel)
             .frame(32, std::nullopt)
             .accessibilityHidden(),
         ui::vStack({ui::text(scene.title).font(ui::Font::system(15, ui::FontWeight::semibold)),
                     ui::text(scene.accountLine).font(ui::Font::system(13)).foregroundColor(kSecondaryLabel)},
                    ui::HorizontalAlignment::leading(), 4)
             .frame(filling(ui::Alignment::leading()))},
        ui::VerticalAlignment::center(), 12);
    auto input = ui::secureField(scene.placeholder, field, {.autofocus = true, .onSubmit = verify})
                     .font(ui::Font::system(13))
                     .padding(ui::EdgeInsets{4, 6, 4, 6})
                     .background(ui::fill(ui::Shape::roundedRectangle(5), kFieldBackground))
                     .frame(filling(ui::Alignment::center()))
                     .fixedSize(false, true);
    auto buttons = ui::hStack({ui::spacer(0), pushButton(scene.cancelTitle, false, cancel),
                               pushButton(scene.verifyTitle, true, verify)},
                              ui::VerticalAlignment::center(), 8);
    return ui::vStack({header,
                       ui::vStack({input, ui::text(scene.explanation).font(ui::Font::system(12)).foregroundColor(kSecondaryLabel).fixedSize(false, true)},
                                  ui::HorizontalAlignment::leading(), 8),
                       buttons},
                      ui::HorizontalAlignment::leading(), 16)
        .frame(kContentWidth, std::nullopt)
        .padding(ui::EdgeInsets{12, 24, 24, 24})
        .frame(filling(ui::Alignment::top(), true))
        .background(ui::fillRect(kPanelBackground))
        .onKey([cancel](ui::Key key) {
          if (key != ui::Key::escape) return false;
          cancel();
          return true;
        })
        .appearance(scene.dark ? ui::Appearance::dark : ui::Appearance::light);
  });
}

void CredentialPasswordForm::present(std::string_view theme) {
  if (!window_ || finished_) return;
  PasswordPanelScene next = scene_.get();
  next.dark = theme == "dark";
  // Shown in its appearance before it is placed and ordered in.
  host_->buildNow([&] { scene_.set(std::move(next)); });
  const auto screens = platform::currentScreens();
  if (const auto* screen = screens.main()) {
    const auto& area = screen->frame;
    const auto size = window_->frame().size();
    window_->setFrame({area.x + (area.width - size.width) / 2, area.y + (area.height - size.height) / 2, size.width,
                       size.height});
  }
  app::activate(true);
  window_->makeKeyAndOrderFront();
  // The password field has the focus from here on: what is typed is nobody else's to record.
  secureInput(true);
}

void CredentialPasswordForm::secureInput(bool on) {
  if (on == secureInput_) return;
  secureInput_ = on;
  if (on) {
    platform::events::enableSecureEventInput();
  } else {
    platform::events::disableSecureEventInput();
  }
}

void CredentialPasswordForm::clearField() {
  // The text it held is wiped as it is let go of.
  if (field_) field_->set(base::SecretBytes());
}

void CredentialPasswordForm::verify() {
  if (finished_ || !field_) return;
  const base::SecretBytes& text = field_->get();
  if (!acceptablePassword(text.view())) {
    // Stays open for a password it can send.
    platform::sound::beep();
    return;
  }
  EnteredPassword entered{text, true};
  finish(std::move(entered));
}

void CredentialPasswordForm::cancel() {
  if (finished_) return;
  finish(CredentialError::cancelled);
}

void CredentialPasswordForm::finish(Result<EnteredPassword> outcome) {
  finished_ = true;
  clearField();
  secureInput(false);
  if (window_) {
    window_->setDelegate({});
    window_->orderOut();
  }
  auto completion = std::move(completion_);
  completion_ = nullptr;
  if (completion) completion(std::move(outcome));
}

}  // namespace credentials
