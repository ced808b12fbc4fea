// The drag sessions facet: a drag that a program starts from one of its windows is in the
// air until the control channel's `drop` says how it ends: taken by another application with
// an operation, or dropped where nothing takes it. At most one drag is in progress.
// The other way, the test plays another application's drag of plain text: `dragText` moves it
// over the screen and `endTextDrag` drops it or gives it up; this application's window under
// it is told on the main queue, as the window server tells a dragging destination.

#include <memory>
#include <optional>
#include <string>

#include "platform/applications.h"
#include "platform/drag_session.h"
#include "platform/runloop.h"
#include "platform/sim/app_shell_facet.h"
#include "platform/sim/desktop.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/windows_facet.h"

namespace platform::sim {
namespace {

struct Session {
  std::uint32_t window = 0;
  std::string fileUrl;
  Rect frame{};
  app::DraggingSource source;
};

// Another application's drag of plain text, and this application's window it is over.
struct TextDrag {
  std::string text;
  std::optional<std::uint32_t> window;
};

// Tells `window`'s content of the drag on the main queue and logs what it answered.
void tellContent(std::uint32_t window, std::shared_ptr<app::WindowContent> content, app::ContentDragging event) {
  mainQueue().async([window, content = std::move(content), event = std::move(event)] {
    const bool took = content->dragging(event);
    switch (event.phase) {
      case app::DraggingPhase::moved:
        Desktop::instance().log("text-drag-moved", {{"window", window}, {"accepted", took}});
        break;
      case app::DraggingPhase::exited: Desktop::instance().log("text-drag-exited", {{"window", window}}); break;
      case app::DraggingPhase::dropped:
        Desktop::instance().log("text-drag-dropped", {{"window", window}, {"taken", took}});
        break;
    }
  });
}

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
    base::Json textDrag = nullptr;
    if (textDrag_) {
      textDrag = {{"text", textDrag_->text},
                  {"window", textDrag_->window ? base::Json(*textDrag_->window) : base::Json()}};
    }
    return {{"active", active}, {"began", began_}, {"refuse", refuse_}, {"textDrag", textDrag}};
  }
  base::Json set(const base::Json& request) override {
    base::FieldReader reader(request);
    const bool refuse = reader.optionalOr<bool>("refuse", refuse_);
    if (!reader.ok()) return {{"error", reader.error()}};
    refuse_ = refuse;
    return {{"ok", true}};
  }
  std::vector<std::string> commands() const override { return {"drop", "dragText", "endTextDrag"}; }
  base::Json command(std::string_view cmd, const base::Json& request) override {
    if (cmd == "dragText") return dragText(request);
    if (cmd == "endTextDrag") return endTextDrag(request);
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
  // {"cmd":"dragText","x","y"[,"text"]}: the drag moves to a point of the global display space
  // (top-left origin), beginning with `text` when none is in progress.
  base::Json dragText(const base::Json& request) {
    base::FieldReader reader(request);
    const auto x = reader.required<double>("x");
    const auto y = reader.required<double>("y");
    const auto text = reader.optional<std::string>("text");
    if (!reader.ok()) return {{"error", reader.error()}};
    if (!textDrag_ && !text) return {{"error", "text: needed to begin a drag"}};
    if (textDrag_ && text) return {{"error", "text: a drag is already in progress"}};
    if (!textDrag_) textDrag_ = TextDrag{*text, std::nullopt};
    const auto over = contentAt({x, y});
    if (textDrag_->window && (!over || over->number != *textDrag_->window)) leaveWindow();
    if (over) {
      textDrag_->window = over->number;
      tellContent(over->number, over->content, {app::DraggingPhase::moved, over->location, textDrag_->text});
    }
    return {{"window", over ? base::Json(over->number) : base::Json()}};
  }

  // {"cmd":"endTextDrag","drop":bool}: the drag is dropped where it is, or given up.
  base::Json endTextDrag(const base::Json& request) {
    base::FieldReader reader(request);
    const auto drop = reader.required<bool>("drop");
    if (!reader.ok()) return {{"error", reader.error()}};
    if (!textDrag_) return {{"error", "no text drag is in progress"}};
    TextDrag ended = std::move(*textDrag_);
    textDrag_.reset();
    const auto window = ended.window ? desktop().facet<AppShellFacet>().window(*ended.window) : nullptr;
    if (!window || !window->content) {
      if (drop) desktop().log("text-drag-dropped", {{"window", nullptr}, {"taken", false}});
      else desktop().log("text-drag-exited", {{"window", nullptr}});
      return {{"window", nullptr}};
    }
    tellContent(window->number, window->content,
                {drop ? app::DraggingPhase::dropped : app::DraggingPhase::exited, lastLocation_, ended.text});
    return {{"window", window->number}};
  }

  struct Over {
    std::uint32_t number = 0;
    std::shared_ptr<app::WindowContent> content;
    Point location;  // in the window's content
  };
  // This application's window with a content at a point of the global display space.
  std::optional<Over> contentAt(Point p) {
    const auto hit = desktop().facet<WindowsFacet>().topmostAt(p);
    if (!hit || hit->ownerPid != currentProcessId()) return std::nullopt;
    const auto window = desktop().facet<AppShellFacet>().window(hit->number);
    if (!window || !window->content || window->statusButton) return std::nullopt;
    lastLocation_ = {p.x - hit->bounds.x, p.y - hit->bounds.y};
    return Over{hit->number, window->content, lastLocation_};
  }
  void leaveWindow() {
    const auto window = desktop().facet<AppShellFacet>().window(*textDrag_->window);
    textDrag_->window.reset();
    if (window && window->content) tellContent(window->number, window->content, {app::DraggingPhase::exited, {}, {}});
  }

  std::optional<Session> session_;
  std::optional<TextDrag> textDrag_;
  Point lastLocation_{};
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
