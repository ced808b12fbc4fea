#pragma once
// The machinery behind View: each kind of view is a Node that answers how big it wants to be
// for a proposed size, places its children in the frame it is given, draws, and describes
// itself for the render-tree dump. Internal to the kit.

#include <algorithm>
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include <cairo.h>

#include "base/json.h"
#include "graphics/gobject_handles.h"
#include "platform/clock.h"
#include "ui/internal/draw/extents.h"
#include "ui/accessibility.h"
#include "ui/alignment.h"
#include "ui/animation.h"
#include "ui/environment.h"
#include "ui/geometry.h"
#include "ui/identity.h"
#include "ui/render.h"
#include "ui/shape.h"
#include "ui/text_layout.h"
#include "ui/transition.h"
#include "ui/view.h"
#include "ui/internal/shaped_text_cache.h"
#include "ui/internal/view_chunks.h"

namespace ui {

class Node;
class MatchedGeometryNode;

// How a view changes the transaction its subtree's changes are made with: `change` edits it;
// with a key, `animation` is used whenever the key differs from the last build's.
struct TransactionRule {
  std::function<void(Transaction&)> change;
  // With a key: `animation` whenever the key differs (by `keyEqual`) from the last build's.
  std::any key;
  AnyEquality keyEqual = nullptr;
  std::optional<Animation> animation;
};

using GuideKey = std::variant<HorizontalAlignment, VerticalAlignment>;

// The guides a view may set, itself or through its children: a bit per built-in guide and one
// for all custom guides of an axis. A guide outside the set is never explicit, so a container
// asks no child that cannot set it, and a long list asked for its rows' leading edge does not
// walk down into every row.
using GuideSet = std::uint16_t;
inline GuideSet guideBit(const HorizontalAlignment& g) { return GuideSet(1u << static_cast<unsigned>(g.kind)); }
inline GuideSet guideBit(const VerticalAlignment& g) { return GuideSet(1u << (4 + static_cast<unsigned>(g.kind))); }
inline GuideSet guideBit(const GuideKey& key) {
  return std::visit([](const auto& g) { return guideBit(g); }, key);
}

// A guide as the measure memory knows it: its bit, and a custom guide's name, so a built-in guide
// is told apart from another without a name made for it.
struct GuideId {
  GuideSet bit = 0;
  std::string name;
  bool operator==(const GuideId&) const = default;
};
inline GuideId guideId(const GuideKey& key) {
  return std::visit(
      [](const auto& g) {
        using Kind = typename std::decay_t<decltype(g)>::Kind;
        return GuideId{guideBit(g), g.kind == Kind::custom ? g.name : std::string()};
      },
      key);
}

// Sizes already asked for, so nested stacks do not measure their leaves again and again. A view
// host keeps one from one layout to the next: a node answers a proposal as it did before for as
// long as it lives, so what was worked out for a node the next tree shares answers again there,
// however many layouts ago it was asked. What is kept for a node holds the node's storage (nodes
// are made with std::make_shared, whose block a weak reference holds), so no other node can take
// its address while it is kept; what is kept for nodes that are gone is swept out as a layout starts,
// for the nodes that came since the last sweep once a few dozen have, and for all once about as many
// have stayed as were kept before. What is kept for a node sits in a slot of one array, and the node
// carries the number of its slot: asking costs the node and its slot, not a walk through a table
// of thousands of nodes laid out long ago, and the slots of gone nodes are taken again first.
class MeasureCache {
 public:
  // `texts`, when given, keeps shaped texts beyond this layout.
  explicit MeasureCache(ShapedTextCache* texts = nullptr) : shaped_(texts) {}
  // Hands the slot numbers it gave back to the nodes that outlive it, so that the memory that
  // lays them out next numbers them itself rather than listing them apart.
  ~MeasureCache();
  MeasureCache(const MeasureCache&) = delete;
  MeasureCache& operator=(const MeasureCache&) = delete;
  ShapedTextCache* shapedTexts() const { return shaped_; }
  void setShapedTexts(ShapedTextCache* texts) { shaped_ = texts; }
  struct Key {
    const Node* node;
    Font font;  // the only environment value that changes sizes
    int axis;  // enclosing stack axis, -1 for none
    double width;
    double height;
    bool operator==(const Key&) const = default;
  };
  std::optional<Size> find(const Key& k) const;
  void store(const Key& k, Size s);
  // Shaping text is the costly part of layout; texts are set once per proposal.
  const TextMetrics* findText(const Key& k) const;
  const TextMetrics& storeText(const Key& k, TextMetrics m);
  void countTextSet() { ++stats_.textsSet; }
  // What a container worked out for a proposal, so its size, its guides and its placement share
  // one plan, and nested containers are planned once each rather than once per question.
  const std::any* findPlan(const Key& k) const;
  void storePlan(const Key& k, std::any plan);
  // A guide a container worked out for a size.
  const std::optional<double>* findGuide(const Key& k, const GuideId& guide) const;
  void storeGuide(const Key& k, GuideId guide, std::optional<double> value);
  void countPlaced() { ++stats_.viewsPlaced; }
  void countPlanKept() { ++stats_.plansKept; }
  void countShared() { ++stats_.viewsShared; }
  void countTakenOverLookedAt() { ++stats_.takenOverLookedAt; }
  const LayoutStats& stats() const { return stats_; }
  // The nodes whose answers are kept, and the slots kept for them, free ones included.
  std::size_t nodesKept() const { return slots_.size() - free_.size(); }
  std::size_t slotCount() const { return slots_.size(); }
  // The answers kept, of every sort, for all nodes. Walks every slot.
  std::size_t answersKept() const;
  // Gives back all that was kept for nodes that are gone, with their storage and the room of
  // their slots: the slots left are those of the nodes still held, side by side. For a host gone
  // idle, whose next layout may be far off: between layouts, sweeps keep gone nodes' slots and
  // their room for the nodes that come next. Never during a layout.
  void giveBack();
  // Lets go at once of what was kept for `node`, which is still held but laid out no more (a view
  // playing its removal, which is drawn as it was placed): sweeps would keep it for as long as it
  // is held, and look at it only once all is swept after that. Never during a layout.
  void forget(const Node& node);
  // Starts a layout; ends one.
  void beginRound();
  void endRound();

