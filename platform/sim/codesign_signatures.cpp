// Signature records of the scenario and the checks made against them.

#include "platform/sim/codesign_signatures.h"
#include "base/hex.h"

#include <algorithm>
#include <filesystem>

namespace platform::sim {
namespace {

struct FlagName {
  std::string_view name;
  std::uint32_t value;
};
constexpr FlagName kFlagNames[] = {
    {"host", 0x1},       {"adhoc", codesign::kSignatureAdhoc}, {"hard", 0x100},
    {"kill", 0x200},     {"library-validation", 0x2000},       {"runtime", codesign::kSignatureRuntime},
};

std::optional<std::uint32_t> flagsFromJson(const base::Json& json, std::string& error) {
  if (auto number = base::jsonInteger<std::uint32_t>(json)) return number;
  if (!json.is_array()) {
    error = "flags: expected an unsigned 32-bit number or a list of flag names";
    return std::nullopt;
  }
  std::uint32_t flags = 0;
  for (const auto& item : json) {
    bool known = false;
    for (const auto& flag : kFlagNames) {
      if (item.is_string() && item.get<std::string>() == flag.name) {
        flags |= flag.value;
        known = true;
      }
    }
    if (!known) {
      error = "flags: unknown flag " + item.dump();
      return std::nullopt;
    }
  }
  return flags;
}

}  // namespace

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> parseHex(std::string_view text) {
  if (text.size() != 2 * N) return std::nullopt;
  std::array<std::uint8_t, N> out{};
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < N; ++i) {
    const int hi = nibble(text[2 * i]);
    const int lo = nibble(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return out;
}
template std::optional<std::array<std::uint8_t, 20>> parseHex<20>(std::string_view);
template std::optional<std::array<std::uint8_t, 32>> parseHex<32>(std::string_view);

CodeDirectoryHash codeDirectoryHashOf(const Digest& digest) {
  CodeDirectoryHash hash{};
  std::copy_n(digest.begin(), hash.size(), hash.begin());
  return hash;
}

std::optional<FileSignature> FileSignature::fromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  FileSignature s;
  s.identifier = reader.required<std::string>("identifier");
  s.teamIdentifier = reader.optional<std::string>("teamIdentifier");
  const auto anchor = reader.optional<std::string>("anchor");
  const auto cdhash = reader.required<std::string>("cdhash");
  const auto sealed = reader.optionalOr<std::map<std::string, std::string>>("sealedResources", {});
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  if (!json.contains("flags")) {
    error = "flags: missing";
    return std::nullopt;
  }
  const auto flags = flagsFromJson(json.at("flags"), error);
  if (!flags) return std::nullopt;
  s.flags = *flags;
  if (anchor && *anchor != "apple-generic" && *anchor != "none") {
    error = "anchor: expected \"apple-generic\" or \"none\"";
    return std::nullopt;
  }
  s.appleAnchor = anchor ? *anchor == "apple-generic" : s.teamIdentifier.has_value();
  const auto hash = parseHex<20>(cdhash);
  if (!hash) {
    error = "cdhash: expected 40 hexadecimal digits";
    return std::nullopt;
  }
  s.cdhash = *hash;
  for (const auto& [path, digestText] : sealed) {
    const auto digest = parseHex<32>(digestText);
    if (!digest) {
      error = "sealedResources: " + path + ": expected 64 hexadecimal digits (SHA-256)";
      return std::nullopt;
    }
    s.sealedResources.emplace(path, *digest);
  }
  return s;
}

base::Json FileSignature::toJson() const {
  base::Json out{{"identifier", identifier},
                 {"anchor", systemAnchor ? "apple" : appleAnchor ? "apple-generic" : "none"},
                 {"flags", flags},
                 {"cdhash", base::hexEncode(cdhash)}};
  if (teamIdentifier) out["teamIdentifier"] = *teamIdentifier;
  if (!sealedResources.empty()) {
    base::Json sealed = base::Json::object();
    for (const auto& [path, digest] : sealedResources) sealed[path] = base::hexEncode(digest);
    out["sealedResources"] = std::move(sealed);
  }
  return out;
}

std::optional<SignatureTable> signatureTableFromJson(const base::Json& section, std::string& error) {
  if (!section.is_object()) {
    error = "expected an object";
    return std::nullopt;
  }
  SignatureTable table;
  const auto list = section.find("signatures");
  if (list == section.end()) return table;
  if (!list->is_object()) {
    error = "signatures: expected an object of signatures by path";
    return std::nullopt;
  }
  for (const auto& [path, json] : list->items()) {
    if (path.empty() || path.front() != '/') {
      error = "signatures: " + path + ": expected an absolute path";
      return std::nullopt;
    }
    auto signature = FileSignature::fromJson(json, error);
    if (!signature) {
      error = "signatures: " + path + ": " + error;
      return std::nullopt;
    }
    // Keys are the files' real paths, the form in which checks look them up.
    std::error_code ec;
    const auto key = std::filesystem::weakly_canonical(path, ec);
    table.emplace(ec ? std::filesystem::path(path).lexically_normal().string() : key.string(), std::move(*signature));
  }
  return table;
}

bool satisfies(const FileSignature& signature, const codesign::Requirement& requirement) {
  using codesign::Requirement;
  if (const auto* hash = std::get_if<Requirement::CodeDirectoryHash>(&requirement.form())) {
    return hash->hash == signature.cdhash;
  }
  if (const auto* system = std::get_if<Requirement::AppleSystemIdentity>(&requirement.form())) {
    return signature.systemAnchor && signature.identifier == system->identifier;
  }
  const auto& identity = std::get<Requirement::AppleGenericIdentity>(requirement.form());
  return signature.appleAnchor && signature.identifier == identity.identifier &&
         signature.teamIdentifier == identity.teamIdentifier;
}

codesign::Status checkSignature(const FileSignature* signature, const std::optional<Digest>& current,
                                const codesign::Requirement* requirement) {
  using codesign::Status;
  if (!signature) return Status::notSigned;
  if (!current || codeDirectoryHashOf(*current) != signature->cdhash) return Status::signatureInvalid;
  if (requirement && !satisfies(*signature, *requirement)) return Status::requirementFailed;
  return Status::ok;
}

codesign::Status checkStaticCode(const SignatureTable& table, const codesign::StaticCode& code,
                                 const codesign::Requirement* requirement, const FileHasher& hasher) {
  using codesign::Status;
  const auto it = table.find(code.mainExecutable);
  const FileSignature* signature = it == table.end() ? nullptr : &it->second;
  const Status status = checkSignature(signature, hasher(code.mainExecutable), nullptr);
  if (status != Status::ok) return status;
  // A bundle's seal covers its resources: each sealed file must still hold the sealed bytes.
  if (code.bundle) {
    const std::filesystem::path contents = std::filesystem::path(*code.bundle) / "Contents";
    for (const auto& [path, digest] : signature->sealedResources) {
      if (hasher((contents / path).string()) != digest) return Status::signatureInvalid;
    }
  }
  if (requirement && !satisfies(*signature, *requirement)) return Status::requirementFailed;
  return Status::ok;
}

}  // namespace platform::sim
