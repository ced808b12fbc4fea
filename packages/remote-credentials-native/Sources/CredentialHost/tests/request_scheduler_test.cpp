// How request lines are taken from standard input and scheduled: the input's bounds, the order
// of inline requests, and the cap of eight concurrent requests.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "packages/remote-credentials-native/Sources/CredentialHost/request_scheduler.h"
#include "platform/virtual_clock.h"
#include "testkit/unique_fd.h"

namespace credentials {
namespace {

// Lines the handler has been given, with the completions it has not called yet.
struct FakeHandler {
  std::vector<std::string> seen;
  std::vector<std::function<void()>> pending;
  RequestScheduler::Process process() {
    return [this](std::string_view line, std::function<void()> done) {
      seen.emplace_back(line);
      pending.push_back(std::move(done));
    };
  }
};

class Scheduling : public ::testing::Test {
 protected:
  std::string concurrent(int n) { return R"({"id":"c)" + std::to_string(n) + R"(","method":"receive"})"; }

  platform::VirtualClock clock_;
  std::vector<std::string> written_;
  platform::LineWriter out_{[this](std::string_view line) {
    written_.emplace_back(line);
    return true;
  }};
  ReplyWriter replies_{out_};
  LineQueue lines_{[] {}};
  FakeHandler handler_;
  bool ended_ = false;
  RequestScheduler scheduler_{lines_, handler_.process(), replies_, [this] { ended_ = true; }};
};

TEST_F(Scheduling, ANinthConcurrentRequestIsRefusedAtOnceWhileInlineRequestsGoOn) {
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(lines_.offer(concurrent(i)));
  ASSERT_TRUE(lines_.offer(R"({"id":"s","method":"status"})"));
  scheduler_.pump();
  EXPECT_EQ(handler_.seen.size(), 9U) << "eight concurrent requests and the inline one";
  EXPECT_EQ(handler_.seen.back(), R"({"id":"s","method":"status"})");
  EXPECT_EQ(written_, (std::vector<std::string>{"{\"error\":\"CREDENTIAL_UNAVAILABLE\",\"id\":\"c8\"}\n"}));

  // Once one of the eight is done, a new concurrent request starts again.
  handler_.pending[0]();
  handler_.pending.back()();  // the inline request's reply
  clock_.advance(platform::Duration::zero());
  ASSERT_TRUE(lines_.offer(concurrent(9)));
  scheduler_.pump();
  EXPECT_EQ(handler_.seen.back(), concurrent(9));
  EXPECT_EQ(written_.size(), 1U);
}

TEST_F(Scheduling, InlineRequestsRunOneAtATimeAndTheEndWaitsForTheLinesAlreadyQueued) {
  ASSERT_TRUE(lines_.offer(R"({"id":"1","method":"status"})"));
  ASSERT_TRUE(lines_.offer("not json"));
  ASSERT_TRUE(lines_.offer(R"({"id":"2","method":"viewerBiometric"})"));
  lines_.finish();
  scheduler_.pump();
  EXPECT_EQ(handler_.seen.size(), 1U);
  handler_.pending[0]();
  clock_.advance(platform::Duration::zero());
  EXPECT_EQ(handler_.seen.size(), 2U) << "a line that does not parse is handled inline";
  EXPECT_FALSE(ended_);
  handler_.pending[1]();
  clock_.advance(platform::Duration::zero());
  EXPECT_EQ(handler_.seen.size(), 3U);
  EXPECT_TRUE(ended_) << "a concurrent request still running does not hold up the end";
}

// Standard input, read by the pipe reader into the line queue that nobody takes from.
class PipeInput : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    writer_ = testkit::UniqueFd(fds[0]);
    reader_ = testkit::UniqueFd(fds[1]);
  }

  void write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(writer_.get(), bytes.data() + done, bytes.size() - done);
      ASSERT_GT(n, 0);
      done += static_cast<std::size_t>(n);
    }
  }

  // Waits (as a safety net, a minute at most) for the reader to have done what it can.
  bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 6000 && !condition(); ++i) ::usleep(10'000);
    return condition();
  }

  testkit::UniqueFd writer_;
  testkit::UniqueFd reader_;
  std::atomic<int> changes_{0};
  std::atomic<int> overflows_{0};
  LineQueue lines_{[this] { ++changes_; }};
};

TEST_F(PipeInput, TheSixtyFifthWaitingLineOverflows) {
  PipeReader reader(reader_.get(), lines_, [this] { ++overflows_; });
  std::string input;
  for (int i = 0; i < 64; ++i) input += "line " + std::to_string(i) + "\r\n";
  write(input);
  ASSERT_TRUE(waitFor([&] { return changes_ == 64; }));
  EXPECT_EQ(overflows_, 0);
  write("\n");
  EXPECT_TRUE(waitFor([&] { return overflows_ == 1; }));
  EXPECT_EQ(lines_.take(), "line 0\r");
}

TEST_F(PipeInput, ALastLineWithoutItsNewlineIsDroppedAtTheEnd) {
  PipeReader reader(reader_.get(), lines_, [this] { ++overflows_; });
  write("one\n\ntwo");
  writer_ = testkit::UniqueFd();
  ASSERT_TRUE(waitFor([&] { return lines_.drained() || changes_ == 3; }));
  EXPECT_EQ(lines_.take(), "one");
  EXPECT_EQ(lines_.take(), "");
  EXPECT_EQ(lines_.take(), std::nullopt);
  EXPECT_TRUE(lines_.drained());
}

}  // namespace
}  // namespace credentials
