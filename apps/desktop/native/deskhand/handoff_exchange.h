#pragma once
// `deskhand --handoff`: one JSON request line in, one JSON reply line out, then the process
// ends. The request is bounded before it is decoded, its bytes are wiped once decoded, and the
// session and its screen lock are tested before any operation runs.

#include <optional>
#include <variant>

#include "apps/desktop/native/deskhand/handoff_ax.h"
#include "apps/desktop/native/deskhand/run_state.h"
#include "platform/host_stream.h"

namespace deskhand::handoff {

inline constexpr std::size_t kMaxRequestBytes = 65536;

// Serves the one request read from descriptor `in`; returns the exit status.
int serve(const HandoffState& state, int in, platform::LineWriter& out);

// What an operation answers: a reply to write, or one it has written itself.
using Answer = std::variant<Reply, WrittenReply>;

// Writes the reply as one compact JSON line; returns the exit status: 0 once written, 2 when
// the reply cannot be serialised (nothing is written then).
int respond(const Answer& answer, platform::LineWriter& out);

// The operation for an "op" value; none for an "op" outside the table.
using Operation = Answer (*)(const HandoffState&, const Request&);
std::optional<Operation> operationFor(const Request& request);

}  // namespace deskhand::handoff
