#pragma once
// A chart as a view: the stacked areas, the line and the selection marks drawn in one canvas,
// clipped to the plot, the axis labels under it, and an optional hover catcher over the whole
// chart that names the position nearest the pointer.

#include <cstddef>
#include <functional>
#include <optional>

#include "ui/canvas.h"
#include "ui/chart/marks.h"
#include "ui/view.h"

namespace ui::chart {

// Draws what `layout` placed for `chart` into a context of the chart's size.
void drawChart(CanvasContext& context, const Chart& chart, const ChartLayout& layout);

// Told the nearest position while the pointer moves over the chart, and none once it leaves.
using HoverHandler = std::function<void(std::optional<std::size_t>)>;

// Takes the space offered. Without a hover handler the chart takes no pointer input.
View chartView(Chart chart, HoverHandler onHover = {});

}  // namespace ui::chart
