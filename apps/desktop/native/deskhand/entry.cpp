#include "apps/desktop/native/deskhand/entry.h"

#include <memory>

#include "apps/desktop/native/deskhand/away_guard.h"
#include "apps/desktop/native/deskhand/clipboard_modes.h"
#include "apps/desktop/native/deskhand/display_modes.h"
#include "apps/desktop/native/deskhand/handoff_exchange.h"
#include "apps/desktop/native/deskhand/handoff_qr.h"
#include "apps/desktop/native/deskhand/input_stream.h"
#include "apps/desktop/native/deskhand/mode_table.h"
#include "apps/desktop/native/deskhand/privacy_input.h"
#include "apps/desktop/native/deskhand/run_state.h"
#include "apps/desktop/native/deskhand/session_lock.h"
#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "platform/host_stream.h"
#include "platform/permissions.h"

namespace deskhand {

int runEntry(const std::vector<std::string>& argv) {
  // No argument is looked at before the caller is known.
  const auto caller = native_caller::DesktopInputCaller::authenticate("deskhand", std::nullopt, true);
  if (!caller) return kExitNotAuthenticated;

  const Mode mode = selectMode(argv);
  // The input stream's threads write through it until the process ends inside the stream.
  platform::LineWriter out(1);
  switch (mode) {
    case Mode::clipboardCounter:
      return clipboardCounterServe(*caller, 0, out);
    case Mode::clipboardVersion:
    case Mode::clipboardContentVersion:
      return clipboardVersionServe(mode == Mode::clipboardContentVersion, out);
    case Mode::clipboardSelection:
    case Mode::clipboardContentSelection:
      return clipboardSelectionServe(mode == Mode::clipboardContentSelection, out);
    case Mode::displayModes:
      return displayModesServe(argv, out);
    default:
      break;
  }

  auto state = std::make_unique<RunState>();

  switch (mode) {
    case Mode::check:
      out.writeLine(platform::permissions::isProcessTrusted() ? "ready" : "permission");
      return kExitOk;
    case Mode::requestPermission:
      out.writeLine(platform::permissions::isProcessTrustedWithPrompt() ? "ready" : "permission");
      return kExitOk;
    case Mode::lockState:
      return runLockState(out);
    case Mode::lockScreen:
      return runLockScreen(state->stream, *caller, out);
    case Mode::handoffQr:
      return handoff::serveQr(0, out);
    default:
      break;
  }

  if (!platform::permissions::isProcessTrusted()) {
    out.writeLine("permission");
    return kExitRefused;
  }

  if (mode == Mode::window) {
    const auto target = parseWindowTarget(argv[2], argv[3]);
    if (!target) return kExitRefused;
    state->confine = *target;
  }
  if (mode == Mode::handoff) return handoff::serve(state->handoff, 0, out);
  if (mode == Mode::privacyInput) privacyInputServe(*caller, out);
  if (mode == Mode::awayGuard) awayGuardServe(state->stream, *caller, out);
  // The window form and everything else.
  inputStreamServe(*state, *caller, out);
}

}  // namespace deskhand
