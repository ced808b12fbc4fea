#pragma once
// Writing frames: one line per request, as soon as a JPEG is at hand. The short form writes the
// JPEG as base64; the long form writes {"jpeg": base64, "cursor": record or null} with the
// newest cursor snapshot and asks for the next one. Lives on the capture queue; snapshots are
// taken on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/desktop/native/framecast/capture_lifetime.h"
#include "apps/desktop/native/framecast/cursor_snapshot.h"
#include "apps/desktop/native/framecast/frame_store.h"
#include "apps/desktop/native/framecast/request_state.h"
#include "platform/host_stream.h"
#include "platform/runloop.h"

namespace framecast {

struct DeliverySettings {
  bool cursorOverlay = false;
  std::uint32_t windowId = 0;
  std::uint32_t displayId = 0;
  int outputFd = 1;
};

class FrameDelivery : public std::enable_shared_from_this<FrameDelivery> {
 public:
  FrameDelivery(DeliverySettings settings, CaptureFrameStore& store, RequestState& requests,
                std::shared_ptr<CaptureLifetime> lifetime, std::shared_ptr<platform::Queue> captureQueue)
      : settings_(settings),
        out_(settings.outputFd),
        store_(store),
        requests_(requests),
        lifetime_(std::move(lifetime)),
        captureQueue_(std::move(captureQueue)) {}

  // All on the capture queue.
  void markRequested() { frameRequested_ = true; }
  void deliverFrame();
  void requestCursorSnapshot();

 private:
  std::optional<std::string> buildLine(const std::string& jpeg) const;

  const DeliverySettings settings_;
  platform::LineWriter out_;
  CaptureFrameStore& store_;
  RequestState& requests_;
  const std::shared_ptr<CaptureLifetime> lifetime_;
  const std::shared_ptr<platform::Queue> captureQueue_;
  bool frameRequested_ = false;
  std::optional<CursorRecord> latestCursor_;
  bool cursorSnapshotPending_ = false;
};

}  // namespace framecast
