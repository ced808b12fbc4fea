#pragma once
// Where frames come from: the plain display source (a display stream of the whole display),
// the window source (one window on its own) and the exclusion source (the display without the
// listed windows). All of them hand every frame to one frame handler on the capture queue.

#include <memory>
#include <optional>
#include <string>

#include "apps/desktop/native/framecast/capture_lifetime.h"
#include "apps/desktop/native/framecast/capture_options.h"
#include "apps/desktop/native/framecast/frame_delivery.h"
#include "apps/desktop/native/framecast/frame_sizing.h"
#include "apps/desktop/native/framecast/frame_store.h"
#include "platform/display_stream.h"

namespace framecast {

// The display-stream names, resolved at run time; none when any of the four is missing.
struct DisplayStreamFunctions {
  platform::display_stream::CreateFunction create = nullptr;
  platform::display_stream::StartFunction start = nullptr;
  std::string minimumFrameTimeKey;
  std::string showCursorKey;
};
std::optional<DisplayStreamFunctions> resolveDisplayStreamFunctions();

struct CaptureContext {
  CaptureOptions options;
  FrameSizing sizing;
  std::shared_ptr<platform::Queue> captureQueue;
  std::shared_ptr<CaptureLifetime> lifetime;
  platform::display_stream::FrameHandler handler;
};

// The frame handler for every source: blank clears the store, stopped ends the program with
// code 5, a complete frame goes to the store and the delivery step.
platform::display_stream::FrameHandler makeFrameHandler(std::shared_ptr<CaptureLifetime> lifetime,
                                                        std::shared_ptr<CaptureFrameStore> store,
                                                        std::shared_ptr<FrameDelivery> delivery);

// Started at once; null when the stream cannot be created or started. The stream lives for the
// rest of the process.
std::shared_ptr<platform::display_stream::Stream> startDisplaySource(const CaptureContext& context,
                                                                     const DisplayStreamFunctions& functions);
// Started asynchronously; failures end the program with code 5 through the lifetime.
void startWindowSource(const CaptureContext& context);
void startExclusionSource(const CaptureContext& context);

}  // namespace framecast
