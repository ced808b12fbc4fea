#include "packages/remote-credentials-native/Sources/CredentialHost/credential_pipe_input.h"

#include <unistd.h>

#include <cerrno>

#include "base/line_splitter.h"

namespace credentials {

Result<std::optional<std::vector<std::uint8_t>>> CredentialPipeInput::readChunk(int fd) {
  std::vector<std::uint8_t> buffer(kPipeChunkBytes, 0);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      buffer.resize(static_cast<std::size_t>(n));
      return std::optional(std::move(buffer));
    }
    if (n == 0) return std::optional<std::vector<std::uint8_t>>{};
    if (errno != EINTR) return CredentialError::unavailable;
  }
}

bool LineQueue::offer(std::string line) {
  {
    std::lock_guard hold(lock_);
    if (lines_.size() >= kMaxWaitingLines) return false;
    lines_.push_back(std::move(line));
  }
  onChange_();
  return true;
}

void LineQueue::finish() {
  {
    std::lock_guard hold(lock_);
    finished_ = true;
  }
  onChange_();
}

std::optional<std::string> LineQueue::take() {
  std::lock_guard hold(lock_);
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

bool LineQueue::drained() {
  std::lock_guard hold(lock_);
  return finished_ && lines_.empty();
}

PipeReader::PipeReader(int fd, LineQueue& queue, std::function<void()> overflow)
    : fd_(fd),
      queue_(queue),
      overflow_(std::move(overflow)),
      thread_(platform::makeSerialQueue("tavik.credential.stdin")),
      watch_(platform::watchReadable(*thread_, fd, [this] { readAvailable(); })) {}

PipeReader::~PipeReader() {
  watch_.reset();
  thread_.reset();
}

// Reader queue: one chunk each time the descriptor is readable.
void PipeReader::readAvailable() {
  if (ended_) return;
  auto chunk = CredentialPipeInput::readChunk(fd_);
  // A read error ends the input like its end; a last line without its newline is dropped.
  if (!chunk || !*chunk) {
    ended_ = true;
    return queue_.finish();
  }
  // Counted before any line is cut: the line carried over plus the whole new chunk.
  if (splitter_.pendingBytes() + (*chunk)->size() > kMaxPendingInput) return overflow_();
  const auto bytes = std::string_view(reinterpret_cast<const char*>((*chunk)->data()), (*chunk)->size());
  splitter_.feed(bytes, [&](const base::LineSplitter::Line& line) {
    if (!queue_.offer(std::string(line.text))) overflow_();
  });
}

}  // namespace credentials
