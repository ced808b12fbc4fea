// The sixty-session island as the program shows it, counted in the component bodies a step runs:
// a step of scrolling builds nothing but the list's scroll position, and a host update runs
// the cards whose sessions changed and nothing of the rows that did not, which still act for
// their own sessions.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "apps/desktop/native/agent-island/views/expanded/list/testing/live_expanded_island.h"
#include "graphics/gobject_handles.h"
#include "ui/tests/dump_queries.h"
#include "ui/view_host.h"

namespace notchbar::bench {
namespace {

using ui::testing::frameOf;
using ui::testing::ofKind;
using ui::testing::textNode;

// The host's time of the fixture's first line, milliseconds since 1970.
constexpr double kFirstUpdate = 1767225600000.0;

// What runs at any host update of the sessions alone: what holds the rows (the expanded view and
// its list's scroll view), not the island around them, nor the top bar, nor a row.
constexpr int kHoldingRows = 2;

base::Json withoutPulses(base::Json dump);

// The sessions whose rows the list placed (those that can show: in sight, or within the list's
// margin), in list order, by the number in their id ("s12" is 12, the fixture's twelfth).
std::vector<int> placedSessions(const base::Json& node) {
  std::vector<int> found;
  if (node.is_object()) {
    if (node.contains("kind") && node["kind"] == "id" && node.contains("key") && node["key"].is_string()) {
      const std::string key = node["key"].get<std::string>();
      if (key.size() > 1 && key[0] == 's' && key.find_first_not_of("0123456789", 1) == std::string::npos) {
        found.push_back(std::stoi(key.substr(1)));
        return found;
      }
    }
    for (const auto& [name, value] : node.items())
      for (const int i : placedSessions(value)) found.push_back(i);
  } else if (node.is_array()) {
    for (const auto& value : node)
      for (const int i : placedSessions(value)) found.push_back(i);
  }
  return found;
}

// Where the list's rows start, against the list's frame: it moves up as the list scrolls down.
double firstRowTop(const base::Json& dump) { return frameOf(textNode(dump, "Session 1: Refactor the parser")).y; }

// The island shown a second: its toolbar revealed, nothing but its animations left to come.
class SixtySessions : public ::testing::Test {
 protected:
  void SetUp() override { island.advance(1); }
  ui::ViewHost::BuildStats stats() const { return island.host().lastBuildStats(); }
  void apply(const std::string& line) {
    island.applyLine(line);
    island.advance(0);
  }

  LiveExpandedIsland island;
};

// The island's busiest frames drawn with its host checking each against the frame drawn
// afresh: steps of scrolling by whole and part points, and host updates of one session and of
// every running one. The rows painted from their layers, and the island's curved outline
// painted from its, round an edge a level or two apart where views drawn afresh are painted one
// by one; a row at a wrong place or in old looks is tens of levels apart.
TEST_F(SixtySessions, EachFrameOfScrollsAndUpdatesDrawnCheckedShowsWhatTheFrameDrawnAfreshShows) {
  constexpr int kRounding = 2;
  island.host().setReuse(ui::Reuse::checked);
  const auto drawn = [&] {
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(island.width() * kScale),
                                                      static_cast<int>(island.height() * kScale)));
    graphics::CairoPtr cr(cairo_create(surface.get()));
    island.draw(cr.get());
    return island.host().lastDrawnApart();
  };
  drawn();
  drawn();
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"a step down", [&] { island.scrollList(12); }},
      {"another", [&] { island.scrollList(12); }},
      {"a part point down", [&] { island.scrollList(5.5); }},
      {"back up", [&] { island.scrollList(-17.5); }},
      {"one session updated", [&] { apply(island.lines().second); }},
      {"every running session updated", [&] { apply(island.everyRunningLines().second); }},
      {"scrolled after the update", [&] { island.scrollList(30); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (int frame = 0; frame < 3; ++frame) {
      const ui::DrawnApart apart = drawn();
      EXPECT_LE(apart.largestGap, kRounding) << "frame " << frame << ", first apart at " << apart.firstX << ", "
                                             << apart.firstY;
      island.advance(0.1);
    }
  }
  EXPECT_GT(island.host().lastDrawStats().layersPainted, 0) << "the frames were drawn with what was kept";
}

