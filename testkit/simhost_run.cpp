#include "testkit/simhost_run.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <iostream>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/json.h"
#include "testkit/host_bundle.h"
#include "testkit/signing.h"
#include "testkit/unique_fd.h"

extern char** environ;

namespace testkit::simhost {
namespace {

// ---- Child side: everything between fork and exec ------------------------------------

struct ExecPlan {
  std::string path;
  std::vector<std::string> argv;
  std::vector<char*> argvPointers;
  int controlFd = -1;
  bool dropUser = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

int encodeStatus(int raw) {
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : kHostFailure;
}

void closeAllBut(int keep) {
  if (keep > 3) ::close_range(3, static_cast<unsigned>(keep - 1), 0);
  ::close_range(keep >= 3 ? static_cast<unsigned>(keep + 1) : 3u, ~0U, 0);
}

[[noreturn]] void becomeProgram(const ExecPlan& plan) {
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  if (plan.dropUser) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(plan.gid) != 0 || ::setuid(plan.uid) != 0) ::_exit(kHostFailure);
  }
  ::execve(plan.path.c_str(), plan.argvPointers.data(), environ);
  ::_exit(127);
}

// Waits until this process has been re-parented, at most five seconds.
void waitForAdoption(pid_t originalParent) {
  for (int i = 0; i < 5000 && ::getppid() == originalParent; ++i) ::usleep(1000);
  if (::getppid() == originalParent) ::_exit(kHostFailure);
}

// Starts the program with a parent that has gone, so that the system's init adopts it. In a
// new process namespace the adopting init is a process of ours (pid 1 there), which reaps the
// program and passes its status on; without namespaces the machine's init adopts it and the
// status is lost.
[[noreturn]] void becomeOrphanedProgram(const ExecPlan& plan) {
  const bool ownInit = ::unshare(CLONE_NEWPID) == 0;
  if (ownInit) {
    const pid_t init = ::fork();
    if (init < 0) ::_exit(kHostFailure);
    if (init > 0) {
      int raw = 0;
      while (::waitpid(init, &raw, 0) < 0 && errno == EINTR) {
      }
      ::_exit(encodeStatus(raw));
    }
  }
  const pid_t middle = ::fork();
  if (middle < 0) ::_exit(kHostFailure);
  if (middle == 0) {
    const pid_t self = ::getpid();
    const pid_t program = ::fork();
    if (program == 0) {
      waitForAdoption(self);
      becomeProgram(plan);
    }
    ::_exit(program < 0 ? kHostFailure : 0);
  }
  if (!ownInit) {
    int raw = 0;
    ::waitpid(middle, &raw, 0);
    ::_exit(kHostFailure);
  }
  // Namespace init: reap the middle process and the orphan; the orphan's status is ours.
  int programStatus = kHostFailure << 8;
  for (;;) {
    int raw = 0;
    const pid_t done = ::wait(&raw);
    if (done < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (done != middle) programStatus = raw;
  }
  ::_exit(encodeStatus(programStatus));
}

// ---- Streams ---------------------------------------------------------------------------

struct StreamEnds {
  UniqueFd parent;  // simhost's end (none for /dev/null)
  UniqueFd child;   // becomes the child's descriptor 0, 1 or 2
};

// Asks a helper process to make socket pairs, so that their peer is the helper, not simhost.
// The helper stays until `channel` closes.
struct ForeignPeer {
  pid_t pid = -1;
  UniqueFd channel;
  ~ForeignPeer() {
    channel.reset();
    if (pid > 0) ::waitpid(pid, nullptr, 0);
  }
};

bool receivePair(int channel, UniqueFd& a, UniqueFd& b) {
  char byte = 0;
  iovec io{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof(control);
  if (::recvmsg(channel, &msg, MSG_CMSG_CLOEXEC) != 1) return false;
  cmsghdr* c = CMSG_FIRSTHDR(&msg);
  if (!c || c->cmsg_type != SCM_RIGHTS || c->cmsg_len != CMSG_LEN(2 * sizeof(int))) return false;
  int fds[2];
  std::memcpy(fds, CMSG_DATA(c), sizeof(fds));
  a.reset(fds[0]);
  b.reset(fds[1]);
  return true;
}

void startForeignPeer(ForeignPeer& peer, int pairs) {
  auto [ours, theirs] = makeSocketPair();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    const int channel = theirs.release();
    ::fcntl(channel, F_SETFD, 0);
    closeAllBut(channel);
    for (int i = 0; i < pairs; ++i) {
      int fds[2];
      if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) ::_exit(1);
      char byte = 0;
      iovec io{&byte, 1};
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(fds))];
      msghdr msg{};
      msg.msg_iov = &io;
      msg.msg_iovlen = 1;
      msg.msg_control = control;
      msg.msg_controllen = sizeof(control);
      cmsghdr* c = CMSG_FIRSTHDR(&msg);
      c->cmsg_level = SOL_SOCKET;
      c->cmsg_type = SCM_RIGHTS;
      c->cmsg_len = CMSG_LEN(sizeof(fds));
      std::memcpy(CMSG_DATA(c), fds, sizeof(fds));
      if (::sendmsg(channel, &msg, 0) != 1) ::_exit(1);
      ::close(fds[0]);
      ::close(fds[1]);
    }
    char sink;
    while (::read(channel, &sink, 1) > 0) {
    }
    ::_exit(0);
  }
  peer.pid = pid;
  peer.channel = std::move(ours);
}

