// The keychain API on the simulated desktop: item operations go to the keychain facet; key
// operations that need no item run on the key reference itself.

#include "platform/keychain.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/sim/keychain_facet.h"

namespace platform::keychain {
namespace {

namespace kc = sim::keychain_crypto;

sim::KeychainFacet& facet() { return sim::Desktop::instance().facet<sim::KeychainFacet>(); }

constexpr std::array<std::pair<Status, std::string_view>, 9> kStatusNames{{
    {Status::success, "success"},
    {Status::userCanceled, "userCanceled"},
    {Status::param, "param"},
    {Status::notAvailable, "notAvailable"},
    {Status::authFailed, "authFailed"},
    {Status::duplicateItem, "duplicateItem"},
    {Status::itemNotFound, "itemNotFound"},
    {Status::interactionNotAllowed, "interactionNotAllowed"},
    {Status::decode, "decode"},
}};

bool isP256(const KeyRef& key) { return key && key->valid(); }

}  // namespace

std::string statusName(Status status) {
  for (const auto& [candidate, name] : kStatusNames) {
    if (candidate == status) return std::string(name);
  }
  return std::to_string(static_cast<std::int32_t>(status));
}

std::optional<Status> statusFromName(std::string_view name) {
  for (const auto& [status, candidate] : kStatusNames) {
    if (candidate == name) return status;
  }
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (name.empty() || error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return static_cast<Status>(number);
}

TrustedApplicationResult trustedApplicationForCurrentProgram() { return facet().trustedApplicationForCurrentProgram(); }

AccessResult createAccess(std::string description, std::vector<TrustedApplication> trustedApplications) {
  return facet().createAccess(std::move(description), std::move(trustedApplications));
}

Status addPassword(const PasswordQuery& query, ByteView data, const std::optional<Access>& access) {
  return facet().addPassword(query, data, access);
}
Status updatePassword(const PasswordQuery& query, ByteView data) { return facet().updatePassword(query, data); }
Status deletePassword(const PasswordQuery& query) { return facet().deletePassword(query); }
PasswordReadResult copyPassword(const PasswordQuery& query, bool returnData) {
  return facet().copyPassword(query, returnData);
}

KeyResult createRandomKey(const KeyGeneration& generation) { return facet().createRandomKey(generation); }
KeyResult copyMatchingKey(const KeyQuery& query) { return facet().copyMatchingKey(query); }
Status deleteKeys(const KeyQuery& query) { return facet().deleteKeys(query); }

KeyClass keyClassOf(const KeyRef& key) { return key ? key->keyClass() : KeyClass::publicKey; }

KeyRef copyPublicKey(const KeyRef& key) {
  if (!isP256(key)) return nullptr;
  if (key->keyClass() == KeyClass::publicKey) return key;
  auto point = kc::x963Of(key->pkey());
  if (!point) return nullptr;
  return Key::publicHalf(std::move(*point));
}

std::optional<Bytes> copyExternalRepresentation(const KeyRef& key) {
  // Private material never leaves the keychain, extractable or not.
  if (!isP256(key) || key->keyClass() != KeyClass::publicKey) return std::nullopt;
  if (key->point()) return *key->point();
  return kc::x963Of(key->pkey());
}

KeyRef createKeyWithData(ByteView data, KeyType type, KeyClass keyClass, int sizeInBits) {
  if (type != KeyType::ecSecPrimeRandom || keyClass != KeyClass::publicKey || sizeInBits != 256) return nullptr;
  auto pkey = kc::publicFromX963(data);
  if (!pkey) return nullptr;
  return std::make_shared<Key>(KeyClass::publicKey, std::move(pkey), std::nullopt, false,
                               Bytes(data.begin(), data.end()));
}

bool isAlgorithmSupported(const KeyRef& key, KeyOperation operation, KeyAlgorithm algorithm) {
  if (!isP256(key)) return false;
  switch (operation) {
    case KeyOperation::sign:
      return key->keyClass() == KeyClass::privateKey && algorithm == KeyAlgorithm::ecdsaSignatureMessageX962Sha256;
    case KeyOperation::verify:
      return key->keyClass() == KeyClass::publicKey && algorithm == KeyAlgorithm::ecdsaSignatureMessageX962Sha256;
    case KeyOperation::keyExchange:
      return key->keyClass() == KeyClass::privateKey && algorithm == KeyAlgorithm::ecdhKeyExchangeStandard;
  }
  return false;
}

DataResult createSignature(const KeyRef& privateKey, KeyAlgorithm algorithm, ByteView message) {
  if (!isAlgorithmSupported(privateKey, KeyOperation::sign, algorithm)) return {Status::param, {}};
  return facet().createSignature(privateKey, message);
}

bool verifySignature(const KeyRef& publicKey, KeyAlgorithm algorithm, ByteView message, ByteView signature) {
  if (!isAlgorithmSupported(publicKey, KeyOperation::verify, algorithm) || publicKey->pkey() == nullptr) return false;
  return publicKey->verifyDer(message, signature);
}

SecretResult copyKeyExchangeResult(const KeyRef& privateKey, KeyAlgorithm algorithm, const KeyRef& publicKey) {
  if (!isAlgorithmSupported(privateKey, KeyOperation::keyExchange, algorithm) || !isP256(publicKey) ||
      publicKey->keyClass() != KeyClass::publicKey || publicKey->pkey() == nullptr) {
    return {Status::param, {}};
  }
  return facet().keyExchange(privateKey, publicKey);
}

}  // namespace platform::keychain
