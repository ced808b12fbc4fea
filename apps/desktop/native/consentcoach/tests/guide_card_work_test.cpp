// What a change of the card's scene builds again: the host runs the body of the part that shows
// what changed and no other, and then shows what a card built afresh from the same scene shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "apps/desktop/native/consentcoach/guide_card.h"
#include "apps/desktop/native/consentcoach/guide_views.h"
#include "ui/render.h"
#include "ui/tests/host_fixture.h"

namespace consentcoach {
namespace {

constexpr ui::Size kSize{500, 226};

void ignorePointer(const ui::PointerEvent&) {}

class GuideCardWork : public ui::testing::HostTest {
 protected:
  // A new card in a host of its own; the host before goes before the card it showed.
  void showNewCard() {
    auto next = std::make_unique<GuideCard>(GuideLocale::en);
    show(cardHostView(next->publishedScene(), nullptr, ignorePointer), kSize);
    card = std::move(next);
    settle();
  }
  // Longer than any fade of the card.
  void finishMotion() { advance(1); }

  std::unique_ptr<GuideCard> card;
};

TEST_F(GuideCardWork, AChangeBuildsAgainOnlyThePartThatShowsItAndShowsWhatAFreshCardShows) {
  struct Case {
    const char* name;
    std::function<void(GuideCard&)> change;
    // Besides the card's own body, which reads the scene.
    int partsBuilt;
  };
  const Case cases[] = {
      {"the row held down: the row", [](GuideCard& c) { c.setPressed(true); }, 1},
      {"the card dimmed behind a drag: the coach, hidden", [](GuideCard& c) { c.dragBegan(); }, 1},
      {"the next permission's drag: the heading", [](GuideCard& c) { c.update(true, false, false, false); }, 1},
      {"waiting for the switch: heading, row and coach", [](GuideCard& c) { c.update(false, false, true, false); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showNewCard();
    c.change(*card);
    settle();
    EXPECT_EQ(host().lastBuildStats().bodiesRun, 1 + c.partsBuilt);
    finishMotion();
    EXPECT_EQ(dump(), ui::dumpRenderTree(cardHostView(card->publishedScene(), nullptr, ignorePointer), kSize));
  }
}

}  // namespace
}  // namespace consentcoach
