// The paste lock of the session that the state file stands for: an exclusive flock on a file
// beside it, so that it is shared by every process of that desktop and let go when a holder
// ends in any way. Without a state file a process is a desktop of its own, and the lock is
// shared by its threads only.

#include "platform/paste_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <mutex>

#include "platform/sim/desktop.h"
#include "platform/sim/unique_descriptor.h"

namespace platform::pasteboard {
namespace {

struct InProcess {
  std::mutex mutex;
  bool held = false;
};

InProcess& pasteLockOfThisProcess() {
  static InProcess* lock = new InProcess();  // used until exit
  return *lock;
}

// The lock file, opened without following a link and only when it is a regular file.
sim::UniqueDescriptor openLockFile(const std::string& path) {
  sim::UniqueDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return fd;
}

}  // namespace

struct PasteLock::Held {
  sim::UniqueDescriptor file;  // holds the flock, released when it closes
  bool inProcess = false;
  ~Held() {
    if (!inProcess) return;
    std::lock_guard guard(pasteLockOfThisProcess().mutex);
    pasteLockOfThisProcess().held = false;
  }
};

std::optional<PasteLock> PasteLock::tryAcquire() {
  const auto statePath = sim::Desktop::instance().stateFilePath();
  if (!statePath) {
    std::lock_guard guard(pasteLockOfThisProcess().mutex);
    if (pasteLockOfThisProcess().held) return std::nullopt;
    pasteLockOfThisProcess().held = true;
    auto held = std::make_unique<Held>();
    held->inProcess = true;
    return PasteLock(std::move(held));
  }
  auto file = openLockFile(*statePath + ".paste-lock");
  if (!file.valid()) return std::nullopt;
  while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return std::nullopt;
  }
  auto held = std::make_unique<Held>();
  held->file = std::move(file);
  return PasteLock(std::move(held));
}

PasteLock::PasteLock(std::unique_ptr<Held> held) : held_(std::move(held)) {}
PasteLock::PasteLock(PasteLock&&) noexcept = default;
PasteLock& PasteLock::operator=(PasteLock&&) noexcept = default;
PasteLock::~PasteLock() = default;

}  // namespace platform::pasteboard
