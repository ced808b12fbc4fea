#include "ui/chart/chart_view.h"

#include <memory>

#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace ui::chart {

void drawChart(CanvasContext& context, const ChartSpec& spec, const ChartLayout& layout) {
  if (layout.plot.width <= 0 || layout.plot.height <= 0) return;
  CanvasContext plot = context;
  Path clip;
  clip.addRect(layout.plot);
  plot.clip(clip);
  for (std::size_t i = 0; i < layout.areas.size(); ++i) plot.fill(layout.areas[i], spec.areas[i].paint, FillRule::nonZero, layout.plot);
  if (spec.line && !layout.line.empty()) plot.stroke(layout.line, spec.line->paint, spec.line->style, layout.plot);
  if (layout.rule) {
    Path rule;
    rule.moveTo(layout.rule->first);
    rule.lineTo(layout.rule->second);
    plot.stroke(rule, spec.marks.rule, spec.marks.ruleStyle);
  }
  if (layout.dot) {
    const double r = spec.marks.diameter / 2;
    Path dot;
    dot.addEllipse({layout.dot->x - r, layout.dot->y - r, 2 * r, 2 * r});
    plot.fill(dot, spec.marks.dot);
    StrokeStyle ring;
    ring.lineWidth = spec.marks.ringWidth;
    plot.stroke(dot, spec.marks.ring, ring);
  }
}

View chartView(ChartSpec spec, HoverHandler onHover) {
  auto shared = std::make_shared<const ChartSpec>(std::move(spec));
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
    View chart = layers.size() == 1 ? layers.front() : zStack(std::move(layers), Alignment::topLeading());
    return chart.frame(size.width, size.height, Alignment::topLeading());
  });
}

}  // namespace ui::chart
