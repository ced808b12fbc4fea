#pragma once
// Containers a program writes itself. A Layout sizes and places the views it is given through
// LayoutSubview proxies, the way the kit's own stacks do, without reaching into the kit: a flow
// of chips that wraps into lines, a list that makes room for a row being dragged.
//
//   struct Column final : ui::Layout {
//     Size sizeThatFits(const Proposal& p, std::span<const LayoutSubview> views) const override;
//     void placeSubviews(const Rect& bounds, const Proposal& p, std::span<const LayoutSubview> views) const override;
//   };
//   View v = ui::layout(Column{}, {a, b, c});

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/geometry.h"
#include "ui/view.h"

namespace ui {

struct LayoutScope;
struct SubviewPlacement;

// One view of a custom container, as its layout sees it.
class LayoutSubview {
 public:
  // The size the view takes for `proposal`; it may be asked for many proposals.
  Size sizeThatFits(const Proposal& proposal) const;
  // Its layout priority (View::layoutPriority), and whether it is a spacer.
  double priority() const;
  bool isSpacer() const;
  // While the layout places its subviews: puts the view's `anchor` at `position` (in the same
  // space as the bounds it was given), laid out for `proposal`. A subview left unplaced sits at
  // the centre of the bounds at its ideal size.
  void place(Point position, const Proposal& proposal, UnitPoint anchor = UnitPoint::topLeading()) const;

 private:
  friend class CustomLayoutNode;
  LayoutSubview(const View& view, const LayoutScope& scope, SubviewPlacement* placement)
      : view_(&view), scope_(&scope), placement_(placement) {}
  const View* view_;
  const LayoutScope* scope_;
  SubviewPlacement* placement_;
};

class Layout {
 public:
  virtual ~Layout() = default;
  // The container's size for `proposal`.
  virtual Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews) const = 0;
  // Places each subview inside `bounds`, the frame the container was given for `proposal`.
  virtual void placeSubviews(const Rect& bounds, const Proposal& proposal,
                             std::span<const LayoutSubview> subviews) const = 0;
  // Whether `other` (a layout of the same type) lays out exactly as this one, so that a
  // rebuild that makes an equal one keeps what was placed. Unequal unless a layout says so.
  virtual bool sameAs(const Layout&) const { return false; }
  // Whether the subviews are rows that move as they are, as a windowed list's: each that shows as
  // it did on an earlier frame, at the same place within a device pixel, is painted from a layer
  // kept for it, also where the container is a scroll view's whole content.
  virtual bool keepsRows() const { return false; }
  // Whether it and all inside it are drawn at every frame, never painted from a layer kept for a
  // row of a scroll view: a large shape that costs less to draw than to paint (a tile behind rows).
  virtual bool drawnAfresh() const { return false; }
};

// The views of `subviews` in the container `layout`. Views keyed with View::id keep their
// identity wherever the layout puts them.
View layout(std::shared_ptr<const Layout> layout, std::vector<View> subviews);
template <class L>
  requires std::is_base_of_v<Layout, L>
View layout(L value, std::vector<View> subviews) {
  return layout(std::shared_ptr<const Layout>(std::make_shared<L>(std::move(value))), std::move(subviews));
}

// ---- Views over identified data

// One view per element, each known by its element's id (a string or a number), so that an
// element keeps its view, state and place in an animation wherever it moves in the data:
// `vStack(forEach(sessions, [](const Session& s) { return s.id; }, row))`.
namespace detail {
inline std::string keyText(const std::string& id) { return id; }
inline std::string keyText(std::string_view id) { return std::string(id); }
inline std::string keyText(const char* id) { return id; }
template <class T>
  requires std::is_arithmetic_v<T>
std::string keyText(T id) {
  return std::to_string(id);
}
}  // namespace detail

template <class Range, class IdOf, class Content>
std::vector<View> forEach(const Range& data, IdOf idOf, Content content) {
  std::vector<View> views;
  for (const auto& element : data) views.push_back(content(element).id(detail::keyText(idOf(element))));
  return views;
}
// Elements that carry their own `id`.
template <class Range, class Content>
std::vector<View> forEach(const Range& data, Content content) {
  return forEach(data, [](const auto& element) { return element.id; }, std::move(content));
}

}  // namespace ui
