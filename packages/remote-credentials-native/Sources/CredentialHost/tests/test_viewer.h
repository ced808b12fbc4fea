#pragma once
// The far end of the host role's channel, built on the credential library in the test's own
// process: an installation with an identity key of its own that makes its channel, offers,
// accepts the host's offer and seals and opens packets, as a controlling Mac would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/local_credential_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/native_channel.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/packet_bodies.h"

namespace keyward_test {

inline constexpr const char* kMembership = "membership-1";
inline constexpr const char* kHostDevice = "host-device";

class TestViewer {
 public:
  explicit TestViewer(std::string device) : device_(std::move(device)) {
    auto key = credentials::IdentityKey::ephemeral();
    if (!key) throw std::runtime_error("no viewer key");
    key_ = *key;
  }

  const std::string& device() const { return device_; }

  std::string descriptor() const {
    auto text = credentials::LocalCredentialIdentity{1, device_, kMembership, credentials::IdentityRealm::global,
                                                     key_->publicKey()}
                    .encoded();
    return *text;
  }

  // A fresh channel to the host whose descriptor is given; returns this end's offer.
  std::string begin(const std::string& hostDescriptor) {
    auto host = credentials::LocalCredentialIdentity::decode(hostDescriptor, kHostDevice, kMembership,
                                                             credentials::IdentityRealm::global);
    if (!host) throw std::runtime_error("host descriptor refused");
    const auto now = platform::wallNow();
    auto channel = credentials::NativeChannel::create(
        {device_, kMembership, key_->publicKey(), credentials::IdentityRealm::global, now},
        {host->device, host->membership, host->publicKey, host->realm, now}, key_);
    if (!channel) throw std::runtime_error("viewer channel refused");
    channel_ = std::move(*channel);
    return *channel_->offer();
  }

  void accept(const std::string& hostOffer) {
    if (!channel_->accept(hostOffer)) throw std::runtime_error("host offer refused");
  }

  std::string seal(std::string_view purpose, credentials::ByteView body) { return *channel_->seal(body, purpose); }
  template <class Body>
  std::string sealBody(std::string_view purpose, const Body& body) {
    return seal(purpose, *credentials::encodeBody(body));
  }

  // The packet's purpose and body text; none when it does not open.
  std::optional<std::pair<std::string, std::string>> open(const std::string& packet) {
    auto opened = channel_->open(packet);
    if (!opened) return std::nullopt;
    return std::pair{opened->purpose, std::string(credentials::asText(opened->body.view()))};
  }

  credentials::AuthenticationAttempt attempt(const credentials::CredentialAccount& account, std::string_view password) {
    return {credentials::newIdentityID(), account, credentials::SecretBytes(credentials::asBytes(password))};
  }

 private:
  std::string device_;
  std::shared_ptr<const credentials::IdentityKey> key_;
  std::unique_ptr<credentials::NativeChannel> channel_;
};

}  // namespace keyward_test
