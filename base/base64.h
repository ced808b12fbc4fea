#pragma once
// Base64 (RFC 4648 section 4, standard alphabet, padded) and base64url (section 5, URL alphabet,
// no padding, as JOSE uses it). Decoding is strict: each byte string has exactly one accepted
// encoding, so whitespace, a wrong alphabet, wrong padding or length, and non-zero unused bits
// in the last character are all refused.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/secret_bytes.h"

namespace base {

std::string base64Encode(std::span<const std::uint8_t> bytes);
std::string base64Encode(std::string_view bytes);
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);
// The same forms for secrets: the text or the bytes are made in wiping storage, with no plain
// copy on the way.
SecretBytes base64EncodeSecret(std::span<const std::uint8_t> bytes);
std::optional<SecretBytes> base64DecodeSecret(std::string_view text);

std::string base64UrlEncode(std::span<const std::uint8_t> bytes);
std::string base64UrlEncode(std::string_view bytes);
std::optional<std::vector<std::uint8_t>> base64UrlDecode(std::string_view text);

}  // namespace base
