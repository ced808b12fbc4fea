// Host-line throughput of notchbar and statusdock: 100,000 update lines written into the
// program's input pipe and carried out by the program in process (read on its reader queue,
// decoded there, applied on the main queue), against splitting and decoding the same bytes
// alone on one thread. The host's writing, in a process of its own, is not counted. The
// closing lines give each program's ratio (1 would mean the program adds nothing to splitting
// and decoding). Run:
//   build/release/bin/host_lines_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "apps/desktop/native/agent-island/runtime/event_writer.h"
#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "apps/desktop/native/agent-island/runtime/island_app.h"
#include "apps/desktop/native/statusdock/app.h"
#include "apps/desktop/native/statusdock/host_protocol.h"
#include "base/line_splitter.h"
#include "platform/process.h"
#include "testkit/bench/ratio_reporter.h"
#include "testkit/unique_fd.h"

namespace {

constexpr int kLines = 100'000;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "host lines bench: %s\n", what);
    std::abort();
  }
}

// Each generator checks that its first line decodes as an update: lines that do not would
// measure error reports instead.
std::string_view firstLine(const std::string& lines) { return std::string_view(lines).substr(0, lines.find('\n')); }

// Update lines that differ from each other, as a host's do while a task runs.
std::string notchbarLines() {
  std::string out;
  for (int i = 0; i < kLines; ++i) {
    const std::string n = std::to_string(i);
    out += R"({"type":"update","state":{"visible":true,"mode":"compact","notchStatus":"closed","displayPolicy":"auto",)"
           R"("displaySurface":"collapsed","layoutMode":"compact","appFocused":false,"smartSuppressed":false,)"
           R"("shadowVisible":false,"pillSnapshot":{"priorityStatus":"running","priorityMicroTitle":"",)"
           R"("priorityCompactTitle":"","sessionCount":1,"runningSessionCount":1,"pendingInteractionCount":0,)"
           R"("unreadCompletedCount":0,"deferredRevealCount":0,"attentionCount":0},"sessions":[{"sessionId":"s1",)"
           R"("title":"Fix the build","detail":"Running test )" + n +
           R"(","compactDetail":"Tests","phase":"running","agentKind":"codex","attention":false,)"
           R"("activityLines":[{"id":"l1","kind":"assistant","text":"Reading file )" + n +
           R"("}],"startedAt":1700000000000.0,"lastActivityAt":1700000018000.0}],"totalCount":1,)"
           R"("measuredContentHeight":0,"updatedAt":)" + std::to_string(1700000020000 + i) +
           R"(},"frames":[{"x":416,"y":0,"width":680,"height":54,"displayId":1,)"
           R"("displayBounds":{"x":0,"y":0,"width":1512,"height":982}}]})" "\n";
  }
  check(std::holds_alternative<notchbar::ApplyUpdate>(notchbar::interpretHostLine(firstLine(out))),
        "notchbar's first line is not an update");
  return out;
}

std::string statusdockLines() {
  std::string out;
  for (int i = 0; i < kLines; ++i) {
    const std::string n = std::to_string(i);
    out += R"({"type":"update","view":{"locale":"en","moneySymbol":"$","strings":{"openApp":"Open app",)"
           R"("tasks_one":"{{n}} task","tasks_other":"{{n}} tasks"},"statusTextByMode":{"icon":null,"today":"$)" + n +
           R"("},"headlinePrimary":"All good )" + n +
           R"(","sources":[{"id":"a","kind":"plan","logoSvg":"tavik:mark","name":"A","level":"ok","fill":0.5,)"
           R"("reserve":false,"emphasized":false,"when":"3d","whenLevel":"ok","accessibilityLabel":"A"}],)"
           R"("details":{"a":{"id":"a","logoSvg":"tavik:mark","title":"A","plan":"Pro",)"
           R"("rings":[{"fraction":0.25,"color":"claude"}],"bigValue":")" + n +
           R"(","bigCompact":false,"bigCaption":"used","legend":[],"sayPrimary":"Fine",)"
           R"("facts":[{"label":"L","value":"V","sub":"S"}],"actionLabel":"Open","action":{"kind":"none"}}},)"
           R"("taskSummary":"today","tasks":[{"sessionId":"s1","title":"T","harness":"codex","logoSvg":"x",)"
           R"("value":1.5,"tokens":)" + n + R"(,"running":false,"idleStatus":"done","meta":"2m"}],)"
           R"("usage":{"days":["2024-05-05","2024-05-06"],"scopes":{"all":{"daily":[{"money":[1,2,3],"paid":0,)"
           R"("tokens":[10,20,30]}],"models":{"30":[{"name":"m","harness":"pi","money":2,"tokens":5}]},"note":""}}},)"
           R"("manage":[{"id":"a","logoSvg":"x","title":"A","subtitle":"s","value":"v","hidden":false}],)"
           R"("settings":{"enabled":true,"order":["a"],"hidden":[],"shown":[],"statusText":"today",)"
           R"("lowAlert":false,"privacy":false,"scope":"all"}}})" "\n";
  }
  check(statusdock::interpretLine(firstLine(out)).kind == statusdock::LineEffect::Kind::update,
        "statusdock's first line is not an update");
  return out;
}