 private:
  // A question to one node: the key without the node.
  struct Question {
    Font font;
    int axis;
    double width;
    double height;
    bool operator==(const Question&) const = default;
  };
  template <class Value>
  using Answers = std::vector<std::pair<Question, Value>>;
  // What was worked out for one node, the latest last. An answer handed out stays where it is
  // until the node keeps another of the same sort. A node asked for ever new proposals keeps
  // only its latest answers of each sort.
  struct Memory {
    const Node* node = nullptr;  // none: the slot is free
    bool listed = false;         // found through elsewhere_, not through the node's own slot number
    std::weak_ptr<const Node> owner;
    Answers<Size> sizes;
    Answers<TextMetrics> texts;
    Answers<std::any> plans;
    Answers<std::pair<GuideId, std::optional<double>>> guides;
  };
  static Question question(const Key& k) { return {k.font, k.axis, k.width, k.height}; }
  const Memory* memoryOf(const Node* node) const;
  // The memory of `node`, made on first use; it holds the node's storage while it is kept.
  Memory& memoryFor(const Node* node);
  // Forgets what was worked out for nodes that are gone: those kept since the last sweep or held
  // at it, and once about as many have stayed as were kept before them, all.
  void sweep();
  // Frees slot `slot`, keeping the room its answers took for the node that takes it next.
  void release(std::uint32_t slot);
  // A slot and the node it was taken for, which may have left it since.
  struct Taken {
    std::uint32_t slot;
    const Node* node;
  };
  bool holds(const Taken& t) const { return slots_[t.slot].node == t.node; }
  ShapedTextCache* shaped_;
  LayoutStats stats_;
  std::vector<Memory> slots_;
  std::vector<std::uint32_t> free_;
  // Nodes whose slot number is that of another memory's slot (a node laid out by two hosts).
  std::unordered_map<const Node*, std::uint32_t> elsewhere_;
  // Nodes no shared pointer owns (made on the stack): what they answered is forgotten when the
  // layout ends, since nothing keeps their address from being taken.
  std::vector<Taken> unheld_;
  // Nodes kept since the last sweep: most nodes go soon after they come (a row built again
  // replaces the nodes it built before), so a sweep looks at these, not at every node kept.
  std::vector<Taken> young_;
  // Nodes that were held at the last sweep, looked at again at the next.
  std::vector<Taken> lookedAtOnce_;
  std::size_t stayedSinceFullSweep_ = 0;
};

// Turns the stateful views of a tree built during layout (geometry readers) into what they
// show, as the view host does for the whole tree before layout.
class Resolver {
 public:
  virtual ~Resolver() = default;
  virtual View resolve(const View& view, ViewId id, const Environment& env) = 0;
  // What `content` builds for `size`, resolved as the only child of the view `id`.
  virtual View build(const std::function<View(Size)>& content, Size size, ViewId id, const Environment& env) = 0;
  // The same, built before the reader is placed (to tell whether it builds what it built last
  // time): a placement of `id` at `size` later in this layout takes it rather than building again.
  virtual View buildAhead(const std::function<View(Size)>& content, Size size, ViewId id, const Environment& env) {
    return build(content, size, id, env);
  }
  // The node laid out last time in the place of `node`, which was made from it when some of its
  // children changed; none when `node` is new there. A container's plan for the same proposal
  // answers again for `node` if the children that changed answer as before.
  virtual const Node* predecessor(const Node&) const { return nullptr; }
};

// A view's size and the proposal it chose that size for. One size can answer several proposals
// laid out differently (a column offered nothing squeezes its text away yet takes its logo's
// width, as it does with room for the text), so guides and placement follow the proposal.
struct Sized {
  Proposal proposal;
  Size size;
};

// What a node sees while it is measured or placed.
struct LayoutScope {
  std::shared_ptr<const Environment> env;
  std::optional<Axis> stackAxis;  // the axis of the stack the node sits in, if any
  MeasureCache* cache = nullptr;
  Resolver* resolver = nullptr;
  // While a node is placed: the proposal its parent sized it with; absent, its frame's size.
  std::optional<Proposal> offered;
  // While a node is placed: where the layout before placed the view of its identity, whose
  // children a placement that comes out the same copies instead of placing them again.
  const struct RenderNode* previous = nullptr;

  // The proposal a node being placed in `frame` lays itself out for.
  Proposal offeredFor(const Rect& frame) const { return offered ? *offered : Proposal::of(frame.size()); }

  LayoutScope withEnvironment(std::shared_ptr<const Environment> e) const {
    LayoutScope s = *this;
    s.env = std::move(e);
    return s;
  }
  LayoutScope inStack(std::optional<Axis> axis) const {
    LayoutScope s = *this;
    s.stackAxis = axis;
    return s;
  }
};

// What the view host interpolates between two placements of one view, besides its frame; nodes
// set it when placed and draw from it.
struct AnimatableData {
  double opacity = 1;  // the node's own opacity factor
  double scaleX = 1;
  double scaleY = 1;
  double rotation = 0;       // degrees
  std::vector<double> shape;  // a shape's parameters
  std::vector<Rgba> colors;   // the colours it draws with, resolved for its appearance
  std::vector<double> values;  // a view's own numbers (animatableContent)
};

// How a node is drawn while it comes or goes (ui/transition.h), over what it draws itself.
struct PresentationEffect {
  double opacity = 1;
  double scale = 1;
  double dx = 0;
  double dy = 0;
  UnitPoint anchor = UnitPoint::center();
  bool isIdentity() const { return opacity == 1 && scale == 1 && dx == 0 && dy == 0; }
};

struct RenderNode;
struct ChildrenExtents;
struct ChildrenHitBounds;

// Where a list's children may take a point (ui/internal/hit_bounds.h), once a hit test has worked it out.
// The window server hit-tests a shown tree on its own thread while the main thread hit-tests the
// same tree, so the bounds are published whole through an atomic pointer and never changed after:
// two threads asking at once each work them out and keep equal values. A copy of a list starts
// without them, as it is made to be changed.
class KeptHitBounds {
 public:
  KeptHitBounds() = default;
  KeptHitBounds(const KeptHitBounds&) {}
  KeptHitBounds& operator=(const KeptHitBounds&) {
    reset();
    return *this;
  }
  std::shared_ptr<const ChildrenHitBounds> get() const { return kept_.load(std::memory_order_acquire); }
  void keep(std::shared_ptr<const ChildrenHitBounds> b) const { kept_.store(std::move(b), std::memory_order_release); }
  void reset() { kept_.store(nullptr, std::memory_order_release); }

