// The code-signing facet: the scenario's "codeSigning" section names the signature of each
// signed file; {"cmd":"set","facet":"codeSigning","signatures":{path: signature or null}}
// adds, replaces or removes signatures while the process runs. The files themselves are the
// real files on disk, hashed when a check needs them.

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "base/digest.h"
#include "base/canonical_path.h"
#include "platform/codesign.h"
#include "platform/sim/codesign_process.h"
#include "platform/sim/codesign_signatures.h"
#include "platform/sim/desktop.h"
#include "platform/sim/system_processes.h"

namespace platform::sim {
namespace {

// Hashing a program file is the slow part of a check, one start checks the same file in
// several ways, and the watchdogs repeat the checks every second, so each file (by device and
// inode, whichever path reaches it) keeps its digest with the size and modification time it was
// taken at; a file seen changed is hashed again, its old digest dropped.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  auto operator<=>(const FileId&) const = default;
};
struct FileVersion {
  off_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileVersion&) const = default;
};

class CodeSigningFacet final : public Facet {
 public:
  std::string_view name() const override { return "codeSigning"; }

  base::Json defaultScenario() const override { return base::Json{{"signatures", base::Json::object()}}; }

  std::optional<std::string> load(const base::Json& section) override {
    std::string error;
    auto table = signatureTableFromJson(section, error);
    if (!table) return error;
    table_ = std::move(*table);
    return std::nullopt;
  }

  base::Json dump() const override {
    base::Json signatures = base::Json::object();
    for (const auto& [path, signature] : table_) signatures[path] = signature.toJson();
    return base::Json{{"signatures", std::move(signatures)}};
  }

  base::Json set(const base::Json& request) override {
    const auto list = request.find("signatures");
    if (list == request.end() || !list->is_object()) {
      return base::Json{{"error", "signatures: expected an object of signatures by path"}};
    }
    // Validate everything first so that a refused request changes nothing.
    SignatureTable added;
    std::vector<std::string> removed;
    for (const auto& [path, json] : list->items()) {
      std::error_code ec;
      const auto resolved = std::filesystem::weakly_canonical(path, ec);
      const std::string key = ec ? std::filesystem::path(path).lexically_normal().string() : resolved.string();
      if (json.is_null()) {
        removed.push_back(key);
        continue;
      }
      std::string error;
      base::Json one{{"signatures", {{path, json}}}};
      auto parsed = signatureTableFromJson(one, error);
      if (!parsed) return base::Json{{"error", error}};
      added.insert(parsed->begin(), parsed->end());
    }
    for (const auto& key : removed) table_.erase(key);
    for (auto& [key, signature] : added) table_.insert_or_assign(key, std::move(signature));
    desktop().log("code-signing-changed", base::Json{{"count", list->size()}});
    return base::Json::object();
  }

  const SignatureTable& table() const { return table_; }

  // The digest serves both forms a file is checked in: an executable's code-directory hash is
  // cut from it, a sealed resource compared with it whole.
  std::optional<Digest> digestOfFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    const FileId id{info.st_dev, info.st_ino};
    const FileVersion version{info.st_size,
                              static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    if (auto it = digests_.find(id); it != digests_.end() && it->second.version == version) return it->second.digest;
    const auto digest = base::sha256OfFile(path);
    if (digest) {
      digests_.insert_or_assign(id, KeptDigest{version, *digest});
    } else {
      digests_.erase(id);
    }
    return digest;
  }

 private:
  struct KeptDigest {
    FileVersion version;
    Digest digest;
  };
  SignatureTable table_;
  std::map<FileId, KeptDigest> digests_;
};

SIMDESK_FACET(CodeSigningFacet);

bool sameProcess(const codesign::RunningCode& code) {
  const auto started = processStartTime(code.pid);
  return started && *started == code.startTime;
}

std::optional<std::string> canonical(const std::string& path) {
  return rememberedFact(&codesign::FactsSnapshot::Facts::canonicalPaths, path, [&] { return base::canonicalPath(path); });
}

}  // namespace
}  // namespace platform::sim

