#pragma once
// keyward's standard input: one reader on a serial queue of its own reads a chunk of at most
// 8192 bytes whenever the descriptor is readable, cuts them into lines (a "\r" before the "\n" stays in the line) and hands
// each line to a queue of at most 64 lines that the main queue takes from. Input is bounded
// rather than buffered without end: more than 8 MiB pending without a newline, or a line
// offered while 64 are waiting, ends the process at once with status 77. A last line without
// its newline is dropped.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/line_splitter.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"
#include "platform/runloop.h"

namespace credentials {

inline constexpr std::size_t kPipeChunkBytes = 8192;
inline constexpr std::size_t kMaxPendingInput = 8'388'608;
inline constexpr std::size_t kMaxWaitingLines = 64;

namespace CredentialPipeInput {
// The next 1 to 8192 bytes, nothing at the end of input; unavailable on a read error other
// than an interrupted call.
Result<std::optional<std::vector<std::uint8_t>>> readChunk(int fd);
}  // namespace CredentialPipeInput

// Lines from the reader to the main queue: the only hand-off between the two.
class LineQueue {
 public:
  explicit LineQueue(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
  // False, with nothing queued, while 64 lines are waiting.
  bool offer(std::string line);
  void finish();
  // The oldest waiting line; none when nothing waits.
  std::optional<std::string> take();
  // Whether input has ended and every line has been taken.
  bool drained();

 private:
  std::mutex lock_;
  std::deque<std::string> lines_;
  bool finished_ = false;
  std::function<void()> onChange_;  // runs on the reader's thread after each change
};

// Reads `fd` until its end into the queue. What exceeds the bounds calls `overflow`, which
// ends the process.
class PipeReader {
 public:
  PipeReader(int fd, LineQueue& queue, std::function<void()> overflow);
  ~PipeReader();
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

 private:
  void readAvailable();

  int fd_;
  LineQueue& queue_;
  std::function<void()> overflow_;
  base::LineSplitter splitter_{{}};
  bool ended_ = false;
  std::shared_ptr<platform::Queue> thread_;
  std::unique_ptr<platform::FdWatch> watch_;
};

}  // namespace credentials
