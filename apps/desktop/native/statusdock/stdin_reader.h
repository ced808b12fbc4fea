#pragma once
// The background reader of the host's lines. It reads and decodes on its own queue, so that a
// large view never stalls the main thread, and hands each line's effect on in line order.

#include <functional>
#include <memory>

#include "apps/desktop/native/statusdock/host_protocol.h"
#include "apps/desktop/native/statusdock/line_splitter.h"
#include "platform/runloop.h"

namespace statusdock {

class StdinReader {
 public:
  // `onEffect` and `onEnd` run on the reader's queue; `onEnd` once, after the last line.
  StdinReader(int fd, std::size_t maxLineBytes, std::function<void(LineEffect)> onEffect,
              std::function<void()> onEnd);
  // Stops watching; a line being handled is finished first.
  ~StdinReader();
  StdinReader(const StdinReader&) = delete;
  StdinReader& operator=(const StdinReader&) = delete;

 private:
  void readAvailable();

  int fd_;
  std::function<void(LineEffect)> onEffect_;
  std::function<void()> onEnd_;
  LineSplitter splitter_;
  bool ended_ = false;
  std::shared_ptr<platform::Queue> queue_;
  std::unique_ptr<platform::FdWatch> watch_;
};

}  // namespace statusdock