namespace platform::codesign {

std::string_view statusName(Status status) {
  switch (status) {
    case Status::ok: return "ok";
    case Status::noSuchCode: return "no-such-code";
    case Status::notSigned: return "not-signed";
    case Status::signatureInvalid: return "signature-invalid";
    case Status::staticCodeChanged: return "static-code-changed";
    case Status::requirementFailed: return "requirement-failed";
    case Status::notSealed: return "not-sealed";
    case Status::resourceModified: return "resource-modified";
  }
  return "unknown";
}

std::array<std::uint8_t, 20> codeDirectoryHash(std::string_view bytes) {
  return sim::codeDirectoryHashOf(base::sha256(bytes));
}

std::optional<std::string> resolvedPath(const std::string& path) { return sim::canonical(path); }

std::optional<RunningCode> copySelf() {
  const pid_t pid = ::getpid();
  const auto started = sim::processStartTime(pid);
  if (!started) return std::nullopt;
  return RunningCode{pid, *started};
}

std::optional<RunningCode> copyGuestWithAuditToken(const AuditToken& token) {
  const auto words = auditTokenWords(token);
  const auto pid = static_cast<pid_t>(words[kTokenProcessIdWord]);
  if (pid <= 0) return std::nullopt;
  const auto started = sim::processStartTime(pid);
  // The last word carries the process's start time: a process id now used by another process
  // does not match it.
  if (!started || static_cast<std::uint32_t>(*started) != words[7]) return std::nullopt;
  return RunningCode{pid, *started};
}

std::optional<RunningCode> copyGuestWithProcessId(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  if (const auto played = sim::playedProcess(pid)) return RunningCode{pid, sim::playedStartTime(*played)};
  const auto started = sim::processStartTime(pid);
  if (!started) return std::nullopt;
  return RunningCode{pid, *started};
}

std::optional<StaticCode> staticCodeWithPath(std::string_view path) {
  namespace fs = std::filesystem;
  const auto resolved = sim::canonical(std::string(path));
  if (!resolved) return std::nullopt;
  struct stat info {};
  if (::stat(resolved->c_str(), &info) != 0) return std::nullopt;
  if (S_ISDIR(info.st_mode)) {
    const auto bundle = openBundle(*resolved);
    if (!bundle || !bundle->executable) return std::nullopt;
    const auto executable = sim::canonical(*bundle->executable);
    if (!executable) return std::nullopt;
    return StaticCode{*executable, *resolved};
  }
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  StaticCode code{*resolved, std::nullopt};
  // An executable in <bundle>/Contents/MacOS/ is signed as part of its bundle: its resource
  // paths are the bundle's. It stays its own main executable, so the bundle's other
  // executables are told apart from the one its Info.plist names.
  const fs::path file(*resolved);
  if (file.parent_path().filename() == "MacOS" && file.parent_path().parent_path().filename() == "Contents") {
    const fs::path folder = file.parent_path().parent_path().parent_path();
    if (const auto bundle = openBundle(folder.string()); bundle && bundle->identifier) code.bundle = folder.string();
  }
  return code;
}

std::optional<StaticCode> copyStaticCode(const RunningCode& code) {
  if (!sim::sameProcess(code)) return std::nullopt;
  const auto executable = sim::processExecutable(code.pid);
  if (!executable) return std::nullopt;
  if (auto onDisk = staticCodeWithPath(executable->path); onDisk && !executable->replaced) return onDisk;
  return StaticCode{executable->path, std::nullopt};
}

Status checkValidity(const StaticCode& code, const Requirement* requirement) {
  return sim::withFacet<sim::CodeSigningFacet>([&](sim::CodeSigningFacet& facet) {
    return sim::checkStaticCode(facet.table(), code, requirement,
                                [&](const std::string& path) { return facet.digestOfFile(path); });
  });
}

Status checkValidity(const RunningCode& code, const Requirement* requirement) {
  if (const auto played = sim::playedProcess(code.pid)) {
    if (sim::playedStartTime(*played) != code.startTime) return Status::noSuchCode;
    if (!played->signature) return Status::notSigned;
    if (!played->signatureIntact) return Status::signatureInvalid;
    if (requirement && !sim::satisfies(*played->signature, *requirement)) return Status::requirementFailed;
    return Status::ok;
  }
  if (!sim::sameProcess(code)) return Status::noSuchCode;
  const auto executable = sim::processExecutable(code.pid);
  if (!executable) return Status::noSuchCode;
  if (executable->replaced) return Status::staticCodeChanged;
  const auto path = sim::canonical(executable->path);
  if (!path) return Status::staticCodeChanged;
  return sim::withFacet<sim::CodeSigningFacet>([&](sim::CodeSigningFacet& facet) {
    const auto& table = facet.table();
    const auto it = table.find(*path);
    // The running image, read through the process itself rather than through its path.
    const auto current = facet.digestOfFile("/proc/" + std::to_string(code.pid) + "/exe");
    return sim::checkSignature(it == table.end() ? nullptr : &it->second, current, requirement);
  });
}

std::optional<SigningInformation> copySigningInformation(const StaticCode& code) {
  return sim::withFacet<sim::CodeSigningFacet>([&](sim::CodeSigningFacet& facet) {
    SigningInformation info;
    info.mainExecutable = code.mainExecutable;
    const auto it = facet.table().find(code.mainExecutable);
    if (it != facet.table().end()) {
      const auto& signature = it->second;
      info.flags = signature.flags;
      info.identifier = signature.identifier;
      info.teamIdentifier = signature.teamIdentifier;
      info.unique = std::vector<std::uint8_t>(signature.cdhash.begin(), signature.cdhash.end());
    }
    return std::optional<SigningInformation>(std::move(info));
  });
}

namespace {

// Checks the seal of `relativePath` against the digest `current` gives, under the world lock.
template <class Current>
Status validateSealed(const StaticCode& code, std::string_view relativePath, Current&& current) {
  return sim::withFacet<sim::CodeSigningFacet>([&](sim::CodeSigningFacet& facet) {
    const auto it = facet.table().find(code.mainExecutable);
    if (it == facet.table().end()) return Status::notSigned;
    if (!code.bundle) return Status::notSealed;
    const auto& sealed = it->second.sealedResources;
    const auto resource = sealed.find(std::string(relativePath));
    if (resource == sealed.end()) return Status::notSealed;
    return current(facet) == resource->second ? Status::ok : Status::resourceModified;
  });
}

}  // namespace

Status validateFileResource(const StaticCode& code, std::string_view relativePath, std::string_view bytes) {
  return validateSealed(code, relativePath,
                        [&](sim::CodeSigningFacet&) { return std::optional(base::sha256(bytes)); });
}

Status validateSealedFile(const StaticCode& code, std::string_view relativePath, const std::string& file) {
  return validateSealed(code, relativePath, [&](sim::CodeSigningFacet& facet) { return facet.digestOfFile(file); });
}

}  // namespace platform::codesign
