// The control channel's life: the handler is called only while the channel serves.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/sim/control_channel.h"

namespace {

using platform::sim::ControlChannel;

// The test's end of a socket pair; the channel takes the other.
struct Pair {
  Pair() {
    int fds[2] = {-1, -1};
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    test = fds[0];
    program = fds[1];
  }
  ~Pair() {
    ::close(test);
    ::close(program);
  }
  Pair(const Pair&) = delete;
  Pair& operator=(const Pair&) = delete;

  // The next reply line, or none once the channel's end is shut.
  std::optional<std::string> readLine() {
    std::string line;
    char c = 0;
    while (::recv(test, &c, 1, 0) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return std::nullopt;
  }

  int test = -1;
  int program = -1;
};

struct Served {
  std::atomic<int> count{0};
  std::atomic<bool> channelGone{false};
  std::atomic<int> afterChannelGone{0};
};

ControlChannel::Handler counting(Served& served) {
  return [&served](const base::Json&) {
    if (served.channelGone) ++served.afterChannelGone;
    ++served.count;
    return base::Json{{"ok", true}};
  };
}

TEST(ControlChannel, AChannelDestroyedWhileRequestsKeepArrivingCallsItsHandlerNoMore) {
  Pair pair;
  Served served;
  std::atomic<bool> flooding{true};
  // Requests without waiting for replies, and the replies drained, until the test ends.
  std::thread flood([&] {
    const std::string line = R"({"cmd":"x"})" "\n";
    char sink[4096];
    while (flooding) {
      (void)::send(pair.test, line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      (void)::recv(pair.test, sink, sizeof sink, MSG_DONTWAIT);
    }
  });
  {
    ControlChannel channel(pair.program, counting(served));
    while (served.count < 100) std::this_thread::yield();
  }
  served.channelGone = true;
  // The flood goes on a while after the channel is gone; nothing may answer it.
  const int before = served.count;
  for (int i = 0; i < 2000; ++i) std::this_thread::yield();
  flooding = false;
  flood.join();
  EXPECT_EQ(served.afterChannelGone, 0);
  EXPECT_EQ(served.count, before);
}

TEST(ControlChannel, OnceItStopsServingARequestIsLeftUnansweredAndLogLinesStillGoOut) {
  Pair pair;
  Served served;
  ControlChannel channel(pair.program, counting(served));
  const std::string request = R"({"cmd":"x","id":1})" "\n";
  ASSERT_EQ(::send(pair.test, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  EXPECT_EQ(pair.readLine(), R"({"ok":true,"reply":1})");
  channel.stopServing();
  ASSERT_EQ(::send(pair.test, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  channel.send({{"log", "late"}});
  EXPECT_EQ(pair.readLine(), R"({"log":"late"})");
  EXPECT_EQ(served.count, 1);
}

}  // namespace
