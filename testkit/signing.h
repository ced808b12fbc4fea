#pragma once
// Signing files for the simulated desktop: the signature records of a scenario's
// "codeSigning" section, made the way signing makes them, from the files' bytes as they are
// now. A file changed afterwards no longer matches its record.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/digest.h"
#include "base/json.h"

namespace testkit {

inline constexpr std::uint32_t kFlagAdhoc = 0x2;
inline constexpr std::uint32_t kFlagRuntime = 0x10000;

struct SignatureTerms {
  std::string identifier;
  std::optional<std::string> teamIdentifier;
  std::uint32_t flags = kFlagRuntime;
  // Whether the certificate chain ends in the vendor's root; by default exactly when signed by
  // a team.
  std::optional<bool> appleAnchor;

  // Ad hoc with the hardened runtime, no team.
  static SignatureTerms adhoc(std::string identifier);
  // Signed by `team` with the hardened runtime.
  static SignatureTerms team(std::string identifier, std::string team);
};

// Resource paths (relative to a bundle's Contents folder) and the digests of the bytes the seal
// records for them.
using SealedDigests = std::map<std::string, base::Sha256Digest>;

// The record of a file whose bytes have the SHA-256 digest `digest`, signed as `terms`: for
// whoever has just hashed the file, as copying it does.
base::Json signDigest(const base::Sha256Digest& digest, const SignatureTerms& terms, const SealedDigests& sealed = {});

// The record of `file` signed as `terms`. `sealed` maps resource paths (relative to a bundle's
// Contents folder) to the bytes the seal records.
base::Json signFile(const std::string& file, const SignatureTerms& terms,
                    const std::map<std::string, std::string>& sealed = {});

// The 40 hexadecimal digits of the code-directory hash signing gives these bytes.
std::string codeDirectoryHashHex(const std::string& bytes);
std::string sha256Hex(const std::string& bytes);
// The whole file; throws when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace testkit
