#include "apps/desktop/native/statusdock/host_protocol.h"

#include <algorithm>
#include <iterator>

namespace statusdock {

LineEffect interpretLine(std::string_view line) {
  LineEffect effect;
  std::string error;
  auto incoming = decodeIncoming(line, error);
  if (!incoming) {
    effect.kind = LineEffect::Kind::error;
    effect.errorMessage = std::string(kDecodeErrorPrefix) + error;
    return effect;
  }
  if (incoming->type == "update") {
    // An update without a view changes nothing.
    if (incoming->view) {
      effect.kind = LineEffect::Kind::update;
      effect.view = std::move(incoming->view);
    }
  } else if (incoming->type == "open") {
    effect.kind = LineEffect::Kind::open;
  } else if (incoming->type == "shutdown") {
    effect.kind = LineEffect::Kind::shutdown;
  }
  return effect;
}

LineEffect overlongLine(std::size_t maxLineBytes) {
  LineEffect effect;
  effect.kind = LineEffect::Kind::error;
  effect.errorMessage = std::string(kDecodeErrorPrefix) + "the line is longer than " +
                        std::to_string(maxLineBytes) + " bytes";
  return effect;
}

std::optional<std::string> previewPath(const std::vector<std::string>& args) {
  const auto flag = std::find(args.begin(), args.end(), "--preview");
  if (flag == args.end() || std::next(flag) == args.end()) return std::nullopt;
  return *std::next(flag);
}

}  // namespace statusdock
