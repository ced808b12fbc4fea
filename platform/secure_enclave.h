#pragma once
// The Secure Enclave: P-256 key-agreement keys created inside this machine's secure
// processor. Their private half never leaves it; what a program keeps is an opaque data
// representation that only the same machine can turn back into a usable key. A key bound to
// the current biometric set asks for the user's finger (through the authentication context it
// was restored with) on every key agreement, and stops working for good once the enrolled
// fingers change.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/secret_bytes.h"
#include "platform/biometry.h"

namespace platform::secure_enclave {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Whether this machine has a Secure Enclave.
bool isAvailable();

// Access-control flags of a key, the system's bit values.
inline constexpr std::uint32_t kPrivateKeyUsage = 0x40000000;
inline constexpr std::uint32_t kBiometryCurrentSet = 0x8;
inline constexpr const char* kAccessibleWhenUnlockedThisDeviceOnly = "akpu";

struct AccessControl {
  std::string accessibility;
  std::uint32_t flags = 0;
};
// None when the system refuses the combination (an unknown accessibility, or no flags).
std::optional<AccessControl> createAccessControl(std::string accessibility, std::uint32_t flags);

// Why a Secure Enclave operation failed.
struct Error {
  enum class Kind {
    unavailable,     // no Secure Enclave, or it refused to make a key
    invalidKeyData,  // not a key of this machine, or one whose biometric set is gone
    authentication,  // the user was asked and did not pass: see `code`
    invalidPeer,     // the peer's public key is not a P-256 point
  };
  Kind kind = Kind::unavailable;
  std::optional<biometry::ErrorCode> code;  // set for authentication
};

class PrivateKey {
 public:
  virtual ~PrivateKey() = default;
  // The public half, uncompressed X9.63 (65 bytes).
  virtual Bytes publicKeyX963() const = 0;
  // The opaque form a program stores; only this machine's Secure Enclave reads it.
  virtual Bytes dataRepresentation() const = 0;
  struct Agreement {
    std::optional<base::SecretBytes> secret;  // the shared point's x coordinate
    std::optional<Error> error;               // set when there is no secret
  };
  // Plain ECDH with a peer's X9.63 public key. A peer that is not a point of the curve is
  // refused as invalidPeer before anything else. A key bound to biometry then evaluates its
  // context, with the context's reason; that may block, so never call it on the main thread.
  virtual Agreement sharedSecret(ByteView peerX963) const = 0;
};

struct KeyResult {
  std::shared_ptr<const PrivateKey> key;  // set on success
  std::optional<Error> error;
};
// A new key-agreement key under `access`.
KeyResult createKeyAgreementKey(const AccessControl& access);
// A key from its data representation; `context` is what a biometry-bound key evaluates.
KeyResult restoreKeyAgreementKey(ByteView data, std::shared_ptr<biometry::Context> context);

}  // namespace platform::secure_enclave
