#include "apps/desktop/native/framecast/cursor_snapshot.h"

#include <algorithm>
#include <array>

#include "apps/desktop/native/framecast/png_codec.h"
#include "base/base64.h"
#include "platform/displays.h"
#include "platform/events.h"
#include "platform/runtime_symbols.h"
#include "platform/windows.h"

namespace framecast {
namespace {

using platform::cursor::Cursor;
using platform::cursor::StandardCursor;

constexpr double kMaxImagePoints = 256;
constexpr std::size_t kMaxImagePixels = 512;
constexpr std::size_t kMaxPngBytes = 49'152;

struct ShapeEntry {
  StandardCursor cursor;
  const char* shape;
};

constexpr std::array<ShapeEntry, 12> kShapes = {{
    {StandardCursor::arrow, "default"},
    {StandardCursor::iBeam, "text"},
    {StandardCursor::pointingHand, "pointer"},
    {StandardCursor::crosshair, "crosshair"},
    {StandardCursor::openHand, "grab"},
    {StandardCursor::closedHand, "grabbing"},
    {StandardCursor::resizeLeftRight, "ew-resize"},
    {StandardCursor::resizeUpDown, "ns-resize"},
    {StandardCursor::operationNotAllowed, "not-allowed"},
    {StandardCursor::dragCopy, "copy"},
    {StandardCursor::dragLink, "alias"},
    {StandardCursor::iBeamForVerticalLayout, "vertical-text"},
}};

// The rectangle the pointer is placed in: the target window's bounds, or the display's.
// Empty when the window has gone.
platform::Rect capturedRectangle(std::uint32_t windowId, std::uint32_t displayId) {
  if (windowId == 0) return platform::displays::bounds(displayId);
  const auto window = platform::windowInfo(windowId);
  return window ? window->bounds : platform::Rect{};
}

}  // namespace

std::string standardCursorShape(const Cursor& cursor) {
  // The cursor's TIFF bytes are made at most once, and only when a candidate needs them.
  std::optional<std::string> tiff;
  for (const auto& entry : kShapes) {
    const Cursor standard = platform::cursor::standardCursor(entry.cursor);
    if (standard == cursor) return entry.shape;
    if (standard.imageSize() != cursor.imageSize() || standard.hotSpot() != cursor.hotSpot()) continue;
    if (!tiff) tiff = cursor.tiffRepresentation();
    if (!tiff) continue;
    if (standard.tiffRepresentation() == tiff) return entry.shape;
  }
  return "default";
}

std::optional<CursorRecord> takeCursorSnapshot(std::uint32_t windowId, std::uint32_t displayId) {
  const platform::Rect rect = capturedRectangle(windowId, displayId);
  const auto* isVisible = platform::lookupSymbolAs<platform::cursor::IsVisibleFunction>(platform::cursor::kIsVisibleName);
  if (!isVisible || !*isVisible) return std::nullopt;
  const auto cursor = platform::cursor::currentSystemCursor();
  if (!cursor) return std::nullopt;
  const auto size = cursor->imageSize();
  if (!(size.width > 0 && size.height > 0 && size.width <= kMaxImagePoints && size.height <= kMaxImagePoints)) {
    return std::nullopt;
  }
  const auto bitmap = cursor->bitmap();
  if (!bitmap || bitmap->pixelsWide > kMaxImagePixels || bitmap->pixelsHigh > kMaxImagePixels) return std::nullopt;
  const auto png = encodePng(*bitmap);
  if (!png || png->size() > kMaxPngBytes) return std::nullopt;
  const auto event = platform::events::Event::empty(nullptr);
  if (!event) return std::nullopt;
  if (rect.isEmpty()) return std::nullopt;

  const platform::Point location{event->location().x, event->location().y};
  const auto hot = cursor->hotSpot();
  CursorRecord record;
  record.visible = (**isVisible)() && rect.contains(location);
  record.x = std::clamp((location.x - rect.x) / rect.width, 0.0, 1.0);
  record.y = std::clamp((location.y - rect.y) / rect.height, 0.0, 1.0);
  record.width = size.width;
  record.height = size.height;
  record.hotX = std::max(0.0, std::min(hot.x, size.width));
  record.hotY = std::max(0.0, std::min(hot.y, size.height));
  record.png = base::base64Encode(*png);
  record.shape = standardCursorShape(*cursor);
  return record;
}

base::Json cursorRecordJson(const std::optional<CursorRecord>& record) {
  if (!record) return nullptr;
  return {{"visible", record->visible}, {"x", record->x},       {"y", record->y},
          {"width", record->width},     {"height", record->height}, {"hotX", record->hotX},
          {"hotY", record->hotY},       {"png", record->png},   {"shape", record->shape}};
}

}  // namespace framecast
