// Screen capture of chosen content: shareable content read from the screens and windows facets,
// and streams that draw their filter's picture with the compositor once per minimum frame
// interval while it changes. The capture facet decides how queries, starts and stops answer.

#include <mutex>
#include <set>

#include "platform/displays.h"
#include "platform/screen_capture.h"
#include "platform/sim/capture_facet.h"
#include "platform/sim/drawing.h"
#include "platform/sim/surface_pool.h"

namespace platform::screen_capture {
namespace {

using sim::CaptureBehaviour;

// Error codes as the capture system numbers them.
constexpr int kErrorFailedToStart = -3802;
constexpr int kErrorContentUnavailable = -3801;
constexpr int kErrorStopFailed = -3808;
constexpr int kErrorInternal = -3805;

base::Json filterJson(const ContentFilter& filter) {
  if (const auto* window = std::get_if<WindowOnly>(&filter)) return {{"window", window->window.windowId}};
  const auto& display = std::get<DisplayExcludingWindows>(filter);
  base::Json excluded = base::Json::array();
  for (const auto& w : display.excluded) excluded.push_back(w.windowId);
  return {{"display", display.display.displayId}, {"excluded", std::move(excluded)}};
}

class SimStream final : public Stream, public sim::LiveStream, public std::enable_shared_from_this<SimStream> {
 public:
  SimStream(ContentFilter filter, StreamConfiguration configuration, std::weak_ptr<StreamOutput> delegate)
      : filter_(std::move(filter)),
        config_(configuration),
        delegate_(std::move(delegate)),
        pool_(configuration.width, configuration.height, static_cast<std::size_t>(std::max(1, configuration.queueDepth))) {
    if (const auto* display = std::get_if<DisplayExcludingWindows>(&filter_)) {
      for (const auto& w : display->excluded) excluded_.insert(w.windowId);
    }
  }

  bool addOutput(std::shared_ptr<StreamOutput> output, OutputType type, std::shared_ptr<Queue> queue,
                 Error* error) override {
    if (sim::captureBehaviour().addOutputFails || !output || !queue) {
      if (error) *error = Error{kErrorInternal, "the output could not be added"};
      return false;
    }
    std::lock_guard lock(mutex_);
    outputs_.push_back(Output{std::move(output), type, std::move(queue)});
    return true;
  }

  void startCapture(Completion completion) override {
    const auto behaviour = sim::captureBehaviour();
    std::weak_ptr<SimStream> weak = shared_from_this();
    const auto& drawing = sim::drawingLibrary();
    auto finish = [weak, completion = std::move(completion), fails = behaviour.start == CaptureBehaviour::Start::fail,
                   cannotDraw = drawing.drawing == nullptr, why = drawing.error] {
      auto self = weak.lock();
      if (cannotDraw) {
        completion(Error{kErrorFailedToStart, "the stream failed to start: this process cannot draw: " + why});
        return;
      }
      if (fails || !self) {
        completion(Error{kErrorFailedToStart, "the stream failed to start"});
        return;
      }
      self->begin();
      completion(std::nullopt);
    };
    sim::Desktop::instance().log("capture-stream-start-requested", {{"filter", filterJson(filter_)}});
    switch (behaviour.start) {
      case CaptureBehaviour::Start::never:
        return;
      case CaptureBehaviour::Start::delayed:
        globalQueue().asyncAfter(platform::seconds(behaviour.startDelay), std::move(finish));
        return;
      case CaptureBehaviour::Start::ok:
      case CaptureBehaviour::Start::fail:
        globalQueue().async(std::move(finish));
        return;
    }
  }

  void stopCapture(Completion completion) override {
    const auto behaviour = sim::captureBehaviour();
    sim::Desktop::instance().log("capture-stream-stop-requested", {{"filter", filterJson(filter_)}});
    if (behaviour.stop == CaptureBehaviour::Stop::never) return;
    end();
    const bool fails = behaviour.stop == CaptureBehaviour::Stop::error;
    sim::Desktop::instance().log("capture-stream-stopped", {{"filter", filterJson(filter_)}, {"error", fails}});
    globalQueue().async([completion = std::move(completion), fails] {
      completion(fails ? std::optional<Error>(Error{kErrorStopFailed, "the stream did not stop cleanly"}) : std::nullopt);
    });
  }

  bool inject(const std::string& event) override {
    if (event != "error" || !end()) return false;
    sim::Desktop::instance().log("capture-stream-stopped", {{"filter", filterJson(filter_)}, {"error", true}});
    std::weak_ptr<SimStream> weak = shared_from_this();
    globalQueue().async([weak] {
      auto self = weak.lock();
      if (!self) return;
      if (auto delegate = self->delegate_.lock()) delegate->didStopWithError(*self, Error{kErrorInternal, "the stream stopped"});
    });
    return true;
  }

  base::Json describe() const override {
    std::lock_guard lock(mutex_);
    return {{"kind", "screenCapture"},
            {"filter", filterJson(filter_)},
            {"width", config_.width},
            {"height", config_.height},
            {"showsCursor", config_.showsCursor},
            {"minimumFrameInterval", {config_.minimumFrameInterval.value, config_.minimumFrameInterval.timescale}},
            {"queueDepth", config_.queueDepth},
            {"scalesToFit", config_.scalesToFit},
            {"preservesAspectRatio", config_.preservesAspectRatio},
            {"running", running_},
            {"frames", frames_}};
  }

