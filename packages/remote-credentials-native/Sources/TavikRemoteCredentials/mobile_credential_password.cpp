// The viewer's password supply: obtaining the host account's password for the current
// session (typed into the panel, or read from the saved, optionally biometry-protected item),
// saving it once the host accepted it, the saved state of a target, forgetting the saved
// password and switching its biometric protection.

#include <array>
#include <algorithm>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mobile_credential_client.h"
#include "platform/runloop.h"
#include "platform/secure_enclave.h"

namespace credentials {
namespace {

using platform::biometry::ErrorCode;
using platform::biometry::Policy;

// Failures of the saved path after which a setup session shows the panel instead.
constexpr std::array<CredentialError, 5> kFallbackErrors = {
    CredentialError::unavailable, CredentialError::savedPasswordMissing, CredentialError::savedReadDenied,
    CredentialError::savedInteractionRequired, CredentialError::savedReadFailed};

bool fallsBack(CredentialError error) {
  return std::find(kFallbackErrors.begin(), kFallbackErrors.end(), error) != kFallbackErrors.end();
}

std::string promptReason(const CredentialLabels& labels) { return labels.text("biometric"); }

bool biometricsUsable() {
  return !platform::biometry::Context::create()->canEvaluatePolicy(Policy::deviceOwnerAuthenticationWithBiometrics);
}

}  // namespace

void MobileCredentialClient::password(const std::string& handle, bool useSaved, const std::string& locale,
                                      const std::string& theme, Completion<std::string> done) {
  auto found = current(handle);
  if (!found) return done(found.error());
  const SessionRef session = *found;
  if (auto confirmed = session->channel->requireConfirmed(); !confirmed) return done(confirmed.error());
  if (!foreground()) return done(CredentialError::applicationInactive);
  if (!session->account || !vault_) return done(CredentialError::unavailable);
  if (form_ || authentication_ || operationPending_) return done(CredentialError::authenticationBusy);
  operationPending_ = true;
  Completion<std::string> finish = [this, done = std::move(done)](Result<std::string> outcome) {
    operationPending_ = false;
    done(std::move(outcome));
  };
  auto labels = CredentialLabels::load(locale);
  if (!labels) return finish(labels.error());
  if (!session->savedOnly && !useSaved) return panelPath(session, *labels, theme, std::move(finish));
  if (useSaved) return savedPath(session, *labels, theme, std::move(finish));
  // A saved-only session asks nobody.
  if (session->savedBinding && *session->savedBinding != session->binding(*session->account)) {
    return finish(CredentialError::savedBindingChanged);
  }
  finish(CredentialError::savedPasswordMissing);
}

void MobileCredentialClient::panelPath(const SessionRef& session, const CredentialLabels& labels,
                                       const std::string& theme, Completion<std::string> finish) {
  auto completion = [this, session, finish](Result<EnteredPassword> entered) {
    if (session_ == session && form_) {
      // Released once this completion has returned, not from inside the form's own call.
      platform::mainQueue().async([form = std::move(form_)] {});
    }
    if (!entered) return finish(entered.error());
    if (session_ != session || !foreground()) return finish(CredentialError::cancelled);
    if (auto again = current(session->handle); !again) return finish(again.error());
    session->usedSavedPassword = false;
    finish(session->controller->authenticate(entered->password.view(), entered->remember || session->setup));
  };
  auto form = makePrompt_ ? makePrompt_(labels, session->account->name, session->setup, std::move(completion)) : nullptr;
  if (!form) return finish(CredentialError::unavailable);
  form_ = form;
  form->present(theme);
}

void MobileCredentialClient::savedPath(const SessionRef& session, const CredentialLabels& labels,
                                       const std::string& theme, Completion<std::string> finish) {
  const CredentialBinding binding = session->binding(*session->account);
  readProtectedSecret(vault_, binding, promptReason(labels),
                      [this, session, labels, theme, finish](Result<SecretBytes> secret) {
                        std::optional<CredentialError> failure;
                        if (!secret) {
                          failure = secret.error();
                        } else if (session_ != session || !foreground()) {
                          failure = CredentialError::cancelled;
                        } else if (auto again = current(session->handle); !again) {
                          failure = again.error();
                        } else {
                          session->usedSavedPassword = true;
                          auto packet = session->controller->authenticate(secret->view(), false);
                          if (packet) return finish(std::move(packet));
                          failure = packet.error();
                        }
                        if (session_ != session) return finish(CredentialError::cancelled);
                        if (session->savedOnly || !fallsBack(*failure)) return finish(*failure);
                        if (auto confirmed = session->channel->requireConfirmed(); !confirmed) {
                          return finish(confirmed.error());
                        }
                        panelPath(session, labels, theme, finish);
                      });
}

void MobileCredentialClient::readProtectedSecret(std::shared_ptr<const CredentialVault> vault,
                                                 const CredentialBinding& binding, const std::string& reason,
                                                 Completion<SecretBytes> done) {
  auto context = platform::biometry::Context::create();
  authentication_ = context;
  // Reading may wait for the biometric prompt, so it runs off the main thread.
  platform::globalQueue().async([this, vault, binding, reason, context, done] {
    Result<SecretBytes> secret = vault->read(binding, reason, context);
    platform::mainQueue().async([this, context, secret, done] {
      context->invalidate();
      if (authentication_ == context) authentication_.reset();
      done(secret);
    });
  });
}

void MobileCredentialClient::evaluateBiometrics(const std::string& reason, Completion<void> done) {
  auto context = platform::biometry::Context::create();
  authentication_ = context;
  const auto release = [this, context] {
    context->invalidate();
    if (authentication_ == context) authentication_.reset();
  };
  if (context->canEvaluatePolicy(Policy::deviceOwnerAuthenticationWithBiometrics)) {
    release();
    return done(CredentialError::unavailable);
  }
  context->evaluatePolicy(Policy::deviceOwnerAuthenticationWithBiometrics, reason,
                          [release, done](platform::biometry::Outcome outcome) {
                            release();
                            if (!outcome) return done({});
                            const bool cancelled = *outcome == ErrorCode::userCancel ||
                                                   *outcome == ErrorCode::systemCancel ||
                                                   *outcome == ErrorCode::appCancel;
                            done(cancelled ? CredentialError::cancelled : CredentialError::savedReadDenied);
                          });
}

Result<void> MobileCredentialClient::saveVerified(const ChannelIdentity& local, const ChannelIdentity& remote,
                                                  const std::shared_ptr<const CredentialVault>& vault,
                                                  const std::string& key, bool biometric, ByteView secret,
                                                  const CredentialAccount& account) {
  const CredentialBinding binding{local.realm, local.membershipId, local.id, remote.id, remote.publicKey.thumbprint(),
                                  account.recordID, newIdentityID()};
  auto previous = vault->settings(key);
  if (!previous) return previous.failure();
  if (auto stored = vault->store(secret, binding, biometric); !stored) return stored;
  if (auto written = vault->setSettings(key, SavedUnlockSettings{remote.publicKey, binding, biometric}); !written) {
    (void)vault->remove(binding);
    return written;
  }
  if (*previous) (void)vault->remove((*previous)->binding);
  return {};
}

Result<base::Json> MobileCredentialClient::savedSettings(std::string_view realm, std::string_view membership,
                                                         std::string_view authDevice, std::string_view target) {
  auto vault = installationVault();
  if (!vault) return vault.error();
  auto key = settingsKey(realm, membership, authDevice, target);
  if (!key) return key.error();
  auto settings = (*vault)->settings(*key);
  if (!settings) return settings.error();
  const bool biometricAvailable = biometricsUsable() && platform::secure_enclave::isAvailable();
  bool autoUnlock = false;
  if (*settings && (*settings)->targetPublicKey) {
    auto contains = (*vault)->contains((*settings)->binding);
    if (!contains) return contains.error();
    autoUnlock = *contains;
  }
  return base::Json{{"biometricAvailable", biometricAvailable},
                    {"autoUnlock", autoUnlock},
                    {"biometricVerification", autoUnlock && (*settings)->biometric},
                    {"biometricPreferred", *settings ? (*settings)->biometric : true}};
}

Result<void> MobileCredentialClient::forgetSaved(std::string_view realm, std::string_view membership,
                                                 std::string_view authDevice, std::string_view target) {
  close();
  auto vault = installationVault();
  if (!vault) return vault.error();
  auto key = settingsKey(realm, membership, authDevice, target);
  if (!key) return key.error();
  auto settings = (*vault)->settings(*key);
  if (!settings) return settings.error();
  if (!*settings) return {};
  // The settings stay, with the pinned key and the biometric preference.
  return (*vault)->remove((*settings)->binding);
}

void MobileCredentialClient::changeBiometric(std::string_view realm, std::string_view membership,
                                             std::string_view authDevice, std::string_view target, bool enabled,
                                             const std::string& locale, Completion<void> done) {
  if (!foreground() || authentication_ || operationPending_) return done(CredentialError::cancelled);
  auto vault = installationVault();
  if (!vault) return done(vault.error());
  auto key = settingsKey(realm, membership, authDevice, target);
  if (!key) return done(key.error());
  auto settings = (*vault)->settings(*key);
  if (!settings) return done(settings.error());
  if (!*settings) return done(CredentialError::unavailable);
  if ((*settings)->biometric == enabled) return done({});
  operationPending_ = true;
  const std::uint64_t generation = generation_;
  Completion<void> finish = [this, done = std::move(done)](Result<void> outcome) {
    operationPending_ = false;
    done(outcome);
  };
  auto labels = CredentialLabels::load(locale);
  if (!labels) return finish(labels.error());
  const std::string reason = promptReason(*labels);
  auto proceed = [this, vault = *vault, key = *key, settings = **settings, enabled, reason, generation, finish] {
    finishBiometricChange(vault, key, settings, enabled, reason, generation, finish);
  };
  if (!enabled) return proceed();
  evaluateBiometrics(reason, [this, generation, proceed, finish](Result<void> checked) {
    if (!checked) return finish(checked);
    if (!foreground() || generation_ != generation) return finish(CredentialError::cancelled);
    proceed();
  });
}

void MobileCredentialClient::finishBiometricChange(std::shared_ptr<const CredentialVault> vault, std::string key,
                                                   SavedUnlockSettings settings, bool enabled,
                                                   const std::string& reason, std::uint64_t generation,
                                                   Completion<void> done) {
  readProtectedSecret(vault, settings.binding, reason,
                      [this, vault, key, settings, enabled, generation, done](Result<SecretBytes> secret) {
                        if (!secret) return done(secret.error());
                        if (!foreground() || generation_ != generation) return done(CredentialError::cancelled);
                        CredentialBinding binding = settings.binding;
                        binding.protectionVersion = newIdentityID();
                        if (auto stored = vault->store(secret->view(), binding, enabled); !stored) return done(stored);
                        if (auto written = vault->setSettings(key, SavedUnlockSettings{settings.targetPublicKey, binding, enabled});
                            !written) {
                          (void)vault->remove(binding);
                          return done(written);
                        }
                        (void)vault->remove(settings.binding);
                        done({});
                      });
}

}  // namespace credentials