 private:
  mutable std::atomic<std::shared_ptr<const ChildrenHitBounds>> kept_;
};

// A placed view's children. A layout shares with the one before it every placed child that came
// out the same, one by one, and so does a copy of a placed view: copying a tree costs what its
// root holds, not what lies below, and a list with one child placed anew holds the others as they
// were. Reading never copies; changing a child copies that child alone, and only when another
// list shares it. The list itself is held in chunks of sixteen, each shared on its own; and a
// list that shares its chunks with another and differs from it in a few children holds those
// few beside the chunks (patches), so a list of hundreds placed again around one changed child
// copies neither a chunk nor the chunk pointers, and touches no other child. A view with one
// child, as every modifier is, holds it with no list at all: a rebuilt card's hundred views then
// cost a placed view each, not a list, a chunk and their tables each besides.
class PlacedChildren {
 public:
  using Entry = std::shared_ptr<RenderNode>;
  // What is kept of the children between them: what the chunks holding a patched child hold
  // (SubtreeHolds, as patched; unknown, negative, until asked), where they draw
  // (ui/internal/draw/extents.h) and where they take points. Dropped whenever a child below may change.
  // Extents are filled while drawing without a lock, as one thread draws a tree.
  struct Kept {
    std::int16_t holds = -1;
    std::shared_ptr<const ChildrenExtents> extents;
    KeptHitBounds hitBounds;
  };
  // What the children of a chunk hold between them (SubtreeHolds), once worked out, so a long
  // list with one child placed anew looks again at that child's chunk alone; unknown (negative)
  // since the chunk was last made its own to change.
  struct ChunkHolds {
    std::int16_t holds = -1;
  };
  struct Entries {
    using ListMemo = Kept;
    using ChunkMemo = ChunkHolds;
    static bool same(const Entry& a, const Entry& b) { return a == b; }
  };
  using List = ChunkedList<Entry, Entries>;
  static constexpr std::size_t kChunkSize = List::kChunkSize;
  static constexpr std::size_t kMostPatches = List::kMostPatches;

  // A position in a list, by index: the chunk is found when it is read.
  template <class ListT, class EntryT>
  class Cursor {
   public:
    Cursor() = default;
    Cursor(ListT* list, std::ptrdiff_t i) : list_(list), i_(i) {}
    EntryT& operator*() const { return list_->cursorEntry(static_cast<std::size_t>(i_)); }
    Cursor& operator++() { ++i_; return *this; }
    Cursor& operator--() { --i_; return *this; }
    Cursor& operator+=(std::ptrdiff_t n) { i_ += n; return *this; }
    Cursor& operator-=(std::ptrdiff_t n) { i_ -= n; return *this; }
    Cursor operator+(std::ptrdiff_t n) const { return Cursor(list_, i_ + n); }
    Cursor operator-(std::ptrdiff_t n) const { return Cursor(list_, i_ - n); }
    std::ptrdiff_t operator-(const Cursor& o) const { return i_ - o.i_; }
    bool operator==(const Cursor& o) const { return i_ == o.i_; }
    auto operator<=>(const Cursor& o) const { return i_ <=> o.i_; }

   private:
    ListT* list_ = nullptr;
    std::ptrdiff_t i_ = 0;
  };

  template <class Base, class Value>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = RenderNode;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;
    Iterator() = default;
    explicit Iterator(Base it) : it_(it) {}
    reference operator*() const;
    pointer operator->() const { return &**this; }
    Iterator& operator++() { ++it_; return *this; }
    Iterator operator++(int) { Iterator old = *this; ++it_; return old; }
    Iterator& operator--() { --it_; return *this; }
    Iterator operator--(int) { Iterator old = *this; --it_; return old; }
    Iterator& operator+=(difference_type n) { it_ += n; return *this; }
    Iterator& operator-=(difference_type n) { it_ -= n; return *this; }
    Iterator operator+(difference_type n) const { return Iterator(it_ + n); }
    Iterator operator-(difference_type n) const { return Iterator(it_ - n); }
    difference_type operator-(const Iterator& o) const { return it_ - o.it_; }
    reference operator[](difference_type n) const { return *(*this + n); }
    bool operator==(const Iterator& o) const { return it_ == o.it_; }
    auto operator<=>(const Iterator& o) const { return it_ <=> o.it_; }

   private:
    Base it_{};
  };
  using const_iterator = Iterator<Cursor<const PlacedChildren, const Entry>, const RenderNode>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  // Each child reached through it is made its own first (copied when shared).
  using iterator = Iterator<Cursor<PlacedChildren, Entry>, RenderNode>;

  // The children to change: the list and its chunks made its own, its children made so as they
  // are reached.
  class Editing {
   public:
    explicit Editing(PlacedChildren& children) : children_(children) {}
    iterator begin() const { return iterator(Cursor<PlacedChildren, Entry>(&children_, 0)); }
    iterator end() const {
      return iterator(Cursor<PlacedChildren, Entry>(&children_, static_cast<std::ptrdiff_t>(children_.size())));
    }
    RenderNode& front() const { return *begin(); }

   private:
    PlacedChildren& children_;
  };

