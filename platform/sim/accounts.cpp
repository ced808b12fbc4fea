// The accounts facet: the user the process runs as, the console user, the user database and
// the local directory's user records, whose passwords are kept only as salted PBKDF2 digests
// and checked in constant time. Documented in docs/simulated-desktop/accounts.md.

#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>

#include "base/hex.h"
#include "base/json.h"
#include "platform/accounts.h"
#include "platform/sim/desktop.h"

namespace platform::sim {
namespace {

using accounts::AttributeValue;
using accounts::DirectoryStatus;
using accounts::UserId;

constexpr UserId kDefaultUser = 501;

struct PasswordDigest {
  std::vector<std::uint8_t> salt;
  std::vector<std::uint8_t> digest;
  int iterations = 0;
};

struct UserRecord {
  std::string name;
  UserId uid = 0;
  std::vector<AttributeValue> guid;
  std::vector<AttributeValue> fullNames;
  std::optional<PasswordDigest> password;  // none: no password opens the record
};

// Text values are strings; {"data": "<hex>"} is a value that is not text.
std::optional<std::vector<AttributeValue>> valuesFromJson(const base::Json& json) {
  std::vector<AttributeValue> out;
  const auto one = [&](const base::Json& value) {
    if (value.is_string()) {
      out.push_back({value.get<std::string>()});
      return true;
    }
    if (value.is_object() && value.contains("data")) {
      out.push_back({std::nullopt});
      return true;
    }
    return false;
  };
  if (json.is_array()) {
    for (const auto& value : json) {
      if (!one(value)) return std::nullopt;
    }
    return out;
  }
  if (!one(json)) return std::nullopt;
  return out;
}

base::Json valuesToJson(const std::vector<AttributeValue>& values) {
  base::Json out = base::Json::array();
  for (const auto& value : values) out.push_back(value.text ? base::Json(*value.text) : base::Json{{"data", ""}});
  return out;
}

std::optional<PasswordDigest> passwordFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  const auto salt = base::hexDecode(reader.required<std::string>("salt"));
  const auto digest = base::hexDecode(reader.required<std::string>("pbkdf2"));
  const int iterations = reader.required<int>("iterations");
  if (!reader.ok() || !salt || salt->empty() || !digest || digest->size() != 32 || iterations < 1) {
    error = "password: expected {\"salt\": hex, \"pbkdf2\": 64 hex digits, \"iterations\": n >= 1}";
    return std::nullopt;
  }
  return PasswordDigest{*salt, *digest, iterations};
}

std::optional<UserRecord> userFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  UserRecord user;
  user.name = reader.required<std::string>("name");
  user.uid = reader.required<UserId>("uid");
  const auto password = reader.optional<base::Json>("password");
  if (!reader.ok()) {
    error = "users: " + reader.error();
    return std::nullopt;
  }
  const auto guid = valuesFromJson(json.value("guid", base::Json::array()));
  const auto fullNames = valuesFromJson(json.value("fullNames", base::Json::array()));
  if (!guid || !fullNames) {
    error = "users: guid, fullNames: expected text or {\"data\": ...} values";
    return std::nullopt;
  }
  user.guid = *guid;
  user.fullNames = *fullNames;
  if (password) {
    user.password = passwordFromJson(*password, error);
    if (!user.password) return std::nullopt;
  }
  return user;
}

bool passwordMatches(const PasswordDigest& stored, std::string_view password) {
  std::vector<std::uint8_t> derived(stored.digest.size());
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), stored.salt.data(),
                        static_cast<int>(stored.salt.size()), stored.iterations, EVP_sha256(),
                        static_cast<int>(derived.size()), derived.data()) != 1) {
    return false;
  }
  const bool equal = CRYPTO_memcmp(derived.data(), stored.digest.data(), derived.size()) == 0;
  OPENSSL_cleanse(derived.data(), derived.size());
  return equal;
}

class AccountsFacet final : public Facet {
 public:
  std::string_view name() const override { return "accounts"; }

