#include "platform/sim/keychain_facet.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/base64.h"
#include "base/p256_point.h"
#include "platform/codesign.h"

namespace platform::sim {
namespace {

namespace kc = keychain_crypto;
using keychain::Status;

std::string currentProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

bool sameQuery(const StoredPassword& item, const keychain::PasswordQuery& query) {
  return item.service == query.service && item.account == query.account &&
         item.synchronizable == query.synchronizable;
}

std::string tagText(const keychain::Bytes& tag) { return std::string(tag.begin(), tag.end()); }

std::optional<KeychainFault> faultFromJson(const base::Json& value, std::string& error) {
  base::FieldReader reader(value);
  KeychainFault fault;
  fault.operation = reader.required<std::string>("op");
  const auto statusText = reader.required<base::Json>("status");
  fault.remaining = reader.optional<int>("times");
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  // A fault that fires no time at all is a mistake in the scenario, not a fault that fires once.
  if (fault.remaining && *fault.remaining < 1) {
    error = "times: must be at least 1";
    return std::nullopt;
  }
  std::optional<Status> status;
  if (statusText.is_string()) status = keychain::statusFromName(statusText.get<std::string>());
  if (const auto number = base::jsonInteger<std::int32_t>(statusText)) status = static_cast<Status>(*number);
  if (!status) {
    error = "status: expected a status name or number";
    return std::nullopt;
  }
  fault.status = *status;
  return fault;
}

// A trivially readable summary of an item, never its data.
base::Json describeAccess(const std::optional<keychain::Access>& access) {
  if (!access) return nullptr;
  base::Json trusted = base::Json::array();
  for (const auto& app : access->trustedApplications) trusted.push_back(base::Json(trustedApplicationToJson(app)));
  return {{"description", access->description}, {"trusted", trusted}};
}

// The designated requirement of this program when a certificate signs it and its signature is
// intact: its identifier and team under the vendor's anchor. None for unsigned, ad-hoc or
// broken code, which the system can only know by where it is.
std::optional<std::string> designatedRequirementOfSelf() {
  const auto self = codesign::copySelf();
  const auto code = self ? codesign::copyStaticCode(*self) : std::nullopt;
  const auto info = code ? codesign::copySigningInformation(*code) : std::nullopt;
  if (!info || !info->identifier || !info->teamIdentifier) return std::nullopt;
  if (info->flags && (*info->flags & codesign::kSignatureAdhoc) != 0) return std::nullopt;
  std::string text = "anchor apple generic and identifier \"" + *info->identifier +
                     "\" and certificate leaf[subject.OU] = \"" + *info->teamIdentifier + "\"";
  const auto requirement = codesign::Requirement::compile(text);
  if (!requirement || codesign::checkValidity(*self, &*requirement) != codesign::Status::ok) return std::nullopt;
  return text;
}

// Whether this program is the one `app` names: by its signature when the entry records one,
// else by its executable's path.
bool isCurrentProgram(const keychain::TrustedApplication& app, const std::string& programPath) {
  if (!app.requirement) return app.path == programPath;
  const auto requirement = codesign::Requirement::compile(*app.requirement);
  const auto self = codesign::copySelf();
  return requirement && self && codesign::checkValidity(*self, &*requirement) == codesign::Status::ok;
}

}  // namespace

SIMDESK_FACET(KeychainFacet);

base::Json KeychainFacet::defaultScenario() const {
  return {{"locked", false}, {"untrustedAccess", "authFailed"}, {"faults", base::Json::array()},
          {"items", base::Json::object()}};
}

std::optional<std::string> KeychainFacet::load(const base::Json& section) {
  programPath_ = currentProgramPath();
  std::optional<std::filesystem::path> directory;
  if (const char* state = std::getenv("SIMDESK_STATE"); state != nullptr && *state != '\0') {
    directory = std::filesystem::path(std::string(state) + ".keychain");
  }
  store_.emplace(directory);
  return applyConfig(section, true);
}

std::optional<std::string> KeychainFacet::applyConfig(const base::Json& section, bool initial) {
  base::FieldReader reader(section);
  const auto locked = reader.optional<bool>("locked");
  const auto untrusted = reader.optional<std::string>("untrustedAccess");
  const auto faults = reader.optional<std::vector<base::Json>>("faults");
  const auto items = reader.optional<base::Json>("items");
  if (!reader.ok()) return reader.error();
  std::deque<KeychainFault> parsedFaults;
  if (faults) {
    for (const auto& f : *faults) {
      std::string why;
      auto fault = faultFromJson(f, why);
      if (!fault) return "faults: " + why;
      parsedFaults.push_back(std::move(*fault));
    }
  }
  std::optional<Status> untrustedStatus;
  if (untrusted) {
    untrustedStatus = keychain::statusFromName(*untrusted);
    if (!untrustedStatus) return "untrustedAccess: unknown status " + *untrusted;
  }
  std::optional<KeychainContents> seeded;
  if (items) {
    if (!initial) return "items can only come from the scenario";
    std::string why;
    seeded = KeychainContents::fromJson(*items, why);
    if (!seeded) return "items: " + why;
  }
  if (locked) locked_ = *locked;
  if (untrustedStatus) untrustedStatus_ = *untrustedStatus;
  if (faults) faults_ = std::move(parsedFaults);
  if (seeded) store_->seed(*seeded);
  return std::nullopt;
}

base::Json KeychainFacet::dump() const {
  auto* self = const_cast<KeychainFacet*>(this);
  base::Json passwords = base::Json::array();
  base::Json keys = base::Json::array();
  self->store_->transact([&](KeychainContents& contents) {
    for (const auto& p : contents.passwords) {
      passwords.push_back({{"service", p.service}, {"account", p.account}, {"synchronizable", p.synchronizable},
                           {"size", p.data.size()}, {"access", describeAccess(p.access)}});
    }
    for (const auto& k : contents.keys) {
      keys.push_back({{"applicationTag", tagText(k.applicationTag)}, {"extractable", k.extractable},
                      {"sensitive", k.sensitive}, {"access", describeAccess(k.access)}});
    }
    return false;
  });
  base::Json faults = base::Json::array();
  for (const auto& f : faults_) {
    base::Json entry{{"op", f.operation}, {"status", keychain::statusName(f.status)}};
    if (f.remaining) entry["times"] = *f.remaining;
    faults.push_back(std::move(entry));
  }
  return {{"locked", locked_}, {"untrustedAccess", keychain::statusName(untrustedStatus_)}, {"faults", faults},
          {"passwords", passwords}, {"keys", keys}};
}

base::Json KeychainFacet::set(const base::Json& request) {
  base::Json section = request;
  section.erase("cmd");
  section.erase("facet");
  auto guard = desktop().lock();
  if (auto error = applyConfig(section, false)) return base::Json{{"error", *error}};
  return base::Json::object();
}

std::optional<Status> KeychainFacet::takeFault(std::string_view operation) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->operation != operation) continue;
    const Status status = it->status;
    if (it->remaining && --*it->remaining <= 0) faults_.erase(it);
    return status;
  }
  return std::nullopt;
}

