#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_offer_read.h"

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/written_json_form.h"

namespace credentials {

std::optional<ChannelOffer> readWrittenOfferForm(std::string_view text) {
  WrittenForm form(text);
  std::optional<std::string> domain, realmText, membership, from, to, nonce, kty, crv, x, y;
  std::optional<std::int64_t> expiresAt;
  // Each step runs only if the one before it succeeded.
  const bool written =
      form.literal(R"({"domain":")") && (domain = form.plainText()) && form.literal(R"(,"realm":")") &&
      (realmText = form.plainText()) && form.literal(R"(,"membership":")") && (membership = form.plainText()) &&
      form.literal(R"(,"from":")") && (from = form.plainText()) && form.literal(R"(,"to":")") &&
      (to = form.plainText()) && form.literal(R"(,"nonce":")") && (nonce = form.plainText()) &&
      form.literal(R"(,"ephemeral":{"kty":")") && (kty = form.plainText()) && form.literal(R"(,"crv":")") &&
      (crv = form.plainText()) && form.literal(R"(,"x":")") && (x = form.plainText()) &&
      form.literal(R"(,"y":")") && (y = form.plainText()) && form.literal(R"(},"expiresAt":)") &&
      (expiresAt = form.signedNumber()) && form.literal("}") && form.atEnd();
  if (!written) return std::nullopt;
  // A realm that is none of the raw values is left to the shared reader, which refuses it.
  const auto realm = identityRealmFromRawValue(*realmText);
  if (!realm) return std::nullopt;
  return ChannelOffer{std::move(*domain),
                      *realm,
                      std::move(*membership),
                      std::move(*from),
                      std::move(*to),
                      std::move(*nonce),
                      IdentityPublicKey{std::move(*kty), std::move(*crv), std::move(*x), std::move(*y)},
                      *expiresAt};
}

std::optional<ChannelOffer> readOfferJson(std::string_view text) {
  const auto json = base::parseJsonObject(text);
  if (!json) return std::nullopt;
  base::FieldReader reader(*json);
  ChannelOffer offer{reader.required<std::string>("domain"),     reader.required<IdentityRealm>("realm"),
                     reader.required<std::string>("membership"), reader.required<std::string>("from"),
                     reader.required<std::string>("to"),         reader.required<std::string>("nonce"),
                     reader.required<IdentityPublicKey>("ephemeral"), reader.required<std::int64_t>("expiresAt")};
  if (!reader.ok()) return std::nullopt;
  return offer;
}

}  // namespace credentials
