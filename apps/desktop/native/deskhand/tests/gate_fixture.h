#pragma once
// The input gates started by their signed host on a virtual clock, with physical input
// injected through the control channel as the hardware would send it (source process 0,
// source state 1), and other processes' input as a process would post it.

#include <string>

#include "apps/desktop/native/deskhand/tests/input_stream_fixture.h"

namespace deskhand_test {

inline base::Json keyDown(int code) { return {{"type", "keyDown"}, {"key", code}}; }
inline base::Json keyUp(int code) { return {{"type", "keyUp"}, {"key", code}}; }
inline base::Json flagsChanged(int code, std::uint64_t flags) {
  return {{"type", "flagsChanged"}, {"key", code}, {"flags", flags}};
}
inline base::Json mouse(const char* type, int button = 0) {
  return {{"type", type}, {"x", 300}, {"y", 300}, {"button", button}};
}
inline base::Json scroll(int dy, int dx = 0) { return {{"type", "scrollWheel"}, {"dy", dy}, {"dx", dx}}; }
// The same event as another process (the input stream, say) would have posted it.
inline base::Json postedByAProcess(base::Json event) {
  event["sourcePid"] = 4242;
  event["sourceState"] = 70000;
  return event;
}

inline constexpr std::uint64_t kShift = 0x20000;
inline constexpr std::uint64_t kCapsLock = 0x10000;

class GateTest : public InputStreamTest {
 protected:
  // Whether the event reached the applications.
  static bool inject(testkit::Program& p, base::Json event) {
    event["cmd"] = "inject";
    return p.control().requestOk(std::move(event)).at("delivered").get<bool>();
  }
  // For an event that may end the program before the reply comes.
  static void injectThroughTheEnd(testkit::Program& p, base::Json event) {
    event["cmd"] = "inject";
    requestThroughTheEnd(p, std::move(event));
  }

 public:
  void makeTheCallerGo(testkit::Program& p) {
    p.control().set("codeSigning", {{"signatures", {{hostExecutable(), nullptr}}}});
  }
};

}  // namespace deskhand_test
