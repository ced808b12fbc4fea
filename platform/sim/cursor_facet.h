#pragma once
// The cursor facet: the current system cursor and whether it is visible. The compositor draws
// it into captured frames that show the pointer.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/cursor.h"
#include "platform/sim/desktop.h"

namespace platform::cursor {

struct Cursor::Object {
  base::Size size;  // points
  base::Point hotSpot;
  std::optional<Bitmap> bitmap;
  bool tiffAvailable = true;
};

}  // namespace platform::cursor

namespace platform::sim {

class CursorFacet final : public Facet {
 public:
  std::string_view name() const override { return "cursor"; }
  base::Json defaultScenario() const override;
  std::optional<std::string> load(const base::Json& section) override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;

  const std::optional<cursor::Cursor>& current() const { return current_; }
  // The object behind the current cursor, for drawing; null when there is none.
  const std::shared_ptr<const cursor::Cursor::Object>& currentObject() const { return currentObject_; }
  bool visible() const { return visible_; }
  // What the program shows: set, pushed over the one shown before, or popped back; logged as
  // "cursor-set" with `how`.
  void show(const cursor::Cursor& cursor, std::string_view how);
  void push(const cursor::Cursor& cursor);
  void pop();

 private:
  std::optional<std::string> apply(const base::Json& section);
  std::optional<cursor::Cursor> current_;
  std::shared_ptr<const cursor::Cursor::Object> currentObject_;
  base::Json currentJson_;
  bool visible_ = true;
  std::vector<cursor::Cursor> pushed_;
};

}  // namespace platform::sim
