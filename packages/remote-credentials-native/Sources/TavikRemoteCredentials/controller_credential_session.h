#pragma once
// The viewer's side of one credential exchange with a host, on one channel: the host account
// the host announced, the one attempt in flight, whether the host accepted a password, and the
// desktop requests still waiting for an answer. It builds the viewer's packets, checks every
// packet of the host, and decides when a password the user asked to remember goes to the save
// routine it was given. It never touches the keychain, the panel or the host application.
//
// Main thread only. State changes only after a packet was sealed, so a failed seal leaves none.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/native_channel.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/packet_bodies.h"

namespace credentials {

inline constexpr std::size_t kMaxAbandonedRequests = 256;
inline constexpr std::size_t kMaxOutstandingRequests = 64;
inline constexpr std::size_t kMaxReadyBodyBytes = 1024;
inline constexpr std::size_t kMaxAccountNameBytes = 256;
inline constexpr std::size_t kMaxLeaseBytes = 128;

class ControllerCredentialSession {
 public:
  using Save = std::function<Result<void>(ByteView secret, const CredentialAccount& account)>;

  struct Ready {
    CredentialAccount account;
  };
  struct Authenticated {
    bool accepted = false;
  };
  struct Response {
    std::string id;
    Bytes body;
    bool success = false;
    bool saved = false;
  };
  struct Ignored {};
  using Received = std::variant<Ready, Authenticated, Response, Ignored>;

  ControllerCredentialSession(std::shared_ptr<NativeChannel> channel, bool saveAfterVerification, Save save);

  // The sealed "authenticate" packet. `remember`: the password is kept for the save routine.
  Result<std::string> authenticate(ByteView password, bool remember);
  Result<std::string> authenticationStatus();
  // The new request id and its sealed "request" packet.
  Result<std::pair<std::string, std::string>> request(ByteView payload);
  Result<Received> receive(std::string_view ciphertext);
  void abandonRequest(const std::string& id);
  void close();

  NativeChannel& channel() { return *channel_; }
  const std::optional<CredentialAccount>& account() const { return account_; }
  bool authorized() const { return authorized_; }
  bool attemptPending() const { return pending_.has_value(); }

 private:
  struct PendingAttempt {
    std::string id;
    CredentialAccount account;
    std::optional<SecretBytes> secretToSave;
  };

  Result<Received> ready(ByteView body);
  Result<Received> authenticationResult(ByteView body);
  Result<Received> response(ByteView body);

  std::shared_ptr<NativeChannel> channel_;
  Save save_;
  bool saveAfterVerification_;
  std::optional<CredentialAccount> account_;
  std::optional<PendingAttempt> pending_;
  bool authorized_ = false;
  std::deque<std::string> abandoned_;
  std::map<std::string, std::string> commands_;
};

// The account check of the host's "ready": a record id that parses as a UUID and a name of
// 1 to 256 UTF-8 bytes without control or format characters.
bool acceptableAccount(const CredentialAccount& account);

}  // namespace credentials
