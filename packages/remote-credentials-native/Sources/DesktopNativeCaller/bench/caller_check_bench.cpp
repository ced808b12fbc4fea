// The caller check that deskhand and keyward make at start, against one streamed SHA-256 of the
// files it checks (this program's own executable and its host's). The bench must run as the
// programs do, sealed in a signed host bundle and started by its host, so it is started through
// the host stand-in:
//   build/release/bin/simhost --host-bundle build/release/bin/caller_check_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// Each check starts from files the process has not hashed yet: before each iteration both files
// get a modification time of their own, which the simulated desktop's digests are keyed on.
// The closing lines give the ratios (1 would mean the check costs no more than reading the
// files once), and the check's own work, files already hashed, against the same hash.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/digest.h"
#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "platform/process.h"
#include "testkit/bench/ratio_reporter.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "caller check bench: %s\n", what);
    std::abort();
  }
}

std::string executableOf(pid_t pid) {
  std::error_code ec;
  const auto path = std::filesystem::canonical("/proc/" + std::to_string(pid) + "/exe", ec);
  check(!ec, "cannot resolve an executable");
  return path.string();
}

const std::string& ownExecutable() {
  static const std::string path = executableOf(::getpid());
  return path;
}

const std::string& hostExecutable() {
  static const std::string path = executableOf(::getppid());
  return path;
}

// A modification time no earlier iteration used, so that no digest of the files is reused.
void freshTimes() {
  static std::int64_t second = 1'000'000'000;
  ++second;
  const timespec times[2] = {{second, 0}, {second, 0}};
  for (const auto* path : {&ownExecutable(), &hostExecutable()}) {
    check(::utimensat(AT_FDCWD, path->c_str(), times, 0) == 0, "cannot set a modification time");
  }
}

std::string resourceName() { return std::filesystem::path(ownExecutable()).filename().string(); }

void callerCheck(benchmark::State& state) {
  const std::string name = resourceName();
  for (auto _ : state) {
    state.PauseTiming();
    freshTimes();
    state.ResumeTiming();
    const auto caller = native_caller::DesktopInputCaller::authenticate(name);
    check(caller.has_value(), "the caller check failed: start the bench through simhost --host-bundle");
  }
}

// The same check once the files' digests are known: what is left is the check's own work
// (process facts, paths, the bundle, the streams' peers), the part the hash does not cover.
void callerCheckOwnWork(benchmark::State& state) {
  const std::string name = resourceName();
  for (auto _ : state) {
    const auto caller = native_caller::DesktopInputCaller::authenticate(name);
    check(caller.has_value(), "the caller check failed: start the bench through simhost --host-bundle");
  }
}

void streamedHash(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    freshTimes();
    state.ResumeTiming();
    for (const auto* path : {&ownExecutable(), &hostExecutable()}) {
      const auto digest = base::sha256OfFile(*path);
      check(digest.has_value(), "cannot hash a file");
      benchmark::DoNotOptimize(*digest);
    }
  }
}

BENCHMARK(callerCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(streamedHash)->Unit(benchmark::kMillisecond);
BENCHMARK(callerCheckOwnWork)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::initProcess(argc, argv);
  return testkit::bench::runWithRatios(
      argc, argv,
      {{"caller check/streamed hash (CPU time)", "callerCheck", "streamedHash"},
       {"caller check's own work/streamed hash (CPU time)", "callerCheckOwnWork", "streamedHash"}});
}
