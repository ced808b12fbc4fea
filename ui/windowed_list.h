#pragma once
// A long list of rows in a vertical scroll view that builds only the rows that can show: those
// whose frames meet the viewport or a margin around it. Rows may differ in height. Each row is
// measured when it is laid out, once per its inputs and the list's width; a row never built yet
// is told the height last measured for a row of its kind, else the list's estimate. So the
// content height, and the place of every row below those seen, are exact once a row of each
// kind has shown, and no closer than the estimate before.
//
//   View list = windowedList(sessions, [](const Session& s) { return s.id; },
//                            [](const Session& s) { return sessionRow(s); },
//                            {.spacing = 6, .expectedViewportHeight = 350});
//
// A row's inputs say everything it shows (==): a row whose inputs equal the last build's is
// handed on as the very view built then, neither built nor measured again. Its handlers must
// forward to an owner that outlives the rows, as a component's with inputs do.
//
// Rows out of the window are not placed: they are not drawn, dumped, read by accessibility nor
// moved by an animation. A row that an animated change moves by less than the margin into
// sight was in the window before, so it moves in from where it was.
//
// A run of rows may sit on one backdrop (a tile whose rows are cut from one shape): the list
// places it behind them, framed from the top of the run's first row to the bottom of its last,
// whichever of them are built.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/alignment.h"
#include "ui/component.h"
#include "ui/view.h"

namespace ui {

// A view behind rows `first` to `last` (indices, both included), as wide as the list. Its frame
// is worked out from the places and heights of those rows, built or not, so the shape is drawn
// whole and alike whichever part of it shows; it is placed while any row of the run is. Its node
// is compared by identity: hold it across builds to leave the list's content as it was.
struct RowsBackdrop {
  std::size_t first = 0;
  std::size_t last = 0;
  View view;
  // The run's rows are offered the list's width less this on either side, and placed within it:
  // a tile's margin and padding, without a view around each row.
  double rowInset = 0;
};

struct WindowedListStyle {
  HorizontalAlignment alignment = HorizontalAlignment::leading();
  double spacing = 0;
  // Built beyond each edge of the viewport: an animated change that moves rows by less comes
  // into sight from rows already placed.
  double margin = 160;
  // The viewport's height until the list has been laid out once.
  double expectedViewportHeight = 600;
  // Told a row of a kind no row has been measured of.
  double estimatedRowHeight = 44;
  // Told the scroll view's metrics after each layout, as `scrollView`'s `onMetrics` is: an owner
  // that lays out around the list reads its content height and position here.
  std::function<void(const ScrollMetrics&)> onMetrics = nullptr;
  std::optional<RowsBackdrop> backdrop = std::nullopt;
};

namespace detail {

// The rows of a windowed list, known by index, whatever type describes them.
struct WindowedRowSource {
  std::size_t count = 0;
  std::function<std::string(std::size_t)> id;
  // Rows of one kind are told one height until measured; an empty kind is a kind of its own.
  std::function<std::string(std::size_t)> kind;
  // Row `i`'s inputs held, to compare later builds' with.
  std::function<std::shared_ptr<const ComponentInputs>(std::size_t)> hold;
  // Whether row `i`'s inputs equal those held.
  std::function<bool(std::size_t, const ComponentInputs&)> same;
  std::function<View(std::size_t)> row;
};

View windowedList(WindowedRowSource rows, std::optional<State<double>> position, WindowedListStyle style);

}  // namespace detail

// `rows` one above the other, each built by `row` and known by `idOf` (a string), in a vertical
// scroll view that keeps its position itself. `kindOf`, where given, names rows of one height:
// an unmeasured row is told the height of the last measured row of its kind.
template <class Inputs>
  requires std::equality_comparable<Inputs> && std::copy_constructible<Inputs>
View windowedList(std::vector<Inputs> rows, std::function<std::string(const Inputs&)> idOf,
                  std::function<View(const Inputs&)> row, WindowedListStyle style = {},
                  std::function<std::string(const Inputs&)> kindOf = {},
                  std::optional<State<double>> position = std::nullopt) {
  auto held = std::make_shared<const std::vector<Inputs>>(std::move(rows));
  detail::WindowedRowSource source;
  source.count = held->size();
  source.id = [held, idOf = std::move(idOf)](std::size_t i) { return idOf((*held)[i]); };
  if (kindOf) source.kind = [held, kindOf = std::move(kindOf)](std::size_t i) { return kindOf((*held)[i]); };
  source.hold = [held](std::size_t i) -> std::shared_ptr<const detail::ComponentInputs> {
    return std::make_shared<const detail::HeldInputs<Inputs>>((*held)[i]);
  };
  source.same = [held](std::size_t i, const detail::ComponentInputs& kept) {
    const auto* inputs = dynamic_cast<const detail::HeldInputs<Inputs>*>(&kept);
    return inputs && inputs->value == (*held)[i];
  };
  source.row = [held, row = std::move(row)](std::size_t i) { return row((*held)[i]); };
  return detail::windowedList(std::move(source), std::move(position), std::move(style));
}

}  // namespace ui
