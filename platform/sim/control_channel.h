#pragma once
// The test's end of the world: JSON lines in on the descriptor named by SIMDESK_CONTROL_FD,
// replies and the world's log out.

#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "base/json.h"
#include "platform/host_stream.h"

namespace platform::sim {

class ControlChannel {
 public:
  using Handler = std::function<base::Json(const base::Json& request)>;

  // Takes over `fd` (a socket) and starts reading requests; each is answered by `handler` on
  // the channel's own thread. `onEnd` runs there once the test's end has closed: no request
  // can come any more.
  ControlChannel(int fd, Handler handler, std::function<void()> onEnd = {});
  // Stops serving and waits for the channel's thread, after the request it may be answering.
  ~ControlChannel();

  // Writes one line; safe from any thread.
  void send(const base::Json& line);

  // No request reaches the handler from now on: what the handler calls may be torn down once
  // this returns, but for the one request it may be answering at this moment. The channel's
  // thread goes on reading and drops what it reads. Log lines still go out.
  void stopServing();

  ControlChannel(const ControlChannel&) = delete;
  ControlChannel& operator=(const ControlChannel&) = delete;

 private:
  void readLoop();
  void handleLine(std::string_view line);

  int fd_;
  Handler handler_;
  std::function<void()> onEnd_;
  LineWriter writer_;
  std::mutex servingMutex_;
  bool serving_ = true;  // guarded by servingMutex_
  std::thread reader_;
};

}  // namespace platform::sim
