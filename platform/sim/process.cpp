#include "platform/process.h"

#include <mutex>

#include "platform/sim/desktop.h"

namespace platform {
namespace {

struct Arguments {
  std::mutex mutex;
  std::vector<std::string> values;
};

Arguments& arguments() {
  static Arguments held;
  return held;
}

}  // namespace

void initProcess(int argc, char** argv) {
  {
    Arguments& held = arguments();
    std::lock_guard lock(held.mutex);
    held.values.assign(argv, argv + argc);
  }
  sim::Desktop::instance();
}

std::vector<std::string> processArguments() {
  Arguments& held = arguments();
  std::lock_guard lock(held.mutex);
  return held.values;
}

}  // namespace platform
