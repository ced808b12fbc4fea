#include "testkit/signing.h"

#include <stdexcept>

#include "base/hex.h"
#include "base/file.h"

namespace testkit {
namespace {

// A code directory hash is a SHA-256 digest cut to its first 20 bytes.
std::string codeDirectoryHashHex(const base::Sha256Digest& digest) {
  return base::hexEncode(std::span(digest).first<20>());
}

}  // namespace

SignatureTerms SignatureTerms::adhoc(std::string identifier) {
  return SignatureTerms{std::move(identifier), std::nullopt, kFlagAdhoc | kFlagRuntime, std::nullopt};
}

SignatureTerms SignatureTerms::team(std::string identifier, std::string team) {
  return SignatureTerms{std::move(identifier), std::move(team), kFlagRuntime, std::nullopt};
}

std::string readFile(const std::string& path) {
  auto bytes = base::readFile(path);
  if (!bytes) throw std::runtime_error("cannot read " + path);
  return std::move(*bytes);
}

std::string sha256Hex(const std::string& bytes) { return base::hexEncode(base::sha256(bytes)); }

std::string codeDirectoryHashHex(const std::string& bytes) { return codeDirectoryHashHex(base::sha256(bytes)); }

base::Json signDigest(const base::Sha256Digest& digest, const SignatureTerms& terms, const SealedDigests& sealed) {
  base::Json record{{"identifier", terms.identifier}, {"flags", terms.flags}, {"cdhash", codeDirectoryHashHex(digest)}};
  if (terms.teamIdentifier) record["teamIdentifier"] = *terms.teamIdentifier;
  const bool anchored = terms.appleAnchor.value_or(terms.teamIdentifier.has_value());
  record["anchor"] = anchored ? "apple-generic" : "none";
  if (!sealed.empty()) {
    base::Json resources = base::Json::object();
    for (const auto& [path, sealedDigest] : sealed) resources[path] = base::hexEncode(sealedDigest);
    record["sealedResources"] = std::move(resources);
  }
  return record;
}

base::Json signFile(const std::string& file, const SignatureTerms& terms, const std::map<std::string, std::string>& sealed) {
  const auto digest = base::sha256OfFile(file);
  if (!digest) throw std::runtime_error("cannot read " + file);
  SealedDigests digests;
  for (const auto& [path, bytes] : sealed) digests.emplace(path, base::sha256(bytes));
  return signDigest(*digest, terms, digests);
}

}  // namespace testkit
