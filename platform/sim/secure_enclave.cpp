// The Secure Enclave on the simulated desktop. A key's data representation is its private
// scalar sealed under the machine's own secret (kept in the biometry facet's durable state),
// with its access flags and, for a key bound to the current biometric set, the generation of
// that set authenticated alongside: another machine cannot open it, and a changed set makes
// it invalid.

#include "platform/secure_enclave.h"

#include <cstring>

#include "platform/sim/biometry_facet.h"
#include "platform/sim/keychain_crypto.h"

namespace platform::secure_enclave {
namespace {

namespace kc = sim::keychain_crypto;

constexpr std::uint8_t kFormat = 1;
constexpr std::size_t kHeaderSize = 1 + 4 + 8;

sim::BiometryFacet& facet() { return sim::Desktop::instance().facet<sim::BiometryFacet>(); }

Error failure(Error::Kind kind) { return Error{kind, std::nullopt}; }

void putBigEndian(Bytes& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
std::uint64_t getBigEndian(ByteView in, std::size_t offset, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | in[offset + static_cast<std::size_t>(i)];
  return value;
}

class EnclaveKey : public PrivateKey {
 public:
  EnclaveKey(kc::Pkey pkey, Bytes data, std::uint32_t flags, std::shared_ptr<biometry::Context> context)
      : pkey_(std::move(pkey)), data_(std::move(data)), flags_(flags), context_(std::move(context)) {}

  Bytes publicKeyX963() const override { return kc::x963Of(pkey_.get()).value_or(Bytes{}); }
  Bytes dataRepresentation() const override { return data_; }

  Agreement sharedSecret(ByteView peerX963) const override {
    auto peer = kc::publicFromX963(peerX963);
    if (!peer) return {std::nullopt, failure(Error::Kind::invalidPeer)};
    if ((flags_ & kBiometryCurrentSet) != 0) {
      if (!context_) return {std::nullopt, Error{Error::Kind::authentication, biometry::ErrorCode::invalidContext}};
      // The enrolled set may have changed since the key was restored.
      if (facet().enrolment() != enrolment_) return {std::nullopt, failure(Error::Kind::invalidKeyData)};
      const auto outcome =
          context_->evaluatePolicy(biometry::Policy::deviceOwnerAuthenticationWithBiometrics, context_->localizedReason());
      if (outcome) return {std::nullopt, Error{Error::Kind::authentication, *outcome}};
      // The prompt waits for the user; the set may have changed while it was up.
      if (facet().enrolment() != enrolment_) return {std::nullopt, failure(Error::Kind::invalidKeyData)};
    }
    auto secret = kc::ecdh(pkey_.get(), peer.get());
    if (!secret) return {std::nullopt, failure(Error::Kind::invalidPeer)};
    return {std::move(*secret), std::nullopt};
  }

  void setEnrolment(std::uint64_t enrolment) { enrolment_ = enrolment; }

 private:
  kc::Pkey pkey_;
  Bytes data_;
  std::uint32_t flags_;
  std::shared_ptr<biometry::Context> context_;
  std::uint64_t enrolment_ = 0;
};

// Header: format, flags, enrolment generation (0 when not bound); authenticated as the
// sealed scalar's additional data.
Bytes header(std::uint32_t flags, std::uint64_t enrolment) {
  Bytes out{kFormat};
  putBigEndian(out, flags, 4);
  putBigEndian(out, enrolment, 8);
  return out;
}

}  // namespace

bool isAvailable() { return facet().secureEnclaveAvailable(); }

std::optional<AccessControl> createAccessControl(std::string accessibility, std::uint32_t flags) {
  if (accessibility != kAccessibleWhenUnlockedThisDeviceOnly || flags == 0) return std::nullopt;
  return AccessControl{std::move(accessibility), flags};
}

KeyResult createKeyAgreementKey(const AccessControl& access) {
  auto& f = facet();
  if (!f.secureEnclaveAvailable()) return {nullptr, failure(Error::Kind::unavailable)};
  const bool bound = (access.flags & kBiometryCurrentSet) != 0;
  if (bound && f.canEvaluate() == biometry::ErrorCode::biometryNotEnrolled) {
    return {nullptr, failure(Error::Kind::unavailable)};
  }
  const auto machineKey = f.machineKey();
  auto pkey = kc::generateP256();
  auto scalar = pkey ? kc::scalarOf(pkey.get()) : std::nullopt;
  if (!machineKey || !scalar) return {nullptr, failure(Error::Kind::unavailable)};
  const std::uint64_t enrolment = bound ? f.enrolment() : 0;
  Bytes data = header(access.flags, enrolment);
  auto sealed = kc::sealAtRest(machineKey->view(), scalar->view(), data);
  if (!sealed) return {nullptr, failure(Error::Kind::unavailable)};
  data.insert(data.end(), sealed->begin(), sealed->end());
  auto key = std::make_shared<EnclaveKey>(std::move(pkey), std::move(data), access.flags, nullptr);
  key->setEnrolment(enrolment);
  return {std::move(key), std::nullopt};
}

KeyResult restoreKeyAgreementKey(ByteView data, std::shared_ptr<biometry::Context> context) {
  auto& f = facet();
  if (!f.secureEnclaveAvailable()) return {nullptr, failure(Error::Kind::unavailable)};
  if (data.size() <= kHeaderSize || data[0] != kFormat) return {nullptr, failure(Error::Kind::invalidKeyData)};
  const auto flags = static_cast<std::uint32_t>(getBigEndian(data, 1, 4));
  const std::uint64_t enrolment = getBigEndian(data, 5, 8);
  const auto machineKey = f.machineKey();
  if (!machineKey) return {nullptr, failure(Error::Kind::unavailable)};
  auto scalar = kc::openAtRest(machineKey->view(), data.subspan(kHeaderSize), data.first(kHeaderSize));
  if (!scalar) return {nullptr, failure(Error::Kind::invalidKeyData)};
  if ((flags & kBiometryCurrentSet) != 0 && enrolment != f.enrolment()) {
    return {nullptr, failure(Error::Kind::invalidKeyData)};
  }
  auto pkey = kc::privateFromScalar(scalar->view());
  if (!pkey) return {nullptr, failure(Error::Kind::invalidKeyData)};
  auto key = std::make_shared<EnclaveKey>(std::move(pkey), Bytes(data.begin(), data.end()), flags, std::move(context));
  key->setEnrolment(enrolment);
  return {std::move(key), std::nullopt};
}

}  // namespace platform::secure_enclave
