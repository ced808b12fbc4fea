#pragma once
// Views are immutable value descriptions, cheap to copy and rebuilt whenever what they show
// changes. Modifiers wrap a view in another and return the result; nothing is laid out or drawn
// until the tree is rendered (ui/render.h).

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "base/json.h"
#include "ui/accessibility.h"
#include "ui/alignment.h"
#include "ui/animation.h"
#include "ui/color.h"
#include "ui/environment.h"
#include "ui/geometry.h"
#include "ui/identity.h"
#include "ui/input.h"
#include "ui/paint.h"
#include "ui/shape.h"
#include "ui/transition.h"

namespace ui {

class Node;

enum class BlendMode { normal, multiply, screen, plusLighter, destinationOut, clear };

// What a view matched to a source (View::matchedGeometry) takes of the source's frame.
enum class MatchedProperties {
  frame,     // its place and size
  position,  // its place: the view keeps its own size, its anchor on the source's
  size,      // its size, grown or shrunk about its own anchor
};

struct MatchedGeometry {
  bool isSource = true;
  MatchedProperties properties = MatchedProperties::frame;
  UnitPoint anchor = UnitPoint::center();
  friend bool operator==(const MatchedGeometry&, const MatchedGeometry&) = default;
};

// Each bound may be absent; maxWidth/maxHeight may be kInfinity.
struct FlexibleFrame {
  std::optional<double> minWidth, idealWidth, maxWidth;
  std::optional<double> minHeight, idealHeight, maxHeight;
  Alignment alignment = Alignment::center();
  friend bool operator==(const FlexibleFrame&, const FlexibleFrame&) = default;
};

class View {
 public:
  View();  // draws nothing and takes no space
  explicit View(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

  const Node& node() const { return *node_; }
  bool isEmpty() const;

  // ---- Layout
  View padding(double all) const { return padding(EdgeInsets::all(all)); }
  View padding(EdgeInsets insets) const;
  // Fixed size in the given dimensions; the other is the child's own.
  View frame(std::optional<double> width, std::optional<double> height,
             Alignment alignment = Alignment::center()) const;
  View frame(const FlexibleFrame& frame) const;
  // The size the view reports in a dimension offered no size (its ideal), in place of its
  // content's; offered a size there, it is laid out as its content.
  View idealSize(std::optional<double> width, std::optional<double> height) const;
  // Drawn moved; the layout around it does not change.
  View offset(double x, double y) const;
  // Takes the offered space and centres the view on this point of it.
  View position(double x, double y) const;
  View overlay(View content, Alignment alignment = Alignment::center()) const;
  View background(View content, Alignment alignment = Alignment::center()) const;
  View layoutPriority(double priority) const;
  View fixedSize(bool horizontal = true, bool vertical = true) const;
  View alignmentGuide(HorizontalAlignment guide, std::function<double(Size)> value) const;
  View alignmentGuide(VerticalAlignment guide, std::function<double(Size)> value) const;

  // ---- Clipping and hit testing
  View clipShape(Shape shape) const;
  View clipped() const { return clipShape(Shape::rectangle()); }
  View contentShape(Shape shape) const;  // the area that takes pointer events
  View allowsHitTesting(bool enabled) const;
  // ---- Accessibility (ui/accessibility.h): what the view says of itself to assistive
  // technology. Named actions are with the input modifiers.
  View accessibilityLabel(std::string label) const;
  View accessibilityValue(std::string value) const;
  // What using the view does, read after its label.
  View accessibilityHint(std::string hint) const;
  View accessibilityAddTraits(AccessibilityTraits traits) const;
  View accessibilityAddTraits(AccessibilityTrait trait) const;
  View accessibilityRemoveTraits(AccessibilityTraits traits) const;
  View accessibilityRole(AccessibilityRole role) const;
  // Says the view has the keyboard focus of its window, as a text field taking typing has.
  View accessibilityFocused(bool focused = true) const;
  // Makes the view one element, its children read as `children` says.
  View accessibilityElement(AccessibilityChildren children = AccessibilityChildren::ignore) const;
  // Hides the view and what is inside it from assistive technology.
  View accessibilityHidden(bool hidden = true) const;
  // A help text (ui/internal/help.h): shown in a tooltip while the pointer rests over the view, and read
  // as its accessibility help where it gives no hint.
  View help(std::string text) const;

  // ---- Effects
  View opacity(double value) const;
  View compositingGroup() const;
  View mask(View mask, Alignment alignment = Alignment::center()) const;
  View blendMode(BlendMode mode) const;
  View shadow(Color color, double radius, double x = 0, double y = 0) const;
  View blur(double radius) const;
  View scaleEffect(double sx, double sy, UnitPoint anchor = UnitPoint::center()) const;
  View scaleEffect(double s, UnitPoint anchor = UnitPoint::center()) const { return scaleEffect(s, s, anchor); }
  View rotationEffect(double degrees, UnitPoint anchor = UnitPoint::center()) const;

  // ---- Environment
  View foregroundColor(Color color) const;
  View font(Font font) const;
  View appearance(Appearance appearance) const;
  View environment(std::string name, std::function<void(Environment&)> change) const;
  template <class T>
  View environment(const EnvironmentKey<T>& key, T value) const {
    std::any held = value;
    return environmentValue(key.name, [key, value = std::move(value)](Environment& e) { e.set(key, value); },
                            std::move(held), equalityOf<T>());
  }
  // What `change` sets is `value`: a rebuilt view that sets an equal value (by `equal`) under the
  // same name changes the environment as this one does; `change` itself cannot be compared.
  View environmentValue(std::string name, std::function<void(Environment&)> change, std::any value,
                        AnyEquality equal) const;

  // ---- Input (ui/input.h; a view host routes it)
  View onTap(std::function<void(Point)> action) const;
  View onTap(std::function<void()> action) const;
  View onHover(std::function<void(bool)> inside) const;
  View onContinuousHover(std::function<void(std::optional<Point>)> location) const;
  View gesture(DragGesture drag) const;
  // With an axis, only scroll gestures that begin mostly along it (ui/input.h).
  View onScroll(std::function<void(const ScrollEvent&, Point)> handler, std::optional<Axis> axis = std::nullopt) const;
  // Names this view's space, for gestures below it measured in CoordinateSpace::named(name).
  View coordinateSpace(std::string name) const;
  // Return and Escape; the handler answers whether it used the key.
  View onKey(std::function<bool(Key)> handler) const;
  View onDrop(DropTarget target) const;
  // Makes the view a source of plain text to drag: once a press on it has moved
  // kDragItemDistance, the text `item` gives is carried over the host's drop targets (entered,
  // updated and exited as the pointer passes) until the release drops it on the one under the
  // pointer, if any, or Escape cancels it. A press that starts such a drag is no tap, and no
  // other drag gesture of the press runs.
  View onDrag(std::function<std::string()> item) const;
  View onPointer(std::function<void(const PointerEvent&)> handler) const;
  // The cursor shown while the pointer is over this view (its cursor rectangle).
  View cursor(platform::cursor::StandardCursor cursor) const;
  View contextMenu(std::vector<Command> commands) const;
  View accessibilityAction(std::string name, std::function<void()> action) const;
  // Any set of handlers at once.
  View onInput(InputHandlers handlers) const;

  // ---- Preferences: told to the ancestor after each layout in which the value changed (and
  // after the first).
  template <class T>
  View preference(const PreferenceKey<T>& key, T value) const {
    return preferenceValue(key.name, std::any(std::move(value)));
  }
  template <class T>
  View onPreferenceChange(const PreferenceKey<T>& key, std::type_identity_t<std::function<void(const T&)>> action) const {
    PreferenceReader reader;
    reader.key = key.name;
    reader.initial = key.defaultValue;
    reader.reduce = [reduce = key.reduce](std::any& acc, const std::any& next) {
      acc = reduce(std::any_cast<const T&>(acc), std::any_cast<const T&>(next));
    };
    reader.equal = [](const std::any& a, const std::any& b) {
      return std::any_cast<const T&>(a) == std::any_cast<const T&>(b);
    };
    reader.deliver = [action = std::move(action)](const std::any& v) { action(std::any_cast<const T&>(v)); };
    return preferenceReader(std::move(reader));
  }
  // What onPreferenceChange keeps, whatever the value's type.
  struct PreferenceReader {
    std::string key;
    std::any initial;
    std::function<void(std::any&, const std::any&)> reduce;
    std::function<bool(const std::any&, const std::any&)> equal;
    std::function<void(const std::any&)> deliver;
  };
  View preferenceValue(std::string key, std::any value) const;
  View preferenceReader(PreferenceReader reader) const;

  // ---- Motion (ui/view_host.h runs it)
  // How this view comes and goes when it is inserted or removed in an animated change; without
  // one it fades.
  View transition(Transition transition) const;
  // Changes below this view animate with `animation` (none: they land at once) whenever `value`
  // differs from the last build's.
  template <class V>
    requires std::equality_comparable<V>
  View animation(std::optional<Animation> animation, V value) const {
    return animationKeyed(animation, std::any(std::move(value)), equalityOf<V>());
  }
  View animation(std::optional<Animation> animation, const char* value) const {
    return this->animation(animation, std::string(value));
  }
  View animationKeyed(std::optional<Animation> animation, std::any value, AnyEquality equal) const;
  // Edits the transaction of every change below this view, e.g. to remove its animation.
  View transaction(std::function<void(Transaction&)> change) const;

  // ---- Identity (ui/identity.h)
  // Known by `key` among its siblings instead of by its position: a new key is a new view.
  View id(std::string key) const;
  // Known by `key` wherever it is placed, so that a view moving from one place to another
  // (one branch of the tree to another) is the same view, and animates from where it was.
  View matchedGeometry(std::string key) const;
  // Known by `key` within `space` (a component's own, ui/identity.h), so that the keys of many
  // views built by one component cannot meet.
  View matchedGeometry(std::string key, Namespace space) const;
  // The same, as the source of the key's geometry or as a view that follows it: a follower is
  // laid out where its parent puts it, then, while a source of its key and namespace is placed,
  // shows its content at the source's frame (or only its position or size) instead. Without a
  // source it stays in its own place. A follower is known by where it sits, like any view.
  View matchedGeometry(std::string key, Namespace space, MatchedGeometry how) const;

 private:
  std::shared_ptr<const Node> node_;
};

// ---- Containers

// Children side by side; `alignment` places them across the stack. Empty views are dropped.
View hStack(std::vector<View> children, VerticalAlignment alignment = VerticalAlignment::center(),
            double spacing = 8);
View vStack(std::vector<View> children, HorizontalAlignment alignment = HorizontalAlignment::center(),
            double spacing = 8);
View zStack(std::vector<View> children, Alignment alignment = Alignment::center());
// Grows along its stack's axis; at least `minLength`.
View spacer(double minLength = 8);
View emptyView();
// The first candidate whose ideal width fits the offered width; otherwise the last.
View fitsOrFallback(std::vector<View> candidates);
// Two flexible columns of equal width; rows as tall as their tallest cell.
View flexibleGrid(std::vector<View> cells, double horizontalSpacing = 8, double verticalSpacing = 8,
                  Alignment cellAlignment = Alignment::center(), int columns = 2);
// Takes the offered space and builds its content for that size, placed top leading.
View geometryReader(std::function<View(Size)> content);

struct ScrollMetrics {
  double offset = 0;         // clamped to what can be scrolled
  double contentHeight = 0;
  double viewportHeight = 0;
  double contentWidth = 0;
  double viewportWidth = 0;
};
// Vertical scrolling: the content gets the offered width and its ideal height, and is shown
// moved up by `offset`. `onMetrics` is told the clamped offset and heights once the whole tree
// is laid out.
// A button: `label` is built for whether the pointer is pressed on it; `action` runs when a
// press is released over it. A disabled button takes no input and is drawn faded.
View button(std::function<void()> action, std::function<View(bool pressed)> label, bool disabled = false);

View scrollView(View content, double offset = 0, std::function<void(const ScrollMetrics&)> onMetrics = {});
// Scrolling along `axis`: horizontally, the content gets the offered height and its ideal width,
// and is shown moved left by `offset`. A scroll view that keeps its own position is in
// ui/scroll.h.
View scrollView(View content, Axis axis, double offset = 0, std::function<void(const ScrollMetrics&)> onMetrics = {});

// ---- A view's own animatable numbers
// Content built from `values`. Between two builds whose values differ inside an animated change,
// the host interpolates them and builds and lays out the content again at each frame for the
// values on their way. The content is plain views: components inside it keep no state.
View animatableContent(std::vector<double> values, std::function<View(std::span<const double>)> content);
View animatableContent(double value, std::function<View(double)> content);

}  // namespace ui