// A pipe whose write end another process fills with `bytes` and then closes. The host writes
// from a process of its own, so what writing costs is not counted against the program.
class Feed {
 public:
  explicit Feed(const std::string& bytes) {
    auto [read, write] = testkit::makePipe();
    writer_ = ::fork();
    check(writer_ >= 0, "fork");
    if (writer_ == 0) {
      read.reset();
      std::string_view rest(bytes);
      while (!rest.empty()) {
        const ssize_t n = ::write(write.get(), rest.data(), rest.size());
        if (n <= 0) ::_exit(1);
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
      ::_exit(0);
    }
    read_ = std::move(read);
  }
  Feed(const Feed&) = delete;
  Feed& operator=(const Feed&) = delete;
  ~Feed() {
    read_.reset();
    int status = 0;
    ::waitpid(writer_, &status, 0);
  }
  int fd() const { return read_.get(); }

 private:
  testkit::UniqueFd read_;
  pid_t writer_ = -1;
};

// Splits `bytes` as the programs' readers do, a pipe's worth at a time.
template <class Decode>
void splitAndDecode(const std::string& bytes, std::size_t maxLineBytes, Decode decode) {
  base::LineSplitter splitter({.maxLineBytes = maxLineBytes});
  const auto handle = [&](const base::LineSplitter::Line& line) { benchmark::DoNotOptimize(decode(line.text)); };
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) splitter.feed(std::string_view(bytes).substr(at, kChunk), handle);
  splitter.finish(handle);
}

void notchbarProgram(benchmark::State& state) {
  static const std::string lines = notchbarLines();
  const testkit::UniqueFd null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  for (auto _ : state) {
    Feed feed(lines);
    notchbar::EventWriter writer(null.get(), null.get());
    notchbar::IslandApp app(writer, {.inputFd = feed.fd()});
    check(app.run({}) == 0, "notchbar ended with a failure");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void notchbarSplitAndDecode(benchmark::State& state) {
  static const std::string lines = notchbarLines();
  for (auto _ : state) splitAndDecode(lines, notchbar::kMaxHostLineBytes, notchbar::interpretHostLine);
  state.SetItemsProcessed(state.iterations() * kLines);
}

// statusdock reads its standard input and writes its standard output, so both are lent to it
// for the run.
class LentStandardStreams {
 public:
  LentStandardStreams(int input, int output) : input_(::dup(0)), output_(::dup(1)) {
    check(input_.get() >= 0 && output_.get() >= 0 && ::dup2(input, 0) == 0 && ::dup2(output, 1) == 1, "dup2");
  }
  LentStandardStreams(const LentStandardStreams&) = delete;
  LentStandardStreams& operator=(const LentStandardStreams&) = delete;
  ~LentStandardStreams() {
    ::dup2(input_.get(), 0);
    ::dup2(output_.get(), 1);
  }

 private:
  testkit::UniqueFd input_;
  testkit::UniqueFd output_;
};

void statusdockProgram(benchmark::State& state) {
  static const std::string lines = statusdockLines();
  const testkit::UniqueFd null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  for (auto _ : state) {
    Feed feed(lines);
    const LentStandardStreams streams(feed.fd(), null.get());
    check(statusdock::runStatusdock({"statusdock"}) == 0, "statusdock ended with a failure");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void statusdockSplitAndDecode(benchmark::State& state) {
  static const std::string lines = statusdockLines();
  for (auto _ : state) splitAndDecode(lines, statusdock::kMaxLineBytes, statusdock::interpretLine);
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The CPU time of every thread of the process: the program's path runs on several threads at
// once, and on a shared machine wall time says more about the other users than about the path.
BENCHMARK(notchbarProgram)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(notchbarSplitAndDecode)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(statusdockProgram)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(statusdockSplitAndDecode)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::initProcess(argc, argv);
  return testkit::bench::runWithRatios(argc, argv,
                                       {{"notchbar program/split and decode (process CPU time)", "notchbarProgram", "notchbarSplitAndDecode"},
                                        {"statusdock program/split and decode (process CPU time)", "statusdockProgram",
                                         "statusdockSplitAndDecode"}});
}
