#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/packet_bodies.h"

#include "base/base64.h"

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

SecretBytes requiredSecretBytes(base::FieldReader& reader, std::string_view key) {
  Bytes bytes = requiredBytes(reader, key);
  SecretBytes secret{ByteView(bytes)};
  wipe(bytes.data(), bytes.size());
  return secret;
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

base::OrderedJson AuthenticationAttempt::toJson() const {
  base::OrderedJson out = base::OrderedJson::object();
  out["id"] = id;
  out["account"] = account.toJson();
  out["password"] = base::base64Encode(password.view());
  return out;
}

std::optional<AuthenticationAttempt> AuthenticationAttempt::fromJson(const base::Json& value, std::string& error) {
  base::FieldReader reader(value);
  AuthenticationAttempt attempt;
  attempt.id = reader.required<std::string>("id");
  attempt.account = reader.required<CredentialAccount>("account");
  attempt.password = requiredSecretBytes(reader, "password");
  return finish(reader, std::move(attempt), error);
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
