#pragma once
// JSON texts that carry secrets. Writing: the shared writer's bytes, appended to a wiping
// buffer, with a secret member written from its text and never held in a JSON value. Reading:
// the shared reader copies every string it reads into buffers nobody wipes, so the string values
// of the named members are taken out of the text first, unescaped straight into wiping storage,
// and the rest goes to the shared reader.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/secret_bytes.h"

namespace base {

// The same bytes as writeJson, appended; on failure nothing is appended.
bool appendJson(SecretBytes& out, const Json& value, JsonWriteOptions options = {});
bool appendJson(SecretBytes& out, const OrderedJson& value, JsonWriteOptions options = {});
bool appendJsonString(SecretBytes& out, std::string_view text, JsonWriteOptions options = {});
// `object` with one more string member, `key`, whose value comes from a secret's text: last, or
// among the others in sorted order when keys are sorted. False if `object` already has that key.
bool appendJsonObjectWithSecret(SecretBytes& out, const OrderedJson& object, std::string_view key,
                                std::string_view secretText, JsonWriteOptions options = {});

struct SecretMembers {
  // The text with each taken value replaced by its index in `values`, as a JSON string ("0",
  // "1", ...). A member of a secret name whose value is not a string is left as it was, so it
  // still fails a reader that wants a string, and a string there is always a replacement.
  std::string rest;
  std::vector<SecretBytes> values;  // the UTF-8 of each taken string, unescaped

  // The value whose replacement the reader found in place of the secret, or null.
  const SecretBytes* find(std::string_view replacement) const;
};

// Takes out the string values of members called one of `names`, at any depth. nullopt when
// such a string is not a valid JSON string; the rest of the text is the shared reader's to
// judge (a string taken out is replaced by another, so the rest is valid JSON exactly when the
// text was).
std::optional<SecretMembers> takeSecretMembers(std::string_view text, std::span<const std::string_view> names);

}  // namespace base
