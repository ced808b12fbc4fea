#include "apps/desktop/native/agent-island/views/expanded/completed_session_swipe_row.h"

namespace notchbar {

// The card alone until the swipe is built.
ui::View completedSessionSwipeRow(CompletedSessionSwipeRow row) { return std::move(row.content); }

}  // namespace notchbar