  // CI runs as root, and the console user of a Mac never is: the process then runs as 501.
  base::Json defaultScenario() const override {
    const UserId self = ::getuid() == 0 ? kDefaultUser : ::getuid();
    return {{"process", {{"uid", self}, {"euid", self}}},
            {"console", self},
            {"directory", "available"},
            {"users",
             {{{"name", "ada"},
               {"uid", self},
               {"guid", "0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9"},
               {"fullNames", {"Ada Lovelace"}}}}}};
  }

  std::optional<std::string> load(const base::Json& section) override {
    base::Json merged = defaultScenario();
    for (const auto& [key, value] : section.items()) merged[key] = value;
    return apply(merged);
  }

  base::Json set(const base::Json& request) override {
    base::Json merged = scenario_;
    for (const auto& [key, value] : request.items()) {
      if (key != "cmd" && key != "facet" && key != "id") merged[key] = value;
    }
    if (auto error = apply(merged)) return {{"error", *error}};
    return base::Json::object();
  }

  base::Json dump() const override {
    base::Json users = base::Json::array();
    for (const auto& user : users_) {
      users.push_back({{"name", user.name},
                       {"uid", user.uid},
                       {"guid", valuesToJson(user.guid)},
                       {"fullNames", valuesToJson(user.fullNames)},
                       {"hasPassword", user.password.has_value()}});
    }
    return {{"process", {{"uid", process_.real}, {"euid", process_.effective}}},
            {"console", console_ ? base::Json(*console_) : base::Json(nullptr)},
            {"directory", directory_},
            {"users", std::move(users)}};
  }

  accounts::ProcessUser processUser() const { return process_; }
  std::optional<UserId> console() const { return console_; }

  const UserRecord* byUid(UserId uid) const {
    const auto it = std::find_if(users_.begin(), users_.end(), [&](const UserRecord& u) { return u.uid == uid; });
    return it == users_.end() ? nullptr : &*it;
  }

  DirectoryStatus record(std::string_view name, const UserRecord*& out) const {
    if (directory_ == "unavailable") return DirectoryStatus::nodeUnavailable;
    const auto it = std::find_if(users_.begin(), users_.end(), [&](const UserRecord& u) { return u.name == name; });
    if (it == users_.end()) return DirectoryStatus::recordNotFound;
    out = &*it;
    return DirectoryStatus::ok;
  }

  DirectoryStatus readValues(std::string_view name, std::string_view attribute, std::vector<AttributeValue>& values) const {
    const UserRecord* user = nullptr;
    if (const auto status = record(name, user); status != DirectoryStatus::ok) return status;
    if (directory_ == "attributesFail") return DirectoryStatus::attributeFailed;
    if (attribute == accounts::kAttributeGuid) {
      values = user->guid;
    } else if (attribute == accounts::kAttributeFullName) {
      values = user->fullNames;
    } else if (attribute == accounts::kAttributeRecordName) {
      values = {{user->name}};
    } else if (attribute == accounts::kAttributeUniqueId) {
      values = {{std::to_string(user->uid)}};
    } else {
      values.clear();
    }
    return DirectoryStatus::ok;
  }

  DirectoryStatus query(std::string_view attribute, std::string_view value, std::size_t limit,
                        std::vector<std::string>& names) const {
    if (directory_ == "unavailable") return DirectoryStatus::nodeUnavailable;
    if (directory_ == "queriesFail") return DirectoryStatus::queryFailed;
    names.clear();
    for (const auto& user : users_) {
      std::vector<AttributeValue> values;
      if (readValues(user.name, attribute, values) != DirectoryStatus::ok) continue;
      const bool matches = std::any_of(values.begin(), values.end(), [&](const AttributeValue& v) { return v.text == value; });
      if (matches && names.size() < limit) names.push_back(user.name);
    }
    return DirectoryStatus::ok;
  }

  DirectoryStatus verify(std::string_view name, std::string_view password) {
    const UserRecord* user = nullptr;
    if (const auto status = record(name, user); status != DirectoryStatus::ok) return status;
    const bool accepted = user->password && passwordMatches(*user->password, password);
    // The attempt is worth a line; the password never is.
    desktop().log("password-checked", {{"user", user->name}, {"accepted", accepted}});
    return accepted ? DirectoryStatus::ok : DirectoryStatus::passwordRejected;
  }

