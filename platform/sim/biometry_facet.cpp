#include "platform/sim/biometry_facet.h"

#include <algorithm>
#include <array>

#include "base/base64.h"
#include "platform/sim/keychain_crypto.h"

namespace platform::sim {
namespace {

using biometry::ErrorCode;

constexpr std::size_t kMachineKeySize = 32;

struct OutcomeName {
  std::string_view name;
  biometry::Outcome outcome;
};
constexpr std::array<OutcomeName, 8> kOutcomes{{
    {"success", std::nullopt},
    {"failed", ErrorCode::authenticationFailed},
    {"userCancel", ErrorCode::userCancel},
    {"fallback", ErrorCode::userFallback},
    {"systemCancel", ErrorCode::systemCancel},
    {"lockout", ErrorCode::biometryLockout},
    {"notEnrolled", ErrorCode::biometryNotEnrolled},
    {"notAvailable", ErrorCode::biometryNotAvailable},
}};

std::string outcomeName(const biometry::Outcome& outcome) {
  for (const auto& entry : kOutcomes) {
    if (entry.outcome == outcome) return std::string(entry.name);
  }
  return std::to_string(static_cast<int>(*outcome));
}

}  // namespace

SIMDESK_FACET(BiometryFacet);

base::Json BiometryFacet::defaultScenario() const {
  return {{"available", true}, {"enrolled", true}, {"secureEnclave", true}, {"prompts", base::Json::array()}};
}

std::optional<std::string> BiometryFacet::load(const base::Json& section) { return applyConfig(section); }

std::optional<std::string> BiometryFacet::applyConfig(const base::Json& section) {
  base::FieldReader reader(section);
  const auto available = reader.optional<bool>("available");
  const auto enrolled = reader.optional<bool>("enrolled");
  const auto secureEnclave = reader.optional<bool>("secureEnclave");
  const auto prompts = reader.optional<std::vector<base::Json>>("prompts");
  if (!reader.ok()) return reader.error();
  std::deque<Scripted> script;
  if (prompts) {
    for (const auto& entry : *prompts) {
      // A prompt is its outcome's name, or {"outcome": name, "after": seconds}.
      base::Json prompt = entry.is_string() ? base::Json{{"outcome", entry}} : entry;
      base::FieldReader fields(prompt);
      const auto name = fields.required<std::string>("outcome");
      const auto after = fields.optional<double>("after").value_or(0);
      if (!fields.ok()) return "prompts: " + fields.error();
      if (after < 0) return "prompts: after: expected seconds >= 0";
      const auto known = std::find_if(kOutcomes.begin(), kOutcomes.end(), [&](const auto& o) { return o.name == name; });
      if (known == kOutcomes.end()) return "prompts: unknown outcome " + name;
      script.push_back({known->outcome, name, after});
    }
  }
  if (available) available_ = *available;
  if (enrolled) enrolled_ = *enrolled;
  if (secureEnclave) secureEnclave_ = *secureEnclave;
  if (prompts) {
    std::lock_guard guard(promptMutex_);
    script_ = std::move(script);
    changed_.notify_all();
  }
  return std::nullopt;
}

void BiometryFacet::restore(const base::Json& saved) {
  if (!saved.is_object()) return;
  if (const auto key = saved.find("machineKey"); key != saved.end() && key->is_string()) {
    if (auto bytes = base::base64DecodeSecret(key->get<std::string>()); bytes && bytes->size() == kMachineKeySize) {
      machineKey_ = std::move(*bytes);
    }
  }
  if (const auto generation = base::jsonInteger<std::uint64_t>(saved.value("enrolment", base::Json()))) {
    enrolment_ = *generation;
  }
}

base::Json BiometryFacet::save() const {
  base::Json saved{{"enrolment", enrolment_}};
  if (machineKey_) {
    const auto key = base::base64EncodeSecret(machineKey_->view());
    saved["machineKey"] = std::string(key.text());
  }
  return saved;
}

base::Json BiometryFacet::dump() const {
  std::lock_guard guard(promptMutex_);
  base::Json showing = base::Json::array();
  for (const auto& [context, reason] : showing_) showing.push_back({{"context", context}, {"reason", reason}});
  base::Json script = base::Json::array();
  for (const auto& s : script_) script.push_back({{"outcome", s.name}, {"after", s.after}});
  return {{"available", available_}, {"enrolled", enrolled_}, {"secureEnclave", secureEnclave_},
          {"enrolment", enrolment_}, {"showing", showing}, {"prompts", script}};
}

base::Json BiometryFacet::set(const base::Json& request) {
  base::Json section = request;
  section.erase("cmd");
  section.erase("facet");
  if (auto error = applyConfig(section)) return base::Json{{"error", *error}};
  return base::Json::object();
}

base::Json BiometryFacet::command(std::string_view cmd, const base::Json& /*request*/) {
  if (cmd != "enrol") return base::Json{{"error", "unknown command"}};
  std::uint64_t now = 0;
  transact([&] {
    ++enrolment_;
    now = enrolment_;
    return true;
  });
  desktop().log("biometry-enrolment-changed", {{"enrolment", now}});
  return base::Json{{"enrolment", now}};
}

biometry::Outcome BiometryFacet::canEvaluate() {
  // The control channel changes both under the world lock; key creation asks from any thread.
  auto world = desktop().lock();
  if (!available_) return ErrorCode::biometryNotAvailable;
  if (!enrolled_) return ErrorCode::biometryNotEnrolled;
  return std::nullopt;
}

biometry::Outcome BiometryFacet::prompt(std::uint64_t context, const std::string& reason, const bool& cancelled) {
  {
    auto world = desktop().lock();
    if (auto refused = canEvaluate()) {
      desktop().log("biometric-prompt-refused", {{"context", context}, {"outcome", outcomeName(refused)}});
      return refused;
    }
    desktop().log("biometric-prompt", {{"context", context}, {"reason", reason}});
  }
  std::unique_lock guard(promptMutex_);
  showing_.emplace_back(context, reason);
  const auto leave = [&] {
    std::erase_if(showing_, [&](const auto& s) { return s.first == context; });
  };
  // The user answers with the next scripted outcome; until one is scripted the prompt stays.
  changed_.wait(guard, [&] { return cancelled || !script_.empty(); });
  if (cancelled) {
    leave();
    guard.unlock();
    desktop().log("biometric-result", {{"context", context}, {"outcome", "appCancel"}});
    return ErrorCode::appCancel;
  }
  const Scripted answer = script_.front();
  script_.pop_front();
  guard.unlock();
  if (answer.after > 0) platform::sleepFor(platform::seconds(answer.after));
  guard.lock();
  leave();
  const bool cancelledMeanwhile = cancelled;
  guard.unlock();
  const biometry::Outcome outcome = cancelledMeanwhile ? biometry::Outcome(ErrorCode::appCancel) : answer.outcome;
  desktop().log("biometric-result", {{"context", context}, {"outcome", outcomeName(outcome)}});
  return outcome;
}

void BiometryFacet::wake() {
  std::lock_guard guard(promptMutex_);
  changed_.notify_all();
}

bool BiometryFacet::secureEnclaveAvailable() {
  auto world = desktop().lock();
  return secureEnclave_;
}

std::optional<base::SecretBytes> BiometryFacet::machineKey() {
  transact([&] {
    if (machineKey_) return false;
    auto fresh = keychain_crypto::randomSecret(kMachineKeySize);
    if (!fresh) return false;
    machineKey_ = std::move(*fresh);
    return true;
  });
  auto world = desktop().lock();
  return machineKey_;
}

std::uint64_t BiometryFacet::enrolment() {
  refresh();
  auto world = desktop().lock();
  return enrolment_;
}

}  // namespace platform::sim
