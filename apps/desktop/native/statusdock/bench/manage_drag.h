#pragma once
// A drag over the manage page's list of twelve sources: the page's own list, rows and store
// in a view host on the virtual clock, the dragged row carried back and forth over its
// neighbour so that each frame moves it and draws the list again; and the same frame drawn by a
// bare Cairo and Pango program at the places the rows' layout gives, its texts shaped once.
// Both leave the logo tiles without a glyph.

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/store.h"
#include "platform/virtual_clock.h"
#include "ui/geometry.h"
#include "ui/view_host.h"

namespace statusdock::bench {

inline constexpr int kManageRows = 12;
inline constexpr double kListWidth = 344;  // the panel's narrow width less the tile's margins
// The row carried, and the neighbour it passes over.
inline constexpr int kDraggedRow = 5;

class KitManageDrag {
 public:
  KitManageDrag();
  // The pointer, carrying the row, moves onto the other of its two places: the row takes it,
  // and what changed is built and laid out.
  void step();
  void draw(cairo_t* cr, double scale) const;
  ui::Size size() const;
  // Titles top to bottom.
  std::vector<std::string> order() const;

 private:
  ui::Point place(int index) const;
  platform::VirtualClock clock_;
  Bridge bridge_;
  Fmt fmt_;
  MenubarStore store_;
  std::unique_ptr<ui::ViewHost> host_;
  ui::Size size_;  // as the list lays itself out
  bool below_ = false;
};

class BareManageList {
 public:
  BareManageList();
  ~BareManageList();
  BareManageList(const BareManageList&) = delete;
  BareManageList& operator=(const BareManageList&) = delete;

  // The rows in `order` (indices into the twelve), the one at `dragged` dimmed.
  void draw(cairo_t* cr, double scale, const std::vector<int>& order, int dragged) const;
  ui::Size size() const;

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

// The twelve rows' titles and values, shared by both sides.
std::string rowTitle(int i);
std::string rowSubtitle(int i);
std::string rowValue(int i);
bool rowHidden(int i);

}  // namespace statusdock::bench