// A session arriving at the top of the list, at sixty sessions and at two hundred: the rows in
// sight make room for it with the island's spring. Each frame, drawn with the host checking it
// against the frame drawn afresh, shows what that shows. The row that arrived may be drawn
// afresh at every frame; each row that only moves is drawn afresh a few times over the motion
// (as it sets out, as it comes to rest at its place within a pixel, into its layer again) and
// otherwise painted from its layer, not drawn at every frame.
TEST(SessionArrival, TheRowsMakingRoomArePaintedFromTheirLayersAndEachFrameShowsWhatTheFrameDrawnAfreshShows) {
  constexpr int kRounding = 2;
  constexpr int kFewestRowsInSight = 4;
  constexpr int kAfreshPerMovingRow = 3;
  for (const std::size_t sessions : {std::size_t{60}, std::size_t{200}}) {
    SCOPED_TRACE(sessions);
    LiveExpandedIsland island(sessions);
    island.advance(1);
    island.host().setReuse(ui::Reuse::checked);
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(island.width() * kScale),
                                                      static_cast<int>(island.height() * kScale)));
    const auto draw = [&] {
      graphics::CairoPtr cr(cairo_create(surface.get()));
      island.draw(cr.get());
    };
    draw();
    draw();
    island.applyLine(island.arrivalLine());
    int frames = 0, afresh = 0, mostInSight = 0;
    for (; island.host().isMoving() && frames < 120; ++frames) {
      SCOPED_TRACE(frames);
      island.advance(1.0 / 60);
      draw();
      const ui::DrawnApart apart = island.host().lastDrawnApart();
      EXPECT_LE(apart.largestGap, kRounding) << "first apart at " << apart.firstX << ", " << apart.firstY;
      const ui::DrawStats stats = island.host().lastDrawStats();
      const int inSight = stats.rowsDrawnAfresh + stats.layersPainted;
      EXPECT_GE(inSight, kFewestRowsInSight);
      afresh += stats.rowsDrawnAfresh;
      mostInSight = std::max(mostInSight, inSight);
    }
    EXPECT_GT(frames, 10) << "the spring plays over many frames";
    EXPECT_LE(afresh, frames + kAfreshPerMovingRow * mostInSight) << frames << " frames, " << mostInSight << " in sight";
  }
}

// Only the rows that come within the list's window are built; the rest of a step runs the
// scroll view's body alone.
TEST_F(SixtySessions, AScrollStepRunsNoBodyButTheScrollViewsOwn) {
  const double before = firstRowTop(island.dump());
  for (const double dy : {12.0, 12.0, -24.0, 40.0, 2.0}) {
    SCOPED_TRACE(dy);
    const double top = firstRowTop(island.dump());
    const std::vector<int> placed = placedSessions(island.dump());
    island.scrollList(dy);
    EXPECT_DOUBLE_EQ(firstRowTop(island.dump()), top - dy) << "the list moved";
    std::vector<int> came = placedSessions(island.dump());
    std::erase_if(came, [&](int i) { return std::find(placed.begin(), placed.end(), i) != placed.end(); });
    if (came.empty()) {
      EXPECT_EQ(stats().bodiesRun, 1);
    } else {
      EXPECT_GT(stats().bodiesRun, 1) << "the rows that came were built";
      EXPECT_LE(stats().bodiesRun, 1 + 3 * static_cast<int>(came.size()));
    }
  }
  EXPECT_DOUBLE_EQ(firstRowTop(island.dump()), before - 42);
}

