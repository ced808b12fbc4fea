#pragma once
// The keychain facet: items shared through KeychainStore, the state of the login keychain
// (locked or not), what an untrusted program gets when it touches an item whose access list
// leaves it out, and faults injected per operation.

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "platform/keychain.h"
#include "platform/sim/desktop.h"
#include "platform/sim/keychain_crypto.h"
#include "platform/sim/keychain_store.h"

namespace platform::keychain {

// A key reference. A private key's material is held here and used only by the facet.
class Key {
 public:
  Key(KeyClass keyClass, ::platform::sim::keychain_crypto::Pkey pkey, std::optional<Access> access, bool stored,
      std::optional<Bytes> point = std::nullopt)
      : keyClass_(keyClass), pkey_(std::move(pkey)), point_(std::move(point)), access_(std::move(access)),
        stored_(stored) {}
  // The public half of a key this keychain holds, known by its uncompressed point. A copied
  // public half is mostly only read out (a sealed message's per-message key), so its OpenSSL
  // form, costly to make, is made when first used.
  static std::shared_ptr<const Key> publicHalf(Bytes point) {
    return std::make_shared<const Key>(KeyClass::publicKey, nullptr, std::nullopt, false, std::move(point));
  }

  KeyClass keyClass() const { return keyClass_; }
  // A P-256 key, whether or not its OpenSSL form is made yet.
  bool valid() const { return pkey_ != nullptr || point_.has_value(); }
  // Null only for an invalid key.
  const EVP_PKEY* pkey() const {
    if (point_) {
      std::call_once(made_, [this] {
        if (!pkey_) pkey_ = ::platform::sim::keychain_crypto::publicFromX963(*point_);
      });
    }
    return pkey_.get();
  }
  // Signing, checking a signature and agreeing with this key, through contexts kept with it.
  // The peer of an agreement is a public key of this keychain, so its point was checked.
  std::optional<Bytes> signDer(ByteView message) const { return contexts_.signDer(pkey(), message); }
  bool verifyDer(ByteView message, ByteView der) const { return contexts_.verifyDer(pkey(), message, der); }
  std::optional<SecretBytes> ecdh(const Key& peer) const { return contexts_.ecdh(pkey(), peer.pkey()); }
  // The uncompressed point when it was known at creation.
  const std::optional<Bytes>& point() const { return point_; }
  const std::optional<Access>& access() const { return access_; }
  bool stored() const { return stored_; }

 private:
  KeyClass keyClass_;
  mutable ::platform::sim::keychain_crypto::Pkey pkey_;
  mutable std::once_flag made_;
  mutable ::platform::sim::keychain_crypto::KeyContexts contexts_;
  std::optional<Bytes> point_;
  std::optional<Access> access_;
  bool stored_;
};

}  // namespace platform::keychain

namespace platform::sim {

struct KeychainFault {
  std::string operation;
  keychain::Status status = keychain::Status::success;
  std::optional<int> remaining;  // none: every time
};

class KeychainFacet : public Facet {
 public:
  std::string_view name() const override { return "keychain"; }
  base::Json defaultScenario() const override;
  std::optional<std::string> load(const base::Json& section) override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;

  keychain::TrustedApplicationResult trustedApplicationForCurrentProgram();
  keychain::AccessResult createAccess(std::string description, std::vector<keychain::TrustedApplication> apps);
  keychain::Status addPassword(const keychain::PasswordQuery& query, keychain::ByteView data,
                               const std::optional<keychain::Access>& access);
  keychain::Status updatePassword(const keychain::PasswordQuery& query, keychain::ByteView data);
  keychain::Status deletePassword(const keychain::PasswordQuery& query);
  keychain::PasswordReadResult copyPassword(const keychain::PasswordQuery& query, bool returnData);
  keychain::KeyResult createRandomKey(const keychain::KeyGeneration& generation);
  keychain::KeyResult copyMatchingKey(const keychain::KeyQuery& query);
  keychain::Status deleteKeys(const keychain::KeyQuery& query);
  keychain::DataResult createSignature(const keychain::KeyRef& key, keychain::ByteView message);
  keychain::SecretResult keyExchange(const keychain::KeyRef& key, const keychain::KeyRef& peer);

 private:
  // A fault armed for the operation, consumed when counted.
  std::optional<keychain::Status> takeFault(std::string_view operation);
  // Faults first, then the lock state of the login keychain.
  std::optional<keychain::Status> gate(std::string_view operation);
  bool trusts(const std::optional<keychain::Access>& access) const;
  std::optional<std::string> applyConfig(const base::Json& section, bool initial);
  void record(std::string_view operation, keychain::Status status, base::Json details = base::Json::object());

  // Generates every key, under the desktop's lock; made on first use and kept, as setting one up
  // costs a tenth of making a key.
  base::openssl::PkeyCtxPtr keyGeneration_;
  std::optional<KeychainStore> store_;
  bool locked_ = false;
  keychain::Status untrustedStatus_ = keychain::Status::authFailed;
  std::deque<KeychainFault> faults_;
  std::string programPath_;
};

}  // namespace platform::sim
