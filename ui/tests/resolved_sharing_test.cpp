// Resolving a tree's components makes again only the views on the way down to them: a long stack
// with a few components among plain views holds, resolved, the very chunks of views it was built
// with wherever no component stands, and a resolved modifier holds what it wrapped; the host then
// shows what it shows when every view is built as it is resolved.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "ui/internal/node.h"
#include "ui/shape_view.h"
#include "ui/internal/state_store.h"
#include "ui/tests/dump_queries.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace ui::resolved_sharing_test {
namespace {

// Each text a host shows, in order, with its frame.
std::vector<std::pair<std::string, Rect>> textsShown(const ViewHost& host) {
  std::vector<std::pair<std::string, Rect>> out;
  for (const base::Json& n : testing::findAll(host.dump(), [](const base::Json& j) { return j.contains("text"); }))
    out.emplace_back(n["text"].get<std::string>(), testing::frameOf(n));
  return out;
}

View plainRow(int i) { return text("plain " + std::to_string(i)).frame(120, 14, Alignment::leading()); }

View componentRow(int i) {
  return component("Row", i, [](Component&, const int& n) { return text("component " + std::to_string(n)).padding(1); });
}

TEST(ResolvedSharing, AStackResolvedSharesEveryChunkWithNoComponentAndShowsWhatItsViewsShow) {
  constexpr int kRows = 3 * static_cast<int>(ViewChunks::kChunkSize) + 5;
  constexpr std::size_t kChunk = ViewChunks::kChunkSize;
  struct Case {
    const char* name;
    std::vector<int> componentsAt;  // the rows that are components; the others are plain views
  };
  const std::vector<Case> cases = {
      {"none", {}},
      {"one in the first chunk", {3}},
      {"one in the last, short chunk", {kRows - 1}},
      {"one in each of two chunks", {kChunk + 1, 2 * kChunk + 7}},
      {"more in one chunk than are held beside the chunks", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::VirtualClock clock;
    auto isComponent = [&](int i) {
      return std::find(c.componentsAt.begin(), c.componentsAt.end(), i) != c.componentsAt.end();
    };
    auto build = [&](bool resolvedByHand) {
      std::vector<View> rows;
      for (int i = 0; i < kRows; ++i)
        rows.push_back(isComponent(i) ? (resolvedByHand ? text("component " + std::to_string(i)).padding(1)
                                                        : componentRow(i))
                                      : plainRow(i));
      return vStack(std::move(rows), HorizontalAlignment::leading(), 0).padding(4);
    };
    const View built = build(false);
    StateStore store;
    store.beginBuild();
    TreeResolver resolver(store, true);
    const View resolved = resolver.resolve(built, kRootId, Environment{});
    store.endBuild();

    if (c.componentsAt.empty()) {
      EXPECT_EQ(&resolved.node(), &built.node()) << "a tree with no component is resolved as it is";
    } else {
      // The padding is made again around its stack, and the stack around its components.
      const auto& wrapped = static_cast<const WrapperNode&>(resolved.node());
      const ViewChunks* now = wrapped.child().node().chunkedChildren();
      const ViewChunks* was = static_cast<const WrapperNode&>(built.node()).child().node().chunkedChildren();
      ASSERT_TRUE(now && was);
      ASSERT_EQ(now->size(), was->size());
      for (std::size_t at = 0; at < now->size(); at += kChunk) {
        bool holdsComponent = false;
        for (std::size_t i = at; i < std::min(at + kChunk, now->size()); ++i)
          holdsComponent = holdsComponent || isComponent(static_cast<int>(i));
        EXPECT_EQ(now->sharesChunkAt(*was, at), !holdsComponent) << "the chunk from " << at;
        for (std::size_t i = at; i < std::min(at + kChunk, now->size()); ++i)
          EXPECT_EQ(&(*now)[i].node() == &(*was)[i].node(), !isComponent(static_cast<int>(i))) << "row " << i;
      }
    }
    const auto shown = textsShown(ViewHost(built, {200, 900}));
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(shown, textsShown(ViewHost(build(true), {200, 900})));
  }
}

}  // namespace
}  // namespace ui::resolved_sharing_test
