// A protected process against another process of the same user: the other cannot attach to
// it, and it writes no core dump. Run as an unprivileged user, since a privileged process may
// attach to anything.

#include "platform/process_protection.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

struct User {
  uid_t uid;
  gid_t gid;
};

// Somebody without privileges, or none where this test cannot become someone else.
std::optional<User> unprivilegedUser() {
  if (::geteuid() != 0) return User{::getuid(), ::getgid()};
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return std::nullopt;
  return User{nobody->pw_uid, nobody->pw_gid};
}

bool become(const User& user) {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

// A process of `user` that protects itself or not, then waits to be looked at.
class Target {
 public:
  Target(const User& user, bool protect) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      bool ok = become(user);
      // Changing its user left the process undumpable; one started as that user would not be.
      if (ok && !protect) ok = ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) == 0;
      if (ok && protect) ok = platform::protectProcessMemory();
      const char answer = ok ? 'y' : 'n';
      if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    ready_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~Target() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  pid_t pid() const { return pid_; }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

// Whether another process of `user` may attach to `target`.
bool attachable(const User& user, pid_t target) {
  const pid_t other = ::fork();
  if (other == 0) {
    if (!become(user)) ::_exit(2);
    if (::ptrace(PTRACE_ATTACH, target, nullptr, nullptr) != 0) ::_exit(errno == EPERM ? 1 : 3);
    ::waitpid(target, nullptr, 0);
    ::ptrace(PTRACE_DETACH, target, nullptr, nullptr);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the attaching process failed: " << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string coreLimitOf(pid_t pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(limits, line)) {
    if (line.starts_with("Max core file size")) {
      std::istringstream fields(line.substr(std::string("Max core file size").size()));
      std::string soft, hard;
      fields >> soft >> hard;
      return soft + " " + hard;
    }
  }
  return "(unknown)";
}

TEST(ProcessProtection, AnotherProcessOfTheSameUserCannotAttachAndNoCoreIsWritten) {
  const auto user = unprivilegedUser();
  if (!user) GTEST_SKIP() << "no unprivileged user to run as";
  // A core limit the process could write to, so that the protection has something to take away.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &before), 0);
  rlimit allowing{before.rlim_max, before.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &allowing), 0);

  struct Case {
    bool protect;
    bool attachable;
    bool coreLimitZero;
  };
  for (const Case c : {Case{false, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(c.protect ? "protected" : "unprotected");
    Target target(*user, c.protect);
    ASSERT_TRUE(target.ready());
    EXPECT_EQ(attachable(*user, target.pid()), c.attachable);
    EXPECT_EQ(coreLimitOf(target.pid()) == "0 0", c.coreLimitZero) << coreLimitOf(target.pid());
  }
  ::setrlimit(RLIMIT_CORE, &before);
}

}  // namespace
