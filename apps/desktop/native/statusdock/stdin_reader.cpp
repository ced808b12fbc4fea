#include "apps/desktop/native/statusdock/stdin_reader.h"

#include <cerrno>

#include <unistd.h>

namespace statusdock {

StdinReader::StdinReader(int fd, std::size_t maxLineBytes,
                         std::function<void(LineEffect)> onEffect, std::function<void()> onEnd)
    : fd_(fd),
      onEffect_(std::move(onEffect)),
      onEnd_(std::move(onEnd)),
      splitter_(
          maxLineBytes, [this](std::string_view line) { onEffect_(interpretLine(line)); },
          [this, maxLineBytes] { onEffect_(overlongLine(maxLineBytes)); }),
      queue_(platform::makeSerialQueue("statusdock.stdin")),
      watch_(platform::watchReadable(*queue_, fd, [this] { readAvailable(); })) {}

StdinReader::~StdinReader() {
  watch_.reset();
  queue_.reset();
}

void StdinReader::readAvailable() {
  if (ended_) return;
  char buffer[64 * 1024];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    splitter_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input, or a descriptor that can no longer be read: both end the conversation.
  ended_ = true;
  splitter_.finish();
  onEnd_();
}

}  // namespace statusdock
