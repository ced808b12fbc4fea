#pragma once
// Dragging from this application's windows to other applications: a drag session carries one
// item (a file URL here) with an image and ends when the user drops it; the application that
// takes the drop chooses an operation among those the source allows, or none.
// The other way, a drag that another application started and that carries plain text reaches
// the window under the pointer: the window's content is told where it moves, that it left or
// was given up, and where it is dropped (WindowContent::dragging, window_content.h).
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/app_image.h"
#include "platform/app_window.h"

namespace platform::app {

// Operation bits a drag source allows and a drop reports.
using DragOperation = std::uint64_t;
inline constexpr DragOperation kDragOperationNone = 0;
inline constexpr DragOperation kDragOperationCopy = 1;
inline constexpr DragOperation kDragOperationLink = 2;
inline constexpr DragOperation kDragOperationMove = 16;

struct DraggingItem {
  std::string fileUrl;  // what the pasteboard of the drag offers
  Rect frame{};         // where the image starts, in the source window (points, origin top left)
  ImageRef image;
};

struct DraggingSource {
  // The operations the source allows.
  DragOperation allowed = kDragOperationCopy;
  // The drag ended: the operation the drop took (within `allowed`), none when nothing took it.
  // Runs on the main queue.
  std::function<void(DragOperation)> ended;
};

// Begins a drag of `item` from `window`; false (and `ended` never runs) when the system
// refuses it, for example while another drag is in progress.
bool beginDraggingSession(Window& window, DraggingItem item, DraggingSource source);

}  // namespace platform::app
