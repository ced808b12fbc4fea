#pragma once
// The keychain as programs see it: generic-password items, key items, and P-256 keys whose
// private half never leaves the keychain (signing and key agreement happen inside it), with
// the legacy access lists that say which programs an item trusts.
//
// Every operation answers with a Status. The named values are the ones programs act on; any
// other value may come back too (a fault the world produced) and is passed on verbatim.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/secret_bytes.h"

namespace platform::keychain {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using SecretBytes = base::SecretBytes;

enum class Status : std::int32_t {
  success = 0,
  userCanceled = -128,
  param = -50,
  notAvailable = -25291,  // no keychain can be reached
  authFailed = -25293,
  duplicateItem = -25299,
  itemNotFound = -25300,
  interactionNotAllowed = -25308,
  decode = -26275,
};
// "success", "itemNotFound", ... for the named values; the decimal number for any other.
std::string statusName(Status status);
// The inverse of statusName: a name above or a decimal number.
std::optional<Status> statusFromName(std::string_view name);

// ---- Access lists ---------------------------------------------------------------------

// A program an item trusts. A program signed by a certificate is known by its designated
// requirement (its signing identifier, team and anchor), so that the same program started from
// another copy of its bundle is still trusted; an unsigned or ad-hoc signed one only by the path
// of its executable.
struct TrustedApplication {
  std::string path;
  std::optional<std::string> requirement;  // a code requirement's text, when signed
  bool operator==(const TrustedApplication&) const = default;
};
// A legacy access object: the description the system shows in its access prompts and the
// programs allowed to use the item without asking.
struct Access {
  std::string description;
  std::vector<TrustedApplication> trustedApplications;
  bool operator==(const Access&) const = default;
};

struct TrustedApplicationResult {
  Status status = Status::success;
  std::optional<TrustedApplication> application;  // set on success
};
// The running program (the calling executable).
TrustedApplicationResult trustedApplicationForCurrentProgram();

struct AccessResult {
  Status status = Status::success;
  std::optional<Access> access;  // set on success
};
AccessResult createAccess(std::string description, std::vector<TrustedApplication> trustedApplications);

// ---- Generic passwords ----------------------------------------------------------------

// Identifies one generic-password item: service, account and whether it synchronises.
struct PasswordQuery {
  std::string service;
  std::string account;
  bool synchronizable = false;
};

// Adds an item; duplicateItem when one with the same service, account and synchronizable flag
// exists. Without an access list the item trusts every program.
Status addPassword(const PasswordQuery& query, ByteView data, const std::optional<Access>& access);
// Replaces the data of the matching item (its access list stays).
Status updatePassword(const PasswordQuery& query, ByteView data);
// Deletes the matching item; itemNotFound when there is none.
Status deletePassword(const PasswordQuery& query);

struct PasswordReadResult {
  Status status = Status::success;
  // Set on success when data was asked for; secret, so it is wiped when it goes.
  std::optional<SecretBytes> data;
};
// Looks the matching item up; with returnData false only its existence is checked.
PasswordReadResult copyPassword(const PasswordQuery& query, bool returnData);

// ---- Keys -----------------------------------------------------------------------------

enum class KeyType { ecSecPrimeRandom };  // P-256 is the only size offered
enum class KeyClass { publicKey, privateKey };
enum class KeyOperation { sign, verify, keyExchange };
enum class KeyAlgorithm {
  ecdsaSignatureMessageX962Sha256,  // ECDSA over SHA-256 of the message, DER signature
  ecdhKeyExchangeStandard,          // plain ECDH: the shared point's x coordinate
};

// A key reference. Opaque: a private key's material stays inside the keychain.
class Key;
using KeyRef = std::shared_ptr<const Key>;

struct KeyGeneration {
  KeyType type = KeyType::ecSecPrimeRandom;
  int sizeInBits = 256;
  bool extractable = true;
  bool sensitive = false;
  // Private-key attributes. A permanent key is stored as a key item under its tag; otherwise
  // it lives only as long as its references.
  bool permanent = false;
  Bytes applicationTag;
  std::optional<bool> privateExtractable;
  std::optional<Access> access;
};

struct KeyResult {
  KeyRef key;                       // set on success
  Status status = Status::success;  // the reason when there is no key
};
// duplicateItem when a permanent key is asked for under a tag that already holds a key.
KeyResult createRandomKey(const KeyGeneration& generation);

struct KeyQuery {
  Bytes applicationTag;
  KeyType type = KeyType::ecSecPrimeRandom;
  KeyClass keyClass = KeyClass::privateKey;
};
// Finds the stored key under the tag. On success `key` is normally set; a caller must still
// treat a missing reference as a failure.
KeyResult copyMatchingKey(const KeyQuery& query);
// Deletes the stored keys under the tag; itemNotFound when there are none.
Status deleteKeys(const KeyQuery& query);

KeyClass keyClassOf(const KeyRef& key);
// The public half of a key (the key itself when it is public); null when there is none.
KeyRef copyPublicKey(const KeyRef& key);
// A public key's uncompressed X9.63 form (65 bytes). Private keys have no external
// representation here: nullopt.
std::optional<Bytes> copyExternalRepresentation(const KeyRef& key);
// A public key from its X9.63 form; null unless the bytes are a valid point of the given size
// and the class is public.
KeyRef createKeyWithData(ByteView data, KeyType type, KeyClass keyClass, int sizeInBits);

bool isAlgorithmSupported(const KeyRef& key, KeyOperation operation, KeyAlgorithm algorithm);

struct DataResult {
  Status status = Status::success;
  Bytes data;  // a DER signature
};
struct SecretResult {
  Status status = Status::success;
  SecretBytes data;  // a shared secret
};
DataResult createSignature(const KeyRef& privateKey, KeyAlgorithm algorithm, ByteView message);
bool verifySignature(const KeyRef& publicKey, KeyAlgorithm algorithm, ByteView message, ByteView signature);
SecretResult copyKeyExchangeResult(const KeyRef& privateKey, KeyAlgorithm algorithm, const KeyRef& publicKey);

}  // namespace platform::keychain
