#pragma once
// Scroll views that keep their position as state a program sets and reads: scroll gestures
// along their axis move it (clamped to the content), and a program scrolls by setting it (with
// an animation, to glide there). A lazy list builds only the rows it shows.

#include <cstddef>
#include <functional>
#include <vector>

#include "ui/component.h"
#include "ui/view.h"

namespace ui {

// `content` scrolled along `axis` to `position`, which scroll gestures that begin along the axis
// move. A position set beyond the content shows its end; the next gesture starts from there.
View scrollView(View content, State<double> position, Axis axis = Axis::vertical);
// The same keeping its position itself: a scroll step builds again only the scroll view, never
// the view that holds it, and moves the content without placing it again.
View scrollViewKeepingPosition(View content, Axis axis = Axis::vertical);

// `count` rows of `rowHeight` points, scrolled vertically to `position`: only the rows in view
// are built (`row(i)`, known by its index), each time the position or the size changes.
View lazyList(State<double> position, std::size_t count, double rowHeight, std::function<View(std::size_t)> row);

// `rows` one above the other, as vStack places them, drawn as a scroll view draws its rows: each
// row that shows as it did on an earlier frame, at the same place within a device pixel, is
// painted from a layer kept for it. For a list whose rows move as they are (a row dragged over
// its neighbours) where no scroll view holds them. Rows are known by their identity (View::id).
View rowList(std::vector<View> rows, HorizontalAlignment alignment = HorizontalAlignment::center(), double spacing = 0);

}  // namespace ui