StreamEnds makeStream(StreamKind kind, int index, ForeignPeer& foreign) {
  StreamEnds ends;
  switch (kind) {
    case StreamKind::socket: std::tie(ends.parent, ends.child) = makeSocketPair(); break;
    case StreamKind::pipe: {
      auto [read, write] = makePipe();
      if (index == 0) {
        ends.parent = std::move(write);
        ends.child = std::move(read);
      } else {
        ends.parent = std::move(read);
        ends.child = std::move(write);
      }
      break;
    }
    case StreamKind::devnull: ends.child.reset(::open("/dev/null", O_RDWR | O_CLOEXEC)); break;
    case StreamKind::foreign:
      if (!receivePair(foreign.channel.get(), ends.parent, ends.child)) throw std::runtime_error("foreign peer");
      break;
  }
  if (!ends.child) throw std::runtime_error("cannot make a stream");
  return ends;
}

std::optional<int> controlFdFromEnvironment() {
  const char* value = std::getenv("SIMDESK_CONTROL_FD");
  if (!value || !*value) return std::nullopt;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  if (*end != '\0' || fd < 3 || fd > 1 << 20) return std::nullopt;
  return static_cast<int>(fd);
}

// ---- Relay -----------------------------------------------------------------------------

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the reader has gone; nothing more to do with this output
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

class Relay {
 public:
  Relay(pid_t child, std::array<StreamEnds, 3>& streams, int signals)
      : child_(child), toChild_(std::move(streams[0].parent)), fromChild_{std::move(streams[1].parent),
                                                                          std::move(streams[2].parent)},
        signals_(signals) {
    if (toChild_) setNonBlocking(toChild_.get());
    inputEnded_ = !toChild_;
  }

