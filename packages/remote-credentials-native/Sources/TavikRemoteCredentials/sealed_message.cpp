#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/sealed_message.h"

#include <algorithm>

#include "base/base64.h"
#include "base/text.h"
#include "base/uuid.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/canonical_base64url.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/aes_gcm.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/kdf.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/random.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/jose_compact.h"

namespace credentials {

namespace keychain = platform::keychain;
namespace {

constexpr std::string_view kContentEncryption = "A256GCM";
constexpr std::size_t kContentKeyBits = 256;

// ECDH with the private half inside the keychain, then the Concat KDF of ECDH-ES with empty
// party information. Neither the shared secret nor the key outlives this call's result.
std::optional<SecretBytes> contentKey(const keychain::KeyRef& privateKey, const keychain::KeyRef& peer) {
  auto agreed = keychain::copyKeyExchangeResult(privateKey, keychain::KeyAlgorithm::ecdhKeyExchangeStandard, peer);
  const SecretBytes shared = std::move(agreed.data);
  if (agreed.status != keychain::Status::success || shared.size() != 32) return std::nullopt;
  return crypto::concatKdfSha256(shared.view(), kContentEncryption, {}, {}, kContentKeyBits);
}

base::OrderedJson innerHeader(const IdentityPublicKey& epk) {
  base::OrderedJson header = base::OrderedJson::object();
  header["alg"] = "ECDH-ES";
  header["enc"] = kContentEncryption;
  header["typ"] = kSealedMessageType;
  header["epk"] = epk.toJson();
  return header;
}

bool isUrlAlphabet(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The inner header is the same text for every message but for its key's two coordinates, which
// are base64url and so stand in the JSON as they are. Its form is written once by the JSON
// writer around empty coordinates and cut there, so a header is put together without building
// and writing a JSON value, and a received header of this very form with URL-alphabet
// coordinates is read without the parser, as the parser would read it. Any other spelling is
// parsed and judged. Null if the writer's text could not be cut (then every header is written
// and parsed).
struct InnerHeaderForm {
  std::string beforeX;    // up to and with the opening quote of x
  std::string betweenXY;  // from the closing quote of x to the opening quote of y
  std::string afterY;     // from the closing quote of y
};

const std::optional<InnerHeaderForm>& innerHeaderForm() {
  static const std::optional<InnerHeaderForm> form = []() -> std::optional<InnerHeaderForm> {
    const auto text =
        base::writeJson(innerHeader({"EC", "P-256", "", ""}), {.sortKeys = false, .escapeSlash = false});
    constexpr std::string_view kCoordinates = R"("x":"","y":"")";
    const auto at = text ? text->find(kCoordinates) : std::string::npos;
    if (at == std::string::npos || text->find(kCoordinates, at + 1) != std::string::npos) return std::nullopt;
    return InnerHeaderForm{text->substr(0, at + 5), R"(","y":")", text->substr(at + kCoordinates.size() - 1)};
  }();
  return form;
}

std::optional<std::string> innerHeaderText(const IdentityPublicKey& epk) {
  const auto& form = innerHeaderForm();
  if (form && isUrlAlphabet(epk.x) && isUrlAlphabet(epk.y)) {
    std::string text;
    text.reserve(form->beforeX.size() + epk.x.size() + form->betweenXY.size() + epk.y.size() + form->afterY.size());
    text.append(form->beforeX).append(epk.x).append(form->betweenXY).append(epk.y).append(form->afterY);
    return text;
  }
  return base::writeJson(innerHeader(epk), {.sortKeys = false, .escapeSlash = false});
}

// The key of a received header of the known form; nullopt for any other text.
std::optional<IdentityPublicKey> epkOfKnownForm(std::string_view text) {
  const auto& form = innerHeaderForm();
  if (!form || text.size() < form->beforeX.size() + form->betweenXY.size() + form->afterY.size() ||
      !text.starts_with(form->beforeX) || !text.ends_with(form->afterY)) {
    return std::nullopt;
  }
  const auto coordinates = text.substr(form->beforeX.size(), text.size() - form->beforeX.size() - form->afterY.size());
  const auto cut = coordinates.find(form->betweenXY);
  if (cut == std::string_view::npos) return std::nullopt;
  const auto x = coordinates.substr(0, cut);
  const auto y = coordinates.substr(cut + form->betweenXY.size());
  if (!isUrlAlphabet(x) || !isUrlAlphabet(y)) return std::nullopt;
  return IdentityPublicKey{"EC", "P-256", std::string(x), std::string(y)};
}

std::optional<std::string> sealedJwe(ByteView plaintext, const keychain::KeyRef& recipient) {
  keychain::KeyGeneration generation;
  generation.type = keychain::KeyType::ecSecPrimeRandom;
  generation.sizeInBits = 256;
  const auto ephemeral = keychain::createRandomKey(generation);
  if (!ephemeral.key) return std::nullopt;
  const auto ephemeralPublic = IdentityPublicKey::fromKey(keychain::copyPublicKey(ephemeral.key));
  if (!ephemeralPublic) return std::nullopt;

  const auto headerText = innerHeaderText(*ephemeralPublic);
  if (!headerText) return std::nullopt;
  const auto encodedHeader = base::base64UrlEncode(*headerText);

  const auto key = contentKey(ephemeral.key, recipient);
  const auto iv = crypto::randomBytes(crypto::kAesGcmIvSize);
  if (!key || !iv) return std::nullopt;
  const auto sealed = crypto::aesGcmSeal(key->view(), *iv, plaintext, asBytes(encodedHeader));
  if (!sealed) return std::nullopt;
  // Direct key agreement: the encrypted-key piece is empty.
  const auto ciphertext = base::base64UrlEncode(sealed->ciphertext);
  std::string jwe;
  jwe.reserve(encodedHeader.size() + ciphertext.size() + 48);
  jwe.append(encodedHeader).append("..").append(base::base64UrlEncode(*iv)).append(".").append(ciphertext);
  jwe.append(".").append(base::base64UrlEncode(sealed->tag));
  return jwe;
}

bool isOuterHeader(const base::Json& header) {
  return jose::hasExactMembers(header, {"alg", "typ", "cty"}) && jose::hasString(header, "alg", "ES256") &&
         jose::hasString(header, "typ", kSealedMessageType) && jose::hasString(header, "cty", "JWE");
}

// The outer header is the same for every message, so it is written once; a received one that is
// this very text passes without being parsed, and any other spelling is parsed and judged.
// Empty only if writing it failed.
const std::string& encodedOuterHeader() {
  static const std::string encoded = [] {
    base::OrderedJson header = base::OrderedJson::object();
    header["alg"] = "ES256";
    header["typ"] = kSealedMessageType;
    header["cty"] = "JWE";
    return jose::encodeProtectedHeader(header).value_or(std::string());
  }();
  return encoded;
}

bool hasOuterHeader(std::string_view token) {
  const auto& known = encodedOuterHeader();
  if (!known.empty() && token.substr(0, token.find('.')) == known) return true;
  const auto header = jose::readProtectedHeader(token);
  return header && isOuterHeader(*header);
}

bool isInnerHeader(const base::Json& header) {
  return jose::hasExactMembers(header, {"alg", "enc", "typ", "epk"}) && jose::hasString(header, "alg", "ECDH-ES") &&
         jose::hasString(header, "enc", kContentEncryption) && jose::hasString(header, "typ", kSealedMessageType);
}

// The sender's per-message key from "epk": the four JWK members, optionally a "kid" that names
// a UUID, nothing else, and a point on the curve.
std::optional<keychain::KeyRef> ephemeralKeyOf(const base::Json& epk) {
  if (!epk.is_object()) return std::nullopt;
  for (const auto& [name, value] : epk.items()) {
    if (name != "kty" && name != "crv" && name != "x" && name != "y" && name != "kid") return std::nullopt;
  }
  if (const auto kid = epk.find("kid"); kid != epk.end()) {
    if (!kid->is_string() || !base::Uuid::parse(kid->get_ref<const std::string&>())) return std::nullopt;
  }
  std::string why;
  const auto jwk = IdentityPublicKey::fromJson(epk, why);
  if (!jwk) return std::nullopt;
  auto key = jwk->securityKey();
  if (!key) return std::nullopt;
  return std::move(*key);
}

// A piece that must hold bytes; the ciphertext of an empty message is the one empty piece.
std::optional<Bytes> decodePiece(std::string_view piece, bool mayBeEmpty) {
  if (piece.empty() && mayBeEmpty) return Bytes{};
  auto bytes = decodeCanonicalBase64Url(piece);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// The sender's per-message key named by a received inner header, checked.
std::optional<keychain::KeyRef> ephemeralKeyOfHeader(std::string_view token) {
  const auto text = jose::protectedHeaderText(token);
  if (!text) return std::nullopt;
  if (const auto epk = epkOfKnownForm(*text)) {
    auto key = epk->securityKey();
    if (!key) return std::nullopt;
    return std::move(*key);
  }
  const auto header = base::parseJsonObject(*text);
  if (!header || !isInnerHeader(*header)) return std::nullopt;
  return ephemeralKeyOf(header->at("epk"));
}

std::optional<SecretBytes> openedJwe(std::string_view token, const IdentityKey& recipient) {
  const auto ephemeral = ephemeralKeyOfHeader(token);
  if (!ephemeral) return std::nullopt;

  const auto pieces = jose::splitCompact(token);
  if (pieces.size() != 5 || !pieces[1].empty()) return std::nullopt;
  const auto iv = decodePiece(pieces[2], false);
  const auto ciphertext = decodePiece(pieces[3], true);
  const auto tag = decodePiece(pieces[4], false);
  if (!iv || !ciphertext || !tag || iv->size() != crypto::kAesGcmIvSize || tag->size() != crypto::kAesGcmTagSize) {
    return std::nullopt;
  }
  // GCM keeps the length, so the plaintext bound is known before any work is spent on it.
  if (ciphertext->size() > kSealedPlaintextMaxBytes) return std::nullopt;
  const auto key = contentKey(recipient.key(), *ephemeral);
  if (!key) return std::nullopt;
  return crypto::aesGcmOpen(key->view(), *iv, *ciphertext, *tag, asBytes(pieces[0]));
}

}  // namespace

Result<std::string> SealedMessage::seal(ByteView plaintext, const IdentityKey& sender,
                                        const IdentityPublicKey& recipient) {
  if (plaintext.size() > kSealedPlaintextMaxBytes) return CredentialError::invalidMessage;
  const auto key = recipient.securityKey();
  if (!key) return CredentialError::invalidMessage;
  return seal(plaintext, sender, *key);
}

Result<std::string> SealedMessage::seal(ByteView plaintext, const IdentityKey& sender,
                                        const keychain::KeyRef& recipient) {
  if (plaintext.size() > kSealedPlaintextMaxBytes || !recipient) return CredentialError::invalidMessage;
  if (!keychain::isAlgorithmSupported(sender.key(), keychain::KeyOperation::sign,
                                      keychain::KeyAlgorithm::ecdsaSignatureMessageX962Sha256)) {
    return CredentialError::invalidMessage;
  }
  const auto jwe = sealedJwe(plaintext, recipient);
  if (!jwe) return CredentialError::invalidMessage;

  const auto& encodedHeader = encodedOuterHeader();
  if (encodedHeader.empty()) return CredentialError::invalidMessage;
  auto token = jose::signCompactJws(encodedHeader, asBytes(*jwe), sender);
  if (!token) return CredentialError::invalidMessage;
  return std::move(*token);
}

Result<SecretBytes> SealedMessage::open(std::string_view token, const IdentityPublicKey& sender,
                                        const IdentityKey& recipient) {
  if (token.size() > kSealedTokenMaxBytes) return CredentialError::invalidMessage;
  const auto key = sender.securityKey();
  if (!key) return CredentialError::invalidMessage;
  return open(token, *key, recipient);
}

Result<SecretBytes> SealedMessage::open(std::string_view token, const keychain::KeyRef& sender,
                                        const IdentityKey& recipient) {
  if (token.size() > kSealedTokenMaxBytes || !sender) return CredentialError::invalidMessage;
  const auto jws = jose::parseCompactJws(token);
  if (!jws) return CredentialError::invalidMessage;
  if (!hasOuterHeader(token)) return CredentialError::invalidMessage;
  if (!jose::verifyEs256(sender, jws->signingInput, jws->signature)) return CredentialError::invalidMessage;
  const auto inner = asText(jws->payload);
  if (!base::isValidUtf8(inner)) return CredentialError::invalidMessage;
  auto plaintext = openedJwe(inner, recipient);
  if (!plaintext || plaintext->size() > kSealedPlaintextMaxBytes) return CredentialError::invalidMessage;
  return std::move(*plaintext);
}

}  // namespace credentials
