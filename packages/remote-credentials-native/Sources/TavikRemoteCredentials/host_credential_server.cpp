#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/host_credential_server.h"

#include <set>

#include "base/text.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_marker.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/local_credential_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_console_state.h"

namespace credentials {
namespace {

double uptime() { return NativeChannel::systemUptime(); }

Result<bool> screenLocked(const MacSystemAccount& account) {
  auto state = MacConsoleState::read(account);
  if (!state) return state.error();
  return state->locked;
}

}  // namespace

HostCredentialServer::HostCredentialServer(std::filesystem::path directory)
    : directory_(std::move(directory)),
      limiter_(std::make_shared<CredentialAttemptLimiter>(uptime)),
      self_(std::make_shared<HostCredentialServer*>(this)) {}

HostCredentialServer::~HostCredentialServer() { closeAll(); }

Result<std::string> HostCredentialServer::configure(std::string_view realm, std::string_view membership,
                                                    std::string_view authDevice, std::string_view /*token*/) {
  const auto parsed = identityRealmFromRawValue(realm);
  if (!parsed || membership.empty() || authDevice.empty()) return CredentialError::invalidIdentity;
  const Owner owner{*parsed, std::string(membership), std::string(authDevice)};
  if (!owner_ || *owner_ != owner) {
    closeAll();
    owner_.reset();
    key_.reset();
    owner_ = owner;
  }
  auto installation = loadOrCreateInstallationMarker(directory_);
  if (!installation) return installation.error();
  auto key = loadOrCreateInstallationIdentity(*installation, owner.realm);
  if (!key) return key.error();
  key_ = *key;
  return LocalCredentialIdentity{1, owner.authDevice, owner.membership, owner.realm, key_->publicKey()}.encoded();
}

Result<void> HostCredentialServer::updateToken(std::string_view realm, std::string_view membership,
                                               std::string_view /*token*/) {
  if (!owner_ || realm != rawValue(owner_->realm) || membership != owner_->membership) return CredentialError::cancelled;
  return {};
}

Result<StringMap> HostCredentialServer::relayHeaders() { return CredentialError::unavailable; }

Result<StringMap> HostCredentialServer::begin(std::string_view peer, std::string_view offer, std::string_view descriptor) {
  (void)status();
  std::optional<std::string> previous;
  if (const auto it = candidates_.find(peer); it != candidates_.end()) {
    const Session& candidate = sessions_.at(it->second);
    if (candidate.offer == offer) {
      auto local = candidate.channel->offer();
      if (!local) return local.error();
      return StringMap{{"handle", candidate.handle}, {"offer", *local}};
    }
    previous = it->second;
  }
  if (!owner_ || !key_) return CredentialError::unavailable;
  std::set<std::string, std::less<>> peers;
  for (const auto& [handle, session] : sessions_) peers.insert(session.peer);
  if (peers.size() >= kMaxPeers && !active_.contains(peer) && !previous) return CredentialError::unavailable;

  const auto checkedAt = platform::wallNow();
  ChannelIdentity local{owner_->authDevice, owner_->membership, key_->publicKey(), owner_->realm, checkedAt};
  auto remoteDescriptor = LocalCredentialIdentity::decode(descriptor, peer, owner_->membership, owner_->realm);
  if (!remoteDescriptor) return remoteDescriptor.error();
  ChannelIdentity remote{remoteDescriptor->device, remoteDescriptor->membership, remoteDescriptor->publicKey,
                         remoteDescriptor->realm, checkedAt};
  auto account = MacSystemAccount::current();
  if (!account) return account.error();
  if (auto console = MacConsoleState::read(*account); !console) return console.error();
  auto created = NativeChannel::create(std::move(local), std::move(remote), key_);
  if (!created) return created.error();
  std::shared_ptr<NativeChannel> channel = std::move(*created);
  if (auto accepted = channel->accept(offer); !accepted) return accepted.error();
  auto localOffer = channel->offer();
  if (!localOffer) return localOffer.error();

  const std::string handle = newIdentityID();
  std::weak_ptr<HostCredentialServer*> weak = self_;
  const MacSystemAccount owned = *account;
  auto host = std::make_shared<HostCredentialSession>(
      channel, CredentialAccount{account->recordID, account->name}, limiter_,
      [weak, handle, owned](SecretBytes password, Completion<void> done) {
        const auto server = weak.lock();
        if (!server) return done(CredentialError::cancelled);
        (*server)->verifyAndUnlock(handle, owned, std::move(password), std::move(done));
      });
  const double pendingUntil = uptime() + kCandidateSeconds;
  if (previous) closeHandle(*previous);
  sessions_[handle] = Session{handle, std::string(peer), std::string(offer), pendingUntil, *account, channel, host};
  candidates_[std::string(peer)] = handle;
  return StringMap{{"handle", handle}, {"offer", *localOffer}};
}

bool HostCredentialServer::isCandidate(const Session& session) const {
  const auto it = candidates_.find(session.peer);
  return it != candidates_.end() && it->second == session.handle;
}

Result<HostCredentialServer::Session> HostCredentialServer::current(std::string_view peer, std::string_view handle) {
  const auto it = sessions_.find(handle);
  if (it == sessions_.end() || it->second.peer != peer) return CredentialError::invalidIdentity;
  if (auto valid = validate(it->second); !valid) return valid.error();
  return it->second;
}

Result<void> HostCredentialServer::validate(const Session& session) {
  const bool candidate = isCandidate(session);
  if (candidate && uptime() >= session.pendingUntil) return CredentialError::expired;
  if (!session.channel->alive()) return CredentialError::expired;
  // Only a candidate that has not authenticated may go on while the screen is locked.
  const bool needsUnlocked = !(candidate && !session.host->authenticationSession());
  auto locked = screenLocked(session.account);
  if (!locked) return locked.error();
  if (needsUnlocked && *locked) return CredentialError::unlockUnavailable;
  return {};
}

Result<void> HostCredentialServer::checkAttempt(const std::string& handle) {
  const auto it = sessions_.find(handle);
  if (it == sessions_.end() || !isCandidate(it->second)) return CredentialError::cancelled;
  return validate(it->second);
}

void HostCredentialServer::verifyAndUnlock(const std::string& handle, const MacSystemAccount& account,
                                           SecretBytes password, Completion<void> done) {
  if (auto r = checkAttempt(handle); !r) return done(r);
  if (auto r = account.verify(password.view()); !r) return done(r);
  if (auto r = checkAttempt(handle); !r) return done(r);
  std::weak_ptr<HostCredentialServer*> weak = self_;
  const auto stillCurrent = [weak, handle]() -> Result<void> {
    const auto server = weak.lock();
    if (!server) return CredentialError::cancelled;
    return (*server)->checkAttempt(handle);
  };
  unlocker_.unlock(account, std::move(password), stillCurrent,
                   [stillCurrent, account, done = std::move(done)](Result<void> unlocked) {
                     if (!unlocked) return done(unlocked);
                     if (auto r = stillCurrent(); !r) return done(r);
                     auto locked = screenLocked(account);
                     if (!locked) return done(locked.error());
                     if (*locked) return done(CredentialError::unlockUnavailable);
                     done({});
                   });
}

void HostCredentialServer::receive(std::string_view peer, std::string_view handle, std::string_view ciphertext,
                                   Completion<StringMap> done) {
  auto session = current(peer, handle);
  if (!session) return done(session.error());
  std::weak_ptr<HostCredentialServer*> weak = self_;
  auto host = session->host;
  host->receive(ciphertext, [weak, peer = std::string(peer), handle = std::string(handle), host,
                             done = std::move(done)](Result<Delivery> delivery) {
    if (!delivery) return done(delivery.error());
    const auto server = weak.lock();
    if (!server) return done(CredentialError::cancelled);
    (*server)->delivered(peer, handle, host, std::move(*delivery), done);
  });
}

void HostCredentialServer::delivered(const std::string& peer, const std::string& handle,
                                     const std::shared_ptr<HostCredentialSession>& host, Delivery delivery,
                                     const Completion<StringMap>& done) {
  if (delivery.kind == Delivery::Kind::closed) {
    closeHandle(handle);
    return done(StringMap{{"kind", "closed"}});
  }
  const auto stored = sessions_.find(handle);
  if (stored == sessions_.end() || stored->second.host != host) return done(CredentialError::cancelled);
  auto session = current(peer, handle);
  if (!session) return done(session.error());
  if (isCandidate(*session) && host->authenticationSession()) {
    auto locked = screenLocked(session->account);
    if (!locked) return done(locked.error());
    if (*locked) return done(CredentialError::unlockUnavailable);
    if (const auto old = active_.find(peer); old != active_.end()) closeHandle(std::string(old->second));
    candidates_.erase(peer);
    active_[peer] = handle;
  }
  if (delivery.kind == Delivery::Kind::reply) return done(StringMap{{"kind", "reply"}, {"ciphertext", delivery.ciphertext}});
  const auto activeHandle = active_.find(peer);
  const auto authorization = host->authenticationSession();
  const std::string_view body = asText(delivery.payload);
  if (activeHandle == active_.end() || activeHandle->second != handle || !authorization || !base::isValidUtf8(body)) {
    return done(CredentialError::invalidMessage);
  }
  done(StringMap{{"kind", "command"}, {"id", delivery.id}, {"body", std::string(body)}, {"authenticationSession", *authorization}});
}

Result<std::string> HostCredentialServer::response(std::string_view peer, std::string_view handle, std::string_view id,
                                                   std::string_view body, bool success) {
  auto session = current(peer, handle);
  if (!session) return session.error();
  auto locked = screenLocked(session->account);
  if (!locked) return locked.error();
  if (*locked) return CredentialError::unlockUnavailable;
  return session->host->response(id, asBytes(body), success);
}

StringMap HostCredentialServer::status() {
  StringMap authorized;
  std::vector<std::string> handles;
  for (const auto& [handle, session] : sessions_) handles.push_back(handle);
  for (const auto& handle : handles) {
    const auto it = sessions_.find(handle);
    if (it == sessions_.end()) continue;
    const Session session = it->second;
    if (!validate(session)) {
      closeHandle(handle);
      continue;
    }
    const auto active = active_.find(session.peer);
    if (active == active_.end() || active->second != handle) continue;
    if (!session.channel->alive()) {
      session.host->close();
      continue;
    }
    if (session.channel->peerConfirmed() && session.host->authorization()) {
      authorized[session.peer] = *session.host->authorization();
    }
  }
  return authorized;
}

void HostCredentialServer::closeHandle(const std::string& handle) {
  const auto it = sessions_.find(handle);
  if (it == sessions_.end()) return;
  const Session session = std::move(it->second);
  sessions_.erase(it);
  session.host->close();
  if (const auto a = active_.find(session.peer); a != active_.end() && a->second == handle) active_.erase(a);
  if (const auto c = candidates_.find(session.peer); c != candidates_.end() && c->second == handle) candidates_.erase(c);
}

void HostCredentialServer::close(std::string_view peer) {
  if (const auto a = active_.find(peer); a != active_.end()) closeHandle(std::string(a->second));
  if (const auto c = candidates_.find(peer); c != candidates_.end()) closeHandle(std::string(c->second));
}

void HostCredentialServer::closeAll() {
  for (auto& [handle, session] : sessions_) session.host->close();
  sessions_.clear();
  active_.clear();
  candidates_.clear();
}

void HostCredentialServer::reset() {
  closeAll();
  owner_.reset();
  key_.reset();
}

}  // namespace credentials
