#pragma once
// Snapshots of the pointer for the long form's frame lines: where it is within the captured
// rectangle, whether it shows, its image as PNG with its hot spot, and the name of the standard
// shape it has. Taken on the main thread.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "platform/cursor.h"

namespace framecast {

struct CursorRecord {
  bool visible = false;
  double x = 0;  // 0 ... 1 across the captured rectangle
  double y = 0;
  double width = 0;  // image size in points
  double height = 0;
  double hotX = 0;
  double hotY = 0;
  std::string png;  // base64
  std::string shape;
  bool operator==(const CursorRecord&) const = default;
};

// None when any step fails: the record is then sent as null.
std::optional<CursorRecord> takeCursorSnapshot(std::uint32_t windowId, std::uint32_t displayId);

// "default", "text", "pointer", ... for the standard cursors, found by identity or by an equal
// image and hot spot; "default" for any other cursor.
std::string standardCursorShape(const platform::cursor::Cursor& cursor);

// The record as its nine keys, or null.
base::Json cursorRecordJson(const std::optional<CursorRecord>& record);

}  // namespace framecast
