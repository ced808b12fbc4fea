#pragma once
// Alignment guides. Built-in guides are fractions of a view's size or its text baselines;
// custom guides are named, default to a fraction, and are moved per view with
// View::alignmentGuide.

#include <string>

namespace ui {

struct HorizontalAlignment {
  enum class Kind { leading, center, trailing, custom };
  Kind kind = Kind::center;
  std::string name;          // for custom guides
  double defaultFraction = 0; // for custom guides: where the guide sits when no view moves it

  static HorizontalAlignment leading() { return {Kind::leading, {}, 0}; }
  static HorizontalAlignment center() { return {Kind::center, {}, 0.5}; }
  static HorizontalAlignment trailing() { return {Kind::trailing, {}, 1}; }
  static HorizontalAlignment custom(std::string id, double fraction = 0) {
    return {Kind::custom, std::move(id), fraction};
  }
  bool sameGuide(const HorizontalAlignment& o) const {
    return kind == o.kind && (kind != Kind::custom || name == o.name);
  }
  friend bool operator==(const HorizontalAlignment&, const HorizontalAlignment&) = default;
};

struct VerticalAlignment {
  enum class Kind { top, center, bottom, firstTextBaseline, lastTextBaseline, custom };
  Kind kind = Kind::center;
  std::string name;
  double defaultFraction = 0;

  static VerticalAlignment top() { return {Kind::top, {}, 0}; }
  static VerticalAlignment center() { return {Kind::center, {}, 0.5}; }
  static VerticalAlignment bottom() { return {Kind::bottom, {}, 1}; }
  static VerticalAlignment firstTextBaseline() { return {Kind::firstTextBaseline, {}, 1}; }
  static VerticalAlignment lastTextBaseline() { return {Kind::lastTextBaseline, {}, 1}; }
  static VerticalAlignment custom(std::string id, double fraction = 0) {
    return {Kind::custom, std::move(id), fraction};
  }
  bool sameGuide(const VerticalAlignment& o) const {
    return kind == o.kind && (kind != Kind::custom || name == o.name);
  }
  friend bool operator==(const VerticalAlignment&, const VerticalAlignment&) = default;
};

struct Alignment {
  HorizontalAlignment horizontal;
  VerticalAlignment vertical;

  static Alignment center() { return {HorizontalAlignment::center(), VerticalAlignment::center()}; }
  static Alignment leading() { return {HorizontalAlignment::leading(), VerticalAlignment::center()}; }
  static Alignment trailing() { return {HorizontalAlignment::trailing(), VerticalAlignment::center()}; }
  static Alignment top() { return {HorizontalAlignment::center(), VerticalAlignment::top()}; }
  static Alignment bottom() { return {HorizontalAlignment::center(), VerticalAlignment::bottom()}; }
  static Alignment topLeading() { return {HorizontalAlignment::leading(), VerticalAlignment::top()}; }
  static Alignment topTrailing() { return {HorizontalAlignment::trailing(), VerticalAlignment::top()}; }
  static Alignment bottomLeading() { return {HorizontalAlignment::leading(), VerticalAlignment::bottom()}; }
  static Alignment bottomTrailing() { return {HorizontalAlignment::trailing(), VerticalAlignment::bottom()}; }
  friend bool operator==(const Alignment&, const Alignment&) = default;
};

}  // namespace ui
