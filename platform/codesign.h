#pragma once
// Code signing as the programs see it: who is at the other end of a local socket, the
// signatures of executables, bundles and running processes, code requirements, and bundles.
//
// A program that serves only its signed host checks, through these calls, that the process
// that started it is the host application's main executable, that the host's signature is
// intact and satisfies a requirement, and that the host's bundle seals this program's bytes.
// Every failure is a Status or an empty optional, never an exception.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <variant>
#include <vector>

namespace platform::codesign {

// ---- Peers of local sockets ----------------------------------------------------------

// The audit token of a process: eight unsigned 32-bit words in machine byte order.
using AuditToken = std::array<std::uint8_t, 32>;
using AuditTokenWords = std::array<std::uint32_t, 8>;

inline constexpr std::size_t kTokenEffectiveUserWord = 1;
inline constexpr std::size_t kTokenProcessIdWord = 5;

AuditTokenWords auditTokenWords(const AuditToken& token);

// The token of the process at the other end of the local (Unix-domain) socket `fd`, as the
// kernel recorded it when the connection was made. None for a pipe, a file, a terminal, a
// socket of another family or a descriptor that is not open, and none when that process no
// longer holds the other end (it may have handed it on and run another program since).
std::optional<AuditToken> localPeerToken(int fd);

// ---- Results -------------------------------------------------------------------------

enum class Status {
  ok,
  noSuchCode,          // the process has gone, or the path names no code
  notSigned,           // no signature covers the code
  signatureInvalid,    // the code's bytes no longer match the code-directory hash it was signed with
  staticCodeChanged,   // a running process's file was replaced after the process started
  requirementFailed,   // valid, but does not satisfy the requirement
  notSealed,           // the bundle's signature seals no such resource (or seals none at all)
  resourceModified,    // the resource is sealed, but with other bytes
};

// A short fixed name for diagnostics and test messages ("ok", "not-signed", ...).
std::string_view statusName(Status status);

// ---- Signature flags -----------------------------------------------------------------

inline constexpr std::uint32_t kSignatureAdhoc = 0x2;
inline constexpr std::uint32_t kSignatureRuntime = 0x10000;

// ---- Code references -----------------------------------------------------------------

// Code on disk: an executable file, or a bundle, which its main executable stands for.
struct StaticCode {
  std::string mainExecutable;         // absolute path, symlinks resolved
  std::optional<std::string> bundle;  // the bundle folder when the code is a bundle
  bool operator==(const StaticCode&) const = default;
};

// A running process, identified by its id and the moment it started, so that a process id
// that has been reused never stands for the process that had it before.
struct RunningCode {
  pid_t pid = 0;
  std::uint64_t startTime = 0;
  bool operator==(const RunningCode&) const = default;
};

// This process.
std::optional<RunningCode> copySelf();
// The process an audit token names; none when no such process runs any more.
std::optional<RunningCode> copyGuestWithAuditToken(const AuditToken& token);
// The process with this id, as a guest of the system.
std::optional<RunningCode> copyGuestWithProcessId(pid_t pid);
// The code on disk that a running process was started from. None when the process has gone.
// A process whose executable file has been replaced or removed since it started still gets its
// static code; its validity check then fails with staticCodeChanged.
std::optional<StaticCode> copyStaticCode(const RunningCode& code);
// The code at `path`: a bundle folder (its main executable), or an executable file. An
// executable in a bundle's Contents/MacOS folder belongs to that bundle, whose sealed resources
// its signature covers, but remains its own main executable. None when nothing executable is
// there.
std::optional<StaticCode> staticCodeWithPath(std::string_view path);

// ---- One check's facts ---------------------------------------------------------------

// While one lives on a thread, the calls made there read each fact they share once and answer
// the same for it until it ends: a process's start time, the file it runs and the sockets it
// holds, a path's resolution, a bundle's Info.plist. One check asks for them many times over. A check that must
// notice a change made meanwhile (a process that ended, was replaced or ran another program)
// asks again once its snapshot has ended. An inner snapshot on the same thread uses the outer
// one's facts.
class FactsSnapshot {
 public:
  FactsSnapshot();
  FactsSnapshot(const FactsSnapshot&) = delete;
  FactsSnapshot& operator=(const FactsSnapshot&) = delete;
  ~FactsSnapshot();

