#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mobile_credential_client.h"

#include <unistd.h>

#include <cstdlib>

#include "base/base64.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_marker.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/local_credential_identity.h"
#include "platform/application.h"
#include "platform/applications.h"
#include "platform/runloop.h"

namespace credentials {
namespace {

using platform::biometry::Policy;

bool fieldFits(std::string_view text) { return !text.empty() && text.size() <= kSettingsKeyFieldMaxBytes; }

std::optional<IdentityRealm> ownerRealm(std::string_view realm) { return identityRealmFromRawValue(realm); }

Result<std::string> compactJson(const base::Json& value) {
  auto text = base::writeJson(value, {.sortKeys = false, .escapeSlash = true});
  if (!text) return CredentialError::invalidMessage;
  return std::move(*text);
}

}  // namespace

Result<std::string> settingsKey(std::string_view realm, std::string_view membership, std::string_view authDevice,
                                std::string_view target) {
  if (!ownerRealm(realm) || !fieldFits(membership) || !fieldFits(authDevice) || !fieldFits(target)) {
    return CredentialError::invalidIdentity;
  }
  const base::Json fields = base::Json::array({realm, membership, authDevice, target});
  const auto text = base::writeJson(fields, {.sortKeys = false, .escapeSlash = true});
  if (!text) return CredentialError::invalidIdentity;
  return base::base64UrlEncode(crypto::sha256(asBytes(*text)));
}

CredentialBinding MobileCredentialClient::Session::binding(const CredentialAccount& host) const {
  CredentialBinding candidate{local.realm, local.membershipId, local.id, remote.id, remote.publicKey.thumbprint(),
                              host.recordID, std::nullopt};
  if (savedBinding) {
    auto withoutVersion = *savedBinding;
    withoutVersion.protectionVersion.reset();
    if (withoutVersion == candidate) candidate.protectionVersion = savedBinding->protectionVersion;
  }
  return candidate;
}

MobileCredentialClient::MobileCredentialClient(std::optional<std::filesystem::path> storageDirectory,
                                               PasswordPromptMaker makePrompt)
    : makePrompt_(std::move(makePrompt)), storageDirectory_(std::move(storageDirectory)) {}

MobileCredentialClient::~MobileCredentialClient() { close(); }

Result<std::filesystem::path> MobileCredentialClient::storageRoot() const {
  if (storageDirectory_) return *storageDirectory_;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return CredentialError::unavailable;
  const auto support = std::filesystem::path(home) / "Library" / "Application Support";
  std::error_code error;
  std::filesystem::create_directories(support, error);
  if (error) return CredentialError::unavailable;
  return support / kStorageFallbackName;
}

Result<std::shared_ptr<const CredentialVault>> MobileCredentialClient::installationVault() const {
  auto root = storageRoot();
  if (!root) return root.error();
  auto installation = loadOrCreateInstallationMarker(*root);
  if (!installation) return installation.error();
  return std::shared_ptr<const CredentialVault>(std::make_shared<CredentialVault>(*installation));
}

bool MobileCredentialClient::foreground() {
  if (platform::app::isActive()) return true;
  const auto front = platform::frontmostApplication();
  return front && front->pid == static_cast<platform::ProcessId>(::getppid());
}

Result<MobileCredentialClient::SessionRef> MobileCredentialClient::current(const std::string& handle) const {
  if (!session_ || session_->handle != handle) return CredentialError::invalidIdentity;
  if (!session_->channel->alive()) return CredentialError::expired;
  return session_;
}

void MobileCredentialClient::close() {
  ++generation_;
  if (session_) {
    session_->controller->close();
    session_.reset();
  }
  if (authentication_) {
    authentication_->invalidate();
    authentication_.reset();
  }
  if (form_) {
    // The panel reports the cancellation to the password operation waiting on it; the form
    // goes once that has run, not from inside its own completion.
    auto form = std::move(form_);
    form->cancel();
    platform::mainQueue().async([form] {});
  }
}

Result<std::string> MobileCredentialClient::configure(std::string_view realm, std::string_view membership,
                                                      std::string_view authDevice, std::string_view /*token*/) {
  const auto parsedRealm = ownerRealm(realm);
  if (!parsedRealm || membership.empty() || authDevice.empty()) return CredentialError::invalidIdentity;
  Owner owner{*parsedRealm, std::string(membership), std::string(authDevice)};
  if (owner_ != owner) {
    close();
    key_.reset();
    vault_.reset();
    owner_ = owner;
  }
  auto root = storageRoot();
  if (!root) return root.error();
  auto installation = loadOrCreateInstallationMarker(*root);
  if (!installation) return installation.error();
  auto key = loadOrCreateInstallationIdentity(*installation, owner.realm);
  if (!key) return key.error();
  key_ = *key;
  vault_ = std::make_shared<CredentialVault>(*installation);
  return LocalCredentialIdentity{1, owner.authDevice, owner.membership, owner.realm, key_->publicKey()}.encoded();
}

void MobileCredentialClient::reset() {
  close();
  owner_.reset();
  key_.reset();
  vault_.reset();
}

Result<std::map<std::string, std::string>> MobileCredentialClient::begin(const std::string& target,
                                                                         const std::string& descriptor, bool setup,
                                                                         bool savedOnly, bool biometric) {
  if (!foreground()) return CredentialError::unavailable;
  if (!owner_ || !key_ || !vault_) return CredentialError::unavailable;
  close();
  const Owner owner = *owner_;
  const auto now = platform::wallNow();
  ChannelIdentity local{owner.authDevice, owner.membership, key_->publicKey(), owner.realm, now};
  auto host = LocalCredentialIdentity::decode(descriptor, target, owner.membership, owner.realm);
  if (!host) return host.error();
  ChannelIdentity remote{host->device, host->membership, host->publicKey, host->realm, now};
  auto key = settingsKey(rawValue(owner.realm), owner.membership, owner.authDevice, target);
  if (!key) return key.error();
  auto saved = vault_->settings(*key);
  if (!saved) return saved.error();
  const bool pinned = savedOnly || (*saved && (*saved)->targetPublicKey);
  if (pinned && !(*saved && (*saved)->targetPublicKey && *(*saved)->targetPublicKey == host->publicKey)) {
    return CredentialError::invalidIdentity;
  }
  if (!setup && !savedOnly) return CredentialError::unavailable;
  auto created = NativeChannel::create(local, remote, key_);
  if (!created) return created.error();
  std::shared_ptr<NativeChannel> channel = std::move(*created);
  if (setup && biometric &&
      platform::biometry::Context::create()->canEvaluatePolicy(Policy::deviceOwnerAuthenticationWithBiometrics)) {
    return CredentialError::unavailable;
  }
  auto save = [local, remote, vault = vault_, settings = *key, biometric](ByteView secret,
                                                                          const CredentialAccount& account) {
    return saveVerified(local, remote, vault, settings, biometric, secret, account);
  };
  auto session = std::make_shared<Session>();
  session->handle = newIdentityID();
  session->channel = channel;
  session->controller = std::make_unique<ControllerCredentialSession>(channel, true, std::move(save));
  session->local = local;
  session->remote = remote;
  session->setup = setup;
  session->savedOnly = savedOnly;
  if (*saved) session->savedBinding = (*saved)->binding;
  session_ = session;
  auto offer = channel->offer();
  if (!offer) return offer.error();
  auto ownDescriptor =
      LocalCredentialIdentity{1, owner.authDevice, owner.membership, owner.realm, key_->publicKey()}.encoded();
  if (!ownDescriptor) return ownDescriptor.error();
  return std::map<std::string, std::string>{
      {"handle", session->handle}, {"offer", std::move(*offer)}, {"descriptor", std::move(*ownDescriptor)}};
}

Result<std::string> MobileCredentialClient::accept(const std::string& handle, const std::string& offer) {
  auto session = current(handle);
  if (!session) return session.error();
  if (auto accepted = (*session)->channel->accept(offer); !accepted) return accepted.error();
  return (*session)->channel->seal({}, "ready");
}

Result<std::string> MobileCredentialClient::receive(const std::string& handle, const std::string& ciphertext) {
  auto found = current(handle);
  if (!found) return found.error();
  const SessionRef session = *found;
  // Whatever fails from here on ends the session; a failure that is no CredentialError reads as
  // an invalid message.
  const auto fail = [this](Failure failure) -> Result<std::string> {
    close();
    return failure.isDecoding() ? CredentialError::invalidMessage : failure.error();
  };
  auto received = session->controller->receive(ciphertext);
  if (!received) return fail(received.failure());
  base::Json outcome;
  if (const auto* ready = std::get_if<ControllerCredentialSession::Ready>(&*received)) {
    session->account = ready->account;
    bool saved = false;
    if (vault_) {
      auto contains = vault_->contains(session->binding(ready->account));
      if (!contains) return fail(contains.error());
      saved = *contains;
    }
    outcome = {{"kind", "ready"}, {"account", ready->account.name}, {"target", session->remote.id}, {"saved", saved}};
  } else if (const auto* result = std::get_if<ControllerCredentialSession::Authenticated>(&*received)) {
    // A saved password the host refused is wrong for good: it goes.
    if (!result->accepted && session->usedSavedPassword && session->account && vault_) {
      if (auto removed = vault_->remove(session->binding(*session->account)); !removed) return fail(removed.error());
    }
    outcome = {{"kind", "authenticated"}, {"accepted", result->accepted}};
  } else {
    // This client sends no desktop requests, so nothing may answer one.
    return fail(CredentialError::invalidMessage);
  }
  auto text = compactJson(outcome);
  if (!text) return fail(text.error());
  return text;
}

Result<std::string> MobileCredentialClient::authenticationStatus(const std::string& handle) {
  auto session = current(handle);
  if (!session) return session.error();
  return (*session)->controller->authenticationStatus();
}

std::optional<std::string> MobileCredentialClient::end(const std::string& handle) {
  if (!session_ || session_->handle != handle) return std::nullopt;
  std::optional<std::string> revoke;
  // Before the host's "ready" nothing but "ready" can be sealed; the revoke is then skipped.
  if (auto packet = session_->channel->seal({}, "revoke")) revoke = std::move(*packet);
  close();
  return revoke;
}

}  // namespace credentials