  const_iterator begin() const { return const_iterator(Cursor<const PlacedChildren, const Entry>(this, 0)); }
  const_iterator end() const {
    return const_iterator(Cursor<const PlacedChildren, const Entry>(this, static_cast<std::ptrdiff_t>(size())));
  }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  std::size_t size() const { return only_ ? 1 : items_.size(); }
  bool empty() const { return size() == 0; }
  const RenderNode& operator[](std::size_t i) const { return *entryAt(i); }
  const RenderNode& front() const { return *entryAt(0); }
  Editing edit();
  // Child `i`, made its own to change.
  RenderNode& at(std::size_t i);
  RenderNode& emplace_back(RenderNode node);
  // Adds child `i` of `other`, shared, not copied.
  const RenderNode& shareFrom(const PlacedChildren& other, std::size_t i);
  // Puts `node` in the place of child `i`.
  RenderNode& replace(std::size_t i, RenderNode node);
  void insert(std::size_t i, RenderNode node);
  template <class Pred>
  void eraseIf(Pred pred) {
    std::vector<Entry> all = entries();
    std::erase_if(all, [&](const Entry& e) { return pred(static_cast<const RenderNode&>(*e)); });
    assign(std::move(all));
  }
  void reserve(std::size_t) {}
  void clear() {
    items_.clear();
    dropOnly();
  }
  // Whether both are the very same children, not just equal ones; and whether child `i` of each
  // is the very same placed child.
  bool sameAs(const PlacedChildren& other) const { return items_.identical(other.items_) && only_ == other.only_; }
  bool sharesChild(const PlacedChildren& other, std::size_t i) const {
    return i < size() && i < other.size() && entryAt(i) == other.entryAt(i);
  }
  // How many of the children are held in the very chunks that hold them in `other`.
  std::size_t childrenHeldAlike(const PlacedChildren& other) const {
    if (only_ || other.only_) return sharesChild(other, 0) ? 1 : 0;
    return items_.heldAlike(other.items_);
  }
  // How many children are held beside the chunks (for tests of what a change copies).
  std::size_t patchCount() const { return items_.patchCount(); }
  // What the children hold between them (SubtreeHolds).
  std::uint8_t holds() const;
  // Where they draw, as worked out last, if it still holds; and that worked out again.
  const ChildrenExtents* extents() const {
    if (only_) return onlyExtents_.get();
    const Kept* kept = items_.memo();
    return kept ? kept->extents.get() : nullptr;
  }
  void keepExtents(std::shared_ptr<const ChildrenExtents> e) const {
    if (only_)
      onlyExtents_ = std::move(e);
    else if (Kept* kept = items_.memo())
      kept->extents = std::move(e);
  }
  // Where they take points, as worked out last, if it still holds (null else); and that kept.
  std::shared_ptr<const ChildrenHitBounds> hitBounds() const {
    if (only_) return onlyHitBounds_.get();
    const Kept* kept = items_.memo();
    return kept ? kept->hitBounds.get() : nullptr;
  }
  void keepHitBounds(std::shared_ptr<const ChildrenHitBounds> b) const {
    if (only_)
      onlyHitBounds_.keep(std::move(b));
    else if (const Kept* kept = items_.memo())
      kept->hitBounds.keep(std::move(b));
  }
  // Whether the one child is held without a list (for tests of what placing allocates).
  bool holdsOnlyChild() const { return only_ != nullptr; }
  // The entry of child `i`: a patch, or what its chunk holds.
  const Entry& entryAt(std::size_t i) const { return only_ ? only_ : items_[i]; }

 private:
  std::vector<Entry> entries() const;
  void assign(std::vector<Entry> all);
  // What chunk `c` holds, worked out once for the list.
  std::uint8_t chunkHolds(std::size_t c) const;
  // The child held alone, to be changed: what was worked out for the list no longer holds.
  Entry& ownOnly() {
    onlyExtents_.reset();
    onlyHitBounds_.reset();
    return only_;
  }
  // The entry of child `i` as a cursor reads it; to change, the list already made its own and
  // its patches folded in (edit).
  const Entry& cursorEntry(std::size_t i) const { return entryAt(i); }
  Entry& cursorEntry(std::size_t i) { return only_ ? only_ : items_.ownedAt(i); }
  // Moves a child held alone into a list of its own, for a list to grow or be patched.
  void spillOnly();
  void dropOnly() {
    only_.reset();
    onlyExtents_.reset();
    onlyHitBounds_.reset();
  }
  // The children in chunks, each shared on its own, and those few beside them that differ from
  // a list they share the chunks with (patches): a list of hundreds placed again around one
  // changed child copies neither a chunk nor the chunk pointers, and touches no other child.
  List items_;
  // A view with one child (most views: every modifier) holds it here and makes no list, chunk
  // or patch for it; never beside a list.
  Entry only_;
  mutable std::shared_ptr<const ChildrenExtents> onlyExtents_;
  KeptHitBounds onlyHitBounds_;
};

// What lies in a placed subtree, worked out when it is placed, so that passes over a tree go only
// where there is something for them.
enum SubtreeHolds : std::uint8_t {
  kHoldsPreferenceValue = 1 << 0,
  kHoldsPreferenceReader = 1 << 1,
  kHoldsTransactionRule = 1 << 2,  // rules and keyed animations
  kHoldsBuiltContent = 1 << 3,     // what geometry readers built while it was placed
  kHoldsLayoutResults = 1 << 4,    // views that report what layout worked out
  kHoldsAutofocus = 1 << 5,        // text input that takes the focus when shown
  kHoldsMatchedSource = 1 << 6,    // the source of a matched key
  kHoldsMatchedFollower = 1 << 7,  // a view that follows a matched source
};

// Where a placed view draws as a child of its parent (ui/internal/draw/extents.h), once drawing has worked
// it out, so a list placed anew around children it shares with the list before asks only its new
// children. A copy starts without it, as it is made to be changed, and so does a view reached to
// be changed through its parent's list. Filled while drawing without a lock: one thread draws a
// tree, and hit tests, which run on another, keep their own bounds (KeptHitBounds).
class KeptExtent {
 public:
  KeptExtent() = default;
  KeptExtent(const KeptExtent&) {}
  KeptExtent& operator=(const KeptExtent&) {
    reset();
    return *this;
  }
  const PlacedExtent* get() const { return known_ ? &extent_ : nullptr; }
  void keep(const PlacedExtent& e) const {
    extent_ = e;
    known_ = true;
  }
  void reset() { known_ = false; }

 private:
  mutable PlacedExtent extent_;
  mutable bool known_ = false;
};

// One placed view: its frame in the root's coordinates and its placed children.
// What drawing and hit testing read of every view they pass comes first, in the fewest cache
// lines; what only layout reads comes after, so a frame drawn over a large surface keeps fewer
// lines of each view in cache.
struct RenderNode {
  const Node* node = nullptr;
  ViewId id = kRootId;
  Rect frame;
  double opacity = 1;       // product of the opacities above and at it
  bool hitTestable = true;  // false when it or an ancestor refuses hit testing
  std::uint8_t holds = 0;   // SubtreeHolds of it and all below it
  // Its place is on its way from one placement to the next (an animation moves it): drawn as a
  // row of a list, it stands on whole device pixels meanwhile (drawRowsInClip).
  bool placeMoving = false;
  PresentationEffect effect;
  PlacedChildren children;
  KeptExtent extent;
  std::any data;            // what the node worked out while placing, for drawing and the dump
  AnimatableData anim;
  std::optional<Proposal> offered;  // the proposal it was placed for, when not its frame's size
  std::optional<Axis> stackAxis;    // the axis of the stack it was placed in
  std::shared_ptr<const Environment> env;
  std::vector<View> built;  // content made during layout (geometry readers), kept alive here
};

