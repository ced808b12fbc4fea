#include "platform/host_stream.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include "platform/main_queue_batch.h"

namespace platform {
namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

bool isSocket(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

enum class ReadResult { more, wouldBlock, ended };

// One read of `fd` into the splitter; at the end (or an error that ends it), the splitter is
// finished.
ReadResult readOnce(int fd, base::LineSplitter& splitter, const base::LineSplitter::Handler& handler) {
  char buffer[kReadChunkBytes];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    splitter.feed(std::string_view(buffer, static_cast<std::size_t>(n)), handler);
    return ReadResult::more;
  }
  if (n < 0 && errno == EINTR) return ReadResult::more;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadResult::wouldBlock;
  splitter.finish(handler);
  return ReadResult::ended;
}

}  // namespace

void prepareStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0 || opened == fd) continue;
    ::dup2(opened, fd);
    ::close(opened);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

LineSink descriptorSink(int fd) {
  // A socket is written without raising SIGPIPE even where the process has not ignored it.
  const int flags = isSocket(fd) ? MSG_NOSIGNAL : -1;
  return [fd, flags](std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = flags >= 0 ? ::send(fd, bytes.data(), bytes.size(), flags)
                                   : ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  };
}

LineWriter::LineWriter(LineSink sink, base::JsonWriteOptions json) : sink_(std::move(sink)), json_(json) {}

LineWriter::LineWriter(int fd, base::JsonWriteOptions json) : LineWriter(descriptorSink(fd), json) {}

void LineWriter::writeLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text);
  writeText(std::move(line));
}

bool LineWriter::writeJson(const base::Json& value) { return writeText(base::writeJson(value, json_)); }

bool LineWriter::writeJson(const base::OrderedJson& value) { return writeText(base::writeJson(value, json_)); }

bool LineWriter::writeText(std::optional<std::string> text) {
  if (!text) return false;
  text->push_back('\n');
  std::lock_guard hold(lock_);
  sink_(*text);
  return true;
}

void readLines(int fd, base::LineSplitter::Options options, const std::function<void(const Line&)>& onLine) {
  base::LineSplitter splitter(options);
  for (;;) {
    switch (readOnce(fd, splitter, onLine)) {
      case ReadResult::more:
        continue;
      case ReadResult::wouldBlock:
        // Nothing can be waited for on the calling thread: the input counts as ended.
        splitter.finish(onLine);
        return;
      case ReadResult::ended:
        return;
    }
  }
}

LineReader::LineReader(int fd, base::LineSplitter::Options options, std::string label, OnLine onLine, Block onEnd)
    : fd_(fd),
      splitter_(options),
      onLine_(std::move(onLine)),
      onEnd_(std::move(onEnd)),
      queue_(makeSerialQueue(std::move(label))),
      watch_(watchReadable(*queue_, fd, [this] { readAvailable(); })) {}

LineReader::~LineReader() {
  watch_.reset();
  queue_.reset();
}

// Reader queue. The effects of the lines of one read go to the main queue together, in one
// hand-off. A line without an effect there may have acted here instead (a decoding error is
// written at once): the effects of the lines before it are handed over as soon as it is read,
// not held back behind the lines after it.
void LineReader::readAvailable() {
  if (ended_) return;
  std::vector<Block> effects;
  const auto handOver = [&] {
    if (!effects.empty()) mainQueueAsyncAll(std::exchange(effects, {}));
  };
  const auto handle = [&](const Line& line) {
    if (Block effect = onLine_(line)) {
      effects.push_back(std::move(effect));
    } else {
      handOver();
    }
  };
  const ReadResult result = readOnce(fd_, splitter_, handle);
  if (result == ReadResult::ended) {
    ended_ = true;
    effects.push_back(onEnd_);
  }
  handOver();
}

}  // namespace platform
