#include "apps/desktop/native/framecast/capture_lifetime.h"

#include <csignal>

namespace framecast {

std::shared_ptr<CaptureLifetime> CaptureLifetime::create(platform::Duration shutdownTimeout, ExitHandler exitHandler) {
  return std::shared_ptr<CaptureLifetime>(new CaptureLifetime(shutdownTimeout, std::move(exitHandler)));
}

CaptureLifetime::CaptureLifetime(platform::Duration shutdownTimeout, ExitHandler exitHandler)
    : queue_(platform::makeSerialQueue("tavik-capture-lifetime")),
      shutdownTimeout_(shutdownTimeout),
      exitHandler_(std::move(exitHandler)) {}

void CaptureLifetime::observeTerminationSignals() {
  queue_->sync([this] {
    for (const int signo : {SIGTERM, SIGINT}) {
      std::weak_ptr<CaptureLifetime> weak = weak_from_this();
      signals_.push_back(platform::watchSignal(signo, *queue_, [weak] {
        if (auto self = weak.lock()) self->requestExit(0);
      }));
    }
  });
}

void CaptureLifetime::requestExit(int code) {
  queue_->async([self = shared_from_this(), code] {
    if (self->finished_) return;
    if (!self->stopping_.exchange(true)) {
      self->exitCode_ = code;
      std::weak_ptr<CaptureLifetime> weak = self;
      self->deadline_ = platform::scheduleTimer(*self->queue_, self->shutdownTimeout_, false, [weak] {
        if (auto lifetime = weak.lock()) lifetime->finishExit();
      });
    }
    self->stopStream();
  });
}

void CaptureLifetime::startStream(std::shared_ptr<platform::screen_capture::Stream> stream) {
  if (stopping()) return;
  stream_ = std::move(stream);
  starting_ = true;
  stream_->startCapture([self = shared_from_this()](std::optional<platform::screen_capture::Error> error) {
    self->queue_->async([self, failed = error.has_value()] {
      if (self->finished_) return;
      self->starting_ = false;
      if (failed) {
        self->requestExit(5);
      } else if (self->stopping()) {
        self->stopStream();
      }
    });
  });
}

void CaptureLifetime::stopStream() {
  if (starting_ || stopSent_ || finished_) return;
  if (!stream_) {
    finishExit();
    return;
  }
  stopSent_ = true;
  stream_->stopCapture([self = shared_from_this()](std::optional<platform::screen_capture::Error> error) {
    self->queue_->async([self, failed = error.has_value()] {
      if (failed && self->exitCode_ == 0) self->exitCode_ = 5;
      self->finishExit();
    });
  });
}

void CaptureLifetime::finishExit() {
  if (finished_) return;
  finished_ = true;
  if (deadline_) deadline_->cancel();
  deadline_.reset();
  signals_.clear();
  stream_.reset();
  exitHandler_(exitCode_);
}

}  // namespace framecast