TEST_F(SixtySessions, AnUpdateRunsTheCardsWhoseSessionChangedAndNoOtherRow) {
  // The host's time alone, within the minute the cards show: only what holds the rows runs.
  apply(island.lineAt(kFirstUpdate + 500, "Running the tests"));
  const int holding = stats().bodiesRun;
  EXPECT_EQ(holding, kHoldingRows);
  // A row kept is handed on as the view built before and resolves to what it resolved to then:
  // the views made hold the rows, none is made for a row.
  const int madeToHold = stats().viewsMade;
  EXPECT_LT(madeToHold, static_cast<int>(kSessions));

  // Fifteen running sessions' detail too: the cards of those the list built run as well, each
  // alone, and what is made is made for them (a card's content, some thirty views on the paths
  // to what changed). The rest are built when they come within the list's window.
  const std::vector<int> placed = placedSessions(island.dump());
  const int running = static_cast<int>(std::count_if(placed.begin(), placed.end(), [](int n) { return (n - 1) % 4 == 0; }));
  EXPECT_GT(running, 0);
  EXPECT_LT(running, 15);
  apply(island.everyRunningLines().second);
  EXPECT_EQ(stats().bodiesRun, holding + running);
  EXPECT_LE(stats().viewsMade, madeToHold + running * 40);

  // The rows shown as a fresh island shows them.
  LiveExpandedIsland fresh;
  fresh.applyLine(island.everyRunningLines().second);
  island.advance(1);
  fresh.advance(1);
  EXPECT_TRUE(withoutPulses(island.dump()) == withoutPulses(fresh.dump()));

  // A completed session's row, skipped by both builds, still focuses its own session.
  const ui::Rect card = frameOf(textNode(island.dump(), "Session 3: Fix the flaky build"));
  const platform::Point at{card.x + 4, card.y + 4};
  island.host().pointer({ui::PointerPhase::down, {at.x, at.y}});
  island.host().pointer({ui::PointerPhase::up, {at.x, at.y}});
  island.advance(1);
  std::vector<std::string> focused;
  for (const base::Json& e : island.events())
    if (e["type"] == "focus-session") focused.push_back(e["sessionId"].get<std::string>());
  EXPECT_EQ(focused, std::vector<std::string>{"s3"});
}

// `dump` without the running dots' pulse, whose phase follows the clock since each island
// first showed, not the update, and without the length of the list's content: the rows below
// those built are told the height of rows of their kind until they show, so an island that has
// shown more of them knows it more closely.
base::Json withoutPulses(base::Json dump) {
  if (dump.is_object()) {
    dump.erase("layerOpacity");
    dump.erase("contentHeight");
    if (dump.contains("kind") && dump["kind"] == "layout" && dump.contains("frame")) dump["frame"][3] = 0;
    for (auto& [key, value] : dump.items()) value = withoutPulses(std::move(value));
  } else if (dump.is_array()) {
    for (auto& value : dump) value = withoutPulses(std::move(value));
  }
  return dump;
}

// That `island` shows what an island shown `line` from the start shows, a second on.
void expectShownAsFresh(const LiveExpandedIsland& island, const std::string& line) {
  LiveExpandedIsland fresh;
  fresh.applyLine(line);
  fresh.advance(1);
  EXPECT_TRUE(withoutPulses(island.dump()) == withoutPulses(fresh.dump()));

}

// The fixture's first line with its sessions changed by `edit`.
std::string edited(const std::string& line, const std::function<void(base::Json& sessions)>& edit) {
  base::Json update = base::Json::parse(line);
  edit(update["state"]["sessions"]);
  return update.dump();
}

