#include "base/base64.h"

#include <algorithm>
#include <array>

namespace base {
namespace {

constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrl =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> reverse(std::string_view alphabet) {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}

constexpr auto kStandardReverse = reverse(kStandard);
constexpr auto kUrlReverse = reverse(kUrl);

// Both directions write into storage sized up front: these run over tens of megabytes of
// channel traffic, where growing a string one character at a time shows even in release builds.
std::size_t encodedSize(std::size_t byteCount, bool pad) {
  const std::size_t rest = byteCount % 3;
  return byteCount / 3 * 4 + (rest == 0 ? 0 : pad ? 4 : rest + 1);
}

void encodeInto(std::span<const std::uint8_t> bytes, std::string_view alphabet, char* to) {
  const std::size_t whole = bytes.size() / 3;
  const std::size_t rest = bytes.size() % 3;
  const std::uint8_t* from = bytes.data();
  for (std::size_t g = 0; g < whole; ++g, from += 3) {
    const std::uint32_t n = (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) | from[2];
    *to++ = alphabet[(n >> 18) & 63];
    *to++ = alphabet[(n >> 12) & 63];
    *to++ = alphabet[(n >> 6) & 63];
    *to++ = alphabet[n & 63];
  }
  if (rest == 0) return;
  std::uint32_t n = std::uint32_t{from[0]} << 16;
  if (rest == 2) n |= std::uint32_t{from[1]} << 8;
  *to++ = alphabet[(n >> 18) & 63];
  *to++ = alphabet[(n >> 12) & 63];
  if (rest == 2) *to++ = alphabet[(n >> 6) & 63];
}

// Padding characters are left as the storage was filled ("=").
std::string encode(std::span<const std::uint8_t> bytes, std::string_view alphabet, bool pad) {
  std::string out(encodedSize(bytes.size(), pad), '=');
  encodeInto(bytes, alphabet, out.data());
  return out;
}

// The size of the bytes an unpadded text decodes to; nullopt when no text has its length.
std::optional<std::size_t> decodedSize(std::string_view text) {
  const std::size_t tail = text.size() % 4;
  if (tail == 1) return std::nullopt;
  return text.size() / 4 * 3 + (tail == 0 ? 0 : tail - 1);
}

// Decodes unpadded text into decodedSize(text) bytes: a final group of 2 or 3 characters
// carries 1 or 2 bytes, and its unused low bits must be zero.
bool decodeUnpaddedInto(std::string_view text, const std::array<std::uint8_t, 256>& table, std::uint8_t* to) {
  const std::size_t tail = text.size() % 4;
  const char* from = text.data();
  const auto value = [&](std::size_t at, std::uint32_t& n) {
    const std::uint8_t v = table[static_cast<unsigned char>(from[at])];
    n = (n << 6) | v;
    return v != kInvalid;
  };
  for (std::size_t g = 0; g < text.size() / 4; ++g, from += 4) {
    const auto a = table[static_cast<unsigned char>(from[0])];
    const auto b = table[static_cast<unsigned char>(from[1])];
    const auto c = table[static_cast<unsigned char>(from[2])];
    const auto d = table[static_cast<unsigned char>(from[3])];
    // One test per group: only the invalid marker has the high bits set.
    if (((a | b | c | d) & 0xC0) != 0) return false;
    const std::uint32_t n = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
    *to++ = static_cast<std::uint8_t>(n >> 16);
    *to++ = static_cast<std::uint8_t>(n >> 8);
    *to++ = static_cast<std::uint8_t>(n);
  }
  if (tail == 0) return true;
  std::uint32_t n = 0;
  if (!value(0, n) || !value(1, n) || (tail == 3 && !value(2, n))) return false;
  if (tail == 2) {
    if ((n & 0xF) != 0) return false;
    *to = static_cast<std::uint8_t>(n >> 4);
  } else {
    if ((n & 0x3) != 0) return false;
    *to++ = static_cast<std::uint8_t>(n >> 10);
    *to = static_cast<std::uint8_t>(n >> 2);
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> decodeUnpadded(std::string_view text,
                                                        const std::array<std::uint8_t, 256>& table) {
  const auto size = decodedSize(text);
  if (!size) return std::nullopt;
  std::vector<std::uint8_t> out(*size);
  if (!decodeUnpaddedInto(text, table, out.data())) return std::nullopt;
  return out;
}

// Only the last group may be padded, with one or two "=" that end the text.
std::optional<std::string_view> withoutPadding(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (text.ends_with("==")) {
    padding = 2;
  } else if (text.ends_with("=")) {
    padding = 1;
  }
  return text.substr(0, text.size() - padding);
}

std::span<const std::uint8_t> asBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  return encode(bytes, kStandard, true);
}
std::string base64Encode(std::string_view bytes) { return base64Encode(asBytes(bytes)); }

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
  const auto unpadded = withoutPadding(text);
  if (!unpadded) return std::nullopt;
  return decodeUnpadded(*unpadded, kStandardReverse);
}

SecretBytes base64EncodeSecret(std::span<const std::uint8_t> bytes) {
  SecretBytes out(encodedSize(bytes.size(), true));
  std::fill(out.data(), out.data() + out.size(), '=');
  encodeInto(bytes, kStandard, reinterpret_cast<char*>(out.data()));
  return out;
}

std::optional<SecretBytes> base64DecodeSecret(std::string_view text) {
  const auto unpadded = withoutPadding(text);
  const auto size = unpadded ? decodedSize(*unpadded) : std::nullopt;
  if (!size) return std::nullopt;
  SecretBytes out(*size);
  if (!decodeUnpaddedInto(*unpadded, kStandardReverse, out.data())) return std::nullopt;
  return out;
}

std::string base64UrlEncode(std::span<const std::uint8_t> bytes) {
  return encode(bytes, kUrl, false);
}
std::string base64UrlEncode(std::string_view bytes) { return base64UrlEncode(asBytes(bytes)); }

std::optional<std::vector<std::uint8_t>> base64UrlDecode(std::string_view text) {
  return decodeUnpadded(text, kUrlReverse);
}

}  // namespace base
