#include "platform/sim/control_channel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform::sim {
namespace {
// Requests come from the test harness, but a bound keeps a runaway writer from growing the
// buffer without limit.
constexpr std::size_t kMaxLine = 4 * 1024 * 1024;
}

ControlChannel::ControlChannel(int fd, Handler handler) : fd_(fd), handler_(std::move(handler)) {
  reader_ = std::thread([this] { readLoop(); });
  // The process may end at any moment (a mode calls exit); the reader must not be joined then.
  reader_.detach();
}

ControlChannel::~ControlChannel() = default;

void ControlChannel::send(const base::Json& line) {
  auto text = base::writeJson(line, {.sortKeys = true, .escapeSlash = false});
  if (!text) return;
  text->push_back('\n');
  std::lock_guard lock(writeMutex_);
  std::size_t off = 0;
  while (off < text->size()) {
    const auto n = ::send(fd_, text->data() + off, text->size() - off, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    off += static_cast<std::size_t>(n);
  }
}

void ControlChannel::readLoop() {
  std::string pending;
  bool discarding = false;
  char buffer[65536];
  for (;;) {
    const auto n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        if (!discarding) handleLine(pending);
        pending.clear();
        discarding = false;
      } else if (!discarding) {
        pending.push_back(c);
        if (pending.size() > kMaxLine) {
          pending.clear();
          discarding = true;
        }
      }
    }
  }
}

void ControlChannel::handleLine(const std::string& line) {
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
