#include "platform/host_stream.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/main_queue_batch.h"

namespace platform {
namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

// The reader decodes again only once the main thread is done with all it handed over. What a
// hand-over decoded is then applied, and freed, on the main thread while the reader waits, not
// while it allocates the next hand-over's values (the two threads contending for the allocator
// cost more than the decoding they overlap), and a slow main thread never has the reader hold
// more than one hand-over of decoded lines.
constexpr int kHandOversAhead = 1;
// Input already waiting joins the hand-over of the read before it, up to this many reads (512
// KiB): each hand-over wakes the main thread and is answered by a wake-up of the reader, which on
// a busy stream cost more than the lines of one read take to carry out.
constexpr int kReadsPerHandOver = 8;

bool isSocket(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

enum class ReadResult { more, wouldBlock, ended, stopped };

// One read of `fd` into the splitter; at the end (or an error that ends it), the splitter is
// finished. Between reading and splitting, `ready` may wait; when it answers false, what was
// read is dropped and nothing is split.
template <class Ready>
ReadResult readOnce(int fd, base::LineSplitter& splitter, const base::LineSplitter::Handler& handler, Ready ready) {
  char buffer[kReadChunkBytes];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return ReadResult::more;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadResult::wouldBlock;
  if (!ready()) return ReadResult::stopped;
  if (n > 0) {
    splitter.feed(std::string_view(buffer, static_cast<std::size_t>(n)), handler);
    return ReadResult::more;
  }
  splitter.finish(handler);
  return ReadResult::ended;
}

// Whether a read of `fd` would return at once: input, its end or an error is waiting.
bool inputWaiting(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return ::poll(&ready, 1, 0) > 0;
}

}  // namespace

LineSink descriptorSink(int fd) {
  // A socket is written without raising SIGPIPE even where the process has not ignored it.
  const int flags = isSocket(fd) ? MSG_NOSIGNAL : -1;
  return [fd, flags](std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = flags >= 0 ? ::send(fd, bytes.data(), bytes.size(), flags)
                                   : ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  };
}

LineWriter::LineWriter(LineSink sink, base::JsonWriteOptions json) : sink_(std::move(sink)), json_(json) {}

LineWriter::LineWriter(int fd, base::JsonWriteOptions json) : LineWriter(descriptorSink(fd), json) {}

bool LineWriter::writeLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text);
  return *writeText(std::move(line));
}

bool LineWriter::writeJson(const base::Json& value) { return writeText(base::writeJson(value, json_)).has_value(); }

bool LineWriter::writeJson(const base::OrderedJson& value) {
  return writeText(base::writeJson(value, json_)).has_value();
}

std::optional<bool> LineWriter::writeText(std::optional<std::string> text) {
  if (!text) return std::nullopt;
  text->push_back('\n');
  std::lock_guard hold(lock_);
  return sink_(*text);
}

void readLines(int fd, base::LineSplitter::Options options, const std::function<void(const Line&)>& onLine) {
  base::LineSplitter splitter(options);
  for (;;) {
    switch (readOnce(fd, splitter, onLine, [] { return true; })) {
      case ReadResult::more:
        continue;
      case ReadResult::wouldBlock:
        // Nothing can be waited for on the calling thread: the input counts as ended.
        splitter.finish(onLine);
        return;
      case ReadResult::ended:
      case ReadResult::stopped:
        return;
    }
  }
}

// Shared by the reader and the last effect of each of its hand-overs.
struct LineReader::Pacing {
  std::mutex mutex;
  std::condition_variable changed;
  int waiting = 0;  // hand-overs whose last effect has neither run nor been dropped
  bool stopping = false;

  // Reader queue: false when the reader stops instead.
  bool waitForRoom() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return stopping || waiting < kHandOversAhead; });
    return !stopping;
  }
  // Reader queue: the reader already has room and asks only whether it should stop.
  bool goingOn() {
    std::lock_guard lock(mutex);
    return !stopping;
  }
  void handedOver() {
    std::lock_guard lock(mutex);
    ++waiting;
  }
  void done() {
    std::lock_guard lock(mutex);
    --waiting;
    changed.notify_all();
  }
  void stop() {
    std::lock_guard lock(mutex);
    stopping = true;
    changed.notify_all();
  }
};

// Held by the last effect of a hand-over; gone once that effect has run or has been dropped
// unrun, either way the main thread is done with the hand-over.
class LineReader::HandOverDone {
 public:
  explicit HandOverDone(std::shared_ptr<Pacing> pacing) : pacing_(std::move(pacing)) { pacing_->handedOver(); }
  ~HandOverDone() { pacing_->done(); }
  HandOverDone(const HandOverDone&) = delete;
  HandOverDone& operator=(const HandOverDone&) = delete;

 private:
  std::shared_ptr<Pacing> pacing_;
};

LineReader::LineReader(int fd, base::LineSplitter::Options options, std::string label, OnLine onLine, Block onEnd)
    : fd_(fd),
      splitter_(options),
      onLine_(std::move(onLine)),
      onEnd_(std::move(onEnd)),
      pacing_(std::make_shared<Pacing>()),
      queue_(makeSerialQueue(std::move(label))),
      watch_(watchReadable(*queue_, fd, [this] { readAvailable(); })) {}

LineReader::~LineReader() {
  // A reader held back by effects the main thread will not run now must not keep this waiting.
  pacing_->stop();
  watch_.reset();
  queue_.reset();
}

// Reader queue. The effects of the lines of one read go to the main queue together, in one
// hand-off. A line without an effect there may have acted here instead (a decoding error is
// written at once): the effects of the lines before it are handed over as soon as it is read,
// not held back behind the lines after it. Reads go on while more input is waiting, so that a
// busy stream is not passed between the watch and this queue for every read, and several of them
// go to the main queue in one hand-over.
void LineReader::readAvailable() {
  while (!ended_ && readAndHandOver() && inputWaiting(fd_)) {
  }
}

bool LineReader::readAndHandOver() {
  std::vector<Block> effects;
  bool sentEarly = false;
  const auto handOver = [&] {
    if (effects.empty()) return;
    sentEarly = true;
    effects.back() = [last = std::move(effects.back()), done = std::make_shared<HandOverDone>(pacing_)] { last(); };
    mainQueueAsyncAll(std::exchange(effects, {}));
  };
  const auto handle = [&](const Line& line) {
    if (Block effect = onLine_(line)) {
      effects.push_back(std::move(effect));
    } else {
      handOver();
    }
  };
  // The wait for the main thread comes after the read, which often outlasts the main thread's
  // share, so the reader seldom has to sleep for it.
  ReadResult result = readOnce(fd_, splitter_, handle, [this] { return pacing_->waitForRoom(); });
  // Once a line without an effect has sent part of the lines ahead, the rest wait for room again.
  for (int reads = 1; result == ReadResult::more && !sentEarly && reads < kReadsPerHandOver && inputWaiting(fd_);
       ++reads) {
    result = readOnce(fd_, splitter_, handle, [this] { return pacing_->goingOn(); });
  }
  if (result == ReadResult::stopped) return false;
  if (result == ReadResult::ended) {
    ended_ = true;
    effects.push_back(onEnd_);
  }
  handOver();
  return result == ReadResult::more;
}

}  // namespace platform
