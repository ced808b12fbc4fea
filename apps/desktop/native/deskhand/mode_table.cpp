#include "apps/desktop/native/deskhand/mode_table.h"

#include <algorithm>

#include "base/decimal.h"

namespace deskhand {
namespace {

bool present(std::span<const std::string> argv, std::string_view option) {
  return std::find(argv.begin(), argv.end(), option) != argv.end();
}

// Exactly one argument after the program path, equal to `option`.
bool only(std::span<const std::string> argv, std::string_view option) { return argv.size() == 2 && argv[1] == option; }

}  // namespace

std::string_view modeName(Mode mode) {
  switch (mode) {
    case Mode::clipboardCounter: return "clipboard-counter";
    case Mode::clipboardVersion: return "clipboard-version";
    case Mode::clipboardContentVersion: return "clipboard-content-version";
    case Mode::clipboardSelection: return "clipboard-selection";
    case Mode::clipboardContentSelection: return "clipboard-content-selection";
    case Mode::displayModes: return "display-modes";
    case Mode::check: return "check";
    case Mode::handoffQr: return "handoff-qr";
    case Mode::lockState: return "lock-state";
    case Mode::requestPermission: return "request-permission";
    case Mode::lockScreen: return "lock-screen";
    case Mode::handoff: return "handoff";
    case Mode::privacyInput: return "privacy-input";
    case Mode::awayGuard: return "away-guard";
    case Mode::window: return "window";
    case Mode::inputStream: return "input-stream";
  }
  return "unknown";
}

Mode selectMode(std::span<const std::string> argv) {
  if (only(argv, "--clipboard-counter")) return Mode::clipboardCounter;
  if (only(argv, "--clipboard-version")) return Mode::clipboardVersion;
  if (only(argv, "--clipboard-content-version")) return Mode::clipboardContentVersion;
  if (only(argv, "--clipboard-selection")) return Mode::clipboardSelection;
  if (only(argv, "--clipboard-content-selection")) return Mode::clipboardContentSelection;
  if (argv.size() >= 3 && (argv[1] == "--display-modes" || argv[1] == "--display-mode")) return Mode::displayModes;
  if (present(argv, "--check")) return Mode::check;
  if (only(argv, "--handoff-qr")) return Mode::handoffQr;
  if (present(argv, "--lock-state")) return Mode::lockState;
  if (present(argv, "--request-permission")) return Mode::requestPermission;
  if (only(argv, "--lock-screen")) return Mode::lockScreen;
  if (only(argv, "--handoff")) return Mode::handoff;
  if (only(argv, "--privacy-input")) return Mode::privacyInput;
  if (only(argv, "--away-guard")) return Mode::awayGuard;
  if (argv.size() == 4 && argv[1] == "--window") return Mode::window;
  return Mode::inputStream;
}

bool comesBeforeRunWideState(Mode mode) {
  switch (mode) {
    case Mode::clipboardCounter:
    case Mode::clipboardVersion:
    case Mode::clipboardContentVersion:
    case Mode::clipboardSelection:
    case Mode::clipboardContentSelection:
    case Mode::displayModes:
      return true;
    default:
      return false;
  }
}

bool isBehindTrustGate(Mode mode) {
  switch (mode) {
    case Mode::handoff:
    case Mode::privacyInput:
    case Mode::awayGuard:
    case Mode::window:
    case Mode::inputStream:
      return true;
    default:
      return false;
  }
}

std::optional<HandoffConfine> parseWindowTarget(std::string_view window, std::string_view pid) {
  const auto windowNumber = base::parseDecimal<std::uint32_t>(window);
  const auto processId = base::parseDecimal<std::int32_t>(pid);
  if (!windowNumber || *windowNumber == 0 || !processId || *processId <= 0) return std::nullopt;
  return HandoffConfine{*windowNumber, *processId};
}

}  // namespace deskhand
