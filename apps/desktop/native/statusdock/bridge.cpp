#include "apps/desktop/native/statusdock/bridge.h"

namespace statusdock {

void Bridge::emit(const base::Json& event) {
  if (!out_.writeJson(event)) err_(kEncodeFailure);
}

void Bridge::emitSettings(base::Json patch) {
  emit(base::Json{{"type", "settings"}, {"patch", std::move(patch)}});
}

}  // namespace statusdock