template <class Base, class Value>
inline typename PlacedChildren::Iterator<Base, Value>::reference PlacedChildren::Iterator<Base, Value>::operator*()
    const {
  if constexpr (std::is_const_v<Value>) {
    return **it_;
  } else {
    Entry& entry = *it_;
    if (entry.use_count() > 1) entry = std::make_shared<RenderNode>(*entry);
    entry->extent.reset();
    return *entry;
  }
}
inline void PlacedChildren::spillOnly() {
  if (!only_) return;
  Entry only = std::move(only_);
  dropOnly();
  items_.clear();
  items_.push_back(std::move(only));
}
inline std::uint8_t PlacedChildren::chunkHolds(std::size_t c) const {
  std::int16_t& known = items_.chunkMemo(c).holds;
  if (known < 0) {
    std::uint8_t chunk = 0;
    for (const Entry& e : items_.chunk(c)) chunk |= e->holds;
    known = chunk;
  }
  return static_cast<std::uint8_t>(known);
}
inline std::uint8_t PlacedChildren::holds() const {
  if (only_) return only_->holds;
  if (items_.empty()) return 0;
  std::uint8_t all = 0;
  const auto at = items_.patches();
  auto patch = at.begin();
  for (std::size_t c = 0; c < items_.chunkCount(); ++c) {
    if (patch != at.end() && patch->first / kChunkSize == c) {
      // Patched chunks are left to the patches, which hold what they hold as patched.
      while (patch != at.end() && patch->first / kChunkSize == c) ++patch;
      continue;
    }
    all |= chunkHolds(c);
  }
  if (at.empty()) return all;
  Kept& kept = *items_.memo();
  if (kept.holds < 0) {
    std::uint8_t patched = 0;
    for (std::size_t p = 0; p < at.size();) {
      const std::size_t c = at[p].first / kChunkSize;
      // What the chunk held, less what the children the patches replace held: a bit none of
      // those held is held still by another child of the chunk; one they held is looked for.
      std::uint8_t replaced = 0;
      std::uint8_t added = 0;
      std::size_t q = p;
      for (; q < at.size() && at[q].first / kChunkSize == c; ++q) {
        replaced |= items_.held(at[q].first)->holds;
        added |= at[q].second->holds;
      }
      std::uint8_t chunk = chunkHolds(c);
      if (chunk & replaced) {
        chunk = 0;
        const std::size_t end = std::min((c + 1) * kChunkSize, items_.size());
        for (std::size_t i = c * kChunkSize; i < end; ++i) chunk |= entryAt(i)->holds;
      }
      patched |= chunk | added;
      p = q;
    }
    kept.holds = patched;
  }
  return all | static_cast<std::uint8_t>(kept.holds);
}
inline PlacedChildren::Editing PlacedChildren::edit() {
  if (only_) {
    onlyExtents_.reset();
    onlyHitBounds_.reset();
    return Editing(*this);
  }
  items_.ownAll();
  return Editing(*this);
}
inline RenderNode& PlacedChildren::at(std::size_t i) {
  if (i >= size()) throw std::out_of_range("PlacedChildren::at");
  Entry& e = only_ ? ownOnly() : items_.own(i);
  if (e.use_count() > 1) e = std::make_shared<RenderNode>(*e);
  e->extent.reset();
  return *e;
}
inline const RenderNode& PlacedChildren::shareFrom(const PlacedChildren& other, std::size_t i) {
  Entry shared = other.entryAt(i);
  if (empty()) {
    items_.clear();
    only_ = std::move(shared);
    return *only_;
  }
  spillOnly();
  items_.push_back(std::move(shared));
  return *items_[items_.size() - 1];
}
inline RenderNode& PlacedChildren::emplace_back(RenderNode node) {
  if (empty()) {
    items_.clear();
    only_ = std::make_shared<RenderNode>(std::move(node));
    return *only_;
  }
  spillOnly();
  items_.push_back(std::make_shared<RenderNode>(std::move(node)));
  return *items_[items_.size() - 1];
}
inline RenderNode& PlacedChildren::replace(std::size_t i, RenderNode node) {
  if (i >= size()) throw std::out_of_range("PlacedChildren::replace");
  Entry& e = only_ ? ownOnly() : items_.own(i);
  e = std::make_shared<RenderNode>(std::move(node));
  return *e;
}
inline void PlacedChildren::insert(std::size_t i, RenderNode node) {
  std::vector<Entry> all = entries();
  all.insert(all.begin() + static_cast<std::ptrdiff_t>(std::min(i, all.size())),
             std::make_shared<RenderNode>(std::move(node)));
  assign(std::move(all));
}
inline std::vector<PlacedChildren::Entry> PlacedChildren::entries() const {
  if (only_) return {only_};
  return items_.toVector();
}
inline void PlacedChildren::assign(std::vector<Entry> all) {
  dropOnly();
  items_.assign(std::move(all));
}

class DrawMemory;

struct DrawContext {
  cairo_t* cr = nullptr;
  double scale = 1;  // device pixels per point
  DrawMemory* memory = nullptr;  // what earlier frames of the same views worked out, if kept
  // The opacity of a view above, handed to a view drawn in one paint (Node::drawsInOnePaint),
  // which applies it to its paint in place of a layer.
  double alpha = 1;
  // Set below a view that clips (a scroll view): the views wholly outside the clip are not drawn.
  bool leavesUnseen = false;
  // Set below a scroll view or a layout that keeps rows to the device area it shows, whatever clips it: its
  // rows are the first views down its content no larger than that. None (0) elsewhere.
  double rowsUpTo = 0;
  // As rowsUpTo, where the rows are painted from layers kept for them, where such layers serve.
  // None (0) elsewhere, and through a clip along a curve.
  double keepsRowsUpTo = 0;
  // Counts the views drawn, when given.
  DrawStats* stats = nullptr;
};


