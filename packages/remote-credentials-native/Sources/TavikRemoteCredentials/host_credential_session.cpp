#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/host_credential_session.h"

#include "base/uuid.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_system_account.h"

namespace credentials {
namespace {

// Any UUID version, but only in its canonical lower-case text.
bool isLowercaseUuid(std::string_view text) {
  const auto uuid = base::Uuid::parse(text);
  return uuid && lowercaseUuidText(*uuid) == text;
}

}  // namespace

HostCredentialSession::HostCredentialSession(std::shared_ptr<NativeChannel> channel, CredentialAccount account,
                                             std::shared_ptr<CredentialAttemptLimiter> limiter, Verify verify)
    : channel_(std::move(channel)), account_(std::move(account)), limiter_(std::move(limiter)), verify_(std::move(verify)) {}

std::optional<std::string> HostCredentialSession::authenticationSession() {
  if (!channel_->alive()) {
    close();
    return std::nullopt;
  }
  if (!channel_->peerConfirmed()) return std::nullopt;
  return authorization_;
}

void HostCredentialSession::receive(std::string_view ciphertext, Completion<Delivery> done) {
  auto opened = channel_->open(ciphertext);
  if (!opened) return done(opened.error());
  const std::string& purpose = opened->purpose;
  const ByteView body = opened->body.view();
  if (purpose == "ready") {
    auto encoded = encodeBody(account_);
    if (!encoded) return done(encoded.error());
    auto packet = channel_->seal(*encoded, "ready");
    if (!packet) return done(packet.error());
    return done(Delivery::reply(std::move(*packet)));
  }
  if (purpose == "authenticate") return attempt(body, std::move(done));
  if (purpose == "authentication-status") return done(status(body));
  if (purpose == "request") return done(request(body));
  if (purpose == "revoke") {
    close();
    return done(Delivery{Delivery::Kind::closed, {}, {}, {}});
  }
  done(CredentialError::invalidMessage);
}

void HostCredentialSession::attempt(ByteView body, Completion<Delivery> done) {
  if (body.size() > kMaxAttemptBody) return done(CredentialError::invalidMessage);
  auto attempt = decodeBody<AuthenticationAttempt>(body);
  if (!attempt) return done(attempt.error());
  if (!isLowercaseUuid(attempt->id) || attempt->account != account_ || !acceptablePassword(attempt->password.view())) {
    return done(CredentialError::invalidMessage);
  }
  const auto digest = crypto::sha256(body);
  if (const auto it = completed_.find(attempt->id); it != completed_.end()) {
    if (it->second.digest == digest) return done(sealResult(it->second.result));
    close();
    return done(CredentialError::invalidMessage);
  }
  if (verifying_ || authorization_ || completed_.size() >= kMaxAttempts) return done(CredentialError::unavailable);
  if (auto admitted = limiter_->admit(); !admitted) return done(admitted.error());
  verifying_ = true;
  // The attempt kept for the verdict needs no password.
  SecretBytes password = std::move(attempt->password);
  verify_(std::move(password), [self = shared_from_this(), attempt = std::move(*attempt), digest,
                                done = std::move(done)](Result<void> outcome) {
    self->finishAttempt(attempt, digest, outcome, done);
  });
}

void HostCredentialSession::finishAttempt(const AuthenticationAttempt& attempt, const crypto::Sha256Digest& digest,
                                          Result<void> outcome, const Completion<Delivery>& done) {
  AuthenticationResult result{attempt.id, attempt.account, outcome.ok(), std::nullopt};
  // A refused password carries no code: the peer learns only that it was not accepted.
  if (!outcome && outcome.error() != CredentialError::invalidIdentity) result.failure = outcome.error();
  if (auto confirmed = channel_->requireConfirmed(); !confirmed) {
    verifying_ = false;
    return done(confirmed.error());
  }
  completed_[attempt.id] = Completed{digest, result};
  if (outcome) authorization_ = newIdentityID();
  auto sealed = sealResult(result);
  verifying_ = false;
  done(std::move(sealed));
}

Result<Delivery> HostCredentialSession::sealResult(const AuthenticationResult& result) {
  auto encoded = encodeBody(result);
  if (!encoded) return encoded.error();
  auto packet = channel_->seal(*encoded, "authentication-result");
  if (!packet) return packet.error();
  return Delivery::reply(std::move(*packet));
}

Result<Delivery> HostCredentialSession::status(ByteView body) {
  if (body.size() > kMaxStatusBody) return CredentialError::invalidMessage;
  auto query = decodeBody<AttemptQuery>(body);
  if (!query) return query.error();
  const auto it = completed_.find(query->id);
  if (it == completed_.end()) return CredentialError::invalidMessage;
  return sealResult(it->second.result);
}

Result<Delivery> HostCredentialSession::request(ByteView body) {
  if (!authenticationSession()) return CredentialError::invalidIdentity;
  if (pendingCommands_.size() >= kMaxPendingCommands) return CredentialError::invalidMessage;
  auto request = decodeBody<CredentialDesktopRequest>(body);
  if (!request) return request.error();
  if (!validIdentityID(request->id) || pendingCommands_.contains(request->id)) return CredentialError::invalidMessage;
  pendingCommands_.insert(request->id);
  return Delivery{Delivery::Kind::command, {}, request->id, std::move(request->payload)};
}

Result<std::string> HostCredentialSession::response(std::string_view id, ByteView body, bool success) {
  if (!authenticationSession()) return CredentialError::invalidIdentity;
  if (pendingCommands_.erase(std::string(id)) == 0) return CredentialError::invalidMessage;
  CredentialDesktopResponse answer{std::string(id), Bytes(body.begin(), body.end()), success};
  auto encoded = encodeBody(answer);
  if (!encoded) return encoded.error();
  return channel_->seal(*encoded, "response");
}

void HostCredentialSession::close() {
  authorization_.reset();
  completed_.clear();
  pendingCommands_.clear();
  channel_->close();
}

}  // namespace credentials
