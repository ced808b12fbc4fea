#pragma once
// The JSON records carried as channel packet bodies. Both sides of the wire may be different
// builds, so member names and encodings are fixed: byte fields are padded standard base64, an
// absent optional member is left out, unknown members are ignored on reading, and a missing or
// ill-typed required member fails the whole body.

#include <optional>
#include <string>

#include "base/json.h"
#include "base/json_secret.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_error.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

// A local account of the host Mac: the body of the host's "ready".
struct CredentialAccount {
  std::string recordID;
  std::string name;

  base::OrderedJson toJson() const;
  static std::optional<CredentialAccount> fromJson(const base::Json& value, std::string& error);
  bool operator==(const CredentialAccount&) const = default;
};

// One password attempt ("authenticate", viewer to host). The password never sits in a JSON
// value: its body is written and read by encodeBody and decodeBody below, in wiping storage.
struct AuthenticationAttempt {
  std::string id;
  CredentialAccount account;
  SecretBytes password;  // UTF-8 bytes of the password

  bool operator==(const AuthenticationAttempt&) const = default;
};

// The host's verdict on one attempt ("authentication-result").
struct AuthenticationResult {
  std::string id;
  CredentialAccount account;
  bool accepted = false;
  std::optional<CredentialError> failure;  // absent when accepted, or when the password was refused

  base::OrderedJson toJson() const;
  static std::optional<AuthenticationResult> fromJson(const base::Json& value, std::string& error);
  bool operator==(const AuthenticationResult&) const = default;
};

// Asks for the verdict on an attempt ("authentication-status").
struct AttemptQuery {
  std::string id;

  base::OrderedJson toJson() const;
  static std::optional<AttemptQuery> fromJson(const base::Json& value, std::string& error);
  bool operator==(const AttemptQuery&) const = default;
};

// One remote-desktop request from the viewer ("request").
struct CredentialDesktopRequest {
  std::string id;
  Bytes payload;  // UTF-8 bytes of a JSON object with an "op" member

  base::OrderedJson toJson() const;
  static std::optional<CredentialDesktopRequest> fromJson(const base::Json& value, std::string& error);
  bool operator==(const CredentialDesktopRequest&) const = default;
};

// The host's answer to one request ("response").
struct CredentialDesktopResponse {
  std::string id;
  Bytes payload;
  bool success = false;

  base::OrderedJson toJson() const;
  static std::optional<CredentialDesktopResponse> fromJson(const base::Json& value, std::string& error);
  bool operator==(const CredentialDesktopResponse&) const = default;
};

// The body bytes of a record: compact JSON in field order with "/" escaped, as the peer's
// default encoder writes it. The text is a packet's body, which may carry a password, so it is
// made in wiping storage. unavailable when a text is not valid UTF-8.
template <class Body>
Result<SecretBytes> encodeBody(const Body& body) {
  SecretBytes text;
  if (!base::appendJson(text, body.toJson(), {.sortKeys = false, .escapeSlash = true})) {
    return CredentialError::unavailable;
  }
  return text;
}

// A record from body bytes; invalidMessage for anything that is not exactly one such record.
template <class Body>
Result<Body> decodeBody(ByteView bytes) {
  const auto json = base::parseJsonObject(asText(bytes));
  if (!json) return CredentialError::invalidMessage;
  std::string why;
  auto body = Body::fromJson(*json, why);
  if (!body) return CredentialError::invalidMessage;
  return std::move(*body);
}

// The attempt's password goes between its base64 text and the bytes in wiping storage only.
template <>
Result<SecretBytes> encodeBody(const AuthenticationAttempt& attempt);
template <>
Result<AuthenticationAttempt> decodeBody<AuthenticationAttempt>(ByteView bytes);

}  // namespace credentials
