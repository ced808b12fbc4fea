// One host-stream line of notchbar, as the reader thread decodes and interprets it. An update
// that is applied always names at least one display.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "apps/desktop/native/agent-island/runtime/host_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto command = notchbar::interpretHostLine(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* update = std::get_if<notchbar::ApplyUpdate>(&command); update && update->frames.empty()) std::abort();
  return 0;
}
