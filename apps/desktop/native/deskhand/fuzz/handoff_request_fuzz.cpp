// deskhand's handoff request line, served whole in this process against the default simulated
// desktop on a clock that moves by itself through the operations' pauses. Any bytes get an
// exit status, and a reply only in the form the host reads.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "apps/desktop/native/deskhand/handoff_exchange.h"
#include "apps/desktop/native/deskhand/run_state.h"
#include "base/json.h"
#include "platform/host_stream.h"
#include "platform/process.h"

namespace {

// The one line the operation wrote, if any, must be one JSON object.
void checkReply(int fd) {
  std::string written;
  char buffer[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
  if (written.empty()) return;
  if (written.back() != '\n' || written.find('\n') != written.size() - 1) std::abort();
  written.pop_back();
  if (!base::parseJsonObject(written)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const auto scenario = std::filesystem::temp_directory_path() / ("handoff-fuzz-" + std::to_string(::getpid()) + ".json");
  std::ofstream(scenario) << R"({"clock":{"virtual":true,"autoAdvance":true}})";
  ::setenv("SIMDESK_SCENARIO", scenario.c_str(), 1);
  ::unsetenv("SIMDESK_STATE");
  ::unsetenv("SIMDESK_CONTROL_FD");
  platform::initProcess(*argc, *argv);
  std::filesystem::remove(scenario);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static deskhand::HandoffState state;
  const int in = ::memfd_create("request", MFD_CLOEXEC);
  const int out = ::memfd_create("reply", MFD_CLOEXEC);
  if (in < 0 || out < 0 || ::write(in, data, size) != static_cast<ssize_t>(size)) std::abort();
  ::lseek(in, 0, SEEK_SET);
  {
    platform::LineWriter writer(out);
    (void)deskhand::handoff::serve(state, in, writer);
  }
  checkReply(out);
  ::close(in);
  ::close(out);
  return 0;
}
