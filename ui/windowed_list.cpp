#include "ui/windowed_list.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/layout.h"
#include "ui/internal/scroll_gesture.h"
#include "ui/shape.h"

namespace ui {
namespace {

// A row as the list built it: what it was built from and the height it was placed by.
struct BuiltRow {
  std::string id;
  std::string kind;
  std::shared_ptr<const detail::ComponentInputs> inputs;
  View view;
  double assumedHeight = 0;
};

// Where a backdrop's run meets the window: its first and last rows built (indices within the
// window), and the room its rows above and below the window take, with the spacing between them.
struct BackdropRun {
  std::size_t from = 0;
  std::size_t to = 0;
  double above = 0;
  double below = 0;
  double inset = 0;  // of the run's rows from the list's sides
  bool operator==(const BackdropRun&) const = default;
};

struct Measured {
  std::shared_ptr<const detail::ComponentInputs> inputs;
  double width = 0;
  double height = 0;
};

// What a list keeps between its builds, on the main thread.
struct Memo {
  // The viewport as the last layout found it; unknown (negative) before.
  double viewportWidth = -1;
  double viewportHeight = -1;
  double most = 0;  // how far it can scroll
  std::unordered_map<std::string, Measured> measured;  // by row id
  std::unordered_map<std::string, double> kindHeights;  // at kindWidth
  double kindWidth = -1;
  // A row laid out at a height other than the one the window was chosen by.
  bool stale = false;
  std::shared_ptr<const std::vector<BuiltRow>> built = std::make_shared<const std::vector<BuiltRow>>();
  std::optional<View> content;
  double top = 0;
  double below = 0;
  std::optional<BackdropRun> run;
  const void* backdrop = nullptr;  // the node of the backdrop view the content holds

  void record(const BuiltRow& row, double width, double height) {
    measured.insert_or_assign(row.id, Measured{row.inputs, width, height});
    if (width != kindWidth) {
      kindHeights.clear();
      kindWidth = width;
    }
    if (!row.kind.empty()) kindHeights.insert_or_assign(row.kind, height);
    if (height != row.assumedHeight) stale = true;
  }
};

inline const StateKey<std::shared_ptr<Memo>> kMemo{"windowedListMemo"};
inline const StateKey<int> kRemeasured{"remeasured"};

double fraction(const HorizontalAlignment& a) {
  switch (a.kind) {
    case HorizontalAlignment::Kind::leading: return 0;
    case HorizontalAlignment::Kind::center: return 0.5;
    case HorizontalAlignment::Kind::trailing: return 1;
    case HorizontalAlignment::Kind::custom: return a.defaultFraction;
  }
  return 0;
}

// The backdrop framed as the list places it, drawn as it is at every frame: one shape behind many
// rows costs less to fill again than to paint from a layer.
class BackdropFrame final : public Layout {
 public:
  Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview>) const override {
    return {proposal.width.value_or(0), proposal.height.value_or(0)};
  }
  void placeSubviews(const Rect& bounds, const Proposal&, std::span<const LayoutSubview> subviews) const override {
    for (const LayoutSubview& s : subviews) s.place(bounds.origin(), {bounds.width, bounds.height});
  }
  bool sameAs(const Layout&) const override { return true; }
  bool drawnAfresh() const override { return true; }
};

// A row of one content as a row of another: one a rebuilt content that compares equal holds on
// to, whose layout then records the measures of the rows it was made with.
bool sameRow(const BuiltRow& a, const BuiltRow& b) { return a.inputs == b.inputs && a.assumedHeight == b.assumedHeight; }

// The rows of the window one above the other, below the room the rows above them take and above
// the room of those below: as tall as the whole list. Each row laid out is measured into the memo.
// With a run on a backdrop, the backdrop is the first subview: drawn first, behind the rows.
class WindowLayout final : public Layout {
 public:
  WindowLayout(std::shared_ptr<Memo> memo, std::shared_ptr<const std::vector<BuiltRow>> rows, double top, double below,
               double spacing, HorizontalAlignment alignment, std::optional<BackdropRun> run)
      : memo_(std::move(memo)), rows_(std::move(rows)), top_(top), below_(below), spacing_(spacing),
        alignment_(std::move(alignment)), run_(run) {}

  Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> all) const override {
    const std::span<const LayoutSubview> subviews = all.subspan(run_ ? 1 : 0);
    double width = 0;
    if (proposal.width) {
      width = *proposal.width;
    } else {
      for (const LayoutSubview& s : subviews) width = std::max(width, s.sizeThatFits({}).width);
    }
    double height = top_ + below_;
    for (std::size_t k = 0; k < subviews.size(); ++k) {
      const double h = subviews[k].sizeThatFits({width - 2 * insetOf(k), std::nullopt}).height;
      if (proposal.width) {
        if (const std::shared_ptr<Memo> memo = memo_.lock()) memo->record((*rows_)[k], width, h);
      }
      height += h + (k > 0 ? spacing_ : 0);
    }
    return {width, height};
  }