  struct Facts;

 private:
  std::unique_ptr<Facts> facts_;  // none when an outer snapshot holds them
};

// The path made absolute with every link resolved, as the file system has it now, or as the
// snapshot under way first found it. None when nothing is there.
std::optional<std::string> resolvedPath(const std::string& path);

// ---- Requirements --------------------------------------------------------------------

// A compiled code requirement. Three forms are understood:
//   cdhash H"<40 hexadecimal digits>"
//   anchor apple generic and identifier "<id>" and certificate leaf[subject.OU] = "<team>"
//   identifier "<id>" and anchor apple          (the system's own software)
// Any other text fails to compile.
class Requirement {
 public:
  struct CodeDirectoryHash {
    std::array<std::uint8_t, 20> hash{};
    bool operator==(const CodeDirectoryHash&) const = default;
  };
  struct AppleGenericIdentity {
    std::string identifier;
    std::string teamIdentifier;
    bool operator==(const AppleGenericIdentity&) const = default;
  };
  struct AppleSystemIdentity {
    std::string identifier;
    bool operator==(const AppleSystemIdentity&) const = default;
  };
  using Form = std::variant<CodeDirectoryHash, AppleGenericIdentity, AppleSystemIdentity>;

  static std::optional<Requirement> compile(std::string_view text);

  const Form& form() const { return form_; }
  const std::string& text() const { return text_; }
  bool operator==(const Requirement&) const = default;

 private:
  Requirement(Form form, std::string text) : form_(std::move(form)), text_(std::move(text)) {}
  Form form_;
  std::string text_;
};

// ---- Checks --------------------------------------------------------------------------

// Whether the code's signature is intact (its bytes still hash to the recorded code-directory
// hash) and, when a requirement is given, satisfied. A running process must also still be the
// same process and still run the file its path names.
Status checkValidity(const StaticCode& code, const Requirement* requirement = nullptr);
Status checkValidity(const RunningCode& code, const Requirement* requirement = nullptr);

// What a signature says about the code. Fields are absent when the signature lacks them; an
// unsigned code has only its main executable.
struct SigningInformation {
  std::string mainExecutable;
  std::optional<std::uint32_t> flags;
  std::optional<std::string> identifier;
  std::optional<std::string> teamIdentifier;
  std::optional<std::vector<std::uint8_t>> unique;  // the 20-byte code-directory hash
};
std::optional<SigningInformation> copySigningInformation(const StaticCode& code);

// Whether the bundle's signature seals, at `relativePath` (relative to the bundle's Contents
// folder, as "Resources/..."), a file whose bytes are exactly `bytes`.
Status validateFileResource(const StaticCode& code, std::string_view relativePath,
                            std::string_view bytes);
// As validateFileResource, with the bytes of the file at `file` as they are now, read in a
// stream rather than whole. A file that cannot be read holds no sealed bytes: resourceModified.
Status validateSealedFile(const StaticCode& code, std::string_view relativePath, const std::string& file);

// The code-directory hash that signing gives these bytes.
std::array<std::uint8_t, 20> codeDirectoryHash(std::string_view bytes);

}  // namespace platform::codesign

namespace platform {

// A bundle folder ("<name>.app") as its Contents/Info.plist describes it.
struct Bundle {
  std::string path;                        // the folder, as opened
  std::optional<std::string> identifier;   // CFBundleIdentifier
  std::optional<std::string> executable;   // Contents/MacOS/<CFBundleExecutable>, when that file exists
};

// None when `path` is not a folder.
std::optional<Bundle> openBundle(std::string_view path);

}  // namespace platform
