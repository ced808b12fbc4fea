#include "testkit/signing.h"

#include <filesystem>
#include <fstream>
#include <openssl/evp.h>
#include <sstream>
#include <stdexcept>

namespace testkit {
namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
  return out;
}

}  // namespace

SignatureTerms SignatureTerms::adhoc(std::string identifier) {
  return SignatureTerms{std::move(identifier), std::nullopt, kFlagAdhoc | kFlagRuntime, std::nullopt};
}

SignatureTerms SignatureTerms::team(std::string identifier, std::string team) {
  return SignatureTerms{std::move(identifier), std::move(team), kFlagRuntime, std::nullopt};
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return hex(digest, length);
}

// A code directory hash is a SHA-256 digest cut to its first 20 bytes.
std::string codeDirectoryHashHex(const std::string& bytes) { return sha256Hex(bytes).substr(0, 40); }

base::Json signFile(const std::string& file, const SignatureTerms& terms, const std::map<std::string, std::string>& sealed) {
  base::Json record{{"identifier", terms.identifier},
                    {"flags", terms.flags},
                    {"cdhash", codeDirectoryHashHex(readFile(file))}};
  if (terms.teamIdentifier) record["teamIdentifier"] = *terms.teamIdentifier;
  const bool anchored = terms.appleAnchor.value_or(terms.teamIdentifier.has_value());
  record["anchor"] = anchored ? "apple-generic" : "none";
  if (!sealed.empty()) {
    base::Json resources = base::Json::object();
    for (const auto& [path, bytes] : sealed) resources[path] = sha256Hex(bytes);
    record["sealedResources"] = std::move(resources);
  }
  return record;
}

}  // namespace testkit