  void placeSubviews(const Rect& bounds, const Proposal&, std::span<const LayoutSubview> all) const override {
    const std::span<const LayoutSubview> subviews = all.subspan(run_ ? 1 : 0);
    double y = bounds.y + top_;
    double runTop = 0, runBottom = 0;
    for (std::size_t k = 0; k < subviews.size(); ++k) {
      const LayoutSubview& s = subviews[k];
      const double inset = insetOf(k);
      const double width = bounds.width - 2 * inset;
      const Size size = s.sizeThatFits({width, std::nullopt});
      s.place({bounds.x + inset + (width - size.width) * fraction(alignment_), y}, {width, size.height});
      if (run_ && k == run_->from) runTop = y - run_->above;
      if (run_ && k == run_->to) runBottom = y + size.height + run_->below;
      y += size.height + spacing_;
    }
    // Placed by the rows as laid out: a built row of the run measured at another height than it
    // was told moves the backdrop's edge with it.
    if (run_) all[0].place({bounds.x, runTop}, {bounds.width, runBottom - runTop});
  }

  double insetOf(std::size_t row) const { return run_ && row >= run_->from && row <= run_->to ? run_->inset : 0; }

  // Its rows are the scroll view's rows even where the list is shorter than the viewport: a
  // change that moves some of them draws only those.
  bool keepsRows() const override { return true; }

  bool sameAs(const Layout& other) const override {
    const auto& o = static_cast<const WindowLayout&>(other);
    return top_ == o.top_ && below_ == o.below_ && spacing_ == o.spacing_ && alignment_ == o.alignment_ &&
           run_ == o.run_ && std::ranges::equal(*rows_, *o.rows_, sameRow);
  }

 private:
  std::weak_ptr<Memo> memo_;  // which holds this layout's view
  std::shared_ptr<const std::vector<BuiltRow>> rows_;
  double top_;    // the rows above the window, each with the spacing after it
  double below_;  // the rows below it, each with the spacing before it
  double spacing_;
  HorizontalAlignment alignment_;
  std::optional<BackdropRun> run_;
};

// Forgets the measures of rows no longer in the list once the measures kept outnumber twice the
// rows in it plus 64: a row that leaves and comes back soon (a filter undone) is not measured
// again, and a list whose rows all change keeps at most that many.
void forgetGone(Memo& memo, const detail::WindowedRowSource& rows) {
  if (memo.measured.size() <= 2 * rows.count + 64) return;
  std::unordered_map<std::string, Measured> kept;
  for (std::size_t i = 0; i < rows.count; ++i) {
    auto it = memo.measured.find(rows.id(i));
    if (it != memo.measured.end()) kept.insert(std::move(*it));
  }
  memo.measured = std::move(kept);
}

}  // namespace

