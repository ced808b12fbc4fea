#include "platform/sim/control_channel.h"

#include <sys/socket.h>

namespace platform::sim {
namespace {
// Requests come from the test harness, but a bound keeps a runaway writer from growing the
// buffer without limit.
constexpr std::size_t kMaxLine = 4 * 1024 * 1024;
}  // namespace

ControlChannel::ControlChannel(int fd, Handler handler, std::function<void()> onEnd)
    : fd_(fd), handler_(std::move(handler)), onEnd_(std::move(onEnd)), writer_(fd, {.sortKeys = true, .escapeSlash = false}) {
  reader_ = std::thread([this] { readLoop(); });
}

ControlChannel::~ControlChannel() {
  stopServing();
  // Ends a read the thread is blocked in; the test's end stays open for the log.
  ::shutdown(fd_, SHUT_RD);
  if (reader_.joinable()) reader_.join();
}

void ControlChannel::send(const base::Json& line) { (void)writer_.writeJson(line); }

void ControlChannel::stopServing() {
  // The thread is not woken: at exit it would end while the C library and OpenSSL tear down
  // their per-thread state, and that state would be lost to them. It stays blocked in its read
  // and reads on, answering nothing, until the process is gone.
  std::lock_guard guard(servingMutex_);
  serving_ = false;
}

void ControlChannel::readLoop() {
  readLines(fd_, {.maxLineBytes = kMaxLine}, [this](const Line& line) {
    if (!line.overlong) handleLine(line.text);
  });
  if (onEnd_) onEnd_();
}

void ControlChannel::handleLine(std::string_view line) {
  {
    // A request that arrives once the process has begun to end is left unanswered: what it
    // would call may already be gone.
    std::lock_guard guard(servingMutex_);
    if (!serving_) return;
  }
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