// A table of host updates and the work each may do: the bodies it runs (those that hold the
// rows, and the cards of the sessions it changed), the views it places anew, and that the
// island then shows what an island shown that line from the start shows.
TEST(SixtySessionUpdates, EachRunsAndPlacesOnlyWhatItChanged) {
  struct Case {
    const char* name;
    std::function<void(base::Json&)> edit;
    int bodiesRun;    // besides those that hold the rows
    int cardsEdited;  // cards whose text changed, placed again along the text's path
    int rowsPlaced;   // rows placed whole: new, or moved
  };
  const std::vector<Case> cases = {
      {"nothing but the host's time", [](base::Json&) {}, 0, 0, 0},
      {"one running session's detail", [](base::Json& s) { s[4]["detail"] = "Linking"; }, 1, 1, 0},
      // Of the fifteen, the two in the list's window: the others are built when they come.
      {"every running session's detail",
       [](base::Json& s) {
         for (auto& session : s)
           if (session["phase"] == "running") session["detail"] = "Linking";
       },
       2, 2, 0},
      {"a session added at the end",
       [](base::Json& s) {
         base::Json added = s[4];
         added["sessionId"] = "s61";
         added["title"] = "Session 61: Write the notes";
         s.push_back(added);
       },
       0, 0, 0},  // out of sight: not built
      {"the last session removed", [](base::Json& s) { s.erase(s.size() - 1); }, 0, 0, 0},
      // The ninth session comes into the list's window: its card and its status dot run.
      {"two sessions swap places", [](base::Json& s) { std::swap(s[4], s[8]); }, 2, 0, 2},
  };
  // What any update places: the path down to the list, some forty views. No row: a completed
  // row's swipe layer, which a geometry reader builds at each layout, builds what it built and
  // keeps what it placed.
  int placedByAny = 0;
  // What a change in any row places besides the row: the list's own views down to its rows.
  constexpr int kListPath = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveExpandedIsland island;
    island.advance(1);
    const std::string line = edited(island.lineAt(kFirstUpdate + 500, "Running the tests"), c.edit);
    island.applyLine(line);
    const ui::ViewHost::BuildStats build = island.host().lastBuildStats();
    const ui::LayoutStats layout = island.host().lastLayoutStats();
    EXPECT_EQ(build.bodiesRun, kHoldingRows + c.bodiesRun);
    if (c.cardsEdited == 0 && c.rowsPlaced == 0) {
      placedByAny = std::max(placedByAny, layout.viewsPlaced);
      EXPECT_LE(layout.viewsPlaced, 50);
    }
    // A card's text lies some twenty views deep; a whole row is some fifty views. A row kept
    // places none of its views, so the bound does not grow with the list's length.
    const int rowsTouched = c.cardsEdited + c.rowsPlaced;
    EXPECT_LE(layout.viewsPlaced,
              placedByAny + (rowsTouched > 0 ? kListPath : 0) + 25 * c.cardsEdited + 50 * c.rowsPlaced);
    EXPECT_LE(layout.textsSet, c.cardsEdited + 4 * c.rowsPlaced);
    island.advance(1);

    expectShownAsFresh(island, line);
  }
}

// One island fed a run of host updates, each undoing or redoing what one before it did: a row
// the list keeps from one build to the next holds what the latest update showed, not what it
// held when first kept, so each update runs the cards it changed and none other, a line shown
// again makes no more views than the host's time alone does, and the island shows what an
// island shown that line from the start shows.
TEST(SixtySessionUpdates, ARowKeptAcrossUpdatesFollowsEachOfThem) {
  auto detail = [](const char* text) {
    return [text](base::Json& s) { s[4]["detail"] = text; };
  };
  struct Step {
    const char* name;
    std::function<void(base::Json&)> edit;
    int bodiesRun;  // besides those that hold the rows
    bool again = false;  // the sessions of the step before, the host's time alone moved on
  };
  const std::vector<Step> steps = {
      {"nothing but the host's time", [](base::Json&) {}, 0},
      {"one running session's detail", detail("Linking"), 1},
      {"the same line again", detail("Linking"), 0, true},
      {"the detail back as it was", [](base::Json&) {}, 1},
      {"its session removed", [](base::Json& s) { s.erase(4); }, 1},  // a row comes into the window
      {"its session back, with another detail", detail("Packing"), 2},  // its card and its status dot
      {"the same line again", detail("Packing"), 0, true},
      {"its session moved to the end",
       [](base::Json& s) {
         s[4]["detail"] = "Packing";
         base::Json moved = s[4];
         s.erase(4);
         s.push_back(moved);
       },
       1},  // a row comes into the window again
  };
  LiveExpandedIsland island;
  island.advance(1);
  double at = kFirstUpdate;
  int madeForTime = -1;  // by an update of the host's time alone
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    at += 500;  // within the minute the cards show
    const std::string line = edited(island.lineAt(at, "Running the tests"), step.edit);
    island.applyLine(line);
    const ui::ViewHost::BuildStats build = island.host().lastBuildStats();
    EXPECT_EQ(build.bodiesRun, kHoldingRows + step.bodiesRun);
    if (madeForTime < 0) madeForTime = build.viewsMade;
    if (step.again) {
      EXPECT_EQ(build.viewsMade, madeForTime);
    }
    island.advance(1);

    expectShownAsFresh(island, line);
  }
}

