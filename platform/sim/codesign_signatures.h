#pragma once
// The signatures of the simulated machine's files, as its scenario states them, and the checks
// that run against them. A signature records what signing saw: the code-directory hash of the
// executable's bytes and, for a bundle, a digest of every sealed resource. Checks compare those
// records with the files' bytes now, so a file replaced after signing fails.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/digest.h"
#include "base/json.h"
#include "platform/codesign.h"

namespace platform::sim {

using Digest = base::Sha256Digest;
using CodeDirectoryHash = std::array<std::uint8_t, 20>;

// Signing names an executable by the first 20 bytes of its SHA-256 digest.
CodeDirectoryHash codeDirectoryHashOf(const Digest& digest);

struct FileSignature {
  std::string identifier;
  std::optional<std::string> teamIdentifier;
  bool appleAnchor = false;  // the certificate chain ends in the vendor's root
  bool systemAnchor = false;  // signed as the vendor's own system software
  std::uint32_t flags = 0;
  CodeDirectoryHash cdhash{};
  // Sealed resources of a bundle, by path relative to its Contents folder.
  std::map<std::string, Digest> sealedResources;

  static std::optional<FileSignature> fromJson(const base::Json& json, std::string& error);
  base::Json toJson() const;
};

// Signatures by the absolute path of the signed executable (a bundle's main executable stands
// for its bundle).
using SignatureTable = std::map<std::string, FileSignature>;

// {"signatures": {path: signature}}.
std::optional<SignatureTable> signatureTableFromJson(const base::Json& section, std::string& error);

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> parseHex(std::string_view text);

// The SHA-256 digest of a file's current bytes; none when it cannot be read. An executable's
// code-directory hash and a sealed resource's digest both come from it, so one digest of a file
// serves every check that reads it.
using FileHasher = std::function<std::optional<Digest>(const std::string& path)>;

// Checks of static code against the table. `hasher` gives the current digest of a file.
codesign::Status checkStaticCode(const SignatureTable& table, const codesign::StaticCode& code,
                                 const codesign::Requirement* requirement, const FileHasher& hasher);
// Checks a signature whose executable's current digest is `current` against a requirement.
codesign::Status checkSignature(const FileSignature* signature, const std::optional<Digest>& current,
                                const codesign::Requirement* requirement);
bool satisfies(const FileSignature& signature, const codesign::Requirement& requirement);

}  // namespace platform::sim
