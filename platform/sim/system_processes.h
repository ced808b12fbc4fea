#pragma once
// Processes of the operating system itself that the simulated desktop plays (the login
// window). They run nowhere on this machine, yet programs list them among the running
// applications, ask the kernel who runs them and since when, check their signatures and talk
// to their accessibility trees, through the same platform calls as for any process.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility.h"
#include "platform/applications.h"
#include "platform/sim/codesign_signatures.h"

namespace platform::sim {

class Desktop;

// The accessibility side of a played process, answered under the world lock.
class PlayedAccessibility {
 public:
  virtual ~PlayedAccessibility() = default;
  virtual ax::Error read(const ax::Element& element, std::string_view attribute, ax::Value& value) = 0;
  // Played processes offer no attribute that takes a parameter.
  virtual ax::Error readParameterized(const ax::Element& /*element*/, std::string_view /*attribute*/,
                                      const ax::Value& /*parameter*/, ax::Value& /*value*/) {
    return ax::Error::attributeUnsupported;
  }
  virtual ax::Error write(const ax::Element& element, std::string_view attribute, const ax::Value& value) = 0;
  virtual ax::Error settable(const ax::Element& element, std::string_view attribute, bool& settable) = 0;
  virtual ax::Error attributeNames(const ax::Element& element, std::vector<std::string>& names) = 0;
  virtual ax::Error actionNames(const ax::Element& element, std::vector<std::string>& names) = 0;
  virtual ax::Error perform(const ax::Element& element, std::string_view action) = 0;
  // Played processes draw nothing that a point could hit.
  virtual ax::Error elementAt(const ax::Element& /*application*/, double /*x*/, double /*y*/, ax::Element& /*element*/) {
    return ax::Error::noValue;
  }
};

struct SystemProcess {
  RunningApplication app;
  std::uint32_t uid = 0;
  std::uint64_t startSeconds = 0;
  std::uint64_t startMicroseconds = 0;
  std::optional<FileSignature> signature;  // none: unsigned
  bool signatureIntact = true;             // false: its bytes no longer match the signature
};

// Every played process now running.
std::vector<SystemProcess> systemProcesses(Desktop& desktop);
std::optional<SystemProcess> systemProcess(Desktop& desktop, ProcessId pid);
// The played process with that id, taking the world lock itself.
std::optional<SystemProcess> playedProcess(ProcessId pid);
// Its start time in the one number that running code carries.
inline std::uint64_t playedStartTime(const SystemProcess& process) {
  return process.startSeconds * 1'000'000 + process.startMicroseconds;
}
// None when no played process has that id (the accessibility facet answers for it then).
PlayedAccessibility* playedAccessibility(Desktop& desktop, ProcessId pid);

// Facets that play system processes besides the login window register here once, from their
// own source file; both functions are called under the world lock.
struct PlayedProcessSource {
  std::function<std::vector<SystemProcess>(Desktop&)> processes;
  std::function<PlayedAccessibility*(Desktop&, ProcessId)> accessibility;
};
bool registerPlayedProcessSource(PlayedProcessSource source);

}  // namespace platform::sim
