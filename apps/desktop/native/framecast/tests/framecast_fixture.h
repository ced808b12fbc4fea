#pragma once
// Runs framecast as its host does, on a virtual clock that the test moves, and reads its frame
// lines back as JPEG sizes and cursor records.

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/json.h"
#include "testkit/program.h"

namespace framecast_test {

struct JpegSize {
  int width = 0;
  int height = 0;
  std::size_t bytes = 0;
  bool operator==(const JpegSize&) const = default;
};
inline void PrintTo(const JpegSize& s, std::ostream* out) {
  *out << s.width << "x" << s.height << " (" << s.bytes << " bytes)";
}

// The JPEG's size, or none when the text is not base64 of a JPEG.
inline std::optional<JpegSize> jpegSize(const std::string& base64) {
  const auto bytes = base::base64Decode(base64);
  if (!bytes) return std::nullopt;
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  const int failed = tjDecompressHeader3(handle, bytes->data(), bytes->size(), &width, &height, &subsampling, &colourspace);
  tjDestroy(handle);
  if (failed != 0) return std::nullopt;
  return JpegSize{width, height, bytes->size()};
}

// The default desktop on a virtual clock, with sections replaced by `extra`.
inline base::Json scenario(base::Json extra = base::Json::object()) {
  base::Json s{{"clock", {{"virtual", true}}}};
  for (auto& [key, value] : extra.items()) s[key] = value;
  return s;
}

inline testkit::LaunchOptions launch(std::vector<std::string> args, base::Json scenarioJson = scenario()) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("framecast");
  options.args = std::move(args);
  options.scenario = std::move(scenarioJson);
  return options;
}

inline const std::vector<std::string> kLongForm{"1", "cursor-overlay", "30", "0.8", "0", "400000"};
inline std::vector<std::string> longForm(std::string target = {}, std::string mode = "cursor-overlay",
                                         std::string maxDim = "0", std::string maxBytes = "400000") {
  std::vector<std::string> args{"1", std::move(mode), "30", "0.8", std::move(maxDim), std::move(maxBytes)};
  if (!target.empty()) args.push_back(std::move(target));
  return args;
}

// A started program with the helpers the tests share.
class Framecast {
 public:
  explicit Framecast(testkit::LaunchOptions options) : program_(testkit::Program::start(std::move(options))) {}

  testkit::Program& program() { return program_; }
  testkit::ControlChannel& control() { return program_.control(); }

  // Waits until the capture has started (the log line of its stream).
  void waitFor(std::string_view logKind) {
    ASSERT_TRUE(control().waitForLog(logKind)) << "no " << logKind;
  }
  // Requests frames and lets the clock run a few frame times, so that they can arrive.
  void request(std::string_view bytes = "f") {
    program_.write(bytes);
    control().sync();
  }
  // Moves the clock. The program may end on the way (that is what some tests wait for); then
  // the channel closes without a reply.
  void advance(double seconds) {
    try {
      control().advance(seconds);
    } catch (const std::exception&) {
      if (!program_.wait(testkit::Timeout(2000))) throw;
    }
  }
  void run(double seconds = 0.2) { advance(seconds); }

  // Sends a status or error to the live streams; returns how many took it. The program may
  // end before it replies (a stopped stream ends it at once): then none.
  std::optional<int> streamEvent(const char* event) {
    try {
      return control().request({{"cmd", "stream-event"}, {"facet", "capture"}, {"event", event}})["streams"].get<int>();
    } catch (const std::exception&) {
      if (!program_.wait(testkit::Timeout(2000))) throw;
      return std::nullopt;
    }
  }

  // The next line, or none when nothing more comes within a short real-time wait (the clock
  // stands still meanwhile, so nothing more can come).
  std::optional<std::string> line(testkit::Timeout timeout = testkit::Timeout(3000)) {
    return program_.readLine(timeout);
  }
  // Whether the program has written nothing more by now.
  bool silent() { return !program_.readLine(testkit::Timeout(300)); }

  std::optional<testkit::ExitStatus> exitStatus(testkit::Timeout timeout = testkit::kDefaultTimeout) {
    return program_.wait(timeout);
  }
  // Whether the program is still running after a short real-time wait.
  bool running() { return !program_.wait(testkit::Timeout(300)); }

 private:
  testkit::Program program_;
};

}  // namespace framecast_test