class Node : public std::enable_shared_from_this<Node> {
 public:
  Node() = default;
  Node(const Node& other) : std::enable_shared_from_this<Node>(other) {}
  Node& operator=(const Node&) { return *this; }
  virtual ~Node() = default;
  virtual const char* kind() const = 0;
  virtual Size sizeThatFits(const Proposal& proposal, const LayoutScope& scope) const = 0;
  // `self.frame` is set; the node adds its placed children.
  virtual void place(RenderNode& self, const LayoutScope& scope) const;
  // A guide this view sets itself (text baselines, custom guides) when laid out for a proposal.
  virtual std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const;
  // Every guide explicitGuide may answer for some proposal (a node that answers one says so).
  virtual GuideSet guidesSet() const { return 0; }
  virtual double priority() const { return 0; }
  // Whether the size this view takes is the same whatever length is proposed along `axis` (the
  // proposal across it alike): a row of a set height in a column. A stack asks such a child once
  // where it would ask for its least, its most and its share.
  virtual bool ignoresProposedLength(Axis) const { return false; }
  virtual bool isSpacer() const { return false; }
  virtual bool isEmpty() const { return false; }
  virtual void draw(const RenderNode& self, DrawContext& dc) const;
  // Whether the view draws in one paint of one colour, and so can apply DrawContext::alpha to it.
  virtual bool drawsInOnePaint(const RenderNode&) const { return false; }
  virtual void describe(const RenderNode& self, base::OrderedJson& out) const;
  // Whether the point falls on what this view itself shows (children are asked separately).
  virtual bool containsOwnContent(const RenderNode& self, Point p) const;
  // Maps `p` from the parent's space into the space its children are placed in (transforms);
  // false when no point maps there.
  virtual bool toLocal(const RenderNode&, Point&) const { return true; }
  // The other way: where what its children draw within `r` (in their space) lands in the
  // parent's, at any time (a view that moves them by the clock answers for all its motion); false
  // when that cannot be told.
  virtual bool toParent(const RenderNode&, Rect&) const { return true; }
  // Whether the view keeps the point from reaching its children (clipping).
  virtual bool excludesPoint(const RenderNode&, Point) const { return false; }
  // The rectangle, in the space the view is placed in, outside which nothing its children draw
  // shows; none when it does not clip them. Motion wholly outside it is not played.
  virtual std::optional<Rect> childrenClip(const RenderNode&) const { return std::nullopt; }
  // How far the view moves its children from where they are placed, when it draws them and
  // takes points into their space (toLocal): a scroll view moves its content by its offset
  // without placing it again. Where their frames are told (dumps, hit tests, accessibility,
  // tooltips) they are told moved.
  virtual Point childrenShift(const RenderNode&) const { return {}; }
  virtual const std::string* accessibilityLabel() const { return nullptr; }
  // ---- Accessibility (ui/accessibility.h): what the view says of itself, whether it hides
  // itself and all inside it, and the text it reads out.
  virtual const AccessibilityProperties* accessibilityProperties() const { return nullptr; }
  virtual bool hidesAccessibility() const { return false; }
  virtual std::optional<std::string> accessibilityText() const { return std::nullopt; }
  // The help text the view shows as a tooltip (ui/internal/help.h).
  virtual const std::string* helpText() const { return nullptr; }
  // How far this view may draw outside its frame (strokes, shadows, blur, transforms).
  virtual double inkOverflow(const RenderNode&) const { return 0; }
  // The same, as a clip that leaves out of its drawing the views wholly outside it goes by: all
  // the view may draw beyond its frame, itself or by what it does to its children's drawing (a
  // shadow or blur spreads them); none when that cannot be told, and such a view is always drawn.
  virtual std::optional<double> drawnOverflow(const RenderNode& self) const { return inkOverflow(self); }
  // Whether it draws from the clock rather than from how it is placed (a layer animation): no
  // drawing of it, or of a subtree holding it, is kept for a later frame.
  virtual bool drawsFromClock() const { return false; }
  // Whether its children are the rows below a scroll view (a windowed list's): never a row
  // itself, however little of the scroll view it fills, so each of them is kept on its own.
  virtual bool holdsRows() const { return false; }
  // For a view drawn from the clock in steps (a canvas drawn from the clock): the start of the
  // first step after `now` drawn otherwise than the step `now` falls in; none when it is drawn
  // alike from then on. The host wakes then, and redraws the view alone.
  virtual std::optional<platform::MonoTime> nextRedrawAfter(platform::MonoTime) const { return std::nullopt; }
  // Whether it is drawn alike at the two moments: always, for a view not drawn from the clock.
  virtual bool drawnAlikeAt(platform::MonoTime a, platform::MonoTime b) const { return a == b || !drawsFromClock(); }
  // A shape that replaces the children's content for hit testing.
  virtual const Shape* hitShape() const { return nullptr; }

  // ---- Input
  virtual const InputHandlers* input() const { return nullptr; }

  // ---- Preferences: a value this view reports upward, or the reader of a key below it.
  virtual const std::pair<std::string, std::any>* preferenceValue() const { return nullptr; }
  virtual const View::PreferenceReader* preferenceReader() const { return nullptr; }

  // ---- Motion
  // How this view comes and goes, when it is the one inserted or removed.
  virtual const Transition* transition() const { return nullptr; }
  virtual const TransactionRule* transactionRule() const { return nullptr; }
  // Whether the view host is to look at it when a new tree is shown: it changes how changes
  // animate, or runs animations of its own.
  virtual bool startsAnimations() const { return transactionRule() != nullptr; }

  // ---- Identity. The views this node holds, in order, and a copy of the node that holds
  // others in their place (nodes without children answer none); the host resolves stateful
  // views through them before layout.
  virtual std::vector<View> children() const { return {}; }
  // The same views where the node keeps them side by side, to be read without a copy.
  virtual std::optional<std::span<const View>> heldChildren() const { return std::nullopt; }
  // The same views where the node keeps them in shared chunks (long stacks).
  virtual const ViewChunks* chunkedChildren() const { return nullptr; }
  virtual std::shared_ptr<const Node> withChildren(std::vector<View> children) const;
  // A copy that holds each of `replaced` in the place of the child at its index, the others as
  // they are.
  using ReplacedChildren = std::vector<std::pair<std::size_t, View>>;
  virtual std::shared_ptr<const Node> withChildrenReplaced(ReplacedChildren replaced) const;
  // The position among its siblings that identifies child `index`.
  virtual std::size_t childSlot(std::size_t index) const { return index; }
  // How this view is known when placed at `slot` under `parent`.
  virtual ViewId identity(ViewId parent, std::size_t slot) const { return structuralId(parent, slot, kind()); }
  // Tells its owner what layout worked out (scroll metrics), once the whole tree is placed.
  virtual void deliverLayoutResults(const RenderNode&) const {}
  virtual bool reportsLayoutResults() const { return false; }
  // What this view changes in the environment of its children, if anything.
  virtual bool altersEnvironment() const { return false; }
  virtual void changeEnvironment(Environment&) const {}

