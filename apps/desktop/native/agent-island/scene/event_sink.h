#pragma once

#include <functional>

#include "base/json.h"

namespace notchbar {

// Where an island's events go: one event object with a "type".
using EventSink = std::function<void(base::Json event)>;

}  // namespace notchbar
