#include "apps/desktop/native/framecast/entry.h"

#include <csignal>
#include <cstdlib>

#include "apps/desktop/native/framecast/capture_sources.h"
#include "apps/desktop/native/framecast/frame_encoder.h"
#include "apps/desktop/native/framecast/jpeg_codec.h"
#include "apps/desktop/native/framecast/stdin_requests.h"
#include "platform/displays.h"
#include "platform/permissions.h"
#include "platform/user_activity.h"

namespace framecast {
namespace {

constexpr int kExitRefused = 2;
constexpr int kExitNoPermission = 3;
constexpr int kExitNoDisplayStream = 4;
constexpr int kExitCaptureFailed = 5;
constexpr auto kShutdownTimeout = std::chrono::nanoseconds(5'000'000'000);
constexpr const char* kActivityReason = "Tavik remote desktop viewer";

}  // namespace

int run(std::span<const std::string> args) {
  const auto parsed = parseCaptureArguments(args);
  if (!parsed || !platform::displays::isOnline(parsed->displayId)) return kExitRefused;
  const CaptureOptions options = *parsed;

  if (!platform::permissions::isGranted(platform::permissions::kScreenRecording)) return kExitNoPermission;
  platform::declareLocalUserActivity(kActivityReason);

  const bool plainDisplay = options.windowId == 0 && options.excludeIds.empty();
  const auto functions = resolveDisplayStreamFunctions();
  if (plainDisplay && !functions) return kExitNoDisplayStream;

  const DisplayGeometry geometry{platform::displays::pointsWide(options.displayId),
                                 platform::displays::pointsHigh(options.displayId), [&]() -> std::optional<PixelSize> {
                                   const auto mode = platform::displays::currentMode(options.displayId);
                                   if (!mode) return std::nullopt;
                                   return PixelSize{mode->pixelWidth, mode->pixelHeight};
                                 }()};
  if (geometry.widthPoints == 0 || geometry.heightPoints == 0) return kExitRefused;
  const FrameSizing sizing = computeFrameSizing(options, geometry);

  auto captureQueue = std::shared_ptr<platform::Queue>(platform::makeSerialQueue("tavik.desktop.capture"));
  // At once, with no static destructors run under the capture threads; the handlers kept for a
  // quick exit still run, so the system takes back what the process showed the session.
  auto lifetime = CaptureLifetime::create(kShutdownTimeout, [](int code) { std::quick_exit(code); });
  lifetime->observeTerminationSignals();

  // One compressor for the process: its handle and buffer are made once.
  auto compressor = std::make_shared<JpegCompressor>();
  const FrameEncoder encoder(EncoderSettings{options.quality, options.maxBytes, options.cursorOverlay},
                             [compressor](const ImageView& image, double quality) {
                               return compressor->compress(image, quality);
                             });
  auto store = std::make_shared<CaptureFrameStore>(
      options.onDemand, [encoder](const platform::PixelSurface& surface) { return encoder.encode(surface); });
  RequestState requests;
  auto delivery = std::make_shared<FrameDelivery>(
      DeliverySettings{options.cursorOverlay, options.windowId, options.displayId, 1}, *store, requests, lifetime,
      captureQueue);
  requests.lastRequest.store(wallSeconds());

  const CaptureContext context{options, sizing, captureQueue, lifetime, makeFrameHandler(lifetime, store, delivery)};
  std::shared_ptr<platform::display_stream::Stream> displayStream;
  if (options.windowId != 0) {
    startWindowSource(context);
  } else if (!options.excludeIds.empty()) {
    startExclusionSource(context);
  } else {
    displayStream = startDisplaySource(context, *functions);
    if (!displayStream) return kExitCaptureFailed;
  }

  if (options.cursorOverlay) captureQueue->async([delivery] { delivery->requestCursorSnapshot(); });

  // A write to a closed standard output then fails instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  const auto reader = startRequestReader(0, requests, lifetime, [captureQueue, delivery] {
    captureQueue->async([delivery] {
      delivery->markRequested();
      delivery->deliverFrame();
    });
  });
  const auto watchdog = startIdleWatchdog(requests, lifetime);

  // Serves the main queue (cursor snapshots) until the lifetime ends the process.
  for (;;) platform::runMain();
}

}  // namespace framecast
