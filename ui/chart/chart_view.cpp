#include "ui/chart/chart_view.h"

#include <memory>

#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace ui::chart {

void drawChart(CanvasContext& context, const Chart& chart, const ChartLayout& layout) {
  if (layout.plot.width <= 0 || layout.plot.height <= 0) return;
  CanvasContext plot = context;
  Path clip;
  clip.addRect(layout.plot);
  plot.clip(clip);
  for (std::size_t i = 0; i < layout.areas.size(); ++i) plot.fill(layout.areas[i], chart.areas[i].paint, FillRule::nonZero, layout.plot);
  if (chart.line && !layout.line.empty()) plot.stroke(layout.line, chart.line->paint, chart.line->style, layout.plot);
  if (layout.rule) {
    Path rule;
    rule.moveTo(layout.rule->first);
    rule.lineTo(layout.rule->second);
    plot.stroke(rule, chart.marks.rule, chart.marks.ruleStyle);
  }
  if (layout.dot) {
    const double r = chart.marks.diameter / 2;
    Path dot;
    dot.addEllipse({layout.dot->x - r, layout.dot->y - r, 2 * r, 2 * r});
    plot.fill(dot, chart.marks.dot);
    StrokeStyle ring;
    ring.lineWidth = chart.marks.ringWidth;
    plot.stroke(dot, chart.marks.ring, ring);
  }
}

View chartView(Chart chart, HoverHandler onHover) {
  auto shared = std::make_shared<const Chart>(std::move(chart));
  return geometryReader([shared, onHover = std::move(onHover)](Size size) {
    auto layout = std::make_shared<const ChartLayout>(layoutChart(*shared, size));
    std::vector<View> layers;
    layers.push_back(canvas([shared, layout](CanvasContext& context) { drawChart(context, *shared, *layout); }));
    if (!layout->labels.empty()) {
      const double band = shared->axis.height;
      for (const PlacedLabel& label : layout->labels) {
        TextStyle oneLine;
        oneLine.lineLimit = 1;
        // The text's top edge at the plot's bottom, centred on the label's x.
        layers.push_back(text(label.text, oneLine)
                             .font(shared->axis.font)
                             .foregroundColor(shared->axis.color)
                             .fixedSize()
                             .frame(std::nullopt, band, Alignment::top())
                             .position(label.x, layout->plot.maxY() + band / 2));
      }
    }
    if (onHover) {
      layers.push_back(fillRect(Color::clear())
                           .contentShape(Shape::rectangle())
                           .onContinuousHover([shared, layout, onHover](std::optional<Point> at) {
                             onHover(at ? std::optional(positionAt(*shared, *layout, *at)) : std::nullopt);
                           }));
    }
    View drawn = layers.size() == 1 ? layers.front() : zStack(std::move(layers), Alignment::topLeading());
    return drawn.frame(size.width, size.height, Alignment::topLeading());
  });
}

}  // namespace ui::chart
