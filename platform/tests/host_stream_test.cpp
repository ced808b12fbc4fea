// The host-stream plumbing in process: whole lines written from many threads, lines read on the
// calling thread or on a queue with their effects on the main queue, and the standard streams
// prepared at start.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/host_stream.h"
#include "platform/runloop.h"
#include "platform/virtual_clock.h"

namespace {

using namespace std::chrono_literals;

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    closeWrite();
    if (read >= 0) ::close(read);
  }
  void closeWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  void put(std::string_view bytes) { ASSERT_EQ(::write(write, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
};

std::string readAll(int fd) {
  std::string out;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

TEST(LineWriter, WritesCompactJsonInTheWritersKeyOrderAndSlashForm) {
  struct Case {
    const char* name;
    base::JsonWriteOptions options;
    std::string line;
  };
  const Case cases[] = {
      {"SortedPlainSlash", {.sortKeys = true, .escapeSlash = false}, "{\"a\":\"x/y\",\"b\":[1,true]}\n"},
      {"SortedEscapedSlash", {.sortKeys = true, .escapeSlash = true}, "{\"a\":\"x\\/y\",\"b\":[1,true]}\n"},
      {"GivenOrder", {.sortKeys = false, .escapeSlash = false}, "{\"b\":[1,true],\"a\":\"x/y\"}\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    platform::LineWriter writer([&](std::string_view bytes) {
      out.append(bytes);
      return true;
    }, c.options);
    EXPECT_TRUE(writer.writeJson(base::OrderedJson{{"b", {1, true}}, {"a", "x/y"}})) << c.name;
    EXPECT_EQ(out, c.line) << c.name;
  }
}

TEST(LineWriter, AnUnserialisableValueWritesNothing) {
  std::string out;
  platform::LineWriter writer([&](std::string_view bytes) {
      out.append(bytes);
      return true;
    });
  EXPECT_FALSE(writer.writeJson(base::Json{{"width", std::nan("")}}));
  EXPECT_FALSE(writer.writeJson(base::Json{{"text", std::string("\xff")}}));
  writer.writeLine("ok");
  EXPECT_EQ(out, "ok\n");
}

TEST(LineWriter, LinesFromManyThreadsNeverInterleave) {
  // The sink writes each line in two parts with a pause between, as a short write would: only
  // the writer's lock keeps another thread's line out of the gap.
  std::string out;
  platform::LineWriter writer([&](std::string_view bytes) {
    const auto half = bytes.size() / 2;
    out.append(bytes.substr(0, half));
    std::this_thread::yield();
    out.append(bytes.substr(half));
    return true;
  });
  const std::string filler(500, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (i % 2 == 0) {
          ASSERT_TRUE(writer.writeJson(base::Json{{"t", t}, {"i", i}, {"filler", filler}}));
        } else {
          writer.writeLine(std::to_string(t) + ":" + filler);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::size_t lines = 0;
  for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string_view line(out.data() + start, end - start);
    EXPECT_TRUE(base::parseJsonObject(line) || (line.size() == filler.size() + 2 && line[1] == ':'))
        << line.substr(0, 80);
    ++lines;
  }
  EXPECT_EQ(lines, 800u);
}

TEST(DescriptorSink, ALongLineArrivesWholeThroughShortWrites) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  std::string received;
  std::thread reader([&] {
    received = readAll(fds[1]);
    ::close(fds[1]);
  });
  const std::string line(3 * 1024 * 1024, 'a');
  EXPECT_TRUE(platform::LineWriter(fds[0]).writeLine(line));
  ::close(fds[0]);
  reader.join();
  EXPECT_EQ(received, line + "\n");
}

TEST(DescriptorSink, AGoneSocketReaderDoesNotEndTheProcess) {
  // SIGPIPE keeps its default action here, as in a process that never prepared its streams.
  const auto previous = std::signal(SIGPIPE, SIG_DFL);
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  ::close(fds[1]);
  platform::LineWriter writer(fds[0]);
  EXPECT_FALSE(writer.writeLine("nobody reads this"));
  ::close(fds[0]);
  std::signal(SIGPIPE, previous);
  SUCCEED();
}

TEST(PrepareStandardStreams, FillsClosedDescriptorsAndIgnoresSigpipe) {
  // In a child, so that this process's own standard streams stay as they are.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    ::close(0);
    ::close(2);
    platform::prepareStandardStreams();
    int failures = 0;
    for (int fd : {0, 2}) {
      struct stat info {};
      if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) failures |= 1;
    }
    if ((::fcntl(0, F_GETFL) & O_ACCMODE) != O_RDONLY) failures |= 2;
    if ((::fcntl(2, F_GETFL) & O_ACCMODE) != O_WRONLY) failures |= 2;
    char byte;
    if (::read(0, &byte, 1) != 0) failures |= 4;  // reads as its end
    // The descriptor the program opens next does not take a standard stream's place.
    const int next = ::open("/dev/null", O_RDONLY);
    if (next <= 2) failures |= 8;
    struct sigaction action {};
    ::sigaction(SIGPIPE, nullptr, &action);
    if (action.sa_handler != SIG_IGN) failures |= 16;
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "bit 1: not /dev/null, 2: wrong mode, 4: input not ended, 8: slot taken, "
                                       "16: SIGPIPE not ignored";
}

TEST(ReadLines, DeliversEveryLineOnTheCallingThreadUntilTheEnd) {
  Pipe pipe;
  pipe.put("a\r\n\n12345\nlast");
  pipe.closeWrite();
  std::vector<std::string> lines;
  platform::readLines(pipe.read, {.maxLineBytes = 4}, [&](const platform::Line& line) {
    lines.push_back(line.overlong ? "<overlong>" : std::string(line.text));
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"a\r", "", "<overlong>", "last"}));
}