std::optional<Status> KeychainFacet::gate(std::string_view operation) {
  if (auto fault = takeFault(operation)) return fault;
  if (locked_) return Status::interactionNotAllowed;
  return std::nullopt;
}

bool KeychainFacet::trusts(const std::optional<keychain::Access>& access) const {
  if (!access) return true;
  return std::any_of(access->trustedApplications.begin(), access->trustedApplications.end(),
                     [&](const keychain::TrustedApplication& app) { return isCurrentProgram(app, programPath_); });
}

void KeychainFacet::record(std::string_view operation, Status status, base::Json details) {
  details["op"] = std::string(operation);
  details["status"] = keychain::statusName(status);
  desktop().log("keychain", std::move(details));
}

keychain::TrustedApplicationResult KeychainFacet::trustedApplicationForCurrentProgram() {
  auto guard = desktop().lock();
  if (auto fault = takeFault("trustedApplication")) return {*fault, std::nullopt};
  if (programPath_.empty()) return {Status::param, std::nullopt};
  return {Status::success, keychain::TrustedApplication{programPath_, designatedRequirementOfSelf()}};
}

keychain::AccessResult KeychainFacet::createAccess(std::string description,
                                                   std::vector<keychain::TrustedApplication> apps) {
  auto guard = desktop().lock();
  if (auto fault = takeFault("createAccess")) return {*fault, std::nullopt};
  return {Status::success, keychain::Access{std::move(description), std::move(apps)}};
}