// What every card reads besides its session, each changed by a host update: the time its
// elapsed label is worked out at, the island's strings and the mascot skin. A card runs only
// where what it shows changed, and the island then shows what an island shown that line from
// the start shows.
TEST(SixtySessionUpdates, ACardRunsOnlyWhereWhatItShowsBesidesItsSessionChanged) {
  // The fixture's sessions started ten minutes and more before its first line, one a minute
  // apart: the fiftieth and later read "1h", those before it minutes.
  constexpr int kShowingMinutes = 50;
  // The completed ones among them (every fourth from the third), each a swipe row around its
  // card, which runs with it. Of those, the list builds the rows within its window.
  const auto windowed = [](const std::vector<int>& placed) {
    int cards = 0;
    for (const int n : placed) cards += (n <= kShowingMinutes ? 1 : 0) + (n <= kShowingMinutes && (n - 1) % 4 == 2 ? 1 : 0);
    return cards;
  };
  base::Json strings = base::Json::object();
  for (const char* name : {"newConversationTitle", "newConversationHint", "muteSound", "enableSound", "settings",
                           "newMessage", "review", "needsInput", "completed", "error", "input", "done", "running",
                           "awaitingPermission", "awaitingQuestion", "awaitingPlan", "permissionPromptTitle",
                           "allowOnce", "alwaysAllowForSession", "deny"})
    strings[name] = std::string("~") + name;
  struct Case {
    const char* name;
    double later;  // past the fixture's first line, milliseconds
    std::function<void(base::Json& state)> edit;
    int bodiesRun;  // besides those that hold the rows; -2: the minute labels of the window
  };
  const std::vector<Case> cases = {
      {"half a second on: no label reads otherwise", 500, [](base::Json&) {}, 0},
      {"a minute on: the labels in minutes move, those in hours stand", 60000, [](base::Json&) {}, -2},
      {"other strings: every card", 500, [&](base::Json& state) { state["strings"] = strings; }, -1},
      {"another mascot skin: every card", 500, [](base::Json& state) { state["mascotSkin"] = "tavik"; }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveExpandedIsland island;
    island.advance(1);
    base::Json update = base::Json::parse(island.lineAt(kFirstUpdate + c.later, "Running the tests"));
    c.edit(update["state"]);
    const std::string line = update.dump();
    const std::vector<int> placed = placedSessions(island.dump());
    island.applyLine(line);
    const int run = island.host().lastBuildStats().bodiesRun - kHoldingRows;
    if (c.bodiesRun >= 0) {
      EXPECT_EQ(run, c.bodiesRun);
    } else if (c.bodiesRun == -2) {
      EXPECT_EQ(run, windowed(placed));
    } else {
      EXPECT_GE(run, static_cast<int>(placed.size())) << "a card kept what it showed before";
    }
    island.advance(1);

    expectShownAsFresh(island, line);
  }
}

// One island fed a run of host updates, each changing the sessions of the one before it as the
// host does: the content takes over the record of every session sent again as it was, copying
// only those the update changed; only the cards of changed sessions run; an update that moves
// no row and builds none makes no more views than the host's time alone does (one that moves
// rows lays them out again, and a completed row's swipe layer builds at its new place); and the
// island shows what an island shown that line from the start shows.
TEST(SixtySessionUpdates, AnUpdateCopiesAndBuildsOnlyTheSessionsItChanged) {
  auto detail = [](int at, const char* text) {
    return [at, text](base::Json& s) { s[at]["detail"] = text; };
  };
  // Beside the first session, which the island shows as its current one in the top bar.
  auto added = [](base::Json& s) {
    base::Json session = s[4];
    session["sessionId"] = "s61";
    session["title"] = "Session 61: Write the notes";
    s.insert(s.begin() + 1, session);
  };
  // Each step edits the fixture's line anew, so a later step repeats the edits it keeps.
  auto trimmed = [&](base::Json& s) {
    detail(4, "Linking")(s);
    s.erase(s.size() - 1);
  };
  auto grown = [&](base::Json& s) {
    trimmed(s);
    added(s);
  };
  auto reshuffled = [&](base::Json& s) {
    grown(s);
    s[1]["detail"] = "Writing";
    s.erase(10);
  };
  struct Step {
    const char* name;
    std::function<void(base::Json&)> edit;  // of the fixture's first line's sessions
    int sessionsCopied;
    int sessionsKept;
    int bodiesRun;  // besides those that hold the rows
    enum Made { asToHold, more, moved } made;  // the views made: as by the host's time alone, more, or rows moved
  };
  const std::vector<Step> steps = {
      {"nothing but the host's time", [](base::Json&) {}, 0, 60, 0, Step::asToHold},
      {"one running session's detail", detail(4, "Linking"), 1, 59, 1, Step::more},
      {"the same sessions again", detail(4, "Linking"), 0, 60, 0, Step::asToHold},
      {"two sessions swap places",
       [&](base::Json& s) {
         detail(4, "Linking")(s);
         std::swap(s[4], s[8]);
       },
       0, 60, 2, Step::moved},  // the ninth comes into the list's window
      {"one session moved to the end",
       [&](base::Json& s) {
         detail(4, "Linking")(s);
         base::Json moved = s[4];
         s.erase(4);
         s.push_back(moved);
       },
       0, 60, 1, Step::moved},  // a row comes into the window again
      {"back in order, the last session removed", trimmed, 0, 59, 2, Step::moved},  // the fifth again
      {"a session added", grown, 1, 59, 2, Step::more},  // its card and its status dot
      {"the added session changed and another removed", reshuffled, 1, 58, 1, Step::more},
      {"the same sessions again: every row kept through the moves", reshuffled, 0, 59, 0, Step::asToHold},
  };
  LiveExpandedIsland island;
  island.advance(1);
  double at = kFirstUpdate;
  int madeToHold = -1;  // by an update that builds no row
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    at += 500;  // within the minute the cards show
    const std::string line = edited(island.lineAt(at, "Running the tests"), step.edit);
    island.applyLine(line);
    EXPECT_EQ(island.contentWork().sessionsCopied, step.sessionsCopied);
    EXPECT_EQ(island.contentWork().sessionsKept, step.sessionsKept);
    const ui::ViewHost::BuildStats build = island.host().lastBuildStats();
    EXPECT_EQ(build.bodiesRun, kHoldingRows + step.bodiesRun);
    if (madeToHold < 0) madeToHold = build.viewsMade;
    if (step.made == Step::asToHold) {
      EXPECT_EQ(build.viewsMade, madeToHold);
    } else if (step.made == Step::more) {
      EXPECT_GT(build.viewsMade, madeToHold);
    }
    island.advance(1);

    expectShownAsFresh(island, line);
  }
}