TEST(LineReader, DecodesOnItsQueueAndRunsEffectsOnTheMainQueueInLineOrder) {
  Pipe pipe;
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> effects;
  std::atomic<bool> decodedOnMain = false;
  bool endedAfterEffects = false;
  {
    platform::LineReader reader(
        pipe.read, {.maxLineBytes = 8, .carriageReturn = base::LineSplitter::CarriageReturn::droppedUncounted},
        "test.host-stream",
        [&](const platform::Line& line) -> platform::Block {
          if (std::this_thread::get_id() == mainThread) decodedOnMain = true;
          if (line.overlong) return [&] { effects.push_back("<overlong>"); };
          if (line.text == "skip") return {};
          return [&effects, text = std::string(line.text)] { effects.push_back(text); };
        },
        [&] {
          endedAfterEffects = effects.size() == 4;
          platform::stopMain();
        });
    pipe.put("one\r\nskip\n");
    pipe.put("123456789\ntwo\nthree");
    pipe.closeWrite();
    platform::runMainFor(60s);  // safety net; the end of input stops it
  }
  EXPECT_FALSE(decodedOnMain);
  EXPECT_EQ(effects, (std::vector<std::string>{"one", "<overlong>", "two", "three"}));
  EXPECT_TRUE(endedAfterEffects);
}

// The lines of one read reach the main queue together, yet each effect stays a block of its own:
// a stop asked for by one of them comes before the next, which stays queued in its place.
TEST(LineReader, AStopAmongTheLinesOfOneReadComesBeforeTheNextEffect) {
  Pipe pipe;
  std::vector<std::string> effects;
  platform::LineReader reader(
      pipe.read, {}, "test.host-stream",
      [&](const platform::Line& line) -> platform::Block {
        return [&effects, text = std::string(line.text)] {
          effects.push_back(text);
          if (text == "stop" || text == "c") platform::stopMain();
        };
      },
      [] {});
  pipe.put("a\nstop\nb\nc\n");
  platform::runMain();
  EXPECT_EQ(effects, (std::vector<std::string>{"a", "stop"}));

  platform::runMain();
  EXPECT_EQ(effects, (std::vector<std::string>{"a", "stop", "b", "c"}));
}

// A pipe filled by a thread of its own (as a host does, blocking while the pipe is full) and
// then closed.
class FedPipe {
 public:
  explicit FedPipe(std::string bytes) : bytes_(std::move(bytes)) {
    writer_ = std::thread([this] {
      std::string_view rest(bytes_);
      while (!rest.empty()) {
        const ssize_t n = ::write(pipe_.write, rest.data(), rest.size());
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
      pipe_.closeWrite();
    });
  }
  FedPipe(const FedPipe&) = delete;
  FedPipe& operator=(const FedPipe&) = delete;
  ~FedPipe() { writer_.join(); }
  int fd() const { return pipe_.read; }

 private:
  Pipe pipe_;
  std::string bytes_;
  std::thread writer_;
};

std::string numbered(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "line-%05d", i);
  return text;
}