keychain::Status KeychainFacet::addPassword(const keychain::PasswordQuery& query, keychain::ByteView data,
                                            const std::optional<keychain::Access>& access) {
  auto guard = desktop().lock();
  const base::Json where{{"service", query.service}, {"account", query.account}};
  if (auto refused = gate("addPassword")) {
    record("addPassword", *refused, where);
    return *refused;
  }
  Status status = Status::success;
  const bool written = store_->transact([&](KeychainContents& contents) {
    for (const auto& item : contents.passwords) {
      if (sameQuery(item, query)) {
        status = Status::duplicateItem;
        return false;
      }
    }
    contents.passwords.push_back({query.service, query.account, query.synchronizable, keychain::SecretBytes(data), access});
    return true;
  });
  if (!written) status = Status::notAvailable;
  record("addPassword", status, where);
  return status;
}

keychain::Status KeychainFacet::updatePassword(const keychain::PasswordQuery& query, keychain::ByteView data) {
  auto guard = desktop().lock();
  const base::Json where{{"service", query.service}, {"account", query.account}};
  if (auto refused = gate("updatePassword")) {
    record("updatePassword", *refused, where);
    return *refused;
  }
  Status status = Status::itemNotFound;
  const bool written = store_->transact([&](KeychainContents& contents) {
    for (auto& item : contents.passwords) {
      if (!sameQuery(item, query)) continue;
      if (!trusts(item.access)) {
        status = untrustedStatus_;
        return false;
      }
      item.data = keychain::SecretBytes(data);
      status = Status::success;
      return true;
    }
    return false;
  });
  if (!written) status = Status::notAvailable;
  record("updatePassword", status, where);
  return status;
}

keychain::Status KeychainFacet::deletePassword(const keychain::PasswordQuery& query) {
  auto guard = desktop().lock();
  const base::Json where{{"service", query.service}, {"account", query.account}};
  if (auto refused = gate("deletePassword")) {
    record("deletePassword", *refused, where);
    return *refused;
  }
  Status status = Status::itemNotFound;
  const bool written = store_->transact([&](KeychainContents& contents) {
    auto& items = contents.passwords;
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (!sameQuery(*it, query)) continue;
      if (!trusts(it->access)) {
        status = untrustedStatus_;
        return false;
      }
      items.erase(it);
      status = Status::success;
      return true;
    }
    return false;
  });
  if (!written) status = Status::notAvailable;
  record("deletePassword", status, where);
  return status;
}

keychain::PasswordReadResult KeychainFacet::copyPassword(const keychain::PasswordQuery& query, bool returnData) {
  auto guard = desktop().lock();
  if (auto refused = gate("copyPassword")) return {*refused, std::nullopt};
  keychain::PasswordReadResult result{Status::itemNotFound, std::nullopt};
  const bool read = store_->transact([&](KeychainContents& contents) {
    for (const auto& item : contents.passwords) {
      if (!sameQuery(item, query)) continue;
      if (!returnData) {
        result.status = Status::success;
      } else if (!trusts(item.access)) {
        result.status = untrustedStatus_;
      } else {
        result = {Status::success, item.data};
      }
      break;
    }
    return false;
  });
  if (!read) return {Status::notAvailable, std::nullopt};
  return result;
}

