#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_packet_read.h"

#include <array>
#include <charconv>

#include "base/base64.h"
#include "base/json_secret.h"

namespace credentials {
namespace {

// The packet member taken out of the text before the shared reader sees it.
constexpr std::array<std::string_view, 1> kPacketSecrets = {"body"};

// Bytes the writer puts into a text as themselves: printable ASCII and DEL, but for the quote,
// the reverse solidus and "/", which it escapes.
constexpr std::array<bool, 256> kWrittenPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\' && c != '/';
  return plain;
}();

// A string of the written form, still escaped, between its quotes.
struct WrittenText {
  std::string_view escaped;
  std::size_t slashes = 0;  // "\/" pairs in it

  template <class Out>
  void unescapeInto(Out& out) const {
    out.reserve(escaped.size() - slashes);
    std::size_t from = 0;
    for (std::size_t at = escaped.find('\\'); at != std::string_view::npos; at = escaped.find('\\', from)) {
      out.append(escaped.substr(from, at - from));
      out.append(std::string_view("/"));
      from = at + 2;
    }
    out.append(escaped.substr(from));
  }
};

// Walks a text along the written form; each step fails at the first byte the form does not
// have there.
class WrittenForm {
 public:
  explicit WrittenForm(std::string_view text) : text_(text) {}

  bool literal(std::string_view expected) {
    if (text_.substr(at_, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }

  // The rest of a string whose opening quote was taken, up to and with its closing quote.
  std::optional<WrittenText> text() {
    WrittenText out;
    const std::size_t start = at_;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (kWrittenPlain[c]) {
        ++at_;
      } else if (c == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
        ++out.slashes;
        at_ += 2;
      } else if (c == '"') {
        out.escaped = text_.substr(start, at_ - start);
        ++at_;
        return out;
      } else {
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> plainText() {
    const auto read = text();
    if (!read) return std::nullopt;
    std::string out;
    read->unescapeInto(out);
    return out;
  }

  // A whole number as the writer writes one: no sign, no leading zero, no fraction or exponent,
  // within 64 bits.
  std::optional<std::uint64_t> number() {
    const char* first = text_.data() + at_;
    const char* last = text_.data() + text_.size();
    if (first == last || *first < '0' || *first > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || (*first == '0' && end - first > 1)) return std::nullopt;
    at_ += static_cast<std::size_t>(end - first);
    return value;
  }

  bool atEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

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