namespace detail {

View windowedList(WindowedRowSource rows, std::optional<State<double>> given, WindowedListStyle style) {
  return ui::component("scrollView", [rows = std::move(rows), given, style](Component& c) {
    const State<double> position = given ? *given : c.state(kScrollPosition, 0.0);
    const State<int> remeasured = c.state(kRemeasured, 0);
    const std::shared_ptr<Memo> memo = *c.state(kMemo, std::make_shared<Memo>());
    Memo& m = *memo;
    forgetGone(m, rows);

    // Every row's height: measured at this width for these inputs, else told by its kind.
    const double width = m.viewportWidth;
    const double viewport = m.viewportHeight >= 0 ? m.viewportHeight : style.expectedViewportHeight;
    const std::size_t n = rows.count;
    std::vector<std::string> ids(n);
    std::vector<std::string> kinds(n);
    std::vector<double> heights(n);
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
      ids[i] = rows.id(i);
      if (rows.kind) kinds[i] = rows.kind(i);
      double h = style.estimatedRowHeight;
      const auto measured = m.measured.find(ids[i]);
      if (measured != m.measured.end() && measured->second.width == width &&
          rows.same(i, *measured->second.inputs)) {
        h = measured->second.height;
      } else if (!kinds[i].empty() && m.kindWidth == width) {
        const auto told = m.kindHeights.find(kinds[i]);
        if (told != m.kindHeights.end()) h = told->second;
      }
      heights[i] = h;
      total += h + (i > 0 ? style.spacing : 0);
    }

    // The rows that meet the viewport, or the margin around it, at the position shown.
    const double offset = std::clamp(*position, 0.0, std::max(0.0, total - viewport));
    const double from = offset - style.margin;
    const double to = offset + viewport + style.margin;
    std::size_t first = 0;
    double top = 0;  // of row `first`
    while (first < n && top + heights[first] <= from) top += heights[first++] + style.spacing;
    std::size_t end = first;
    for (double y = top; end < n && y < to; ++end) y += heights[end] + style.spacing;

    // Rows built before with the same inputs are handed on as they were.
    auto built = std::make_shared<std::vector<BuiltRow>>();
    built->reserve(end - first);
    const std::vector<BuiltRow>& before = *m.built;
    bool alike = m.content.has_value() && before.size() == end - first;
    // Two rows of one id each find a view of their own: one view is not placed twice.
    std::vector<bool> handedOn(before.size());
    for (std::size_t i = first; i < end; ++i) {
      auto was = before.end();
      for (auto b = before.begin(); b != before.end(); ++b) {
        if (!handedOn[static_cast<std::size_t>(b - before.begin())] && b->id == ids[i]) {
          was = b;
          break;
        }
      }
      if (was != before.end() && rows.same(i, *was->inputs)) {
        handedOn[static_cast<std::size_t>(was - before.begin())] = true;
        built->push_back({ids[i], kinds[i], was->inputs, was->view, heights[i]});
      } else {
        built->push_back({ids[i], kinds[i], rows.hold(i), rows.row(i).id(ids[i]), heights[i]});
      }
      // The content's layout measures its rows against the heights they were placed by: a row
      // told another height than the content holds needs a content that holds the new one.
      alike = alike && &built->back().view.node() == &before[i - first].view.node() &&
              built->back().assumedHeight == before[i - first].assumedHeight;
    }
    double below = 0;
    for (std::size_t i = end; i < n; ++i) below += style.spacing + heights[i];

    // A backdrop whose run meets the window, with the room of the run's rows beyond it.
    std::optional<BackdropRun> run;
    const void* backdrop = nullptr;
    if (const std::optional<RowsBackdrop>& b = style.backdrop;
        b && b->first <= b->last && b->last < n && b->first < end && b->last >= first) {
      BackdropRun r{.from = std::max(b->first, first) - first, .to = std::min(b->last, end - 1) - first, .inset = b->rowInset};
      for (std::size_t i = b->first; i < first; ++i) r.above += heights[i] + style.spacing;
      for (std::size_t i = end; i <= b->last; ++i) r.below += style.spacing + heights[i];
      run = r;
      backdrop = &b->view.node();
    }
    if (!(alike && top == m.top && below == m.below && run == m.run && backdrop == m.backdrop)) {
      std::vector<View> views;
      views.reserve(built->size() + 1);
      if (run) views.push_back(layout(BackdropFrame{}, {style.backdrop->view}));
      for (const BuiltRow& row : *built) views.push_back(row.view);
      m.content = layout(WindowLayout(memo, built, top, below, style.spacing, style.alignment, run), std::move(views));
      m.top = top;
      m.below = below;
      m.run = run;
      m.backdrop = backdrop;
    }
    m.built = std::move(built);
    m.stale = false;

    // Once laid out: a viewport other than the one the window was chosen for, or a row of
    // another height than it was told, chooses the window again.
    auto onMetrics = [memo, remeasured, told = style.onMetrics](const ScrollMetrics& metrics) {
      if (told) told(metrics);
      Memo& kept = *memo;
      kept.most = metrics.contentHeight - metrics.viewportHeight;
      const bool resized = metrics.viewportHeight != kept.viewportHeight || metrics.viewportWidth != kept.viewportWidth;
      kept.viewportHeight = metrics.viewportHeight;
      kept.viewportWidth = metrics.viewportWidth;
      if (resized || kept.stale) {
        kept.stale = false;
        remeasured.set(*remeasured + 1);
      }
    };
    return scrollView(*m.content, Axis::vertical, *position, std::move(onMetrics))
        .contentShape(Shape::rectangle())
        .onScroll(
            [position, memo](const ScrollEvent& e, Point) {
              const double most = memo->most;
              const double next = scrolled(std::min(*position, std::max(0.0, most)), e, Axis::vertical, most);
              if (next != *position) position.set(next);
            },
            Axis::vertical);
  });
}

}  // namespace detail
}  // namespace ui