keychain::KeyResult KeychainFacet::createRandomKey(const keychain::KeyGeneration& generation) {
  auto guard = desktop().lock();
  if (generation.type != keychain::KeyType::ecSecPrimeRandom || generation.sizeInBits != 256) {
    return {nullptr, Status::param};
  }
  if (!keyGeneration_) keyGeneration_ = base::openssl::p256KeyGenerationContext();
  if (!generation.permanent) {
    if (auto fault = takeFault("createRandomKey")) return {nullptr, *fault};
    auto pkey = kc::generateP256(keyGeneration_.get());
    if (!pkey) return {nullptr, Status::param};
    return {std::make_shared<keychain::Key>(keychain::KeyClass::privateKey, std::move(pkey), std::nullopt, false),
            Status::success};
  }
  const base::Json where{{"applicationTag", tagText(generation.applicationTag)}};
  if (auto refused = gate("createRandomKey")) {
    record("createRandomKey", *refused, where);
    return {nullptr, *refused};
  }
  auto pkey = kc::generateP256(keyGeneration_.get());
  auto scalar = pkey ? kc::scalarOf(pkey.get()) : std::nullopt;
  if (!scalar) return {nullptr, Status::param};
  Status status = Status::success;
  const bool written = store_->transact([&](KeychainContents& contents) {
    for (const auto& key : contents.keys) {
      if (key.applicationTag == generation.applicationTag) {
        status = Status::duplicateItem;
        return false;
      }
    }
    const bool extractable = generation.privateExtractable.value_or(generation.extractable);
    contents.keys.push_back({generation.applicationTag, *scalar, extractable, generation.sensitive, generation.access});
    return true;
  });
  if (!written) status = Status::notAvailable;
  record("createRandomKey", status, where);
  if (status != Status::success) return {nullptr, status};
  return {std::make_shared<keychain::Key>(keychain::KeyClass::privateKey, std::move(pkey), generation.access, true),
          Status::success};
}

keychain::KeyResult KeychainFacet::copyMatchingKey(const keychain::KeyQuery& query) {
  auto guard = desktop().lock();
  if (auto refused = gate("copyMatchingKey")) return {nullptr, *refused};
  if (query.type != keychain::KeyType::ecSecPrimeRandom || query.keyClass != keychain::KeyClass::privateKey) {
    // Only private keys are stored as items here.
    return {nullptr, Status::itemNotFound};
  }
  keychain::KeyResult result{nullptr, Status::itemNotFound};
  const bool read = store_->transact([&](KeychainContents& contents) {
    for (const auto& key : contents.keys) {
      if (key.applicationTag != query.applicationTag) continue;
      auto pkey = kc::privateFromScalar(key.scalar.view());
      if (!pkey) {
        result.status = Status::decode;
      } else {
        result = {std::make_shared<keychain::Key>(keychain::KeyClass::privateKey, std::move(pkey), key.access, true),
                  Status::success};
      }
      break;
    }
    return false;
  });
  if (!read) return {nullptr, Status::notAvailable};
  return result;
}

keychain::Status KeychainFacet::deleteKeys(const keychain::KeyQuery& query) {
  auto guard = desktop().lock();
  const base::Json where{{"applicationTag", tagText(query.applicationTag)}};
  if (auto refused = gate("deleteKeys")) {
    record("deleteKeys", *refused, where);
    return *refused;
  }
  Status status = Status::itemNotFound;
  const bool written = store_->transact([&](KeychainContents& contents) {
    const auto before = contents.keys.size();
    std::erase_if(contents.keys, [&](const StoredKey& key) { return key.applicationTag == query.applicationTag; });
    if (contents.keys.size() == before) return false;
    status = Status::success;
    return true;
  });
  if (!written) status = Status::notAvailable;
  record("deleteKeys", status, where);
  return status;
}

keychain::DataResult KeychainFacet::createSignature(const keychain::KeyRef& key, keychain::ByteView message) {
  auto guard = desktop().lock();
  if (auto fault = takeFault("createSignature")) return {*fault, {}};
  if (key->stored()) {
    if (locked_) return {Status::interactionNotAllowed, {}};
    if (!trusts(key->access())) return {untrustedStatus_, {}};
  }
  auto der = key->signDer(message);
  if (!der) return {Status::param, {}};
  return {Status::success, std::move(*der)};
}

keychain::SecretResult KeychainFacet::keyExchange(const keychain::KeyRef& key, const keychain::KeyRef& peer) {
  auto guard = desktop().lock();
  if (auto fault = takeFault("keyExchange")) return {*fault, {}};
  if (key->stored()) {
    if (locked_) return {Status::interactionNotAllowed, {}};
    if (!trusts(key->access())) return {untrustedStatus_, {}};
  }
  auto secret = key->ecdh(*peer);
  if (!secret) return {Status::param, {}};
  return {Status::success, std::move(*secret)};
}

}  // namespace platform::sim
