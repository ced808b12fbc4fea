// What a view host keeps of layout once it gives memory back: the answers its tree needs now, not
// those a run of earlier layouts asked of views that stayed.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace ui::layout_memory_give_back_test {
namespace {

constexpr Size kSize{220, 90};

struct Shown {
  base::Json dump;
  std::vector<std::uint32_t> pixels;
  bool operator==(const Shown&) const = default;
};

Shown shownBy(const ViewHost& host) { return {host.dump(), host.rasterize(1).pixels}; }

// Views that stay from one build to the next (the same nodes) under a frame whose width each
// build changes: every layout asks them at a width no layout asked before.
View narrowing(const View& kept, double width) {
  return vStack({kept.frame(width, std::nullopt), text("footer")});
}

// The same at one width, in a component of the same name, as a host that only ever showed it.
View still(const View& kept, double width) {
  return component("Narrowing", [=](Component&) { return narrowing(kept, width); });
}

TEST(LayoutMemoryGiveBack, KeepsOnlyTheAnswersTheTreeShownNeeds) {
  platform::VirtualClock clock;
  const View kept = vStack({text("A title that wraps at narrow widths"), hStack({text("left"), text("right")})})
                        .padding(4)
                        .background(fill(Shape::roundedRectangle(6), Color::rgb(0.2, 0.4, 0.8)));
  constexpr double kWidest = 200;
  constexpr int kWidths = 40;
  std::optional<State<double>> width;
  ViewHost host(component("Narrowing",
                          [&](Component& c) {
                            width = c.state("width", kWidest);
                            return narrowing(kept, **width);
                          }),
                kSize);
  for (int i = 1; i <= kWidths; ++i) {
    width->set(kWidest - 2.5 * i);
    host.flush();
  }
  const double last = kWidest - 2.5 * kWidths;
  ViewHost fresh(still(kept, last), kSize);
  const ViewHost::LayoutMemory needed = fresh.layoutMemory();
  ASSERT_GT(host.layoutMemory().answers, 2 * needed.answers) << "the layouts do not pile up answers";
  const Shown before = shownBy(host);
  ASSERT_EQ(before, shownBy(fresh));

  host.giveBackMemory();
  const ViewHost::LayoutMemory givenBack = host.layoutMemory();
  EXPECT_EQ(givenBack.answers, needed.answers);
  EXPECT_EQ(givenBack.viewsKept, needed.viewsKept);
  EXPECT_EQ(givenBack.slots, givenBack.viewsKept);
  EXPECT_EQ(shownBy(host), before);

  // What the host kept answers the next layout as a fresh host would.
  width->set(kWidest);
  host.flush();
  ViewHost widened(still(kept, kWidest), kSize);
  EXPECT_EQ(shownBy(host), shownBy(widened));
}

}  // namespace
}  // namespace ui::layout_memory_give_back_test
