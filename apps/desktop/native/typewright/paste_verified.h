#pragma once
// "paste-verified": brings the target to the front, pastes the text through the pasteboard
// with one Command-V, puts the user's pasteboard back, and judges from the focused element
// before and after whether the text arrived. Every way out is one result record.

#include <optional>

#include "apps/desktop/native/typewright/helper_error.h"
#include "apps/desktop/native/typewright/options.h"
#include "apps/desktop/native/typewright/result_lines.h"
#include "apps/desktop/native/typewright/termination_cleanup.h"

namespace typewright {

Record pasteVerifiedPayload(const Options& options, TerminationCleanup& cleanup);

// Command-V at the hardware tap, key down and up 0.02 s apart.
std::optional<HelperError> postCommandV();

}  // namespace typewright