// The content worked out against the one before, for a table of edits of the sessions: each
// session sent again as it was keeps its record, whatever its place; a session changed, or new,
// gets a record of its own; and the content equals one worked out afresh, current session,
// strings and all.
TEST(SixtySessionUpdates, AContentKeepsTheRecordOfEachSessionSentAgainAsItWas) {
  const ScreenReading screens = AgentIslandScreenMetricsProvider::readScreens();
  ASSERT_TRUE(screens.configuration.main());
  const std::string first = updateLine(screens, 300, kFirstUpdate, "Running the tests");
  auto stateOf = [](const std::string& line) {
    HostCommand command = interpretHostLine(line);
    auto* update = std::get_if<ApplyUpdate>(&command);
    EXPECT_NE(update, nullptr);
    return update ? std::move(update->state) : AgentIslandDisplayState{};
  };
  struct Case {
    const char* name;
    std::function<void(base::Json& state)> edit;
    std::vector<std::string> changed;  // the sessions that get a record of their own
  };
  const std::vector<Case> cases = {
      {"nothing", [](base::Json&) {}, {}},
      {"one detail", [](base::Json& st) { st["sessions"][4]["detail"] = "Linking"; }, {"s5"}},
      {"one activity line",
       [](base::Json& st) { st["sessions"][7]["activityLines"][0]["text"] = "Writing files"; }, {"s8"}},
      {"reversed", [](base::Json& st) { std::reverse(st["sessions"].begin(), st["sessions"].end()); }, {}},
      {"one removed, one added in its place",
       [](base::Json& st) {
         base::Json& s = st["sessions"];
         s[20]["sessionId"] = "s99";
       },
       {"s99"}},
      {"two sessions of one id", [](base::Json& st) { st["sessions"][9] = st["sessions"][2]; }, {}},
      {"the current session named and changed",
       [](base::Json& st) {
         st["currentSessionId"] = "s12";
         st["sessions"][11]["title"] = "Renamed";
       },
       {"s12"}},
      {"other strings and time",
       [](base::Json& st) {
         base::Json strings = base::Json::object();
         for (const char* name : {"newConversationTitle", "newConversationHint", "muteSound", "enableSound",
                                  "settings", "newMessage", "review", "needsInput", "completed", "error", "input",
                                  "done", "running", "awaitingPermission", "awaitingQuestion", "awaitingPlan",
                                  "permissionPromptTitle", "allowOnce", "alwaysAllowForSession", "deny"})
           strings[name] = std::string("~") + name;
         st["strings"] = strings;
         st["updatedAt"] = kFirstUpdate + 90000;
       },
       {}},
  };
  const AgentIslandDisplayState before = stateOf(first);
  const std::optional<ExpandedIslandContent> shown = expandedIslandContentOf(before);
  ASSERT_TRUE(shown);
  std::map<std::string, const AgentIslandSession*> shownRecords;
  for (const auto& record : shown->sessions) shownRecords[record->sessionId] = &*record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Json update = base::Json::parse(first);
    c.edit(update["state"]);
    const AgentIslandDisplayState state = stateOf(update.dump());
    ExpandedContentWork work;
    const std::optional<ExpandedIslandContent> content = expandedIslandContentOf(state, &*shown, &work);
    ASSERT_TRUE(content);
    EXPECT_TRUE(*content == *expandedIslandContentOf(state));
    int kept = 0;
    for (const auto& record : content->sessions) {
      const std::string& id = record->sessionId;
      const bool changed = std::find(c.changed.begin(), c.changed.end(), id) != c.changed.end();
      EXPECT_EQ(shownRecords[id] == &*record, !changed) << id;
      kept += changed ? 0 : 1;
    }
    EXPECT_EQ(work.sessionsKept, kept);
    EXPECT_EQ(work.sessionsCopied, static_cast<int>(content->sessions.size()) - kept);
    // The current session is the very record listed for it.
    const auto listed = std::find_if(content->sessions.begin(), content->sessions.end(),
                                     [&](const auto& r) { return r->sessionId == content->current->sessionId; });
    ASSERT_NE(listed, content->sessions.end());
    EXPECT_TRUE(listed->sameRecord(content->current));
    EXPECT_EQ(content->strings.sameRecord(shown->strings), !update["state"].contains("strings"));
  }
}

}  // namespace
}  // namespace notchbar::bench
