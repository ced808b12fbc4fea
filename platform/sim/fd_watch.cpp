#include <poll.h>
#include <sys/ioctl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/runloop.h"
#include "platform/sim/queues.h"
#include "platform/sim/scheduler.h"

namespace platform {
namespace {

// One poller thread per watch. After each readiness it waits until the handler has run (the
// handler does the reading), so a single readiness is never reported twice.
struct WatchState {
  int fd = -1;
  int wakeFd = -1;
  Block onReadable;
  sim::Poster poster;
  std::mutex mutex;
  std::condition_variable cv;
  bool handlerDone = true;
  bool stopping = false;
  // Set once the poller has told the end of input, or stops: nothing more will be handed over.
  std::atomic<bool> finished{false};

  ~WatchState() {
    if (wakeFd >= 0) ::close(wakeFd);
  }
};

// Input or its end waits in `fd` for the watch to hand over.
bool inputWaiting(const WatchState& state) {
  if (state.finished.load()) return false;
  pollfd ready{state.fd, POLLIN | POLLRDHUP, 0};
  return ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLNVAL) == 0;
}

bool nothingPending(int fd) {
  int pending = 0;
  return ::ioctl(fd, FIONREAD, &pending) == 0 && pending == 0;
}

class FdWatchImpl final : public FdWatch {
 public:
  FdWatchImpl(std::shared_ptr<WatchState> state) : state_(std::move(state)) {
    probe_ = sim::Scheduler::instance().addInputProbe([state = state_] { return inputWaiting(*state); });
    thread_ = std::thread([state = state_] {
      pollLoop(state);
      state->finished = true;
    });
  }
  ~FdWatchImpl() override {
    sim::Scheduler::instance().removeInputProbe(probe_);
    {
      std::lock_guard lock(state_->mutex);
      state_->stopping = true;
      state_->cv.notify_all();
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(state_->wakeFd, &one, sizeof one);
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }

 private:
  static void pollLoop(const std::shared_ptr<WatchState>& state) {
    for (;;) {
      pollfd fds[2] = {{state->fd, POLLIN | POLLRDHUP, 0}, {state->wakeFd, POLLIN, 0}};
      const int n = ::poll(fds, 2, -1);
      if (n < 0) {
        if (errno == EINTR) continue;
        return;
      }
      std::unique_lock lock(state->mutex);
      if (state->stopping) return;
      if (fds[1].revents != 0) continue;
      if (fds[0].revents & POLLNVAL) return;
      // A closed pipe or socket with nothing left in it stays readable for ever; once the
      // handler has been told of that end, there is nothing more to tell.
      const bool atEnd = (fds[0].revents & (POLLHUP | POLLRDHUP)) != 0 && nothingPending(state->fd);
      state->handlerDone = false;
      lock.unlock();
      state->poster([state] {
        {
          std::lock_guard inner(state->mutex);
          if (state->stopping) return;
        }
        state->onReadable();
        std::lock_guard inner(state->mutex);
        state->handlerDone = true;
        state->cv.notify_all();
      });
      lock.lock();
      state->cv.wait(lock, [&] { return state->handlerDone || state->stopping; });
      if (state->stopping || atEnd) return;
    }
  }

  std::shared_ptr<WatchState> state_;
  std::uint64_t probe_ = 0;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<FdWatch> watchReadable(Queue& queue, int fd, Block onReadable) {
  auto state = std::make_shared<WatchState>();
  state->fd = fd;
  state->wakeFd = ::eventfd(0, EFD_CLOEXEC);
  state->onReadable = std::move(onReadable);
  state->poster = sim::implOf(queue).poster();
  return std::make_unique<FdWatchImpl>(std::move(state));
}

}  // namespace platform
