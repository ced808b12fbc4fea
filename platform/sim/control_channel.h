#pragma once
// The test's end of the world: JSON lines in on the descriptor named by SIMDESK_CONTROL_FD,
// replies and the world's log out.

#include <functional>
#include <string_view>
#include <thread>

#include "base/json.h"
#include "platform/host_stream.h"

namespace platform::sim {

class ControlChannel {
 public:
  using Handler = std::function<base::Json(const base::Json& request)>;

  // Takes over `fd` and starts reading requests; each is answered by `handler` on the
  // channel's own thread.
  ControlChannel(int fd, Handler handler);
  ~ControlChannel();

  // Writes one line; safe from any thread.
  void send(const base::Json& line);

  ControlChannel(const ControlChannel&) = delete;
  ControlChannel& operator=(const ControlChannel&) = delete;

 private:
  void readLoop();
  void handleLine(std::string_view line);

  int fd_;
  Handler handler_;
  LineWriter writer_;
  std::thread reader_;
};

}  // namespace platform::sim
