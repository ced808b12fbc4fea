#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/runloop.h"
#include "platform/sim/queues.h"

namespace platform {
namespace {

// The handler only writes the signal number into a pipe; a dispatcher thread turns it into a
// block on the watcher's queue.
int gSignalPipe[2] = {-1, -1};

extern "C" void onSignalArrived(int signo) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signo);
  [[maybe_unused]] auto written = ::write(gSignalPipe[1], &byte, 1);
  errno = saved;
}

class SignalHub {
 public:
  static SignalHub& instance() {
    static SignalHub* hub = new SignalHub();
    return *hub;
  }

  std::uint64_t add(int signo, sim::Poster poster, Block block) {
    std::lock_guard lock(mutex_);
    const auto id = nextId_++;
    watchers_[id] = Watcher{signo, std::move(poster), std::make_shared<Block>(std::move(block))};
    struct sigaction action {};
    action.sa_handler = onSignalArrived;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signo, &action, nullptr);
    return id;
  }

  void remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = watchers_.find(id);
    if (it == watchers_.end()) return;
    const int signo = it->second.signo;
    watchers_.erase(it);
    for (const auto& [_, w] : watchers_) {
      if (w.signo == signo) return;
    }
    ::signal(signo, SIG_DFL);
  }

 private:
  struct Watcher {
    int signo;
    sim::Poster poster;
    std::shared_ptr<Block> block;
  };

  SignalHub() {
    if (::pipe2(gSignalPipe, O_CLOEXEC) != 0) return;
    std::thread([this] { dispatch(); }).detach();
  }

  void dispatch() {
    for (;;) {
      unsigned char byte = 0;
      const auto n = ::read(gSignalPipe[0], &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      std::lock_guard lock(mutex_);
      for (const auto& [_, w] : watchers_) {
        if (w.signo == byte) {
          w.poster([block = w.block] { (*block)(); });
        }
      }
    }
  }

  std::mutex mutex_;
  std::map<std::uint64_t, Watcher> watchers_;
  std::uint64_t nextId_ = 1;
};

class SignalWatchImpl final : public SignalWatch {
 public:
  explicit SignalWatchImpl(std::uint64_t id) : id_(id) {}
  ~SignalWatchImpl() override { SignalHub::instance().remove(id_); }

 private:
  std::uint64_t id_;
};

}  // namespace

std::unique_ptr<SignalWatch> watchSignal(int signo, Queue& queue, Block onSignal) {
  const auto id = SignalHub::instance().add(signo, sim::implOf(queue).poster(), std::move(onSignal));
  return std::make_unique<SignalWatchImpl>(id);
}

}  // namespace platform
