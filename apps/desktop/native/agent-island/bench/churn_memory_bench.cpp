// notchbar's resident memory through a churn of sessions: the island expanded on a list of 60
// sessions, then 5,000 updates each naming 60 sessions never seen before, then the island left
// idle. The host writes from a process of its own, a line every millisecond, and marks where
// the churn starts and ends on a second pipe; this process samples its resident memory from
// /proc/self/statm meanwhile. The closing lines give the resident memory before, at the height
// of and after the churn, and how far after is from before; the allocator's own counts (in use
// before, at its height during and after; held freed after) tell memory in use from memory it
// holds freed. With --mappings, the mappings that hold more than 256 kB resident are listed before
// and after (the allocator's heap and arenas, files). It runs once: any other argument, a
// benchmark flag among them, stops it with status 2 before it starts. Run (release build):
//   build/release/bin/notchbar_churn_memory_bench [updates] [--mappings]

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/event_writer.h"
#include "apps/desktop/native/agent-island/runtime/island_app.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "testkit/unique_fd.h"

namespace {

constexpr int kSessions = 60;
constexpr auto kLinePause = std::chrono::milliseconds(1);
constexpr auto kSettle = std::chrono::seconds(3);

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "churn memory bench: %s\n", what);
    std::abort();
  }
}

constexpr double kMegabyte = 1024.0 * 1024.0;

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMegabyte;
}

double inUseMegabytes() { return static_cast<double>(platform::memoryInUse()) / kMegabyte; }

// Each mapping holding more than 256 kB resident: resident and anonymous kilobytes, and its line.
void listMappings(const char* when) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line, mapping;
  long resident = 0;
  std::printf("mappings %s (kB resident, kB anonymous):\n", when);
  while (std::getline(smaps, line)) {
    // A mapping's line starts with its address range; the lines of its counts with a name.
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      mapping = line;
    } else if (line.rfind("Rss:", 0) == 0) {
      resident = std::atol(line.c_str() + 4);
    } else if (line.rfind("Anonymous:", 0) == 0 && resident > 256) {
      std::printf("  %7ld %7ld  %s\n", resident, std::atol(line.c_str() + 10), mapping.c_str());
    }
  }
}

std::string session(const std::string& id, int n) {
  const std::string k = std::to_string(n);
  return R"({"sessionId":")" + id + R"(","title":"Task )" + id + R"(","detail":"Running step )" + k +
         R"(","compactDetail":"Step )" + k + R"(","phase":"running","agentKind":"codex","attention":false,)"
         R"("activityLines":[{"id":"l1","kind":"assistant","text":"Reading file )" + id + R"(.cpp"}],)"
         R"("startedAt":1700000000000.0,"lastActivityAt":1700000018000.0})";
}

// Update `round`: 60 sessions, each id new to this round.
std::string updateLine(int round) {
  std::string sessions;
  for (int i = 0; i < kSessions; ++i) {
    if (i > 0) sessions += ',';
    sessions += session("r" + std::to_string(round) + "-" + std::to_string(i), round);
  }
  return R"({"type":"update","state":{"visible":true,"mode":"expanded","notchStatus":"expanded","displayPolicy":"auto",)"
         R"("displaySurface":"sessionList","layoutMode":"expanded","appFocused":false,"smartSuppressed":false,)"
         R"("shadowVisible":false,"pillSnapshot":{"priorityStatus":"running","priorityMicroTitle":"",)"
         R"("priorityCompactTitle":"","sessionCount":60,"runningSessionCount":60,"pendingInteractionCount":0,)"
         R"("unreadCompletedCount":0,"deferredRevealCount":0,"attentionCount":0},"sessions":[)" +
         sessions + R"(],"totalCount":60,"measuredContentHeight":0,"updatedAt":)" + std::to_string(1700000020000 + round) +
         R"(},"frames":[{"x":416,"y":0,"width":680,"height":54,"displayId":1,)"
         R"("displayBounds":{"x":0,"y":0,"width":1512,"height":982}}]})" "\n";
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) ::_exit(1);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The host: the first state, a pause, the churn, a pause; each stage marked on `marks`. It keeps
// its end of the lines open until the memory after has been read from `measured`: the island
// stops with its input, and what it frees as it stops is not what it keeps at rest.
[[noreturn]] void host(int lines, int marks, int measured, int updates) {
  writeAll(lines, updateLine(0));
  std::this_thread::sleep_for(kSettle);
  writeAll(marks, "b");
  for (int round = 1; round <= updates; ++round) {
    writeAll(lines, updateLine(round));
    std::this_thread::sleep_for(kLinePause);
  }
  writeAll(marks, "c");
  std::this_thread::sleep_for(kSettle);
  writeAll(marks, "e");
  char done = 0;
  [[maybe_unused]] const ssize_t read = ::read(measured, &done, 1);
  ::_exit(0);
}

