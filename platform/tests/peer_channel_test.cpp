// Asking another process of the session and answering it: an answer arrives whole, however
// large; a reader never waits longer than it said it would, whether the other end answers
// nobody, answers as someone else, or is held up by a reader that stalls; a request beyond the
// bound is not read.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "platform/applications.h"
#include "platform/sim/peer_channel.h"
#include "platform/sim/unique_descriptor.h"
#include "testkit/temp_dir.h"

namespace platform::sim {
namespace {

using Clock = std::chrono::steady_clock;

// Echoes the request back, with as many bytes as it asks for.
PeerAnswer echo(const base::Json& request) {
  return {request, std::string(request.value("bytes", std::size_t{0}), 'x')};
}

UniqueDescriptor connectTo(const std::string& path) {
  UniqueDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  return fd;
}

class PeerChannel : public ::testing::Test {
 protected:
  void serve() { ASSERT_TRUE(servePeers(dir_.path(), "echo.sock", echo)); }
  std::optional<PeerAnswer> ask(const base::Json& request, double timeout = 20) {
    return askPeer(dir_.path(), "echo.sock", currentProcessId(), request, timeout);
  }
  testkit::TempDir dir_{"peer-channel"};
};

TEST_F(PeerChannel, AnAnswerArrivesWholeHoweverLarge) {
  serve();
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{5} * 1024 * 1024}) {
    const auto answer = ask({{"op", "echo"}, {"bytes", bytes}});
    ASSERT_TRUE(answer) << bytes;
    EXPECT_EQ(answer->header["op"], "echo");
    EXPECT_EQ(answer->bytes.size(), bytes);
  }
}

TEST_F(PeerChannel, AReaderWaitsNoLongerThanItsTimeoutForAPeerThatAnswersNobody) {
  // Bound and listening, as a process whose answering thread is stuck: connecting succeeds,
  // and no answer ever comes.
  UniqueDescriptor stuck(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = dir_.file("echo.sock");
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(stuck.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(stuck.get(), 4), 0);
  const auto begin = Clock::now();
  EXPECT_FALSE(ask({{"op", "echo"}}, 0.3));
  const auto waited = Clock::now() - begin;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(10)) << "a safety net only: the wait is bounded";
}

TEST_F(PeerChannel, NoAnswerIsTakenFromAProcessOtherThanTheOneAskedOrWhereNoneAnswers) {
  serve();
  EXPECT_FALSE(askPeer(dir_.path(), "echo.sock", currentProcessId() + 1, {{"op", "echo"}}, 5))
      << "answered by another process than the one the record names";
  EXPECT_FALSE(askPeer(dir_.path(), "gone.sock", currentProcessId(), {{"op", "echo"}}, 5)) << "nobody there";
  EXPECT_FALSE(askPeer(dir_.path(), "../echo.sock", currentProcessId(), {{"op", "echo"}}, 5)) << "outside the folder";
}

TEST_F(PeerChannel, ARequestBeyondTheBoundIsNotReadAndTheNextIsAnswered) {
  serve();
  {
    // A well-formed request, one byte too long.
    const std::string head = R"({"op":"echo","pad":")";
    const std::string text = head + std::string(kMaxPeerRequest + 1 - head.size() - 2, 'x') + "\"}";
    ASSERT_EQ(text.size(), kMaxPeerRequest + 1);
    const auto size = static_cast<std::uint32_t>(text.size());
    const std::string message = std::string{static_cast<char>(size), static_cast<char>(size >> 8),
                                            static_cast<char>(size >> 16), static_cast<char>(size >> 24)} + text;
    UniqueDescriptor fd = connectTo(dir_.file("echo.sock"));
    ::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL);  // may find it closed already
    char byte = 0;
    EXPECT_LE(::recv(fd.get(), &byte, 1, 0), 0) << "closed without an answer";
  }
  EXPECT_TRUE(ask({{"op", "echo"}}));
}

TEST_F(PeerChannel, AReaderThatStallsHoldsTheOthersUpOnlyForAWhile) {
  serve();
  UniqueDescriptor stalled = connectTo(dir_.file("echo.sock"));  // connects and sends nothing
  EXPECT_TRUE(ask({{"op", "echo"}}, 30)) << "answered once the stalled reader was given up";
}

}  // namespace
}  // namespace platform::sim
