#pragma once
// Screen capture of chosen content: the shareable displays and windows, a content filter (one
// window on its own, or a display without some of its windows), a stream configuration, and
// a stream that delivers frames as sample buffers to its outputs on a queue of the caller's
// choosing. Completions run on a queue of the system's choosing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/pixel_surface.h"
#include "platform/runloop.h"
#include "platform/screens.h"

namespace platform::screen_capture {

struct Error {
  int code = 0;
  std::string description;
};

struct Display {
  std::uint32_t displayId = 0;
  Rect frame;  // global display coordinates
};

struct Window {
  std::uint32_t windowId = 0;
  Rect frame;  // global display coordinates
  std::string title;
  std::int32_t ownerPid = 0;
  bool onScreen = true;
};

struct ShareableContent {
  std::vector<Display> displays;
  std::vector<Window> windows;
};

struct ContentOptions {
  bool excludeDesktopWindows = false;
  bool onScreenWindowsOnly = false;
};

using ContentCompletion = std::function<void(std::optional<ShareableContent> content, std::optional<Error> error)>;
void getShareableContent(ContentOptions options, ContentCompletion completion);

// What a stream captures.
struct WindowOnly {
  Window window;
};
struct DisplayExcludingWindows {
  Display display;
  std::vector<Window> excluded;
};
using ContentFilter = std::variant<WindowOnly, DisplayExcludingWindows>;

struct MediaTime {
  std::int64_t value = 0;
  std::int32_t timescale = 0;  // 0: no time
};

struct StreamConfiguration {
  std::size_t width = 1920;
  std::size_t height = 1080;
  MediaTime minimumFrameInterval;  // no time: as fast as the display refreshes
  bool showsCursor = true;
  std::uint32_t pixelFormat = kPixelFormatBGRA;
  int queueDepth = 8;
  bool scalesToFit = false;
  bool preservesAspectRatio = true;
};

enum class OutputType { screen, audio };

// One delivered sample. A sample without an image buffer carries no surface.
struct SampleBuffer {
  bool valid = false;
  bool hasImageBuffer = false;
  SurfaceRef surface;  // the image buffer's shared surface; may be null
};

class Stream;

// Receives samples (on the queue given with addOutput) and, as the stream's delegate, hears
// when the stream stopped by itself with an error.
class StreamOutput {
 public:
  virtual ~StreamOutput() = default;
  virtual void didOutputSampleBuffer(Stream& stream, const SampleBuffer& sample, OutputType type) = 0;
  virtual void didStopWithError(Stream& stream, const Error& error) = 0;
};

class Stream {
 public:
  virtual ~Stream() = default;
  // The delegate is held weakly; outputs added with addOutput are held until the stream goes.
  static std::shared_ptr<Stream> create(ContentFilter filter, StreamConfiguration configuration,
                                        std::weak_ptr<StreamOutput> delegate);
  // False with `error` set when the output cannot be added.
  virtual bool addOutput(std::shared_ptr<StreamOutput> output, OutputType type, std::shared_ptr<Queue> queue,
                         Error* error) = 0;
  using Completion = std::function<void(std::optional<Error> error)>;
  virtual void startCapture(Completion completion) = 0;
  virtual void stopCapture(Completion completion) = 0;
};

}  // namespace platform::screen_capture
