// The stdout writer: sorted compact lines, whole lines under concurrency, and the fixed line
// for an event that cannot be written.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/event_writer.h"

namespace notchbar {
namespace {

struct TempStream {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file{std::tmpfile(), &std::fclose};
  int fd() { return fileno(file.get()); }
  std::string contents() {
    std::fflush(file.get());
    std::rewind(file.get());
    std::string out;
    char buffer[4096];
    while (auto n = std::fread(buffer, 1, sizeof buffer, file.get())) out.append(buffer, n);
    return out;
  }
};

TEST(EventWriter, WritesSortedCompactLines) {
  TempStream out, err;
  EventWriter writer(out.fd(), err.fd());
  writer.emitJson(base::Json{{"type", "hover"}, {"displayId", 1}, {"panel", true}, {"path", "a/b"}});
  EXPECT_EQ(out.contents(), "{\"displayId\":1,\"panel\":true,\"path\":\"a/b\",\"type\":\"hover\"}\n");
  EXPECT_EQ(err.contents(), "");
}

TEST(EventWriter, UnwritableEventLeavesAFixedErrorLine) {
  TempStream out, err;
  EventWriter writer(out.fd(), err.fd());
  writer.emitJson(base::Json{{"type", "layout"}, {"width", std::nan("")}});
  writer.emitJson(base::Json{{"type", "title"}, {"text", std::string("\xff")}});
  EXPECT_EQ(out.contents(), "");
  const std::string line = "{\"type\":\"error\",\"message\":\"Could not encode agent island event.\"}\n";
  EXPECT_EQ(line.size(), 66u);
  EXPECT_EQ(err.contents(), line + line);
}

TEST(EventWriter, LinesFromTwoThreadsStayWhole) {
  TempStream out, err;
  EventWriter writer(out.fd(), err.fd());
  const std::string filler(3000, 'x');
  auto burst = [&](const char* who) {
    for (int i = 0; i < 200; ++i) writer.emitJson(base::Json{{"type", who}, {"n", i}, {"filler", filler}});
  };
  std::thread a(burst, "a"), b(burst, "b");
  a.join();
  b.join();
  std::istringstream lines(out.contents());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_TRUE(base::parseJsonObject(line)) << line.substr(0, 80);
  }
  EXPECT_EQ(count, 400);
}

}  // namespace
}  // namespace notchbar
