// One host-stream line of statusdock, as the reader thread decodes it: any bytes give an
// effect, and a line that does not decode gives an error event with a message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "apps/desktop/native/statusdock/host_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto effect = statusdock::interpretLine(std::string_view(reinterpret_cast<const char*>(data), size));
  if (effect.kind == statusdock::LineEffect::Kind::error && effect.errorMessage.empty()) std::abort();
  if (effect.kind == statusdock::LineEffect::Kind::update && !effect.view) std::abort();
  return 0;
}
