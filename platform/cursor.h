#pragma once
// The pointer's image: the system-wide current cursor (whatever application shows it), the
// standard cursors, and whether the cursor is visible at all. Cursors are objects: two cursors
// are the same cursor only when they are one object, however alike their images are.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"

namespace platform::cursor {

// Pixels of a cursor image: non-premultiplied RGBA, 4 bytes per pixel, rows without padding.
struct Bitmap {
  std::size_t pixelsWide = 0;
  std::size_t pixelsHigh = 0;
  std::vector<std::uint8_t> rgba;
};

class Cursor {
 public:
  struct Object;
  explicit Cursor(std::shared_ptr<const Object> object) : object_(std::move(object)) {}

  // The image's size in points and the hot spot, in points from the image's top left.
  base::Size imageSize() const;
  base::Point hotSpot() const;
  // The image's best bitmap; none when the image has none.
  std::optional<Bitmap> bitmap() const;
  // The image as TIFF bytes; none when it cannot be written.
  std::optional<std::string> tiffRepresentation() const;

  // The same object.
  bool operator==(const Cursor& other) const { return object_ == other.object_; }

 private:
  std::shared_ptr<const Object> object_;
};

enum class StandardCursor {
  arrow,
  iBeam,
  pointingHand,
  crosshair,
  openHand,
  closedHand,
  resizeLeftRight,
  resizeUpDown,
  operationNotAllowed,
  dragCopy,
  dragLink,
  iBeamForVerticalLayout,
};

Cursor standardCursor(StandardCursor kind);
// The cursor the system shows now, whichever application set it; none when there is none.
std::optional<Cursor> currentSystemCursor();

// This application's cursor, shown while the pointer is over its windows. Push shows a cursor
// and keeps the one shown before, which pop brings back.
void setCursor(const Cursor& cursor);
void pushCursor(const Cursor& cursor);
void popCursor();

// Whether the cursor is shown; looked up at run time under kIsVisibleName.
using IsVisibleFunction = bool (*)();
inline constexpr std::string_view kIsVisibleName = "CGCursorIsVisible";

}  // namespace platform::cursor
