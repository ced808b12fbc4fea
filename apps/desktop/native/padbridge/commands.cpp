#include "apps/desktop/native/padbridge/commands.h"

#include "base/text.h"

namespace padbridge {

std::optional<Command> parseCommand(std::string_view line) {
  const std::string_view word = base::trimWhiteSpace(line);
  if (word == "stop") return Command::stop;
  if (word == "probe") return Command::probe;
  if (word == "switch2-usb on") return Command::switch2UsbOn;
  if (word == "switch2-usb off") return Command::switch2UsbOff;
  return std::nullopt;
}

}  // namespace padbridge
