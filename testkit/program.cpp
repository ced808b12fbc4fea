#include "testkit/program.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testkit/build_paths.h"

extern char** environ;

namespace testkit {
namespace {

constexpr int kChildControlFd = 3;

std::vector<std::string> childEnvironment(const LaunchOptions& options, const std::optional<std::string>& scenario,
                                          bool control) {
  std::vector<std::pair<std::string, std::string>> vars;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq == std::string::npos || entry.starts_with("SIMDESK_")) continue;
    vars.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
  auto put = [&](const std::string& name, const std::string& value) {
    for (auto& [n, v] : vars) {
      if (n == name) {
        v = value;
        return;
      }
    }
    vars.emplace_back(name, value);
  };
  if (scenario) put("SIMDESK_SCENARIO", *scenario);
  if (options.stateFile) put("SIMDESK_STATE", *options.stateFile);
  if (control) put("SIMDESK_CONTROL_FD", std::to_string(kChildControlFd));
  for (const auto& [name, value] : options.environment) put(name, value);
  std::vector<std::string> out;
  for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
  return out;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void execChild(int in, int out, int err, int control, const char* path, char** argv, char** envp) {
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
  if (control >= 0) {
    if (control == kChildControlFd) {
      ::fcntl(control, F_SETFD, 0);
    } else if (::dup2(control, kChildControlFd) < 0) {
      ::_exit(127);
    }
  }
  ::close_range(control >= 0 ? kChildControlFd + 1 : kChildControlFd, ~0U, 0);
  ::signal(SIGPIPE, SIG_DFL);
  ::execve(path, argv, envp);
  ::_exit(127);
}

ExitStatus decode(int raw) {
  if (WIFSIGNALED(raw)) return ExitStatus::killedBy(WTERMSIG(raw));
  return ExitStatus::exited(WEXITSTATUS(raw));
}

}  // namespace

std::string binaryPath(std::string_view name) { return buildBinDir() + "/" + std::string(name); }

std::string ExitStatus::describe() const {
  if (signal != 0) return "killed by signal " + std::to_string(signal);
  return "exit " + std::to_string(code);
}

void PrintTo(const ExitStatus& status, std::ostream* out) { *out << status.describe(); }

Program Program::start(LaunchOptions options) {
  Program p;
  std::optional<std::string> scenarioPath = options.scenarioFile;
  if (options.scenario) {
    p.files_.emplace("scenario");
    scenarioPath = p.files_->write("scenario.json", options.scenario->dump(2) + "\n");
  }
  auto [inParent, inChild] = makeSocketPair();
  auto [outParent, outChild] = makeSocketPair();
  auto [errParent, errChild] = makeSocketPair();
  UniqueFd controlParent;
  UniqueFd controlChild;
  if (options.controlChannel) std::tie(controlParent, controlChild) = makeSocketPair();

  std::vector<std::string> argvStrings{options.program};
  argvStrings.insert(argvStrings.end(), options.args.begin(), options.args.end());
  std::vector<std::string> envStrings = childEnvironment(options, scenarioPath, options.controlChannel);
  auto argv = pointers(argvStrings);
  auto envp = pointers(envStrings);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    execChild(inChild.get(), outChild.get(), errChild.get(), controlChild ? controlChild.get() : -1,
              options.program.c_str(), argv.data(), envp.data());
  }
  p.pid_ = pid;
  p.stdin_ = std::move(inParent);
  p.stdout_ = std::move(outParent);
  p.stderr_ = std::move(errParent);
  setNonBlocking(p.stdin_.get());
  setNonBlocking(p.stdout_.get());
  setNonBlocking(p.stderr_.get());
  p.out_ = StreamReader(p.stdout_.get());
  p.err_ = StreamReader(p.stderr_.get());
  if (controlParent) p.control_ = ControlChannel(std::move(controlParent));
  return p;
}

Program::Program(Program&& other) noexcept { *this = std::move(other); }

Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    stop();
    pid_ = std::exchange(other.pid_, -1);
    status_ = std::exchange(other.status_, std::nullopt);
    stdin_ = std::move(other.stdin_);
    stdout_ = std::move(other.stdout_);
    stderr_ = std::move(other.stderr_);
    out_ = std::move(other.out_);
    err_ = std::move(other.err_);
    control_ = std::move(other.control_);
    files_ = std::move(other.files_);
  }
  return *this;
}

Program::~Program() { stop(); }

void Program::stop() {
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

void Program::pump(Timeout timeout, bool wantWritable) {
  std::vector<pollfd> fds;
  if (out_.fd() >= 0) fds.push_back({out_.fd(), POLLIN, 0});
  if (err_.fd() >= 0) fds.push_back({err_.fd(), POLLIN, 0});
  if (control_.fd() >= 0) fds.push_back({control_.fd(), POLLIN, 0});
  if (wantWritable && stdin_) fds.push_back({stdin_.get(), POLLOUT, 0});
  if (!fds.empty()) ::poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
  out_.pump();
  err_.pump();
  if (control_.open()) control_.collect();
}

void Program::write(std::string_view bytes) {
  if (!stdin_) throw std::runtime_error("standard input is closed");
  while (!bytes.empty()) {
    const ssize_t n = ::send(stdin_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pump(Timeout(100), true);
    } else {
      throw std::runtime_error(std::string("writing standard input: ") + std::strerror(errno));
    }
  }
}

void Program::closeStdin() { stdin_.reset(); }

std::optional<std::string> Program::readLine(Timeout timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto line = out_.takeLine()) return line;
    if (out_.ended()) return std::nullopt;
    const auto left = std::chrono::duration_cast<Timeout>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pump(std::min(left, Timeout(100)));
  }
}

std::optional<base::Json> Program::readJsonLine(Timeout timeout) {
  auto line = readLine(timeout);
  if (!line) return std::nullopt;
  return base::parseJson(*line);
}

std::string Program::readAllOutput(Timeout timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!out_.ended() && std::chrono::steady_clock::now() < deadline) pump(Timeout(50));
  return out_.takeAll();
}

std::string Program::readAllErrors(Timeout timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!err_.ended() && std::chrono::steady_clock::now() < deadline) pump(Timeout(50));
  return err_.takeAll();
}

bool Program::outputEnds(Timeout timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!out_.ended() && out_.buffered().empty() && std::chrono::steady_clock::now() < deadline) {
    pump(Timeout(50));
  }
  return out_.ended() && out_.buffered().empty();
}

std::optional<ExitStatus> Program::wait(Timeout timeout) {
  if (status_) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int raw = 0;
    const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      status_ = decode(raw);
      return status_;
    }
    if (done < 0 && errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    pump(Timeout(5));
  }
}

void Program::kill(int signal) {
  if (pid_ > 0 && !status_) ::kill(pid_, signal);
}

RunResult runToEnd(LaunchOptions options, std::string_view input, Timeout timeout) {
  Program program = Program::start(std::move(options));
  RunResult result;
  try {
    if (!input.empty()) program.write(input);
  } catch (const std::runtime_error&) {
    // The program may end without reading its input; what it wrote still counts.
  }
  program.closeStdin();
  result.output = program.readAllOutput(timeout);
  result.errors = program.readAllErrors(Timeout(1000));
  result.status = program.wait(timeout);
  if (program.control().open()) {
    program.control().collect();
    result.log = program.control().log();
  }
  return result;
}

std::vector<base::Json> RunResult::logOf(std::string_view kind) const {
  std::vector<base::Json> out;
  for (const auto& entry : log) {
    if (entry.value("log", "") == kind) out.push_back(entry);
  }
  return out;
}

}  // namespace testkit
