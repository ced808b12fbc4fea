#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_packet_read.h"

#include <array>

#include "base/base64.h"
#include "base/json_secret.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/written_json_form.h"

namespace credentials {
namespace {

// The packet member taken out of the text before the shared reader sees it.
constexpr std::array<std::string_view, 1> kPacketSecrets = {"body"};

// The body's base64, unescaped into wiping storage only when it has a "/" at all.
std::optional<SecretBytes> decodedBody(const WrittenText& body) {
  if (body.slashes == 0) return base::base64DecodeSecret(body.escaped);
  SecretBytes text;
  body.unescapeInto(text);
  return base::base64DecodeSecret(text.text());
}

}  // namespace

std::optional<ChannelPacket> readWrittenPacketForm(std::string_view text) {
  WrittenForm form(text);
  std::optional<std::string> domain, session, from, to, purpose;
  std::optional<std::uint64_t> sequence;
  std::optional<WrittenText> body;
  // Each step runs only if the one before it succeeded.
  const bool written = form.literal(R"({"domain":")") && (domain = form.plainText()) &&
                       form.literal(R"(,"session":")") && (session = form.plainText()) &&
                       form.literal(R"(,"from":")") && (from = form.plainText()) &&
                       form.literal(R"(,"to":")") && (to = form.plainText()) &&
                       form.literal(R"(,"sequence":)") && (sequence = form.number()) &&
                       form.literal(R"(,"purpose":")") && (purpose = form.plainText()) &&
                       form.literal(R"(,"body":")") && (body = form.text()) && form.literal("}") && form.atEnd();
  if (!written) return std::nullopt;
  // Text that is not base64 is left to the shared reader, which refuses it just the same.
  auto decoded = decodedBody(*body);
  if (!decoded) return std::nullopt;
  return ChannelPacket{std::move(*domain), std::move(*session), std::move(*from), std::move(*to),
                       *sequence,          std::move(*purpose), std::move(*decoded)};
}

std::optional<ChannelPacket> readPacketJson(std::string_view text) {
  const auto secrets = base::takeSecretMembers(text, kPacketSecrets);
  if (!secrets) return std::nullopt;
  const auto json = base::parseJsonObject(secrets->rest);
  if (!json) return std::nullopt;
  base::FieldReader reader(*json);
  ChannelPacket packet{reader.required<std::string>("domain"), reader.required<std::string>("session"),
                       reader.required<std::string>("from"),   reader.required<std::string>("to"),
                       reader.required<std::uint64_t>("sequence"), reader.required<std::string>("purpose"),
                       SecretBytes()};
  const auto replacement = reader.required<std::string>("body");
  if (!reader.ok()) return std::nullopt;
  const SecretBytes* encodedBody = secrets->find(replacement);
  auto decoded = encodedBody != nullptr ? base::base64DecodeSecret(encodedBody->text()) : std::nullopt;
  if (!decoded) return std::nullopt;
  packet.body = std::move(*decoded);
  return packet;
}

}  // namespace credentials
