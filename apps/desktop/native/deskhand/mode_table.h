#pragma once
// deskhand's modes and the fixed order in which its arguments are tested. One process serves
// one mode; the first test that matches decides it, so an earlier mode wins over a later one.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "apps/desktop/native/deskhand/window_confinement.h"

namespace deskhand {

enum class Mode {
  clipboardCounter,           // --clipboard-counter
  clipboardVersion,           // --clipboard-version
  clipboardContentVersion,    // --clipboard-content-version
  clipboardSelection,         // --clipboard-selection
  clipboardContentSelection,  // --clipboard-content-selection
  displayModes,               // --display-modes <display> / --display-mode <display> <mode>
  check,                      // --check
  handoffQr,                  // --handoff-qr
  lockState,                  // --lock-state
  requestPermission,          // --request-permission
  lockScreen,                 // --lock-screen
  handoff,                    // --handoff
  privacyInput,               // --privacy-input
  awayGuard,                  // --away-guard
  window,                     // --window <window> <pid>, then the input stream
  inputStream,                // anything else, or nothing
};

std::string_view modeName(Mode mode);

// The mode an argument vector selects; `argv` includes the program path.
Mode selectMode(std::span<const std::string> argv);

// Modes chosen before the run-wide state is built.
bool comesBeforeRunWideState(Mode mode);
// Modes that run only when the process is trusted for Accessibility.
bool isBehindTrustGate(Mode mode);

// The window number and process id of `--window <window> <pid>`: a window number above 0 that
// fits 32 unsigned bits, a process id above 0 that fits 32 signed bits, both whole decimal
// strings. None when either fails.
std::optional<HandoffConfine> parseWindowTarget(std::string_view window, std::string_view pid);

}  // namespace deskhand