  // ---- Reuse across rebuilds (ui/internal/layout_reuse.h). Whether `other`, a node of the same type,
  // is sized, placed, drawn and answers input exactly as this one, given equal children (which
  // are compared apart), proposals and environment. A function the node calls makes it unequal
  // unless neither has one; a kind that does not answer is never equal.
  virtual bool sameAs(const Node&) const { return false; }
  // Takes the handlers of `rebuilt`, a node equal to this one (sameAs) built again, so that the
  // view placed last time answers input as the rebuilt one would.
  virtual void adoptHandlers(const Node&) const {}
  // What a node that builds its content while it is placed (a geometry reader) builds it with.
  virtual const std::function<View(Size)>* contentBuilder() const { return nullptr; }
  // The source of a matched key, or a view that follows one (ui/internal/matched_geometry.h).
  virtual const MatchedGeometryNode* matchedGeometry() const { return nullptr; }

 private:
  friend class MeasureCache;
  static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};
  // The slot of the first measure memory that kept answers for this node; a copy starts without.
  mutable std::atomic<std::uint32_t> measureSlot_{kNoSlot};
};

// A node with one child and no layout of its own; modifiers derive from it.
class WrapperNode : public Node {
 public:
  explicit WrapperNode(View child) : child_(std::move(child)) {}
  std::vector<View> children() const override { return {child_}; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(&child_, 1); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override;
  // A wrapper's one child replaced, without the list of children withChildren takes.
  std::shared_ptr<const Node> withChildrenReplaced(ReplacedChildren replaced) const override {
    if (replaced.size() != 1 || replaced.front().first != 0 || heldChildren().value_or(std::span<const View>()).size() != 1)
      return Node::withChildrenReplaced(std::move(replaced));
    auto node = copy();
    node->child_ = std::move(replaced.front().second);
    return node;
  }
  Size sizeThatFits(const Proposal& proposal, const LayoutScope& scope) const override;
  void place(RenderNode& self, const LayoutScope& scope) const override;
  std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const override;
  GuideSet guidesSet() const override { return child_.node().guidesSet(); }
  double priority() const override;
  bool isSpacer() const override;
  const View& child() const { return child_; }

 protected:
  // A copy of this node, for withChildren.
  virtual std::shared_ptr<WrapperNode> copy() const = 0;

 private:
  View child_;
};

// The copy every wrapper gives withChildren.
template <class Derived, class Base = WrapperNode>
class CopyableWrapper : public Base {
 public:
  using Base::Base;

 protected:
  std::shared_ptr<WrapperNode> copy() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
};

// ---- Helpers shared by the nodes

// A node's child views, read in place where it keeps them side by side or in chunks, else
// copied.
class ChildViews {
 public:
  explicit ChildViews(const Node& node) : chunked_(node.chunkedChildren()) {
    if (chunked_) return;
    if (auto held = node.heldChildren()) {
      flat_ = *held;
    } else {
      copy_ = node.children();
      flat_ = copy_;
    }
  }
  ChildViews(const ChildViews&) = delete;
  ChildViews& operator=(const ChildViews&) = delete;
  std::size_t size() const { return chunked_ ? chunked_->size() : flat_.size(); }
  bool empty() const { return size() == 0; }
  const View& operator[](std::size_t i) const { return chunked_ ? (*chunked_)[i] : flat_[i]; }
  std::vector<View> copy() const {
    if (chunked_) return chunked_->toVector();
    return {flat_.begin(), flat_.end()};
  }
  // How many views from `i` on are known, without looking at them, to be the very views `other`
  // holds in the same places: the rest of a chunk both share; none when that is not known.
  std::size_t sharedFrom(const ChildViews& other, std::size_t i) const {
    if (!chunked_ || !other.chunked_ || !chunked_->sharesChunkAt(*other.chunked_, i)) return 0;
    return std::min({ViewChunks::chunkEnd(i), size(), other.size()}) - i;
  }

