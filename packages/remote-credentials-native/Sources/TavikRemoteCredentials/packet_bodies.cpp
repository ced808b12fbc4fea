#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/packet_bodies.h"

#include <array>

#include "base/base64.h"
#include "base/json_secret.h"

namespace credentials {
namespace {

// A required byte field: a string of strictly padded standard base64.
Bytes requiredBytes(base::FieldReader& reader, std::string_view key) {
  const auto text = reader.required<std::string>(key);
  if (!reader.ok()) return {};
  auto bytes = base::base64Decode(text);
  if (!bytes) {
    reader.fail(std::string(key) + ": expected padded base64");
    return {};
  }
  return std::move(*bytes);
}

// The members whose values are taken out of an attempt before the shared reader sees it.
constexpr std::array<std::string_view, 1> kAttemptSecrets = {"password"};

// A required byte field of secret members: the reader holds only its replacement.
SecretBytes requiredSecretBytes(base::FieldReader& reader, const base::SecretMembers& secrets, std::string_view key) {
  const auto replacement = reader.required<std::string>(key);
  if (!reader.ok()) return {};
  const SecretBytes* text = secrets.find(replacement);
  auto bytes = text != nullptr ? base::base64DecodeSecret(text->text()) : std::nullopt;
  if (!bytes) {
    reader.fail(std::string(key) + ": expected padded base64");
    return {};
  }
  return std::move(*bytes);
}

template <class Record>
std::optional<Record> finish(base::FieldReader& reader, Record record, std::string& error) {
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return record;
}

}  // namespace

base::OrderedJson CredentialAccount::toJson() const {
  base::OrderedJson out = base::OrderedJson::object();
  out["recordID"] = recordID;
  out["name"] = name;
  return out;
}

std::optional<CredentialAccount> CredentialAccount::fromJson(const base::Json& value, std::string& error) {
  base::FieldReader reader(value);
  CredentialAccount account{reader.required<std::string>("recordID"), reader.required<std::string>("name")};
  return finish(reader, std::move(account), error);
}

template <>
Result<SecretBytes> encodeBody(const AuthenticationAttempt& attempt) {
  base::OrderedJson head = base::OrderedJson::object();
  head["id"] = attempt.id;
  head["account"] = attempt.account.toJson();
  const SecretBytes password = base::base64EncodeSecret(attempt.password.view());
  SecretBytes text;
  if (!base::appendJsonObjectWithSecret(text, head, "password", password.text(),
                                        {.sortKeys = false, .escapeSlash = true})) {
    return CredentialError::unavailable;
  }
  return text;
}

template <>
Result<AuthenticationAttempt> decodeBody<AuthenticationAttempt>(ByteView bytes) {
  const auto secrets = base::takeSecretMembers(asText(bytes), kAttemptSecrets);
  if (!secrets) return CredentialError::invalidMessage;
  const auto json = base::parseJsonObject(secrets->rest);
  if (!json) return CredentialError::invalidMessage;
  base::FieldReader reader(*json);
  AuthenticationAttempt attempt;
  attempt.id = reader.required<std::string>("id");
  attempt.account = reader.required<CredentialAccount>("account");
  attempt.password = requiredSecretBytes(reader, *secrets, "password");
  if (!reader.ok()) return CredentialError::invalidMessage;
  return attempt;
}

base::OrderedJson AuthenticationResult::toJson() const {
  base::OrderedJson out = base::OrderedJson::object();
  out["id"] = id;
  out["account"] = account.toJson();
  out["accepted"] = accepted;
  if (failure) out["failure"] = std::string(rawValue(*failure));
  return out;
}

std::optional<AuthenticationResult> AuthenticationResult::fromJson(const base::Json& value, std::string& error) {
  base::FieldReader reader(value);
  AuthenticationResult result{reader.required<std::string>("id"), reader.required<CredentialAccount>("account"),
                              reader.required<bool>("accepted"), reader.optional<CredentialError>("failure")};
  return finish(reader, std::move(result), error);
}

base::OrderedJson AttemptQuery::toJson() const {
  base::OrderedJson out = base::OrderedJson::object();
  out["id"] = id;
  return out;
}

std::optional<AttemptQuery> AttemptQuery::fromJson(const base::Json& value, std::string& error) {
  base::FieldReader reader(value);
  AttemptQuery query{reader.required<std::string>("id")};
  return finish(reader, std::move(query), error);
}

base::OrderedJson CredentialDesktopRequest::toJson() const {
  base::OrderedJson out = base::OrderedJson::object();
  out["id"] = id;
  out["payload"] = base::base64Encode(payload);
  return out;
}

std::optional<CredentialDesktopRequest> CredentialDesktopRequest::fromJson(const base::Json& value,
                                                                           std::string& error) {
  base::FieldReader reader(value);
  CredentialDesktopRequest request;
  request.id = reader.required<std::string>("id");
  request.payload = requiredBytes(reader, "payload");
  return finish(reader, std::move(request), error);
}

base::OrderedJson CredentialDesktopResponse::toJson() const {
  base::OrderedJson out = base::OrderedJson::object();
  out["id"] = id;
  out["payload"] = base::base64Encode(payload);
  out["success"] = success;
  return out;
}

std::optional<CredentialDesktopResponse> CredentialDesktopResponse::fromJson(const base::Json& value,
                                                                             std::string& error) {
  base::FieldReader reader(value);
  CredentialDesktopResponse response;
  response.id = reader.required<std::string>("id");
  response.payload = requiredBytes(reader, "payload");
  response.success = reader.required<bool>("success");
  return finish(reader, std::move(response), error);
}

}  // namespace credentials
