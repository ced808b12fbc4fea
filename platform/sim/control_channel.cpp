#include "platform/sim/control_channel.h"

namespace platform::sim {
namespace {
// Requests come from the test harness, but a bound keeps a runaway writer from growing the
// buffer without limit.
constexpr std::size_t kMaxLine = 4 * 1024 * 1024;
}

ControlChannel::ControlChannel(int fd, Handler handler)
    : fd_(fd), handler_(std::move(handler)), writer_(fd, {.sortKeys = true, .escapeSlash = false}) {
  reader_ = std::thread([this] { readLoop(); });
  // The process may end at any moment (a mode calls exit); the reader must not be joined then.
  reader_.detach();
}

ControlChannel::~ControlChannel() = default;

void ControlChannel::send(const base::Json& line) { (void)writer_.writeJson(line); }

void ControlChannel::readLoop() {
  readLines(fd_, {.maxLineBytes = kMaxLine}, [this](const Line& line) {
    if (!line.overlong) handleLine(line.text);
  });
}

void ControlChannel::handleLine(std::string_view line) {
  auto request = base::parseJsonObject(line);
  if (!request) {
    send({{"reply", nullptr}, {"ok", false}, {"error", "request is not a JSON object"}});
    return;
  }
  base::Json reply = handler_(*request);
  reply["reply"] = request->contains("id") ? (*request)["id"] : base::Json(nullptr);
  send(reply);
}

}  // namespace platform::sim