  void logCreated() const { sim::Desktop::instance().log("capture-stream-created", describe()); }

 private:
  struct Output {
    std::shared_ptr<StreamOutput> output;
    OutputType type;
    std::shared_ptr<Queue> queue;
  };

  double frameInterval() const {
    const auto& t = config_.minimumFrameInterval;
    return t.timescale > 0 && t.value > 0 ? static_cast<double>(t.value) / t.timescale : 1.0 / 60;
  }

  void begin() {
    std::lock_guard lock(mutex_);
    if (running_) return;
    running_ = true;
    sim::Desktop::instance().log("capture-stream-started", {{"filter", filterJson(filter_)}});
    std::weak_ptr<SimStream> weak = shared_from_this();
    for (const auto& output : outputs_) {
      if (output.type != OutputType::screen) continue;
      timers_.push_back(scheduleTimer(*output.queue, platform::seconds(frameInterval()), true, [weak, target = output.output] {
        if (auto self = weak.lock()) self->tick(*target);
      }));
    }
  }

  // Returns whether the stream was running.
  bool end() {
    std::vector<std::unique_ptr<Timer>> timers;
    std::lock_guard lock(mutex_);
    const bool was = running_;
    running_ = false;
    timers = std::move(timers_);
    for (auto& timer : timers) timer->cancel();
    return was;
  }

  // On the output's queue.
  void tick(StreamOutput& output) {
    {
      std::lock_guard lock(mutex_);
      if (!running_) return;
    }
    const sim::Scene scene = sim::readScene(config_.showsCursor);
    const sim::SimWindow* window = nullptr;
    Rect area;
    if (const auto* target = std::get_if<WindowOnly>(&filter_)) {
      for (const auto& w : scene.windows) {
        if (w.info.number == target->window.windowId && w.info.onScreen) window = &w;
      }
      if (!window) return;  // closed or minimised: nothing to show
    } else {
      const auto displayId = std::get<DisplayExcludingWindows>(filter_).display.displayId;
      if (!displays::isOnline(displayId)) return;
      area = displays::bounds(displayId);
    }
    const std::string signature = scene.signature() + "@" + std::to_string(area.x) + "," + std::to_string(area.y);
    if (signature == lastSignature_) return;
    SurfaceRef surface = pool_.next();
    if (!surface) return;
    const sim::Drawing& drawing = *sim::drawingLibrary().drawing;  // started only where it loaded
    if (window) {
      drawing.drawWindowAlone(*window, scene.dark, *surface);
    } else {
      drawing.drawArea(scene, area, excluded_, *surface);
    }
    lastSignature_ = signature;
    {
      std::lock_guard lock(mutex_);
      ++frames_;
    }
    output.didOutputSampleBuffer(*this, SampleBuffer{true, true, std::move(surface)}, OutputType::screen);
  }

  const ContentFilter filter_;
  const StreamConfiguration config_;
  const std::weak_ptr<StreamOutput> delegate_;
  std::set<std::uint32_t> excluded_;
  sim::SurfacePool pool_;          // used on the output queue only
  std::string lastSignature_;  // used on the output queue only
  mutable std::mutex mutex_;
  std::vector<Output> outputs_;
  std::vector<std::unique_ptr<Timer>> timers_;
  bool running_ = false;
  std::uint64_t frames_ = 0;
};

ShareableContent readContent(ContentOptions options) {
  ShareableContent content;
  const auto screens = currentScreens();
  for (const auto& screen : screens.screens) {
    if (const auto* number = std::get_if<std::int64_t>(&screen.displayNumber); number && *number >= 0) {
      const auto id = static_cast<std::uint32_t>(*number);
      content.displays.push_back(Display{id, displays::bounds(id)});
    }
  }
  const sim::Scene scene = sim::readScene(false);
  for (const auto& w : scene.windows) {
    if (options.excludeDesktopWindows && w.desktopElement) continue;
    if (options.onScreenWindowsOnly && !w.info.onScreen) continue;
    content.windows.push_back(Window{w.info.number, w.info.bounds, w.info.title, w.info.ownerPid, w.info.onScreen});
  }
  return content;
}

}  // namespace

void getShareableContent(ContentOptions options, ContentCompletion completion) {
  const bool fails = sim::captureBehaviour().contentFails;
  sim::Desktop::instance().log("shareable-content-requested",
                               {{"excludeDesktopWindows", options.excludeDesktopWindows},
                                {"onScreenWindowsOnly", options.onScreenWindowsOnly}});
  globalQueue().async([options, fails, completion = std::move(completion)] {
    if (fails) {
      completion(std::nullopt, Error{kErrorContentUnavailable, "the shareable content is not available"});
      return;
    }
    completion(readContent(options), std::nullopt);
  });
}

std::shared_ptr<Stream> Stream::create(ContentFilter filter, StreamConfiguration configuration,
                                       std::weak_ptr<StreamOutput> delegate) {
  auto stream = std::make_shared<SimStream>(std::move(filter), configuration, std::move(delegate));
  sim::registerLiveStream(stream);
  stream->logCreated();
  return stream;
}

}  // namespace platform::screen_capture
