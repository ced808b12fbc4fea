#include "apps/desktop/native/framecast/capture_sources.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/runtime_symbols.h"
#include "platform/screen_capture.h"

namespace framecast {
namespace {

namespace sc = platform::screen_capture;
using platform::display_stream::FrameStatus;

constexpr int kQueueDepth = 3;

// Links a capture stream to the frame handler and, as its delegate, to the lifetime.
class PrivacyCaptureOutput final : public sc::StreamOutput {
 public:
  PrivacyCaptureOutput(platform::display_stream::FrameHandler handler, std::shared_ptr<CaptureLifetime> lifetime)
      : handler_(std::move(handler)), lifetime_(std::move(lifetime)) {}

  void setStream(std::shared_ptr<sc::Stream> stream) {
    std::lock_guard lock(mutex_);
    stream_ = std::move(stream);
  }

  void didOutputSampleBuffer(sc::Stream&, const sc::SampleBuffer& sample, sc::OutputType type) override {
    if (type != sc::OutputType::screen || lifetime_->stopping()) return;
    // Statuses attached to the sample are not read: a valid sample with an image is a frame.
    if (!sample.valid || !sample.hasImageBuffer) return;
    handler_(FrameStatus::complete, 0, sample.surface, nullptr);
  }

  void didStopWithError(sc::Stream&, const sc::Error&) override { lifetime_->requestExit(5); }

 private:
  const platform::display_stream::FrameHandler handler_;
  const std::shared_ptr<CaptureLifetime> lifetime_;
  std::mutex mutex_;
  std::shared_ptr<sc::Stream> stream_;
};

sc::StreamConfiguration baseConfiguration(const CaptureContext& context, PixelSize size, bool showsCursor) {
  sc::StreamConfiguration config;
  config.width = size.width;
  config.height = size.height;
  config.minimumFrameInterval = sc::MediaTime{1, context.options.fps};
  config.showsCursor = showsCursor;
  config.pixelFormat = platform::kPixelFormatBGRA;
  config.queueDepth = kQueueDepth;
  return config;
}

// Output, stream, and start: the same for both capture-stream sources. On the lifetime queue.
void runStream(const CaptureContext& context, sc::ContentFilter filter, sc::StreamConfiguration config) {
  auto output = std::make_shared<PrivacyCaptureOutput>(context.handler, context.lifetime);
  auto stream = sc::Stream::create(std::move(filter), config, output);
  output->setStream(stream);
  sc::Error error;
  if (!stream->addOutput(output, sc::OutputType::screen, context.captureQueue, &error)) {
    context.lifetime->requestExit(5);
    return;
  }
  // The stream holds the output and the output holds the stream: both live as long as the
  // process, whatever the lifetime does with its own reference.
  context.lifetime->startStream(std::move(stream));
}

// Runs `then` on the lifetime queue with the content, unless an exit was requested meanwhile;
// a failed query ends the program with code 5.
void withShareableContent(const CaptureContext& context, sc::ContentOptions options,
                          std::function<void(const sc::ShareableContent&)> then) {
  sc::getShareableContent(options, [context, then = std::move(then)](std::optional<sc::ShareableContent> content,
                                                                      std::optional<sc::Error> error) {
    context.lifetime->queue().async([context, then, content = std::move(content), failed = error.has_value()] {
      if (context.lifetime->stopping()) return;
      if (failed || !content) {
        context.lifetime->requestExit(5);
        return;
      }
      then(*content);
    });
  });
}

std::vector<std::string> splitOnComma(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

std::optional<DisplayStreamFunctions> resolveDisplayStreamFunctions() {
  namespace ds = platform::display_stream;
  const auto* create = platform::lookupSymbolAs<ds::CreateFunction>(ds::kCreateName);
  const auto* start = platform::lookupSymbolAs<ds::StartFunction>(ds::kStartName);
  const auto* frameTimeKey = platform::lookupSymbolAs<std::string>(ds::kMinimumFrameTimeKeyName);
  const auto* cursorKey = platform::lookupSymbolAs<std::string>(ds::kShowCursorKeyName);
  if (!create || !*create || !start || !*start || !frameTimeKey || !cursorKey) return std::nullopt;
  return DisplayStreamFunctions{*create, *start, *frameTimeKey, *cursorKey};
}

platform::display_stream::FrameHandler makeFrameHandler(std::shared_ptr<CaptureLifetime> lifetime,
                                                        std::shared_ptr<CaptureFrameStore> store,
                                                        std::shared_ptr<FrameDelivery> delivery) {
  return [lifetime, store, delivery](FrameStatus status, std::uint64_t, platform::SurfaceRef surface,
                                     const platform::display_stream::FrameUpdate*) {
    if (lifetime->stopping()) return;
    if (status == FrameStatus::blank) {
      store->clear();
    } else if (status == FrameStatus::stopped) {
      lifetime->requestExit(5);
    } else if (status == FrameStatus::complete && surface) {
      store->acceptSurface(surface);
      delivery->deliverFrame();
    }
  };
}

std::shared_ptr<platform::display_stream::Stream> startDisplaySource(const CaptureContext& context,
                                                                     const DisplayStreamFunctions& functions) {
  const base::Json properties{{functions.minimumFrameTimeKey, 1.0 / context.options.fps},
                              {functions.showCursorKey, !context.options.cursorOverlay}};
  auto stream = functions.create(context.options.displayId, context.sizing.output.width, context.sizing.output.height,
                                 platform::kPixelFormatBGRA, properties, *context.captureQueue, context.handler);
  if (!stream || functions.start(*stream) != 0) return nullptr;
  return stream;
}

void startWindowSource(const CaptureContext& context) {
  withShareableContent(context, sc::ContentOptions{.excludeDesktopWindows = true, .onScreenWindowsOnly = true},
                       [context](const sc::ShareableContent& content) {
                         const sc::Window* window = nullptr;
                         for (const auto& candidate : content.windows) {
                           if (candidate.windowId == context.options.windowId) window = &candidate;
                         }
                         if (!window || window->frame.width < 1 || window->frame.height < 1) {
                           context.lifetime->requestExit(5);
                           return;
                         }
                         const PixelSize size = windowCaptureSize(window->frame.width, window->frame.height, context.sizing);
                         auto config = baseConfiguration(context, size, false);
                         config.scalesToFit = true;
                         config.preservesAspectRatio = false;
                         runStream(context, sc::WindowOnly{*window}, config);
                       });
}

void startExclusionSource(const CaptureContext& context) {
  const auto wanted = splitOnComma(context.options.excludeIds);
  withShareableContent(context, sc::ContentOptions{.excludeDesktopWindows = false, .onScreenWindowsOnly = false},
                       [context, wanted](const sc::ShareableContent& content) {
                         const sc::Display* display = nullptr;
                         for (const auto& candidate : content.displays) {
                           if (candidate.displayId == context.options.displayId) display = &candidate;
                         }
                         std::vector<sc::Window> excluded;
                         for (const auto& window : content.windows) {
                           const auto number = std::to_string(window.windowId);
                           if (std::find(wanted.begin(), wanted.end(), number) != wanted.end()) {
                             excluded.push_back(window);
                           }
                         }
                         // The display is never captured without its filter: when every listed
                         // window has gone, the program ends instead.
                         if (!display || excluded.empty()) {
                           context.lifetime->requestExit(5);
                           return;
                         }
                         const auto config = baseConfiguration(context, context.sizing.output, !context.options.cursorOverlay);
                         runStream(context, sc::DisplayExcludingWindows{*display, std::move(excluded)}, config);
                       });
}

}  // namespace framecast
