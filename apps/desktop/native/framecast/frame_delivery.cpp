#include "apps/desktop/native/framecast/frame_delivery.h"

#include "base/base64.h"
#include "base/json.h"

namespace framecast {

void FrameDelivery::deliverFrame() {
  if (lifetime_->stopping() || !frameRequested_) return;
  const auto& jpeg = store_.jpeg();
  if (!jpeg) return;  // the request stays open for the next frame
  frameRequested_ = false;
  if (settings_.cursorOverlay) requestCursorSnapshot();  // for the next frame
  const auto line = buildLine(*jpeg);
  if (!line) return;  // a line that cannot be written is dropped
  if (!out_.writeLine(*line)) {
    lifetime_->requestExit(0);
    return;
  }
  requests_.awaitingFrame.exchange(false);
}

void FrameDelivery::requestCursorSnapshot() {
  if (!settings_.cursorOverlay || cursorSnapshotPending_) return;
  cursorSnapshotPending_ = true;
  std::weak_ptr<FrameDelivery> weak = weak_from_this();
  platform::mainQueue().async([weak, windowId = settings_.windowId, displayId = settings_.displayId,
                               queue = captureQueue_] {
    auto snapshot = takeCursorSnapshot(windowId, displayId);
    queue->async([weak, snapshot = std::move(snapshot)] {
      auto self = weak.lock();
      if (!self) return;
      self->latestCursor_ = snapshot;
      self->cursorSnapshotPending_ = false;
    });
  });
}

std::optional<std::string> FrameDelivery::buildLine(const std::string& jpeg) const {
  std::string encoded = base::base64Encode(jpeg);
  if (!settings_.cursorOverlay) return encoded;
  const base::Json line{{"jpeg", std::move(encoded)}, {"cursor", cursorRecordJson(latestCursor_)}};
  return base::writeJson(line);
}

}  // namespace framecast