constexpr const char* kUsage = "usage: notchbar_churn_memory_bench [updates] [--mappings]";

struct Arguments {
  int updates = 5000;
  bool mappings = false;
};

// Its own arguments, and no others: a flag meant for the benches that repeat (a repetition
// count) once read as a count of no updates, and a churn of nothing came out as a pass. None,
// with the argument refused, when one is not known.
std::optional<Arguments> readArguments(const std::vector<std::string_view>& arguments, std::string_view& refused) {
  Arguments read;
  bool counted = false;
  for (const std::string_view argument : arguments) {
    if (argument == "--mappings") {
      read.mappings = true;
      continue;
    }
    int updates = 0;
    const char* end = argument.data() + argument.size();
    const auto [stop, error] = std::from_chars(argument.data(), end, updates);
    if (counted || error != std::errc() || stop != end || updates <= 0) {
      refused = argument;
      return std::nullopt;
    }
    read.updates = updates;
    counted = true;
  }
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  platform::initProcess(argc, argv);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  std::string_view refused;
  const std::optional<Arguments> read = readArguments(arguments, refused);
  if (!read) {
    std::fprintf(stderr,
                 "churn memory bench: refused argument '%.*s': it takes one number of updates above 0 and "
                 "--mappings, and runs once (no repetitions)\n%s\n",
                 static_cast<int>(refused.size()), refused.data(), kUsage);
    return 2;
  }
  const int updates = read->updates;
  const bool mappings = read->mappings;
  int linePipe[2], markPipe[2], measuredPipe[2];
  check(::pipe2(linePipe, O_CLOEXEC) == 0 && ::pipe2(markPipe, O_CLOEXEC) == 0 &&
            ::pipe2(measuredPipe, O_CLOEXEC) == 0,
        "pipe");
  const pid_t writer = ::fork();
  check(writer >= 0, "fork");
  if (writer == 0) {
    ::close(linePipe[0]);
    ::close(markPipe[0]);
    ::close(measuredPipe[1]);
    host(linePipe[1], markPipe[1], measuredPipe[0], updates);
  }
  ::close(linePipe[1]);
  ::close(markPipe[1]);
  ::close(measuredPipe[0]);
  const testkit::UniqueFd input(linePipe[0]), marks(markPipe[0]), measured(measuredPipe[1]);

  std::atomic<double> before{0}, peak{0}, after{0}, inUsePeak{0};
  std::thread sampler([&] {
    bool churning = false;
    for (;;) {
      pollfd p{marks.get(), POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) {
        char mark = 0;
        if (::read(marks.get(), &mark, 1) != 1) return;
        if (mark == 'b') {
          before = residentMegabytes();
          if (mappings) listMappings("before");
          std::printf("before: allocated in use %.1f MB\n", inUseMegabytes());
          churning = true;
        } else if (mark == 'e') {
          after = residentMegabytes();
          if (mappings) listMappings("after");
          std::printf("during: allocated in use at most %.1f MB\n", inUsePeak.load());
          std::printf("after: allocated in use %.1f MB, held freed %.1f MB\n", inUseMegabytes(),
                      static_cast<double>(platform::freedMemoryHeld()) / kMegabyte);
          writeAll(measured.get(), "m");
          return;
        }
      }
      if (churning) {
        peak = std::max(peak.load(), residentMegabytes());
        inUsePeak = std::max(inUsePeak.load(), inUseMegabytes());
      }
    }
  });

  const testkit::UniqueFd null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  {
    notchbar::EventWriter events(null.get(), null.get());
    notchbar::IslandApp app(events, {.inputFd = input.get()});
    // The host closes its end once it has marked the end, and the island stops with its input.
    check(app.run({}) == 0, "notchbar ended with a failure");
  }
  sampler.join();
  int status = 0;
  ::waitpid(writer, &status, 0);
  std::printf("resident memory, MB: before %.1f, during (highest) %.1f, after (%.0f s idle) %.1f\n", before.load(),
              peak.load(), std::chrono::duration<double>(kSettle).count(), after.load());
  std::printf("after/before: %.2f\n", after.load() / before.load());
  return 0;
}
