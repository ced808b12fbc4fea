#include "apps/desktop/native/statusdock/bench/bare_usage_chart.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "testkit/bench/bare_drawing.h"

namespace statusdock::bench {
namespace {

using testkit::bench::Rgb;
constexpr Rgb kCodex = testkit::bench::rgb(0x7A9DFF);
constexpr Rgb kClaude = testkit::bench::rgb(0xD97757);
constexpr Rgb kPi = testkit::bench::rgb(0x14B8A6);
constexpr Rgb kInk = testkit::bench::rgb(0x26221C);

double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Steffen's tangents, as a chart program writes them for points evenly or unevenly spaced.
std::vector<double> tangents(const std::vector<double>& xs, const std::vector<double>& ys) {
  const std::size_t n = xs.size();
  std::vector<double> t(n, 0);
  if (n < 2) return t;
  if (n == 2) {
    const double s = (ys[1] - ys[0]) / (xs[1] - xs[0]);
    return {s, s};
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h0 = xs[i] - xs[i - 1], h1 = xs[i + 1] - xs[i];
    const double s0 = (ys[i] - ys[i - 1]) / h0, s1 = (ys[i + 1] - ys[i]) / h1;
    const double p = (s0 * h1 + s1 * h0) / (h0 + h1);
    t[i] = (sign(s0) + sign(s1)) * std::min({std::abs(s0), std::abs(s1), 0.5 * std::abs(p)});
  }
  t[0] = (3 * (ys[1] - ys[0]) / (xs[1] - xs[0]) - t[1]) / 2;
  t[n - 1] = (3 * (ys[n - 1] - ys[n - 2]) / (xs[n - 1] - xs[n - 2]) - t[n - 2]) / 2;
  return t;
}

void curve(cairo_t* cr, const std::vector<double>& xs, const std::vector<double>& ys, bool backwards) {
  const std::vector<double> t = tangents(xs, ys);
  const std::size_t n = xs.size();
  if (!backwards) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const double h = (xs[i + 1] - xs[i]) / 3;
      cairo_curve_to(cr, xs[i] + h, ys[i] + t[i] * h, xs[i + 1] - h, ys[i + 1] - t[i + 1] * h, xs[i + 1], ys[i + 1]);
    }
    return;
  }
  for (std::size_t i = n - 1; i > 0; --i) {
    const double h = (xs[i] - xs[i - 1]) / 3;
    cairo_curve_to(cr, xs[i] - h, ys[i] - t[i] * h, xs[i - 1] + h, ys[i - 1] + t[i - 1] * h, xs[i - 1], ys[i - 1]);
  }
}

}  // namespace

BareUsageChart::BareUsageChart(const std::vector<std::string>& days, std::vector<MBDaily> daily)
    : daily_(std::move(daily)) {
  for (const std::string& day : days) {
    int y = 0, m = 0, d = 0;
    std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d);
    const std::chrono::sys_days date = std::chrono::year{y} / m / d;
    times_.push_back(std::chrono::duration<double, std::milli>(date.time_since_epoch() + std::chrono::hours(12)).count());
  }
}

int BareUsageChart::dayAt(double x, double width) const {
  const double t = times_.front() + x / width * (times_.back() - times_.front());
  int best = 0;
  for (std::size_t i = 1; i < times_.size(); ++i)
    if (std::abs(times_[i] - t) < std::abs(times_[static_cast<std::size_t>(best)] - t)) best = static_cast<int>(i);
  return best;
}

void BareUsageChart::draw(cairo_t* cr, double scale, ui::Size size, std::optional<int> selected) const {
  const std::size_t n = times_.size();
  const double w = size.width, h = size.height;
  std::vector<double> xs(n), totals(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    xs[i] = (times_[i] - times_.front()) / (times_.back() - times_.front()) * w;
    for (double v : daily_[i].money) totals[i] += v;
  }
  const double top = 1.08 * std::max(*std::max_element(totals.begin(), totals.end()), 0.0001);
  auto y = [&](double v) { return h - v / top * h; };

  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  std::vector<double> lower(n, 0), upper(n);
  const std::pair<std::size_t, Rgb> series[] = {{1, kCodex}, {0, kClaude}, {2, kPi}};
  for (const auto& [index, colour] : series) {
    std::vector<double> top_(n), bottom(n);
    for (std::size_t i = 0; i < n; ++i) {
      upper[i] = lower[i] + daily_[i].money[index];
      top_[i] = y(upper[i]);
      bottom[i] = y(lower[i]);
    }
    cairo_move_to(cr, xs[0], top_[0]);
    curve(cr, xs, top_, false);
    cairo_line_to(cr, xs[n - 1], bottom[n - 1]);
    curve(cr, xs, bottom, true);
    cairo_close_path(cr);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(gradient, 0, colour.r, colour.g, colour.b, 0.95);
    cairo_pattern_add_color_stop_rgba(gradient, 1, colour.r, colour.g, colour.b, 0.55);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    lower = upper;
  }
  std::vector<double> line(n);
  for (std::size_t i = 0; i < n; ++i) line[i] = y(totals[i]);
  cairo_move_to(cr, xs[0], line[0]);
  curve(cr, xs, line, false);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.92 * 0.55);
  cairo_stroke(cr);
  if (selected && *selected >= 0 && static_cast<std::size_t>(*selected) < n) {
    const double x = xs[static_cast<std::size_t>(*selected)], dotY = line[static_cast<std::size_t>(*selected)];
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, h);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.42);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, dotY, 4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.92);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.925, 0.925, 0.925, 1);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace statusdock::bench
