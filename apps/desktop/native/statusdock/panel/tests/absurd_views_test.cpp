// Views at the bounds of their lists and texts, as a hostile host may send them: the panel
// opens on the page that shows them and is drawn, building only what can show. What a panel
// holds follows the views it built (the sanitizer build's resident memory follows its
// quarantine more than the panel).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/list_bounds.h"
#include "apps/desktop/native/statusdock/panel/tests/open_panel.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/window_content.h"
#include "ui/tests/dump_queries.h"

namespace statusdock::panel {
namespace {

using base::Json;

// `count` sources of the fixture's kind, each with its detail page and manage row.
Json withSources(std::size_t count, bool measured) {
  Json v = statusdock::testing::validViewJson();
  const Json cell = v["sources"][0];
  const Json detail = v["details"]["a"];
  const Json row = v["manage"][0];
  v["sources"] = Json::array();
  v["manage"] = Json::array();
  v["details"] = Json::object();
  v["settings"]["order"] = Json::array();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string id = "s" + std::to_string(i);
    Json c = cell;
    c["id"] = id;
    if (!measured) c.erase("fill");
    v["sources"].push_back(c);
    v["details"][id] = detail;
    v["details"][id]["id"] = id;
    Json r = row;
    r["id"] = id;
    v["manage"].push_back(r);
    v["settings"]["order"].push_back(id);
  }
  return v;
}

// Activities at the bound, each waiting for the user.
Json withActivities() {
  Json v = statusdock::testing::validViewJson();
  v["activities"] = Json::array();
  for (std::size_t i = 0; i < kMaxViewTasks; ++i) {
    v["activities"].push_back({{"sessionId", "a" + std::to_string(i)}, {"title", "Activity"}, {"logoSvg", "x"},
                               {"companion", false}, {"attention", true}, {"phase", "idle"}, {"preview", "p"},
                               {"status", "s"}, {"lastActivityAtMs", 0}});
  }
  v["attentionCount"] = kMaxViewTasks;
  return v;
}

// Every text a page shows at its bound.
Json withLongestTexts() {
  Json v = statusdock::testing::validViewJson();
  std::string text;
  while (text.size() < kMaxViewTextBytes) text += "longest text ";
  text.resize(kMaxViewTextBytes);
  for (const char* pointer : {"/headlinePrimary", "/sources/0/name", "/tasks/0/title", "/manage/0/title",
                              "/details/a/title", "/details/a/bigCaption", "/strings/openApp"}) {
    v[Json::json_pointer(pointer)] = text;
  }
  return v;
}

std::size_t nodeCount(const Json& node) {
  std::size_t count = 1;
  if (node.contains("children")) {
    for (const auto& child : node["children"]) count += nodeCount(child);
  }
  return count;
}

class AbsurdViews : public testing::OpenPanel {};

TEST_F(AbsurdViews, ThePanelOpensOnThePageThatShowsThemAndIsDrawnBuildingOnlyWhatCanShow) {
  struct Case {
    const char* name;
    std::function<Json()> view;
    Page page;
    bool allActivities = false;  // the task overview's list shows every activity
  };
  const Case cases[] = {
      {"measured sources at the bound", [] { return withSources(kMaxViewSources, true); }, Page::main()},
      {"sources without a measurement at the bound", [] { return withSources(kMaxViewSources, false); }, Page::main()},
      {"activities at the bound, all of them shown", withActivities, Page::main(), true},
      {"texts at their bound on the main page", withLongestTexts, Page::main()},
      {"texts at their bound on the detail page", withLongestTexts, Page::detail("a")},
      {"texts at their bound on the manage page", withLongestTexts, Page::manage()},
  };
  // The main page of the fixture holds a few hundred views; the row of cells at most a score
  // of cells more (a cell narrower than its logo shows nothing).
  constexpr std::size_t kMostViews = 2000;
  // Fonts, pictures and caches are made by the first panel; what is measured is the view's own.
  openOn(statusdock::testing::validViewJson(), Page::main());
  close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openOn(c.view(), c.page);
    if (c.allActivities) {
      store.tasksExpanded.set(true);
      advance(1);
    }
    const Json shown = dump();
    EXPECT_LE(nodeCount(shown), kMostViews);
    EXPECT_LE(ui::testing::ofKind(shown, "CellView").size(), 21u);
    testing::drawnPixels(content(), {400, 800}, 1);
    close();
  }
}

}  // namespace
}  // namespace statusdock::panel