 private:
  const ViewChunks* chunked_ = nullptr;
  std::vector<View> copy_;
  std::span<const View> flat_;
};

Size measure(const View& view, const Proposal& proposal, const LayoutScope& scope);
MeasureCache::Key cacheKey(const Node& node, const Proposal& proposal, const LayoutScope& scope);
inline constexpr std::size_t kNextSlot = static_cast<std::size_t>(-1);
// Places `child` under `parent`; its identity comes from `slot`, by default its position among
// the children placed so far. `offered` is the proposal that gave the frame its size, which the
// child lays itself out for; without it, the child is offered its frame's size.
const RenderNode& placeChild(RenderNode& parent, const View& child, const Rect& frame, const LayoutScope& scope,
                             std::size_t slot = kNextSlot, std::optional<Proposal> offered = std::nullopt);
// The same for child `index` of `parent`, whose children are already those placed last time
// (shared with `scope.previous`): it takes the place of the one placed there before.
void placeChildAgain(RenderNode& parent, std::size_t index, const View& child, const Rect& frame,
                     const LayoutScope& scope, std::size_t slot, std::optional<Proposal> offered);
// Whether `placed`, a view placed last time that is placed again alike (the same node, frame,
// proposal and environment), places as it did: each geometry reader in it builds again, for the
// size it was placed at, views equal to those it built then. Content a reader builds is resolved
// only while it is placed, so this builds it, keeping its components for this layout; a reader
// that builds something else takes what was built here when it is placed anew.
bool builtAsBefore(const RenderNode& placed, const LayoutScope& scope);
// A container's plan for `proposal`, made by `make` once per layout. A plan answers only the
// proposal it was made for: its size, its guides and its placement all ask for that proposal.
template <class Plan, class Make>
Plan memoisedPlan(const Node& node, const Proposal& proposal, const LayoutScope& scope, Make make) {
  if (!scope.cache) return make();
  const MeasureCache::Key key = cacheKey(node, proposal, scope);
  if (const std::any* hit = scope.cache->findPlan(key)) return std::any_cast<const Plan&>(*hit);
  Plan plan = make();
  scope.cache->storePlan(key, plan);
  return plan;
}
// A container's explicit guide for `size`, worked out by `make` once per layout: a container
// asks its children for their guides, so without this every level would ask all those below.
template <class Make>
std::optional<double> memoisedGuide(const Node& node, const GuideKey& guide, const Sized& sized,
                                    const LayoutScope& scope, Make make) {
  if (!scope.cache) return make();
  const MeasureCache::Key key = cacheKey(node, sized.proposal, scope);
  GuideId name = guideId(guide);
  if (const std::optional<double>* hit = scope.cache->findGuide(key, name)) return *hit;
  const std::optional<double> value = make();
  scope.cache->storeGuide(key, std::move(name), value);
  return value;
}
// The guide's position in a view sized as `sized`, from its top-left corner.
double guideValue(const View& view, const HorizontalAlignment& g, const Sized& sized, const LayoutScope& scope);
double guideValue(const View& view, const VerticalAlignment& g, const Sized& sized, const LayoutScope& scope);
double defaultGuide(const HorizontalAlignment& g, Size size);
double defaultGuide(const VerticalAlignment& g, Size size);
// Where a child sized as `child` sits inside `container` so their guides meet.
Point alignedOrigin(const View& view, const Sized& child, const Rect& container, const Alignment& a,
                    const LayoutScope& scope);

// A copy of `node` and all below it, their frames moved by `by`.
RenderNode movedBy(const RenderNode& node, Point by);

// Sets what `node`'s subtree holds, from the node itself and its children's.
void summarizeHolds(RenderNode& node);

void drawNode(const RenderNode& node, DrawContext& dc);
void drawChildren(const RenderNode& node, DrawContext& dc);
// Draws the children as drawChildren does, and below them only the views that meet the clip.
void drawChildrenInClip(const RenderNode& node, DrawContext& dc);
// Draws the children as drawChildrenInClip does, a list whose rows move or change a few at a
// time (a scroll view's content, a list being reordered): each row that shows as it did is
// painted from a layer kept for it. Through a clip along a curve a layer would be painted through
// the clip's coverage once where its views each are, and the edge would blend otherwise: there
// the rows are drawn as they are. A row whose place is on its way somewhere (placeMoving) is
// drawn moved to whole device pixels, by every drawing of it, kept or afresh, clipped or not: it
// would land on a new place within a pixel at every frame, and no layer kept for it would serve.
void drawRowsInClip(const RenderNode& node, DrawContext& dc);
// Whether anything `node` and its children draw may fall inside `seen`, a rectangle of the space
// it is placed in: false only when all of it is known to fall outside.
bool mayShowIn(const RenderNode& node, const Rect& seen, DrawStats* stats = nullptr);
// Replaces the current path with `path`, or adds to it when `startNew` is false.
void appendPath(cairo_t* cr, const Path& path, bool startNew = true);
void applyStrokeStyle(cairo_t* cr, const StrokeStyle& style, double widthFactor = 1);
void setPaint(cairo_t* cr, const Paint& paint, const Rect& frame, Appearance appearance);
base::OrderedJson describePaint(const Paint& paint, Appearance appearance);
base::OrderedJson dumpNode(const RenderNode& node);
// A placed tree drawn onto `cr` (user space in device pixels, `scale` pixels per point), into a
// bitmap or into a PNG file of `size` points.
void drawTree(const RenderNode& root, cairo_t* cr, double scale, DrawMemory* memory = nullptr,
              DrawStats* stats = nullptr);
// The same with no memory: every view drawn as it is, what a check of the kept drawing compares
// it with.
void drawTreeAfresh(const RenderNode& root, cairo_t* cr, double scale, DrawStats* stats = nullptr);
struct Bitmap;
Bitmap rasterizeTree(const RenderNode& root, Size size, double scale);
bool writeTreePng(const RenderNode& root, Size size, double scale, const std::string& path, std::string* error);
// The placed views under `p`, from the root to the innermost that takes pointer events, each
// with `p` in the space it is placed in (the transforms above it undone); empty for none.
struct HitStep {
  const RenderNode* node = nullptr;
  Point point;
  Point local() const { return {point.x - node->frame.x, point.y - node->frame.y}; }
};
std::vector<HitStep> hitPath(const RenderNode& root, Point p);
// How far the views before step `index` of `path` move it from where it is placed.
Point shiftAlong(const std::vector<HitStep>& path, std::size_t index);
// Undoes a transition's move and scale on `p`, so a view on its way in is hit where it is drawn.
bool undoEffect(const RenderNode& n, Point& p);
// Whether `p` lies inside `path` filled with `rule`.
bool pathContains(const Path& path, Point p, FillRule rule = FillRule::nonZero);

// Draws `content` into an image surface covering `bounds` (in the current user space, grown
// by `margin`) at the current transform, at 1/`downscale` of the device resolution; the
// surface's top-left corner is at device (x, y). Blurred layers lose nothing by being drawn
// smaller, and blurring fewer pixels is what keeps large shadows cheap.
struct Offscreen {
  graphics::SurfacePtr surface;
  double x = 0;
  double y = 0;
  double downscale = 1;
};
std::optional<Offscreen> drawOffscreen(DrawContext& dc, const Rect& bounds, double margin,
                                       const std::function<void(DrawContext&)>& content, double downscale = 1);
// Paints an offscreen surface back where it was taken, with `alpha`.
void paintOffscreen(cairo_t* cr, const Offscreen& o, double alpha = 1);
// Uses an offscreen surface (or one of its size and place) as a mask for the current source,
// moved by a device offset. With `memory`, what it works out is kept there for the same mask
// painted again; with a `phaseStep`, the mask's place is rounded to multiples of that many
// device pixels, so that moving it little reuses what was scaled for a place before.
struct MaskPaintMemory;
void maskWithOffscreen(cairo_t* cr, const Offscreen& o, cairo_surface_t* mask, double dx = 0, double dy = 0,
                       MaskPaintMemory* memory = nullptr, double phaseStep = 0);
// How much smaller a layer blurred by `sigma` device pixels may be drawn.
double downscaleForBlur(double sigma);
// The area a subtree may draw into, frames grown by their overflow.
Rect inkBounds(const RenderNode& node);
// Clips to `bounds` (grown to whole points). Groups pushed after it are only as large as the
// clip, so a layer costs what it covers rather than the whole target.
void clipTo(cairo_t* cr, const Rect& bounds);
// A user-space length in device pixels, for blur radii.
double deviceLength(cairo_t* cr, double userLength);

}  // namespace ui
