#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"

#include <filesystem>
#include <span>
#include <unistd.h>

#include "base/hex.h"
#include "base/digest.h"

namespace native_caller {

namespace cs = platform::codesign;

namespace caller_rules {

bool isAcceptedBundleIdentifier(std::string_view identifier) {
  return identifier == "com.qj.tavik" || identifier == "com.qj.tavikcn";
}

bool isWellFormedTeamIdentifier(std::string_view team) {
  if (team.empty()) return false;
  for (const char c : team) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string adhocRequirementText(const std::uint8_t* cdhash20) {
  return "cdhash H\"" + base::hexEncode(std::span(cdhash20, 20)) + "\"";
}

std::string signedRequirementText(std::string_view bundleIdentifier, std::string_view teamIdentifier) {
  return "anchor apple generic and identifier \"" + std::string(bundleIdentifier) +
         "\" and certificate leaf[subject.OU] = \"" + std::string(teamIdentifier) + "\"";
}

}  // namespace caller_rules

namespace {

// Through the check's snapshot: the paths it compares are the ones its other calls resolved.
std::optional<std::string> resolved(const std::string& path) { return cs::resolvedPath(path); }

// Whether the bundle of `code` seals, as `resourceName`, the bytes of the file at `executable`.
// Compared through the file rather than a copy of its bytes in memory: it is a whole program,
// and the check of its own signature at start has already read it once.
bool sealsFile(const cs::StaticCode& code, const std::string& executable, std::string_view resourceName) {
  const std::string path = std::string(caller_rules::kSealedFolder) + std::string(resourceName);
  return cs::validateSealedFile(code, path, executable) == cs::Status::ok;
}


// The requirement text for a host whose own signature is ad hoc: the host executable must be
// signed ad hoc with the hardened runtime, by no team, and is then named by its hash.
std::optional<std::string> adhocHostRequirement(const std::string& hostExecutable) {
  const auto host = cs::staticCodeWithPath(hostExecutable);
  if (!host || cs::checkValidity(*host) != cs::Status::ok) return std::nullopt;
  const auto info = cs::copySigningInformation(*host);
  if (!info || !info->flags) return std::nullopt;
  if ((*info->flags & cs::kSignatureAdhoc) == 0 || (*info->flags & cs::kSignatureRuntime) == 0) return std::nullopt;
  if (info->teamIdentifier) return std::nullopt;
  if (!info->unique || info->unique->size() != 20) return std::nullopt;
  return caller_rules::adhocRequirementText(info->unique->data());
}

}  // namespace

std::optional<cs::AuditToken> DesktopInputCaller::peer(int fd) { return cs::localPeerToken(fd); }

std::optional<cs::SigningInformation> DesktopInputCaller::signingInfo(const cs::RunningCode& code) {
  const auto staticCode = cs::copyStaticCode(code);
  if (!staticCode) return std::nullopt;
  return cs::copySigningInformation(*staticCode);
}

bool DesktopInputCaller::hasSealedHelper(const cs::RunningCode& code, const std::string& executable,
                                         std::string_view resourceName) {
  const auto staticCode = cs::copyStaticCode(code);
  return staticCode && sealsFile(*staticCode, executable, resourceName);
}

std::optional<cs::RunningCode> DesktopInputCaller::code() const {
  if (::getppid() != parent_) return std::nullopt;
  const cs::FactsSnapshot facts;  // finding the parent and checking it read its facts once
  const auto guest = cs::copyGuestWithAuditToken(token_);
  if (!guest) return std::nullopt;
  if (cs::checkValidity(*guest, requirement_.get()) != cs::Status::ok) return std::nullopt;
  return guest;
}

std::optional<DesktopInputCaller> DesktopInputCaller::authenticate(std::string_view resourceName,
                                                                   std::optional<std::string> /*developmentExecutable*/,
                                                                   bool allowAdhoc) {
  std::string hostExecutable;
  auto caller = checkOnce(resourceName, allowAdhoc, hostExecutable);
  if (!caller) return std::nullopt;
  // The check read each fact about the parent once. The parent may have ended, been replaced or
  // run another program since: it must still be that process, satisfy the requirement and run
  // the host's main executable now that the check is done.
  const cs::FactsSnapshot facts;
  const auto guest = caller->code();
  if (!guest) return std::nullopt;
  const auto now = cs::copyStaticCode(*guest);
  if (!now || resolved(now->mainExecutable) != hostExecutable) return std::nullopt;
  return caller;
}

std::optional<DesktopInputCaller> DesktopInputCaller::checkOnce(std::string_view resourceName, bool allowAdhoc,
                                                                std::string& hostPath) {
  const cs::FactsSnapshot facts;
  // All three standard streams: local sockets with one and the same peer.
  const auto token = peer(0);
  if (!token) return std::nullopt;
  for (int fd : {1, 2}) {
    const auto other = peer(fd);
    if (!other || *other != *token) return std::nullopt;
  }
  const auto words = cs::auditTokenWords(*token);

  // The peer is the parent, and runs as this process's effective user. A program adopted by
  // the system's init is never served.
  const pid_t parent = ::getppid();
  if (parent < caller_rules::kLowestParent) return std::nullopt;
  if (words[cs::kTokenProcessIdWord] != static_cast<std::uint32_t>(parent)) return std::nullopt;
  if (words[cs::kTokenEffectiveUserWord] != static_cast<std::uint32_t>(::geteuid())) return std::nullopt;

  // Own signature: intact, with flags and a main executable.
  const auto self = cs::copySelf();
  if (!self || cs::checkValidity(*self) != cs::Status::ok) return std::nullopt;
  const auto own = signingInfo(*self);
  if (!own || !own->flags || own->mainExecutable.empty()) return std::nullopt;
  const std::uint32_t ownFlags = *own->flags;
  const bool ownAdhoc = (ownFlags & cs::kSignatureAdhoc) != 0;

  // Ad hoc only for deskhand, when asked for, and with the hardened runtime.
  if (ownAdhoc && !(allowAdhoc && resourceName == caller_rules::kAdhocResourceName &&
                    (ownFlags & cs::kSignatureRuntime) != 0)) {
    return std::nullopt;
  }

  // The host bundle this program lies in.
  const auto ownExecutable = resolved(own->mainExecutable);
  if (!ownExecutable) return std::nullopt;
  std::filesystem::path folder(*ownExecutable);
  for (int i = 0; i < caller_rules::kHostBundleDepth; ++i) folder = folder.parent_path();
  const auto bundle = platform::openBundle(folder.string());
  if (!bundle || !bundle->identifier || !bundle->executable) return std::nullopt;
  if (!caller_rules::isAcceptedBundleIdentifier(*bundle->identifier)) return std::nullopt;
  const auto hostExecutable = resolved(*bundle->executable);
  if (!hostExecutable) return std::nullopt;

  // The requirement the parent must satisfy.
  std::optional<std::string> requirementText;
  if (ownAdhoc) {
    if (own->teamIdentifier) return std::nullopt;
    requirementText = adhocHostRequirement(*hostExecutable);
  } else if (own->teamIdentifier && caller_rules::isWellFormedTeamIdentifier(*own->teamIdentifier)) {
    requirementText = caller_rules::signedRequirementText(*bundle->identifier, *own->teamIdentifier);
  }
  if (!requirementText) return std::nullopt;
  auto requirement = cs::Requirement::compile(*requirementText);
  if (!requirement) return std::nullopt;

  const DesktopInputCaller caller(*token, parent,
                                  std::make_shared<const cs::Requirement>(std::move(*requirement)));

  // The running parent satisfies it, and is the host's main executable, not another of its
  // processes.
  const auto guest = caller.code();
  if (!guest) return std::nullopt;
  // Its static code, made once for both questions asked of it below.
  const auto guestCode = cs::copyStaticCode(*guest);
  if (!guestCode) return std::nullopt;
  const auto guestInfo = cs::copySigningInformation(*guestCode);
  if (!guestInfo) return std::nullopt;
  if (resolved(guestInfo->mainExecutable) != hostExecutable) return std::nullopt;
  if (!guestInfo->flags) return std::nullopt;
  const std::uint32_t guestFlags = *guestInfo->flags;
  if (((guestFlags & cs::kSignatureAdhoc) != 0) != ownAdhoc) return std::nullopt;

  // The host seals this very program's bytes, and runs with the hardened runtime.
  if (!sealsFile(*guestCode, *ownExecutable, resourceName)) return std::nullopt;
  if ((guestFlags & cs::kSignatureRuntime) == 0) return std::nullopt;
  hostPath = *hostExecutable;
  return caller;
}

}  // namespace native_caller
