// Start to first line: notchbar started on the default desktop until it has written its first
// line, against the smallest program with the same libraries (first_line_minimal). Each
// start is measured in the CPU time the started process used (user and system) up to the
// moment its first line arrived, when it is killed: on a shared machine wall time says more
// about the other users than about the start. The closing line gives the ratio. Run:
//   build/release/bin/first_line_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "testkit/bench/ratio_reporter.h"
#include "testkit/program.h"
#include "testkit/unique_fd.h"

extern char** environ;

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "first line bench: %s\n", what);
    std::abort();
  }
}

// Starts `program` with its output on a pipe and its input on a pipe left open (so that it
// does not see the end of its input), waits for the first line feed, kills it and gives the
// CPU seconds it used.
double cpuSecondsToFirstLine(const std::string& program) {
  auto [outputRead, outputWrite] = testkit::makePipe();
  auto [inputRead, inputWrite] = testkit::makePipe();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inputRead.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, outputWrite.get(), 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  check(spawned == 0, "cannot start the program");
  outputWrite = {};
  inputRead = {};
  bool sawLine = false;
  char buffer[4096];
  while (!sawLine) {
    const ssize_t n = ::read(outputRead.get(), buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) sawLine = sawLine || buffer[i] == '\n';
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  check(::wait4(pid, &status, 0, &usage) == pid, "cannot reap the program");
  check(sawLine, "the program ended without a line");
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void startOf(benchmark::State& state, const char* name) {
  const std::string program = testkit::binaryPath(name);
  for (auto _ : state) state.SetIterationTime(cpuSecondsToFirstLine(program));
}

void notchbarStart(benchmark::State& state) { startOf(state, "notchbar"); }
void minimalStart(benchmark::State& state) { startOf(state, "first_line_minimal"); }

BENCHMARK(notchbarStart)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(minimalStart)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  return testkit::bench::runWithRatios(argc, argv, {{"notchbar start/minimal start (CPU time to the first line)", "notchbarStart", "minimalStart"}});
}
