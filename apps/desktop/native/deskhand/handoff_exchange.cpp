#include "apps/desktop/native/deskhand/handoff_exchange.h"

#include <string.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "apps/desktop/native/deskhand/entry.h"
#include "apps/desktop/native/deskhand/handoff_act.h"
#include "apps/desktop/native/deskhand/handoff_activation.h"
#include "apps/desktop/native/deskhand/handoff_snapshot.h"
#include "platform/session.h"

namespace deskhand {
namespace {

// Reads one byte per call, so that nothing after the first newline is consumed, and stops once
// more than the limit is held: an oversized line is refused without waiting for its end.
std::vector<char> readRequestLine(int in) {
  std::vector<char> buffer;
  for (;;) {
    if (buffer.size() > kHandoffMaxRequestBytes) break;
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

std::optional<HandoffReply> notBuilt(RunState&, const HandoffRequest&) { return std::nullopt; }

std::optional<HandoffReply> snapshotOperation(RunState& state, const HandoffRequest& request) {
  return handoffSnapshot(state, request);
}
std::optional<HandoffReply> actOperation(RunState& state, const HandoffRequest& request) {
  return handoffAct(state, request);
}
std::optional<HandoffReply> raiseOperation(RunState& state, const HandoffRequest& request) {
  return handoffRaise(state, request);
}

// In the order they are tested. The window list, window id, secure, focused, pointer and
// page-exposure operations are not part of this build.
const std::pair<std::string_view, HandoffOperation> kOperations[] = {
    {"windows", notBuilt},   {"snapshot", snapshotOperation}, {"act", actOperation},
    {"secure", notBuilt},    {"raise", raiseOperation},       {"windowid", notBuilt},
    {"focused", notBuilt},   {"pointer", notBuilt},           {"exposePage", notBuilt},
};

HandoffReply errorReply(const char* code) { return HandoffReply{{"error", code}}; }

}  // namespace

std::optional<HandoffOperation> handoffOperation(const HandoffRequest& request) {
  const auto it = request.find("op");
  if (it == request.end() || !it->is_string()) return std::nullopt;
  const auto& op = it->get_ref<const std::string&>();
  for (const auto& [name, operation] : kOperations) {
    if (op == name) return operation;
  }
  return std::nullopt;
}

int handoffRespond(const HandoffReply& reply, platform::LineWriter& out) {
  // The writer refuses non-finite numbers and text that is not UTF-8.
  return out.writeJson(reply) ? kExitOk : kExitRefused;
}

int handoffServe(RunState& state, int in, platform::LineWriter& out) {
  std::vector<char> buffer = readRequestLine(in);
  if (buffer.size() > kHandoffMaxRequestBytes) return handoffRespond(errorReply("unavailable"), out);
  const auto request = base::parseJsonObject(std::string_view(buffer.data(), buffer.size()));
  if (!request) return handoffRespond(errorReply("unavailable"), out);
  const auto session = platform::session::copyCurrentDictionary();
  if (!session || !session->is_object()) return handoffRespond(errorReply("unavailable"), out);
  wipe(buffer);

  const auto locked = session->find(std::string(platform::session::kScreenIsLockedKey));
  if (locked != session->end() && locked->is_boolean() && locked->get<bool>()) {
    return handoffRespond(errorReply("locked"), out);
  }
  const auto operation = handoffOperation(*request);
  if (!operation) return handoffRespond(errorReply("invalid"), out);
  auto reply = (*operation)(state, *request);
  if (!reply) return kExitModeNotAvailableInThisBuild;
  return handoffRespond(*reply, out);
}

}  // namespace deskhand
