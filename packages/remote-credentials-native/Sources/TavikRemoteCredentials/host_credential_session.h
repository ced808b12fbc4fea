#pragma once
// The host side of one controller channel: opens every packet the peer sends, answers the
// purposes the host role understands, runs one password verification at a time through the
// action it was made with, keeps the result of every attempt so that a repeated or late query
// gets the same answer, holds the authorization once an attempt succeeded, and keeps the ids
// of desktop requests the host application has still to answer.
//
// Main queue only. Shared, so that a verification still running keeps it alive after the
// server has let it go.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/completion.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_attempt_limiter.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/native_channel.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/packet_bodies.h"

namespace credentials {

// What one packet from the peer comes to for the host application.
struct Delivery {
  enum class Kind { reply, command, closed };
  Kind kind = Kind::reply;
  std::string ciphertext;  // reply: the sealed packet to relay
  std::string id;          // command: the desktop request's id, now pending
  Bytes payload;           // command: its payload

  static Delivery reply(std::string packet) { return {Kind::reply, std::move(packet), {}, {}}; }
};

class HostCredentialSession : public std::enable_shared_from_this<HostCredentialSession> {
 public:
  // Checks the password and unlocks the screen; completes on the main queue.
  using Verify = std::function<void(SecretBytes password, Completion<void> done)>;

  static constexpr std::size_t kMaxAttemptBody = 8192;
  static constexpr std::size_t kMaxStatusBody = 256;
  static constexpr std::size_t kMaxAttempts = 5;
  static constexpr std::size_t kMaxPendingCommands = 64;

  HostCredentialSession(std::shared_ptr<NativeChannel> channel, CredentialAccount account,
                        std::shared_ptr<CredentialAttemptLimiter> limiter, Verify verify);

  // The authorization while the channel lives and the peer has confirmed it; a dead channel
  // closes the session here.
  std::optional<std::string> authenticationSession();
  void receive(std::string_view ciphertext, Completion<Delivery> done);
  Result<std::string> response(std::string_view id, ByteView body, bool success);
  void close();

  const std::shared_ptr<NativeChannel>& channel() const { return channel_; }
  const std::optional<std::string>& authorization() const { return authorization_; }

 private:
  struct Completed {
    crypto::Sha256Digest digest;
    AuthenticationResult result;
  };

  void attempt(ByteView body, Completion<Delivery> done);
  Result<Delivery> status(ByteView body);
  Result<Delivery> request(ByteView body);
  Result<Delivery> sealResult(const AuthenticationResult& result);
  void finishAttempt(const AuthenticationAttempt& attempt, const crypto::Sha256Digest& digest, Result<void> outcome,
                     const Completion<Delivery>& done);

  std::shared_ptr<NativeChannel> channel_;
  CredentialAccount account_;
  std::shared_ptr<CredentialAttemptLimiter> limiter_;
  Verify verify_;
  bool verifying_ = false;
  std::map<std::string, Completed> completed_;
  std::optional<std::string> authorization_;
  std::set<std::string> pendingCommands_;
};

}  // namespace credentials