// Numbered lines are 11 bytes with their newline, and a hand-over takes at most eight reads of
// 64 KiB; a reader that is not held back decodes past the one and reaches the end of the other.
constexpr int kMostLinesOfOneHandOver = 8 * 64 * 1024 / 11 + 1;
constexpr int kLinesOfMoreThanTwoHandOvers = 99'999;

// While the main thread runs nothing, the reader decodes no more than one hand-over's lines; once
// it runs, slowly, every line still arrives once and in order, the last one without its newline,
// and the end after them.
TEST(LineReader, StaysOneHandOverAheadOfASlowMainThreadAndStillDeliversEveryLineOnceThenTheEnd) {
  constexpr int kLines = kLinesOfMoreThanTwoHandOvers;
  std::string input;
  for (int i = 0; i < kLines; ++i) input += numbered(i) + (i + 1 < kLines ? "\n" : "");

  FedPipe pipe(input);
  std::atomic<int> decoded = 0;
  std::vector<std::string> effects;
  int endedAfter = -1;
  platform::LineReader reader(
      pipe.fd(), {}, "test.host-stream",
      [&](const platform::Line& line) -> platform::Block {
        ++decoded;
        return [&effects, text = std::string(line.text)] {
          effects.push_back(text);
          if (effects.size() % 1000 == 0) std::this_thread::sleep_for(1ms);
        };
      },
      [&] {
        endedAfter = static_cast<int>(effects.size());
        platform::stopMain();
      });

  std::this_thread::sleep_for(300ms);
  EXPECT_LE(decoded.load(), kMostLinesOfOneHandOver);

  platform::runMainFor(120s);  // safety net; the end of input stops it
  ASSERT_EQ(effects.size(), std::size_t{kLines});
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(effects[static_cast<std::size_t>(i)], numbered(i)) << i;
  EXPECT_EQ(endedAfter, kLines);
  EXPECT_EQ(decoded.load(), kLines);
}

// Effects dropped from the main queue unrun let the reader go on as effects that ran do.
TEST(LineReader, EffectsDroppedUnrunLetTheReaderReadOn) {
  Pipe pipe;
  std::atomic<bool> sawFirst = false;
  std::atomic<bool> sawSecond = false;
  bool ran = false;
  platform::LineReader reader(
      pipe.read, {}, "test.host-stream",
      [&](const platform::Line& line) -> platform::Block {
        if (line.text == "second") {
          sawSecond = true;
          return {};
        }
        sawFirst = true;
        return [&ran] { ran = true; };
      },
      [] {});
  pipe.put("first\n");
  const auto giveUp = std::chrono::steady_clock::now() + 60s;  // safety net
  while (!sawFirst && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
  // Read after the first line's read, so only once that line's effect is out of the way.
  pipe.put("second\n");
  // A virtual clock's end drops what the main queue holds; repeated until the first line's
  // effect has been handed over and dropped.
  while (!sawSecond && std::chrono::steady_clock::now() < giveUp) {
    { platform::VirtualClock dropsTheMainQueue; }
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(sawSecond);
  EXPECT_FALSE(ran);
}

// A reader held back by effects the main thread has not run ends at once when destroyed.
TEST(LineReader, AReaderHeldBackByUnrunEffectsEndsWhenDestroyed) {
  std::string input;
  for (int i = 0; i < kLinesOfMoreThanTwoHandOvers; ++i) input += numbered(i) + "\n";
  FedPipe pipe(input);
  std::atomic<int> decoded = 0;
  {
    platform::LineReader reader(
        pipe.fd(), {}, "test.host-stream",
        [&](const platform::Line&) -> platform::Block {
          ++decoded;
          return [] {};
        },
        [] {});
    while (decoded == 0) std::this_thread::sleep_for(1ms);
    // Time for the reader to come back for more input and wait (it is let go either way).
    std::this_thread::sleep_for(100ms);
  }
  const int decodedAtEnd = decoded;
  EXPECT_LT(decodedAtEnd, kLinesOfMoreThanTwoHandOvers) << "the reader was not held back";
  { platform::VirtualClock dropsTheMainQueue; }
  // The writer, blocked on a full pipe, is let go.
  readAll(pipe.fd());
}

}  // namespace
