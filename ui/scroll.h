#pragma once
// A scroll view that keeps its position as state a program sets and reads: scroll gestures
// along its axis move it (clamped to the content), and a program scrolls by setting it (with
// an animation, to glide there). A long list of rows is a windowed list (ui/windowed_list.h).

#include "ui/component.h"
#include "ui/view.h"

namespace ui {

// `content` scrolled along `axis` to `position`, which scroll gestures that begin along the axis
// move. A position set beyond the content shows its end; the next gesture starts from there.
View scrollView(View content, State<double> position, Axis axis = Axis::vertical);

}  // namespace ui