  int run() {
    char chunk[65536];
    while (!(status_ && !fromChild_[0] && !fromChild_[1])) {
      std::vector<pollfd> fds;
      fds.push_back({signals_, POLLIN, 0});
      const bool readInput = !inputEnded_ && pending_.size() < (1u << 20);
      if (readInput) fds.push_back({0, POLLIN, 0});
      if (toChild_ && !pending_.empty()) fds.push_back({toChild_.get(), POLLOUT, 0});
      for (auto& from : fromChild_) {
        if (from) fds.push_back({from.get(), POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return kHostFailure;
      handleSignals();
      if (readInput) readOwnInput(chunk, sizeof(chunk));
      flushToChild();
      for (int i = 0; i < 2; ++i) relayOutput(i, chunk, sizeof(chunk));
    }
    return *status_;
  }

 private:
  void handleSignals() {
    signalfd_siginfo info;
    while (::read(signals_, &info, sizeof(info)) == sizeof(info)) {
      if (info.ssi_signo == SIGCHLD) {
        int raw = 0;
        if (!status_ && ::waitpid(child_, &raw, WNOHANG) == child_) status_ = encodeStatus(raw);
      } else {
        ::kill(child_, static_cast<int>(info.ssi_signo));
      }
    }
  }

  void readOwnInput(char* chunk, std::size_t size) {
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return;
    const ssize_t n = ::read(0, chunk, size);
    if (n > 0) {
      pending_.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      inputEnded_ = true;
    }
  }

  void flushToChild() {
    if (!toChild_) return;
    while (!pending_.empty()) {
      const ssize_t n = ::write(toChild_.get(), pending_.data(), pending_.size());
      if (n > 0) {
        pending_.erase(0, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return;
      } else {
        pending_.clear();  // the child no longer reads
        toChild_.reset();
        return;
      }
    }
    if (inputEnded_) {
      // End of input: a socket is shut for writing (the child sees its end of input), a pipe closed.
      if (::shutdown(toChild_.get(), SHUT_WR) != 0) toChild_.reset();
      toChild_.reset();
    }
  }

  void relayOutput(int i, char* chunk, std::size_t size) {
    UniqueFd& from = fromChild_[i];
    if (!from) return;
    pollfd p{from.get(), POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return;
    const ssize_t n = ::read(from.get(), chunk, size);
    if (n > 0) {
      writeAll(i == 0 ? 1 : 2, chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      from.reset();
    }
  }

  pid_t child_;
  UniqueFd toChild_;
  std::array<UniqueFd, 2> fromChild_;
  int signals_;
  bool inputEnded_ = false;
  std::string pending_;
  std::optional<int> status_;
};

// Blocks the signals simhost handles and returns a descriptor that delivers them.
UniqueFd blockHandledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  return UniqueFd(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
}

}  // namespace

int runAsHost(const Options& options) {
  ExecPlan plan;
  if (options.spawnVia) {
    plan.path = *options.spawnVia;
    plan.argv = {*options.spawnVia, options.program};
  } else {
    plan.path = options.program;
    plan.argv = {options.program};
  }
  plan.argv.insert(plan.argv.end(), options.args.begin(), options.args.end());
  for (auto& a : plan.argv) plan.argvPointers.push_back(a.data());
  plan.argvPointers.push_back(nullptr);
  if (options.asUser) {
    const passwd* user = ::getpwnam(options.asUser->c_str());
    if (!user) {
      std::cerr << "simhost: no such user: " << *options.asUser << "\n";
      return kHostFailure;
    }
    plan.dropUser = true;
    plan.uid = user->pw_uid;
    plan.gid = user->pw_gid;
  }
  plan.controlFd = controlFdFromEnvironment().value_or(-1);

  UniqueFd signals = blockHandledSignals();
  ForeignPeer foreign;
  int foreignCount = 0;
  for (auto kind : options.streams) foreignCount += kind == StreamKind::foreign ? 1 : 0;
  if (foreignCount > 0) startForeignPeer(foreign, foreignCount);
  std::array<StreamEnds, 3> streams;
  for (int i = 0; i < 3; ++i) streams[i] = makeStream(options.streams[i], i, foreign);

  const pid_t child = ::fork();
  if (child < 0) {
    std::cerr << "simhost: fork: " << std::strerror(errno) << "\n";
    return kHostFailure;
  }
  if (child == 0) {
    for (int i = 0; i < 3; ++i) {
      if (::dup2(streams[i].child.get(), i) < 0) ::_exit(kHostFailure);
    }
    closeAllBut(plan.controlFd);
    if (options.orphan) becomeOrphanedProgram(plan);
    becomeProgram(plan);
  }
  for (auto& s : streams) s.child.reset();
  Relay relay(child, streams, signals.get());
  return relay.run();
}

int runInHostBundle(const Options& options) {
  try {
    HostBundleLayout layout;
    layout.program = options.program;
    layout.programName = std::filesystem::path(options.program).filename().string();
    layout.hostBinary = std::filesystem::read_symlink("/proc/self/exe").string();
    layout.resources = resourceBundlesBeside(options.program);
    layout.bundleIdentifier = options.bundleIdentifier;
    layout.host = SignatureTerms::team(options.bundleIdentifier, options.team);
    layout.programSignature = SignatureTerms::team(layout.programName, options.team);
    if (options.adhoc) layout.adhoc();
    HostBundle bundle = HostBundle::create(layout);

    base::Json scenario = base::Json::object();
    if (const char* file = std::getenv("SIMDESK_SCENARIO"); file && *file) {
      auto parsed = base::parseJsonObject(readFile(file));
      if (!parsed) {
        std::cerr << "simhost: " << file << " is not a JSON object\n";
        return kHostFailure;
      }
      scenario = std::move(*parsed);
    }
    TempDir files("simhost");
    const std::string scenarioFile = files.write("scenario.json", bundle.scenario(scenario).dump(2) + "\n");
    ::setenv("SIMDESK_SCENARIO", scenarioFile.c_str(), 1);

    std::vector<std::string> argv{bundle.hostExecutable()};
    argv.insert(argv.end(), options.passOn.begin(), options.passOn.end());
    argv.push_back(bundle.programPath());
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    UniqueFd signals = blockHandledSignals();
    const pid_t host = ::fork();
    if (host < 0) return kHostFailure;
    if (host == 0) {
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::signal(SIGPIPE, SIG_DFL);
      ::execve(pointers[0], pointers.data(), environ);
      ::_exit(127);
    }
    // The bundle is removed once the host has ended, also when this process is asked to stop.
    for (;;) {
      pollfd p{signals.get(), POLLIN, 0};
      ::poll(&p, 1, -1);
      signalfd_siginfo info;
      while (::read(signals.get(), &info, sizeof(info)) == sizeof(info)) {
        if (info.ssi_signo != SIGCHLD) ::kill(host, static_cast<int>(info.ssi_signo));
      }
      int raw = 0;
      if (::waitpid(host, &raw, WNOHANG) == host) return encodeStatus(raw);
    }
  } catch (const std::exception& e) {
    std::cerr << "simhost: " << e.what() << "\n";
    return kHostFailure;
  }
}

}  // namespace testkit::simhost
