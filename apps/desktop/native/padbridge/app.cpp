#include "apps/desktop/native/padbridge/app.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "apps/desktop/native/padbridge/commands.h"
#include "apps/desktop/native/padbridge/reporter.h"
#include "platform/host_stream.h"
#include "platform/runloop.h"

namespace padbridge {
namespace {

// Command lines are a few words; anything longer is no command.
constexpr std::size_t kMaxLineBytes = 4096;

// "stop" and the end of input end the process at once, without waiting for the USB driver:
// the system releases the device with the process (a quick exit, so it takes back what the
// process showed the session too).
[[noreturn]] void endProcess() { std::quick_exit(0); }

}  // namespace

int runPadbridge() {
  // Sorted keys and escaped slashes; a record that cannot be written is dropped.
  auto out = std::make_shared<platform::LineWriter>(STDOUT_FILENO, base::JsonWriteOptions{true, true});
  auto reporter = std::make_shared<XboxGamepadReporter>([out](const base::Json& record) { (void)out->writeJson(record); });
  // The first records go out before any command is read.
  reporter->start();

  std::weak_ptr<XboxGamepadReporter> weak = reporter;
  auto onReporter = [weak](void (*effect)(XboxGamepadReporter&)) -> platform::Block {
    return [weak, effect] {
      if (auto self = weak.lock()) effect(*self);
    };
  };
  platform::LineReader reader(
      STDIN_FILENO, {kMaxLineBytes, base::LineSplitter::CarriageReturn::kept}, "padbridge.stdin",
      [onReporter](const platform::Line& line) -> platform::Block {
        if (line.overlong) return {};
        const auto command = parseCommand(line.text);
        if (!command) return {};
        switch (*command) {
          case Command::stop:
            endProcess();
          case Command::probe:
            return onReporter([](XboxGamepadReporter& r) { r.refresh(); });
          case Command::switch2UsbOn:
            return onReporter([](XboxGamepadReporter& r) { r.setSwitch2UsbWanted(true); });
          case Command::switch2UsbOff:
            return onReporter([](XboxGamepadReporter& r) { r.setSwitch2UsbWanted(false); });
        }
        return {};
      },
      [] { endProcess(); });
  platform::runMain();
  return 0;
}

}  // namespace padbridge
