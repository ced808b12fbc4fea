// Display streams: frames of a whole display, drawn by the compositor at the stream's size and
// handed to the handler on the stream's queue once per minimum frame time, as long as the
// picture changed (an idle status otherwise). Created and started through the names looked
// up at run time; the capture facet can make creation or start fail and inject statuses.

#include <atomic>
#include <mutex>

#include "platform/display_stream.h"
#include "platform/displays.h"
#include "platform/sim/capture_facet.h"
#include "platform/sim/drawing.h"
#include "platform/sim/surface_pool.h"
#include "platform/sim/symbols.h"

namespace platform::sim {
namespace {

using display_stream::FrameStatus;

constexpr std::size_t kQueueDepth = 3;

class SimDisplayStream final : public display_stream::Stream,
                               public LiveStream,
                               public std::enable_shared_from_this<SimDisplayStream> {
 public:
  SimDisplayStream(std::uint32_t display, std::size_t width, std::size_t height, double minimumFrameTime,
                   bool showCursor, Queue& queue, display_stream::FrameHandler handler)
      : display_(display),
        width_(width),
        height_(height),
        minimumFrameTime_(minimumFrameTime),
        showCursor_(showCursor),
        queue_(queue),
        handler_(std::move(handler)),
        pool_(width, height, kQueueDepth) {}

  int start() {
    std::lock_guard lock(mutex_);
    if (timer_ || stopped_) return 0;
    std::weak_ptr<SimDisplayStream> weak = shared_from_this();
    timer_ = scheduleTimer(queue_, platform::seconds(minimumFrameTime_), true, [weak] {
      if (auto self = weak.lock()) self->tick();
    });
    Desktop::instance().log("display-stream-started", {{"display", display_}});
    return 0;
  }

  // The status reaches the handler at once, between frames.
  bool inject(const std::string& event) override {
    if (event == "error") return false;
    {
      std::lock_guard lock(mutex_);
      if (!timer_) return false;
    }
    const auto status = event == "idle" ? FrameStatus::idle : event == "blank" ? FrameStatus::blank : FrameStatus::stopped;
    std::weak_ptr<SimDisplayStream> weak = shared_from_this();
    queue_.async([weak, status] {
      if (auto self = weak.lock()) self->deliverStatus(status);
    });
    return true;
  }

  base::Json describe() const override {
    std::lock_guard lock(mutex_);
    return {{"kind", "display"}, {"display", display_},   {"width", width_},        {"height", height_},
            {"showCursor", showCursor_}, {"running", timer_ != nullptr}, {"frames", frames_}};
  }

 private:
  // On the stream's queue.
  void deliverStatus(FrameStatus status) {
    // After a blank or idle status the next frame is drawn whether or not the picture changed.
    lastSignature_.clear();
    if (status == FrameStatus::stopped) stop();
    handler_(status, static_cast<std::uint64_t>(monotonicNow().time_since_epoch().count()), nullptr, nullptr);
  }

  // On the stream's queue.
  void tick() {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
    }
    const auto time = static_cast<std::uint64_t>(monotonicNow().time_since_epoch().count());
    if (!displays::isOnline(display_)) {
      stop();
      handler_(FrameStatus::stopped, time, nullptr, nullptr);
      return;
    }
    const Rect area = displays::bounds(display_);
    const Drawing& drawing = *drawingLibrary().drawing;  // a stream is made only where it loaded
    const Scene scene = readScene(showCursor_);
    const std::string signature = scene.signature() + "@" + std::to_string(area.x) + "," + std::to_string(area.y);
    SurfaceRef surface = signature == lastSignature_ ? nullptr : pool_.next();
    if (!surface) {
      handler_(FrameStatus::idle, time, nullptr, nullptr);
      return;
    }
    drawing.drawArea(scene, area, {}, *surface);
    lastSignature_ = signature;
    {
      std::lock_guard lock(mutex_);
      ++frames_;
    }
    const display_stream::FrameUpdate update{{Rect{0, 0, static_cast<double>(width_), static_cast<double>(height_)}}};
    handler_(FrameStatus::complete, time, std::move(surface), &update);
  }

  void stop() {
    std::unique_ptr<Timer> timer;
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      timer = std::move(timer_);
    }
    if (timer) timer->cancel();
  }

  const std::uint32_t display_;
  const std::size_t width_;
  const std::size_t height_;
  const double minimumFrameTime_;
  const bool showCursor_;
  Queue& queue_;
  const display_stream::FrameHandler handler_;
  SurfacePool pool_;              // used on the queue only
  std::string lastSignature_;     // used on the queue only
  mutable std::mutex mutex_;
  std::unique_ptr<Timer> timer_;
  bool stopped_ = false;
  std::uint64_t frames_ = 0;
};

std::shared_ptr<display_stream::Stream> create(std::uint32_t display, std::size_t outputWidth, std::size_t outputHeight,
                                               std::uint32_t pixelFormat, const base::Json& properties, Queue& queue,
                                               display_stream::FrameHandler handler) {
  // A process that cannot draw has no frames to give.
  if (captureBehaviour().displayStreamCreateFails || !displays::isOnline(display) || outputWidth == 0 ||
      outputHeight == 0 || pixelFormat != kPixelFormatBGRA || !handler || !drawingLibrary().drawing) {
    return nullptr;
  }
  double minimumFrameTime = 1.0 / 60;
  bool showCursor = true;
  if (properties.is_object()) {
    const auto frameTime = properties.find(std::string(display_stream::kMinimumFrameTimeKeyName));
    if (frameTime != properties.end() && frameTime->is_number() && frameTime->get<double>() > 0) {
      minimumFrameTime = frameTime->get<double>();
    }
    const auto cursor = properties.find(std::string(display_stream::kShowCursorKeyName));
    if (cursor != properties.end() && cursor->is_boolean()) showCursor = cursor->get<bool>();
  }
  auto stream = std::make_shared<SimDisplayStream>(display, outputWidth, outputHeight, minimumFrameTime, showCursor,
                                                   queue, std::move(handler));
  registerLiveStream(stream);
  Desktop::instance().log("display-stream-created", {{"display", display},
                                                     {"width", outputWidth},
                                                     {"height", outputHeight},
                                                     {"minimumFrameTime", minimumFrameTime},
                                                     {"showCursor", showCursor},
                                                     {"queue", queue.label()}});
  return stream;
}

int start(display_stream::Stream& stream) {
  if (const int error = captureBehaviour().displayStreamStartError; error != 0) return error;
  return static_cast<SimDisplayStream&>(stream).start();
}

const display_stream::CreateFunction kCreate = &create;
const display_stream::StartFunction kStart = &start;
const std::string kMinimumFrameTimeKey(display_stream::kMinimumFrameTimeKeyName);
const std::string kShowCursorKey(display_stream::kShowCursorKeyName);

SIMDESK_SYMBOL(DisplayStreamCreate, display_stream::kCreateName, &kCreate);
SIMDESK_SYMBOL(DisplayStreamStart, display_stream::kStartName, &kStart);
SIMDESK_SYMBOL(DisplayStreamMinimumFrameTime, display_stream::kMinimumFrameTimeKeyName, &kMinimumFrameTimeKey);
SIMDESK_SYMBOL(DisplayStreamShowCursor, display_stream::kShowCursorKeyName, &kShowCursorKey);

}  // namespace
}  // namespace platform::sim
