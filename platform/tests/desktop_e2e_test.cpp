// The simulated desktop seen from outside: a real probe process under a scenario, driven
// through its standard input and its control channel.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/json.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A line reader on a descriptor with a deadline.
class Lines {
 public:
  explicit Lines(int fd) : fd_(fd) {}
  std::optional<std::string> next(std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char chunk[4096];
      const auto n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buffer_;
};

class Probe {
 public:
  Probe(const fs::path& dir, const base::Json& scenario) {
    const fs::path scenarioPath = dir / "scenario.json";
    std::ofstream(scenarioPath) << scenario.dump();
    int in[2], out[2], control[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control), 0);
    const std::string program = std::string(NATIVE_BIN_DIR) + "/simdesk_probe";
    const std::string statePath = (dir / "state.json").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(control[1], 3);
      ::setenv("SIMDESK_SCENARIO", scenarioPath.c_str(), 1);
      ::setenv("SIMDESK_STATE", statePath.c_str(), 1);
      ::setenv("SIMDESK_CONTROL_FD", "3", 1);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(control[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    control_ = control[0];
    out_.emplace(stdout_);
    ctl_.emplace(control_);
  }
  ~Probe() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {stdin_, stdout_, control_}) {
      if (fd >= 0) ::close(fd);
    }
  }

  void send(const std::string& line) { ASSERT_EQ(::write(stdin_, (line + "\n").data(), line.size() + 1), static_cast<ssize_t>(line.size() + 1)); }
  void closeInput() {
    ::close(stdin_);
    stdin_ = -1;
  }
  std::optional<std::string> line(std::chrono::milliseconds limit = 5000ms) { return out_->next(limit); }