 private:
  std::optional<std::string> apply(const base::Json& section) {
    base::FieldReader reader(section);
    const auto process = reader.required<base::Json>("process");
    const auto directory = reader.required<std::string>("directory");
    const auto users = reader.required<std::vector<base::Json>>("users");
    if (!reader.ok()) return reader.error();
    base::FieldReader p(process);
    const accounts::ProcessUser user{p.required<UserId>("uid"), p.required<UserId>("euid")};
    if (!p.ok()) return "process: " + p.error();
    std::optional<UserId> console;
    if (!section.contains("console") || !section["console"].is_null()) {
      console = base::jsonInteger<UserId>(section.value("console", base::Json()));
      if (!console) return std::string("console: expected a user id or null");
    }
    if (directory != "available" && directory != "unavailable" && directory != "attributesFail" &&
        directory != "queriesFail") {
      return std::string("directory: expected \"available\", \"unavailable\", \"attributesFail\" or \"queriesFail\"");
    }
    std::vector<UserRecord> records;
    for (const auto& json : users) {
      std::string error;
      auto record = userFromJson(json, error);
      if (!record) return error;
      records.push_back(std::move(*record));
    }
    process_ = user;
    console_ = console;
    directory_ = directory;
    users_ = std::move(records);
    scenario_ = section;
    return std::nullopt;
  }

  base::Json scenario_;
  accounts::ProcessUser process_;
  std::optional<UserId> console_;
  std::string directory_ = "available";
  std::vector<UserRecord> users_;
};

SIMDESK_FACET(AccountsFacet);

}  // namespace
}  // namespace platform::sim

namespace platform::accounts {

using sim::AccountsFacet;

std::string_view directoryStatusName(DirectoryStatus status) {
  switch (status) {
    case DirectoryStatus::ok: return "ok";
    case DirectoryStatus::nodeUnavailable: return "node-unavailable";
    case DirectoryStatus::recordNotFound: return "record-not-found";
    case DirectoryStatus::attributeFailed: return "attribute-failed";
    case DirectoryStatus::queryFailed: return "query-failed";
    case DirectoryStatus::passwordRejected: return "password-rejected";
  }
  return "unknown";
}

ProcessUser processUser() {
  return sim::withFacet<AccountsFacet>([](AccountsFacet& facet) { return facet.processUser(); });
}

std::optional<std::string> userName(UserId uid) {
  return sim::withFacet<AccountsFacet>([&](AccountsFacet& facet) -> std::optional<std::string> {
    const auto* user = facet.byUid(uid);
    if (!user) return std::nullopt;
    return user->name;
  });
}

std::optional<UserId> consoleUser() {
  return sim::withFacet<AccountsFacet>([](AccountsFacet& facet) { return facet.console(); });
}

DirectoryStatus findUserRecord(std::string_view recordName) {
  return sim::withFacet<AccountsFacet>([&](AccountsFacet& facet) {
    const sim::UserRecord* user = nullptr;
    return facet.record(recordName, user);
  });
}

DirectoryStatus readAttribute(std::string_view recordName, std::string_view attribute, std::vector<AttributeValue>& values) {
  return sim::withFacet<AccountsFacet>([&](AccountsFacet& facet) { return facet.readValues(recordName, attribute, values); });
}

DirectoryStatus queryUsers(std::string_view attribute, std::string_view value, std::size_t limit,
                           std::vector<std::string>& recordNames) {
  return sim::withFacet<AccountsFacet>(
      [&](AccountsFacet& facet) { return facet.query(attribute, value, limit, recordNames); });
}

DirectoryStatus verifyPassword(std::string_view recordName, std::string_view password) {
  return sim::withFacet<AccountsFacet>([&](AccountsFacet& facet) { return facet.verify(recordName, password); });
}

}  // namespace platform::accounts
