#pragma once
// PNG encoding of RGBA pixels (for cursor images).

#include <optional>
#include <string>

#include "platform/cursor.h"

namespace framecast {

// None when the bitmap is empty or cannot be encoded.
std::optional<std::string> encodePng(const platform::cursor::Bitmap& bitmap);

}  // namespace framecast
