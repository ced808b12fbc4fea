#pragma once
// The authenticated launching process. deskhand and keyward serve one party only: the process
// that started them, when it is the main executable of the signed host application in whose
// bundle the program itself is sealed, runs as the same user, and holds all three standard
// streams. authenticate() proves that once, at start; code() re-checks later that the same
// parent is still there and still satisfies the requirement derived at start.
//
// Every failure is silent: an empty result, nothing written, no reason given.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codesign.h"

namespace native_caller {

class DesktopInputCaller {
 public:
  // Runs the whole check. `developmentExecutable` is accepted and has no effect.
  static std::optional<DesktopInputCaller> authenticate(std::string_view resourceName = "deskhand",
                                                        std::optional<std::string> developmentExecutable = std::nullopt,
                                                        bool allowAdhoc = false);

  // The running parent, when it is still the parent of this process and still satisfies the
  // requirement. Reads only the record; callable from any thread.
  std::optional<platform::codesign::RunningCode> code() const;

  static std::optional<platform::codesign::SigningInformation> signingInfo(const platform::codesign::RunningCode& code);
  // Whether the code's bundle seals, under "Resources/tools/remote-desktop/<resourceName>", a
  // file whose bytes equal the file at `executable`.
  static bool hasSealedHelper(const platform::codesign::RunningCode& code, const std::string& executable,
                              std::string_view resourceName = "deskhand");
  static std::optional<platform::codesign::AuditToken> peer(int fd);

  const platform::codesign::AuditToken& token() const { return token_; }
  std::int32_t parent() const { return parent_; }
  const platform::codesign::Requirement& requirement() const { return *requirement_; }

 private:
  // The whole check, each fact read once; authenticate() then looks at the parent afresh.
  // `hostExecutable` is set to the path of the host's main executable.
  static std::optional<DesktopInputCaller> checkOnce(std::string_view resourceName, bool allowAdhoc,
                                                     std::string& hostExecutable);

  DesktopInputCaller(platform::codesign::AuditToken token, std::int32_t parent,
                     std::shared_ptr<const platform::codesign::Requirement> requirement)
      : token_(token), parent_(parent), requirement_(std::move(requirement)) {}

  platform::codesign::AuditToken token_;
  std::int32_t parent_;
  std::shared_ptr<const platform::codesign::Requirement> requirement_;  // shared by copies
};

// Pieces of the check that are pure text.
namespace caller_rules {
inline constexpr std::string_view kSealedFolder = "Resources/tools/remote-desktop/";
inline constexpr std::string_view kAdhocResourceName = "deskhand";
inline constexpr int kHostBundleDepth = 5;  // <host>.app/Contents/Resources/tools/remote-desktop/<name>
inline constexpr std::int32_t kLowestParent = 2;

bool isAcceptedBundleIdentifier(std::string_view identifier);
// A whole string of upper-case letters and digits, at least one.
bool isWellFormedTeamIdentifier(std::string_view team);
std::string adhocRequirementText(const std::uint8_t* cdhash20);
std::string signedRequirementText(std::string_view bundleIdentifier, std::string_view teamIdentifier);
}  // namespace caller_rules

}  // namespace native_caller
