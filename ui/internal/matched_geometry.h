#pragma once
// Matched geometry: the source of a key in a namespace is known by that key wherever it is
// placed, so moving it between branches animates it from where it was; the views that follow
// the key are laid out in their own places first, then moved onto the source's frame once the
// whole tree is placed (a source may sit anywhere, after its followers too). Internal to the kit.

#include <string>

#include "ui/internal/node.h"

namespace ui {

class MatchedGeometryNode final : public CopyableWrapper<MatchedGeometryNode> {
 public:
  MatchedGeometryNode(View child, std::string key, Namespace space, MatchedGeometry how)
      : CopyableWrapper(std::move(child)), key_(std::move(key)), space_(space), how_(how) {}
  const char* kind() const override { return "matchedGeometry"; }
  bool sameAs(const Node& other) const override;
  ViewId identity(ViewId parent, std::size_t slot) const override;
  void place(RenderNode& self, const LayoutScope& scope) const override;
  void describe(const RenderNode& self, base::OrderedJson& out) const override;
  const MatchedGeometryNode* matchedGeometry() const override { return this; }

  bool isSource() const { return how_.isSource; }
  // The identity its source is placed with.
  ViewId sourceId() const { return matchedId(key_, space_); }
  // Where a follower laid out at `own` shows its content while its source is at `source`.
  Rect followed(const Rect& own, const Rect& source) const;
  // Lays out a follower's content again in `self.frame`.
  void placeContent(RenderNode& self, const LayoutScope& scope) const;

 private:
  std::string key_;
  Namespace space_;
  MatchedGeometry how_;
};

// Moves every follower in a placed tree onto its source's frame, and back to its own place
// when its source has gone; a tree without followers is not walked.
void followMatchedSources(RenderNode& root, const LayoutScope& scope);

}  // namespace ui
