#include "apps/desktop/native/deskhand/handoff_exchange.h"

#include <string.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "apps/desktop/native/deskhand/entry.h"
#include "apps/desktop/native/deskhand/handoff_act.h"
#include "apps/desktop/native/deskhand/handoff_activation.h"
#include "apps/desktop/native/deskhand/handoff_fields.h"
#include "apps/desktop/native/deskhand/handoff_pointer.h"
#include "apps/desktop/native/deskhand/handoff_snapshot.h"
#include "apps/desktop/native/deskhand/handoff_windows.h"
#include "platform/session.h"

namespace deskhand::handoff {
namespace {

// Reads one byte per call, so that nothing after the first newline is consumed, and stops once
// more than the limit is held: an oversized line is refused without waiting for its end.
std::vector<char> readRequestLine(int in) {
  std::vector<char> buffer;
  for (;;) {
    if (buffer.size() > kMaxRequestBytes) break;
    char byte = 0;
    const ssize_t n = ::read(in, &byte, 1);
    if (n != 1) break;
    if (byte == '\n') break;
    buffer.push_back(byte);
  }
  return buffer;
}

// The request may hold text the agent typed for the user; the buffer is wiped with a write the
// compiler may not drop as dead.
void wipe(std::vector<char>& buffer) {
  if (!buffer.empty()) ::explicit_bzero(buffer.data(), buffer.size());
}

Answer snapshotOperation(const HandoffState&, const Request& request) { return snapshot(request); }
Answer windowsOperation(const HandoffState&, const Request& request) { return windowList(request); }
Answer actOperation(const HandoffState& state, const Request& request) { return act(state, request); }
Answer secureOperation(const HandoffState&, const Request& request) { return secureTarget(request); }
Answer raiseOperation(const HandoffState& state, const Request& request) { return raise(state, request); }
Answer windowIdOperation(const HandoffState&, const Request& request) { return windowIdFor(request); }
Answer focusedOperation(const HandoffState&, const Request& request) { return focusedField(request); }
Answer pointerOperation(const HandoffState& state, const Request& request) { return pointer(state, request); }
Answer exposePageOperation(const HandoffState&, const Request& request) { return exposePage(request); }

// In the order they are tested.
const std::pair<std::string_view, Operation> kOperations[] = {
    {"windows", windowsOperation}, {"snapshot", snapshotOperation}, {"act", actOperation},
    {"secure", secureOperation},   {"raise", raiseOperation},       {"windowid", windowIdOperation},
    {"focused", focusedOperation}, {"pointer", pointerOperation},   {"exposePage", exposePageOperation},
};

}  // namespace

std::optional<Operation> operationFor(const Request& request) {
  const auto it = request.find("op");
  if (it == request.end() || !it->is_string()) return std::nullopt;
  const auto& op = it->get_ref<const std::string&>();
  for (const auto& [name, operation] : kOperations) {
    if (op == name) return operation;
  }
  return std::nullopt;
}

int respond(const Answer& answer, platform::LineWriter& out) {
  // Either writer refuses non-finite numbers and text that is not UTF-8.
  if (const auto* reply = std::get_if<Reply>(&answer)) return out.writeJson(*reply) ? kExitOk : kExitRefused;
  const auto& text = std::get<WrittenReply>(answer).text;
  if (!text) return kExitRefused;
  out.writeLine(*text);
  return kExitOk;
}

int serve(const HandoffState& state, int in, platform::LineWriter& out) {
  std::vector<char> buffer = readRequestLine(in);
  if (buffer.size() > kMaxRequestBytes) return respond(errorReply("unavailable"), out);
  const auto request = base::parseJsonObject(std::string_view(buffer.data(), buffer.size()));
  if (!request) return respond(errorReply("unavailable"), out);
  const auto session = platform::session::copyCurrentDictionary();
  if (!session || !session->is_object()) return respond(errorReply("unavailable"), out);
  wipe(buffer);

  const auto locked = session->find(std::string(platform::session::kScreenIsLockedKey));
  if (locked != session->end() && locked->is_boolean() && locked->get<bool>()) {
    return respond(errorReply("locked"), out);
  }
  const auto operation = operationFor(*request);
  if (!operation) return respond(errorReply("invalid"), out);
  return respond((*operation)(state, *request), out);
}

}  // namespace deskhand::handoff
