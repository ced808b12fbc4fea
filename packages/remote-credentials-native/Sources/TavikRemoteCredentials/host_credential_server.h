#pragma once
// The host role: the side of keyward that is to be unlocked. It holds the installation's
// identity for the owner the host application configured, admits one channel per peer at a
// time as a candidate, promotes a candidate to the peer's active session once it has
// authenticated while the screen is unlocked, routes every packet to the channel's session,
// checks the password against the local account and drives the screen unlocker, and tells the
// host application which peers hold an authenticated session.
//
// Main queue only; no locks. Only `receive` waits (while a password is verified and the login
// window is driven), and everything it depends on is checked again after the wait.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/completion.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_attempt_limiter.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/host_credential_session.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_realm.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_screen_unlocker.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_system_account.h"

namespace credentials {

using StringMap = std::map<std::string, std::string>;

class HostCredentialServer {
 public:
  static constexpr double kCandidateSeconds = 120;
  static constexpr std::size_t kMaxPeers = 8;

  explicit HostCredentialServer(std::filesystem::path directory);
  ~HostCredentialServer();
  HostCredentialServer(const HostCredentialServer&) = delete;
  HostCredentialServer& operator=(const HostCredentialServer&) = delete;

  // The local identity descriptor. The token is accepted and not used.
  Result<std::string> configure(std::string_view realm, std::string_view membership, std::string_view authDevice,
                                std::string_view token);
  Result<void> updateToken(std::string_view realm, std::string_view membership, std::string_view token);
  // The host role has no relay headers: always unavailable.
  Result<StringMap> relayHeaders();
  // {"handle", "offer"}.
  Result<StringMap> begin(std::string_view peer, std::string_view offer, std::string_view descriptor);
  // {"kind": "reply", "ciphertext"}, {"kind": "command", "id", "body", "authenticationSession"}
  // or {"kind": "closed"}.
  void receive(std::string_view peer, std::string_view handle, std::string_view ciphertext, Completion<StringMap> done);
  Result<std::string> response(std::string_view peer, std::string_view handle, std::string_view id,
                               std::string_view body, bool success);
  // Peer → authorization of every active session that holds one.
  StringMap status();
  void close(std::string_view peer);
  void closeAll();
  void reset();

 private:
  struct Owner {
    IdentityRealm realm = IdentityRealm::global;
    std::string membership;
    std::string authDevice;
    bool operator==(const Owner&) const = default;
  };
  struct Session {
    std::string handle;
    std::string peer;
    std::string offer;
    double pendingUntil = 0;
    MacSystemAccount account;
    std::shared_ptr<NativeChannel> channel;
    std::shared_ptr<HostCredentialSession> host;
  };

  Result<Session> current(std::string_view peer, std::string_view handle);
  Result<void> validate(const Session& session);
  Result<void> checkAttempt(const std::string& handle);
  void closeHandle(const std::string& handle);
  bool isCandidate(const Session& session) const;
  void verifyAndUnlock(const std::string& handle, const MacSystemAccount& account, SecretBytes password,
                       Completion<void> done);
  void delivered(const std::string& peer, const std::string& handle, const std::shared_ptr<HostCredentialSession>& host,
                 Delivery delivery, const Completion<StringMap>& done);

  std::filesystem::path directory_;
  std::shared_ptr<CredentialAttemptLimiter> limiter_;
  MacScreenUnlocker unlocker_;
  std::optional<Owner> owner_;
  std::shared_ptr<const IdentityKey> key_;
  std::map<std::string, Session, std::less<>> sessions_;
  std::map<std::string, std::string, std::less<>> active_;
  std::map<std::string, std::string, std::less<>> candidates_;
  // What the sessions' verification actions and waiting receives hold: gone with the server.
  std::shared_ptr<HostCredentialServer*> self_;
};

}  // namespace credentials
