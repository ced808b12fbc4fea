// The event line format, byte for byte.
#include <gtest/gtest.h>

#include <thread>

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/tests/harness.h"

namespace statusdock {
namespace {

using base::Json;

TEST(Bridge, WritesSortedCompactLinesWithEscapedSlashes) {
  testing::CapturedOutput output;
  Bridge bridge = output.bridge();
  bridge.emit(Json{{"type", "error"}, {"message", "a/b \"q\" \u00E9"}});
  bridge.emitSettings(Json{{"shown", Json::array()}, {"hidden", {"x/y"}}});
  bridge.emit(Json{{"type", "panel"}, {"open", true}});
  EXPECT_EQ(output.out, (std::vector<std::string>{
                            "{\"message\":\"a\\/b \\\"q\\\" \u00E9\",\"type\":\"error\"}\n",
                            "{\"patch\":{\"hidden\":[\"x\\/y\"],\"shown\":[]},\"type\":\"settings\"}\n",
                            "{\"open\":true,\"type\":\"panel\"}\n"}));
  EXPECT_TRUE(output.err.empty());
}

TEST(Bridge, AnUnencodableEventGoesToStderrAsTheFixedLine) {
  testing::CapturedOutput output;
  Bridge bridge = output.bridge();
  bridge.emit(Json{{"type", "open-session"}, {"sessionId", std::string("\xFF\xFE")}});
  EXPECT_TRUE(output.out.empty());
  EXPECT_EQ(output.err, "menubar: could not encode event\n");
}

TEST(Bridge, LinesFromTwoThreadsNeverInterleave) {
  std::string all;
  Bridge bridge([&](std::string_view bytes) {
                  // Write byte by byte so that an unlocked writer would interleave.
                  for (char c : bytes) all.push_back(c);
                  return true;
                },
                [](std::string_view) { return true; });
  auto writer = [&](const char* type) {
    for (int i = 0; i < 200; ++i) bridge.emit(Json{{"type", type}});
  };
  std::thread a(writer, "a"), b(writer, "b");
  a.join();
  b.join();
  std::size_t lines = 0;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\n', start);
    const std::string line = all.substr(start, end - start);
    EXPECT_TRUE(line == "{\"type\":\"a\"}" || line == "{\"type\":\"b\"}") << line;
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, 400u);
}

}  // namespace
}  // namespace statusdock
