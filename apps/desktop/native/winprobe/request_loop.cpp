#include "apps/desktop/native/winprobe/request_loop.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <utility>

#include "apps/desktop/native/winprobe/desktop_queries.h"
#include "apps/desktop/native/winprobe/element_chain.h"
#include "apps/desktop/native/winprobe/scroll_injection.h"
#include "apps/desktop/native/winprobe/window_list.h"
#include "platform/application.h"
#include "platform/host_stream.h"
#include "platform/runtime_symbols.h"
#include "platform/windows.h"

namespace winprobe {
namespace {

// The host never sends more than a few hundred bytes; a longer line is dropped unanswered, as
// any other line that is not a request.
constexpr std::size_t kMaxLineBytes = 1 << 20;

struct NamedOperation {
  std::string_view name;
  Operation operation;
};

constexpr std::array<NamedOperation, 9> kOperations{{
    {"scroll-target", scrollTargetOperation},
    {"scroll", scrollOperation},
    {"keys", keysOperation},
    {"windows", windowsOperation},
    {"window-at", windowAtOperation},
    {"screens", screensOperation},
    {"elements", elementsOperation},
    {"frontmost", frontmostOperation},
    {"activate", activateOperation},
}};

}  // namespace

ProbeContext startUp() {
  ProbeContext context;
  context.maxSnapLayer = platform::windowLevelForKey(platform::WindowLevelKey::dock);
  const auto* found =
      platform::lookupSymbolAs<platform::events::SetWindowLocationFunction>(platform::events::kSetWindowLocationName);
  context.setScrollWindowLocation = found ? *found : nullptr;
  // A helper that must never take the front, a Dock icon or a menu bar from the host.
  platform::app::setActivationPolicy(platform::ActivationPolicy::prohibited);
  return context;
}

std::optional<base::Json> answer(const ProbeContext& context, std::string_view line) {
  const auto request = base::parseJsonObject(line);
  if (!request) return std::nullopt;
  const auto id = request->find("id");
  base::Json reply{{"id", id == request->end() ? base::Json(nullptr) : *id}};
  const auto op = request->find("op");
  const auto* name = op != request->end() && op->is_string() ? op->get_ptr<const std::string*>() : nullptr;
  const auto entry = std::find_if(kOperations.begin(), kOperations.end(),
                                  [&](const NamedOperation& candidate) { return name && candidate.name == *name; });
  const base::Json members =
      entry == kOperations.end() ? base::Json{{"error", "unknown-op"}} : entry->operation(context, *request);
  for (const auto& [key, value] : members.items()) reply[key] = value;
  return reply;
}

int run() {
  const ProbeContext context = startUp();
  platform::LineWriter out(STDOUT_FILENO, base::JsonWriteOptions{.sortKeys = false});
  platform::readLines(
      STDIN_FILENO,
      {.maxLineBytes = kMaxLineBytes, .carriageReturn = base::LineSplitter::CarriageReturn::droppedUncounted},
      [&](const platform::Line& line) {
        if (line.overlong) return;
        // A reply that cannot be written (a non-finite number) is dropped; the host gives up
        // on that request by itself.
        if (const auto reply = answer(context, line.text)) (void)out.writeJson(*reply);
      });
  return 0;
}

}  // namespace winprobe