  // Sends a control request and returns its reply; log lines met on the way are kept.
  base::Json control(base::Json request) {
    request["id"] = ++lastId_;
    const std::string text = request.dump() + "\n";
    EXPECT_EQ(::write(control_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    for (;;) {
      auto raw = ctl_->next(15000ms);
      if (!raw) return {{"missing", true}};
      auto doc = base::parseJsonObject(*raw);
      if (!doc) return {{"unparsable", *raw}};
      if (doc->contains("reply")) return *doc;
      logs.push_back(*doc);
    }
  }

  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  pid_t pid() const { return pid_; }

  std::vector<base::Json> logs;

 private:
  pid_t pid_ = -1;
  int stdin_ = -1, stdout_ = -1, control_ = -1;
  std::optional<Lines> out_, ctl_;
  int lastId_ = 0;
};

class SimulatedDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("simdesk-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

const base::Json kVirtual = {{"clock", {{"virtual", true}}}};

TEST_F(SimulatedDesktop, AdvanceFiresTimersInOrderAndNothingMovesWithoutIt) {
  Probe probe(dir_, kVirtual);
  ASSERT_EQ(probe.line(), "ready");
  probe.send("tick 1");
  probe.send("after 2.5 x");
  ASSERT_EQ(probe.control({{"cmd", "sync"}})["ok"], true);
  EXPECT_EQ(probe.line(200ms), std::nullopt);

  auto reply = probe.control({{"cmd", "advance"}, {"seconds", 2}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["settled"], true);
  EXPECT_EQ(probe.line(), "tick 1");
  EXPECT_EQ(probe.line(), "tick 2");
  EXPECT_EQ(probe.line(100ms), std::nullopt);

  probe.control({{"cmd", "advance"}, {"seconds", 0.6}});
  EXPECT_EQ(probe.line(), "after 2.5 x");
  probe.send("quit");
  EXPECT_EQ(probe.line(), "bye");
  EXPECT_EQ(probe.wait(), 0);
}

TEST_F(SimulatedDesktop, AutoAdvanceLetsAnHourLongSleepEndAtOnce) {
  Probe probe(dir_, {{"clock", {{"virtual", true}, {"autoAdvance", true}}}});
  ASSERT_EQ(probe.line(), "ready");
  const auto start = std::chrono::steady_clock::now();
  probe.send("sleep 3600");
  EXPECT_EQ(probe.line(), "slept");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  auto world = probe.control({{"cmd", "dump"}, {"facet", "clock"}})["world"];
  EXPECT_GE(world["clock"]["now"].get<double>(), 1767225600.0 + 3600.0);
}

TEST_F(SimulatedDesktop, SyncAnswersOnlyAfterInputHasBeenHandled) {
  Probe probe(dir_, base::Json::object());
  ASSERT_EQ(probe.line(), "ready");
  probe.send("count 41");
  ASSERT_EQ(probe.control({{"cmd", "sync"}})["ok"], true);
  auto dump = probe.control({{"cmd", "dump"}, {"facet", "probe"}});
  EXPECT_EQ(dump["world"]["probe"]["counter"], 41);
}

TEST_F(SimulatedDesktop, DurableStateCarriesOverToTheNextProcess) {
  {
    Probe first(dir_, base::Json::object());
    ASSERT_EQ(first.line(), "ready");
    first.send("count 7");
    EXPECT_EQ(first.line(), "counted");
    first.closeInput();
    EXPECT_EQ(first.wait(), 0);
  }
  Probe second(dir_, base::Json::object());
  ASSERT_EQ(second.line(), "ready");
  EXPECT_EQ(second.control({{"cmd", "dump"}, {"facet", "probe"}})["world"]["probe"]["counter"], 7);
  second.send("show");
  EXPECT_EQ(second.line(), "counter 7");
}

TEST_F(SimulatedDesktop, SetGoesToTheNamedFacetAndItsLogReachesTheTest) {
  Probe probe(dir_, base::Json::object());
  ASSERT_EQ(probe.line(), "ready");
  auto reply = probe.control({{"cmd", "set"}, {"facet", "probe"}, {"counter", 3}});
  EXPECT_EQ(reply["ok"], true);
  ASSERT_EQ(probe.logs.size(), 1u);
  EXPECT_EQ(probe.logs[0], (base::Json{{"log", "probe-counter"}, {"counter", 3}}));
  auto dump = probe.control({{"cmd", "dump"}});
  EXPECT_EQ(dump["world"]["probe"]["counter"], 3);
  EXPECT_EQ(dump["log"].size(), 1u);
}

TEST_F(SimulatedDesktop, BadControlRequestsAreRefusedWithAReason) {
  Probe probe(dir_, base::Json::object());
  ASSERT_EQ(probe.line(), "ready");
  struct Case {
    base::Json request;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{{"cmd", "set"}, {"facet", "probe"}, {"counter", "x"}}, "counter must be an integer"},
      {{{"cmd", "set"}, {"facet", "nowhere"}}, "no such facet"},
      {{{"cmd", "frobnicate"}}, "unknown command \"frobnicate\""},
      {{{"cmd", "advance"}, {"seconds", 1}}, "the clock is not virtual"},
      {{{"cmd", "advance"}, {"seconds", -1}}, "\"seconds\" must be a number >= 0"},
      {{{"nocmd", 1}}, "missing \"cmd\""},
  };
  for (const auto& c : cases) {
    auto reply = probe.control(c.request);
    EXPECT_EQ(reply["ok"], false) << c.request;
    EXPECT_EQ(reply["error"], c.error) << c.request;
  }
}

TEST_F(SimulatedDesktop, TerminateSignalIsHandledOnTheMainQueue) {
  Probe probe(dir_, base::Json::object());
  ASSERT_EQ(probe.line(), "ready");
  ::kill(probe.pid(), SIGTERM);
  EXPECT_EQ(probe.line(), "terminated");
  EXPECT_EQ(probe.line(), "bye");
  EXPECT_EQ(probe.wait(), 0);
}

TEST_F(SimulatedDesktop, ABrokenScenarioStopsTheProcessLoudly) {
  std::ofstream(dir_ / "broken.json") << "{not json";
  const std::string command = std::string("SIMDESK_SCENARIO=") + (dir_ / "broken.json").string() + " " +
                              NATIVE_BIN_DIR + "/simdesk_probe </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 70);
}

}  // namespace
