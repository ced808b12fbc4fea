// The drag sessions facet: a drag that a program starts from one of its windows is in the
// air until the control channel's `drop` says how it ends: taken by another application with
// an operation, or dropped where nothing takes it. At most one drag is in progress.

#include <optional>
#include <string>

#include "platform/drag_session.h"
#include "platform/runloop.h"
#include "platform/sim/desktop.h"
#include "platform/sim/screens_json.h"

namespace platform::sim {
namespace {

struct Session {
  std::uint32_t window = 0;
  std::string fileUrl;
  Rect frame{};
  app::DraggingSource source;
};

class DragSessionsFacet final : public Facet {
 public:
  std::string_view name() const override { return "dragSessions"; }
  std::optional<std::string> load(const base::Json& section) override {
    base::FieldReader reader(section);
    refuse_ = reader.optionalOr<bool>("refuse", false);
    return reader.ok() ? std::nullopt : std::optional(reader.error());
  }
  base::Json dump() const override {
    base::Json active = nullptr;
    if (session_) {
      active = {{"window", session_->window},
                {"fileUrl", session_->fileUrl},
                {"frame", rectToJson(session_->frame)},
                {"allowed", session_->source.allowed}};
    }
    return {{"active", active}, {"began", began_}, {"refuse", refuse_}};
  }
  base::Json set(const base::Json& request) override {
    base::FieldReader reader(request);
    const bool refuse = reader.optionalOr<bool>("refuse", refuse_);
    if (!reader.ok()) return {{"error", reader.error()}};
    refuse_ = refuse;
    return {{"ok", true}};
  }
  std::vector<std::string> commands() const override { return {"drop"}; }
  base::Json command(std::string_view /*cmd*/, const base::Json& request) override {
    base::FieldReader reader(request);
    const auto offered = reader.optionalOr<std::uint64_t>("operation", app::kDragOperationCopy);
    if (!reader.ok()) return {{"error", reader.error()}};
    if (!session_) return {{"error", "no drag is in progress"}};
    Session ended = std::move(*session_);
    session_.reset();
    // The target takes one of the operations the source allows, or nothing.
    const app::DragOperation taken = offered & ended.source.allowed;
    desktop().log("drag-session-ended", {{"window", ended.window}, {"operation", taken}});
    if (ended.source.ended) {
      mainQueue().async([done = std::move(ended.source.ended), taken] { done(taken); });
    }
    return {{"operation", taken}};
  }

  bool begin(std::uint32_t window, app::DraggingItem item, app::DraggingSource source) {
    if (refuse_ || session_) return false;
    ++began_;
    base::Json image = nullptr;
    if (item.image) image = {{"width", item.image->size().width}, {"height", item.image->size().height},
                             {"description", item.image->accessibilityDescription()}};
    desktop().log("drag-session-began", {{"window", window},
                                         {"fileUrl", item.fileUrl},
                                         {"frame", rectToJson(item.frame)},
                                         {"image", std::move(image)},
                                         {"allowed", source.allowed}});
    session_ = Session{window, std::move(item.fileUrl), item.frame, std::move(source)};
    return true;
  }

 private:
  std::optional<Session> session_;
  std::uint64_t began_ = 0;
  bool refuse_ = false;
};

SIMDESK_FACET(DragSessionsFacet);

}  // namespace
}  // namespace platform::sim

namespace platform::app {

bool beginDraggingSession(Window& window, DraggingItem item, DraggingSource source) {
  return sim::withFacet<sim::DragSessionsFacet>([&](sim::DragSessionsFacet& facet) {
    return facet.begin(window.windowNumber(), std::move(item), std::move(source));
  });
}

}  // namespace platform::app
