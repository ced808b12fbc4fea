#pragma once
// Display streams: the window server pushes frames of one whole display, scaled to the
// requested size, to a handler on a queue. The functions are looked up by name at run time
// (platform/runtime_symbols.h), so a system without them is told apart from one with them:
//   kCreateName -> CreateFunction, kStartName -> StartFunction,
//   kMinimumFrameTimeKeyName and kShowCursorKeyName -> std::string (a property key).
// Properties are a dictionary under those keys: the minimum frame time in seconds (number)
// and whether the pointer is drawn into the frames (boolean).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/pixel_surface.h"
#include "platform/runloop.h"
#include "platform/screens.h"

namespace platform::display_stream {

enum class FrameStatus : int { complete = 0, idle = 1, blank = 2, stopped = 3 };

// What changed since the previous frame; the handler may ignore it.
struct FrameUpdate {
  std::vector<Rect> dirtyRects;
};

// Called on the stream's queue for every frame status. `surface` is null unless the status is
// `complete`; `update` may be null.
using FrameHandler =
    std::function<void(FrameStatus status, std::uint64_t displayTime, SurfaceRef surface, const FrameUpdate* update)>;

// A running or stopped stream; it stops when the last reference goes.
class Stream {
 public:
  virtual ~Stream() = default;
};

// Null when the stream cannot be created (unknown display, bad size or format).
using CreateFunction = std::shared_ptr<Stream> (*)(std::uint32_t display, std::size_t outputWidth,
                                                   std::size_t outputHeight, std::uint32_t pixelFormat,
                                                   const base::Json& properties, Queue& queue, FrameHandler handler);
// 0 on success, otherwise an error code.
using StartFunction = int (*)(Stream& stream);

inline constexpr std::string_view kCreateName = "CGDisplayStreamCreateWithDispatchQueue";
inline constexpr std::string_view kStartName = "CGDisplayStreamStart";
inline constexpr std::string_view kMinimumFrameTimeKeyName = "kCGDisplayStreamMinimumFrameTime";
inline constexpr std::string_view kShowCursorKeyName = "kCGDisplayStreamShowCursor";

}  // namespace platform::display_stream
