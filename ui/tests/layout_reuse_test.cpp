// A view host shows the tree it placed last time when a rebuild builds the same views again.
// Every input of layout that changes must still be seen: each case changes one, and the host
// must then show exactly what a host built afresh with the new views shows.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testkit/build_paths.h"
#include "ui/component.h"
#include "ui/font_registry.h"
#include "ui/image.h"
#include "ui/internal/node.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui {
namespace {

using testing::frameOf;
using testing::textNode;

constexpr Size kSize{160, 80};
const Color kRed = Color::rgb(1, 0, 0);
const Color kBlue = Color::rgb(0, 0, 1);
const EnvironmentKey<std::string> kGreeting{"greeting", "hello"};

// What a version of a view tree looks like: its dump and its pixels.
struct Shown {
  base::Json dump;
  std::vector<std::uint32_t> pixels;
  bool operator==(const Shown&) const = default;
};

Shown shownBy(const ViewHost& host) { return {host.dump(), host.rasterize(1).pixels}; }

// A greeting read from the environment by a component, so what it shows is built from it.
View greetingText() {
  return component("Greeting", [](Component& c) { return text(c.environment().get(kGreeting)); });
}

// Outlines with one name and two shapes: only the function that builds them tells them apart.
Path leftHalf(const Rect& r) {
  Path p;
  p.addRect({r.x, r.y, r.width / 2, r.height});
  return p;
}
Path rightHalf(const Rect& r) {
  Path p;
  p.addRect({r.midX(), r.y, r.width / 2, r.height});
  return p;
}

struct ChangeCase {
  const char* name;
  std::function<View(int version)> make;
  // Whether the views built again unchanged are known to be the same; functions cannot be
  // compared, so views that draw with their own are laid out afresh every time.
  bool keptWhenUnchanged = true;
};

class RebuiltViews : public ::testing::TestWithParam<ChangeCase> {
 protected:
  platform::VirtualClock clock_;
};

TEST_P(RebuiltViews, AChangedInputIsLaidOutAfreshAndAnUnchangedTreeIsKept) {
  const ChangeCase& c = GetParam();
  std::optional<State<int>> version;
  ViewHost host(component("Case",
                          [&](Component& comp) {
                            version = comp.state("version", 0);
                            return c.make(**version);
                          }),
                kSize);
  std::vector<const RenderNode*> shown;
  host.setOnPresented([&](std::shared_ptr<const RenderNode> tree) { shown.push_back(tree.get()); });
  const Shown first = shownBy(host);

  // Built again as it was: the placed tree is shown again, as it was.
  host.invalidate();
  host.flush();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1] == shown[0], c.keptWhenUnchanged);
  EXPECT_EQ(shownBy(host), first);

  version->set(1);
  host.flush();
  ViewHost fresh(component("Case", [&](Component&) { return c.make(1); }), kSize);
  const Shown changed = shownBy(fresh);
  ASSERT_NE(changed, first) << "the case does not change what is shown";
  EXPECT_EQ(shownBy(host), changed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RebuiltViews,
    ::testing::Values(
        ChangeCase{"text", [](int v) { return text(v ? "Later" : "Soon"); }},
        ChangeCase{"font", [](int v) { return text("Same").font(Font::system(v ? 20 : 12)); }},
        ChangeCase{"colour", [](int v) { return text("Same").foregroundColor(v ? kRed : kBlue); }},
        ChangeCase{"frame", [](int v) { return fillRect(kRed).frame(v ? 60 : 40, 20); }},
        ChangeCase{"padding", [](int v) { return text("Pad").background(fillRect(kBlue)).padding(v ? 12 : 4); }},
        ChangeCase{"spacing",
                   [](int v) { return hStack({text("A"), text("B")}, VerticalAlignment::center(), v ? 20 : 4); }},
        ChangeCase{"alignment",
                   [](int v) {
                     return vStack({text("Wide line"), text("B")},
                                   v ? HorizontalAlignment::leading() : HorizontalAlignment::trailing());
                   }},
        ChangeCase{"spacer", [](int v) { return hStack({text("A"), spacer(v ? 40 : 4), text("B")}).fixedSize(); }},
        ChangeCase{"children", [](int v) { return v ? vStack({text("A"), text("B")}) : vStack({text("A")}); }},
        ChangeCase{"identity", [](int v) { return text("A").id(v ? "one" : "two"); }},
        ChangeCase{"opacity", [](int v) { return text("A").opacity(v ? 0.5 : 1); }},
        ChangeCase{"decoded image",
                   [](int v) {
                     // Decoded once each: the same image given again is the same view.
                     static const ImageData wide = *ImageData::fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"/>)");
                     static const ImageData tall = *ImageData::fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="40"/>)");
                     return image(v ? tall : wide);
                   }},
        ChangeCase{"keyed animation", [](int v) { return text(v ? "Later" : "Soon").animation(std::nullopt, v); }},
        ChangeCase{"transition", [](int v) { return text(v ? "Later" : "Soon").transition(Transition::opacity()); }},
        ChangeCase{"corner radius",
                   [](int v) { return fill(Shape::roundedRectangle(v ? 20 : 2), kRed).frame(80, 40); }},
        ChangeCase{"outline built by another function",
                   [](int v) { return fill(Shape::custom("half", v ? rightHalf : leftHalf), kRed).frame(80, 40); },
                   false},
        ChangeCase{"scroll offset",
                   [](int v) {
                     return scrollView(vStack({text("One"), text("Two"), text("Three"), text("Four")}), v ? 30 : 0)
                         .frame(100, 40);
                   }},
        ChangeCase{"what a geometry reader builds",
                   [](int v) {
                     return geometryReader([v](Size s) { return fillRect(kRed).frame(s.width * (v ? 0.5 : 0.25), 10); });
                   }},
        ChangeCase{"environment a geometry reader builds in",
                   [](int v) {
                     return geometryReader([](Size) { return greetingText(); })
                         .environment(kGreeting, std::string(v ? "bye" : "hi"));
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) {
      std::string name;
      for (const char* p = param.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

class KeptLayout : public testing::HostTest {};

TEST_F(KeptLayout, TheHostsSizeEnvironmentAndFontsAreInputsToo) {
  const View view = text("Face").font(Font::custom("BarlowCondensed-Medium", 20)).frame(120, 40);
  show(view, kSize);
  base::Json last = dump();
  // After each change the host shows what a layout of its views afresh shows, which differs.
  auto expectAfresh = [&](Size size, const Environment& env) {
    const base::Json afresh = RenderTree::layout(view, size, env).dump();
    EXPECT_NE(afresh, last);
    EXPECT_EQ(dump(), afresh);
    last = afresh;
  };

  host().setSize({150, 90});
  expectAfresh({150, 90}, {});

  Environment dark;
  dark.appearance = Appearance::dark;
  host().setEnvironment(dark);
  host().flush();
  expectAfresh({150, 90}, dark);

  // The face named is registered only now: the same views set the text in it.
  std::string error;
  ASSERT_TRUE(fonts::registerFile(testkit::sourceDir() +
                                      "/third_party/npm/node_modules/@expo-google-fonts/barlow-condensed/500Medium/"
                                      "BarlowCondensed_500Medium.ttf",
                                  &error))
      << error;
  host().invalidate();
  host().flush();
  expectAfresh({150, 90}, dark);
  EXPECT_EQ(textNode(dump(), "Face")["font"]["family"], "Barlow Condensed");
}

TEST_F(KeptLayout, InputGoesToTheHandlerOfTheLatestBuild) {
  std::optional<State<int>> version;
  std::vector<int> taps;
  show(component("Tapped", [&](Component& c) {
    version = c.state("version", 0);
    return text("Tap").frame(100, 40).onTap([&taps, v = **version] { taps.push_back(v); });
  }));
  version->set(1);
  host().flush();
  host().pointer({PointerPhase::down, {100, 50}});
  host().pointer({PointerPhase::up, {100, 50}});
  EXPECT_EQ(taps, std::vector<int>{1});
}

TEST_F(KeptLayout, ComponentsAGeometryReaderBuildsKeepTheirStateAndAppearOnce) {
  std::optional<State<int>> outer;
  std::optional<State<int>> inner;
  int appeared = 0;
  int tasks = 0;
  show(component("Outer", [&](Component& c) {
    outer = c.state("width", 40);
    const double width = **outer;
    return vStack({fillRect(kRed).frame(width, 10), geometryReader([&](Size) {
                     return component("Inner", [&](Component& ic) {
                       inner = ic.state("count", 0);
                       ic.onAppear([&] { ++appeared; });
                       ic.task("once", [&](TaskToken) { ++tasks; });
                       return text("count " + std::to_string(**inner));
                     });
                   })});
  }));
  inner->set(5);
  settle();
  host().invalidate();  // the same views: kept
  settle();
  outer->set(80);  // laid out afresh around the reader
  settle();
  EXPECT_TRUE(textNode(dump(), "count 5").contains("frame"));
  EXPECT_EQ(appeared, 1);
  EXPECT_EQ(tasks, 1);
}

// A long list's nodes stay while one row is built again round after round: what the nodes that
// stay answered is kept, and what the gone ones answered goes, so the memory holds the list and
// about one sweep's worth of gone nodes, however many rounds pass.
TEST(MeasureCacheMemory, KeepsWhatLiveNodesAnsweredAndForgetsTheGoneOnes) {
  MeasureCache cache;
  const auto key = [](const View& v) { return MeasureCache::Key{&v.node(), Font::system(12), -1, 100, 20}; };
  std::vector<View> staying;
  cache.beginRound();
  for (int i = 0; i < 2000; ++i) {
    staying.push_back(text("row " + std::to_string(i)));
    cache.store(key(staying.back()), {1, 2});
  }
  cache.endRound();
  for (int round = 0; round < 3000; ++round) {
    const View changing = text("changing " + std::to_string(round));
    cache.beginRound();
    cache.store(key(changing), {3, 4});
    cache.endRound();
  }
  EXPECT_LE(cache.nodesKept(), 2000u + 300u);
  int answered = 0;
  for (const View& v : staying) answered += cache.find(key(v)) == std::optional<Size>(Size{1, 2}) ? 1 : 0;
  EXPECT_EQ(answered, 2000);
}

// Has `host` give memory back, and checks that it then keeps what `fresh`, a host that only ever
// showed the same tree, keeps (answers, views and a slot per view) and shows the same as before.
void givesBackToWhatAFreshHostKeeps(ViewHost& host, const ViewHost& fresh) {
  const Shown before = shownBy(host);
  ASSERT_EQ(before, shownBy(fresh));
  const ViewHost::LayoutMemory needed = fresh.layoutMemory();
  host.giveBackMemory();
  const ViewHost::LayoutMemory givenBack = host.layoutMemory();
  EXPECT_EQ(givenBack.answers, needed.answers);
  EXPECT_EQ(givenBack.viewsKept, needed.viewsKept);
  EXPECT_EQ(givenBack.slots, givenBack.viewsKept);
  EXPECT_EQ(shownBy(host), before);
}

// A burst of trees whose views are all new, then a small tree left shown: once the host has
// given back what it keeps, its layout memory holds what a host that only ever showed the small
// tree holds, in as many slots, and nothing shown changes, then or at the next rebuild.
TEST(MeasureCacheMemory, GivesBackWhatGoneViewsTookOnceTheHostIsIdle) {
  platform::VirtualClock clock;
  constexpr int kBurst = 30;
  constexpr int kWide = 300;
  constexpr int kShownAtRest = 5;
  // Round `round`'s rows, each of an identity no other round has.
  const auto tree = [](int round, const std::string& title) {
    std::vector<View> rows{text(title)};
    for (int i = 0, count = round < kBurst ? kWide : kShownAtRest; i < count; ++i) {
      const std::string name = std::to_string(round) + "-" + std::to_string(i);
      rows.push_back(text("row " + name).padding(2).id(name));
    }
    return vStack(std::move(rows));
  };
  const auto shownOnly = [&](int round, const std::string& title) {
    return component("Churn", [=](Component&) { return tree(round, title); });
  };
  std::optional<State<int>> round;
  std::optional<State<std::string>> title;
  ViewHost host(component("Churn",
                          [&](Component& c) {
                            round = c.state("round", 0);
                            title = c.state("title", std::string("Title"));
                            return tree(**round, **title);
                          }),
                kSize);
  for (int r = 1; r <= kBurst; ++r) {
    round->set(r);
    host.flush();
  }
  const ViewHost::LayoutMemory churned = host.layoutMemory();
  ViewHost fresh(shownOnly(kBurst, "Title"), kSize);
  ASSERT_GT(churned.slots, std::size_t{kWide}) << "the burst does not fill the layout memory";
  givesBackToWhatAFreshHostKeeps(host, fresh);

  // The views kept answer the next layout from the slots they moved to.
  title->set("Retitled");
  host.flush();
  ViewHost retitled(shownOnly(kBurst, "Retitled"), kSize);
  EXPECT_EQ(shownBy(host), shownBy(retitled));
  EXPECT_GT(host.lastLayoutStats().sizesMeasured, 0);
}

// The slot a node carries belongs to the first memory that kept answers for it. Another memory
// that lays out the same node, a copy of the node, and a node that takes a gone node's slot must
// each be answered only with what was kept for them.
// Views that stay from one build to the next (the same nodes) under a frame whose width each
// build changes: every layout asks them at a width no layout asked before.
View narrowing(const View& kept, double width) {
  return vStack({kept.frame(width, std::nullopt), text("footer")});
}

// The same at one width, in a component of the same name, as a host that only ever showed it.
View stillAt(const View& kept, double width) {
  return component("Narrowing", [=](Component&) { return narrowing(kept, width); });
}

// Once it gives memory back, a host keeps the answers its tree needs now, not those a run of
// earlier layouts asked of views that stayed.
TEST(MeasureCacheMemory, AStillHostGivingBackKeepsOnlyTheAnswersItsTreeShownNeeds) {
  constexpr Size kRoom{220, 90};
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
                kRoom);
  for (int i = 1; i <= kWidths; ++i) {
    width->set(kWidest - 2.5 * i);
    host.flush();
  }
  const double last = kWidest - 2.5 * kWidths;
  ViewHost fresh(stillAt(kept, last), kRoom);
  const ViewHost::LayoutMemory needed = fresh.layoutMemory();
  ASSERT_GT(host.layoutMemory().answers, 2 * needed.answers) << "the layouts do not pile up answers";
  givesBackToWhatAFreshHostKeeps(host, fresh);

  // What the host kept answers the next layout as a fresh host would.
  width->set(kWidest);
  host.flush();
  ViewHost widened(stillAt(kept, kWidest), kRoom);
  EXPECT_EQ(shownBy(host), shownBy(widened));
}

TEST(MeasureCacheMemory, AnswersEachNodeWithWhatWasKeptForItAlone) {
  const auto key = [](const View& v) { return MeasureCache::Key{&v.node(), Font::system(12), -1, 100, 20}; };
  MeasureCache first, second;
  const View shared = text("shared").padding(4);
  const View firstOnly = text("first");
  first.store(key(shared), {1, 1});
  first.store(key(firstOnly), {3, 3});
  second.store(key(shared), {2, 2});
  const View copy(shared.node().withChildren({text("shared")}));
  struct Case {
    const char* what;
    const MeasureCache* memory;
    const View* view;
    std::optional<Size> answer;
  };
  const Case cases[] = {
      {"the first memory, for the node it took first", &first, &shared, Size{1, 1}},
      {"the second memory, for the same node", &second, &shared, Size{2, 2}},
      {"the first memory, for its own node", &first, &firstOnly, Size{3, 3}},
      {"the second memory, for a node only the first kept", &second, &firstOnly, std::nullopt},
      {"the first memory, for a copy of its node", &first, &copy, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.memory->find(key(*c.view)), c.answer) << c.what;

  // Gone nodes free their slots, and the nodes made after them take the slots again.
  for (int round = 0; round < 600; ++round) {
    const View gone = text("gone " + std::to_string(round));
    first.beginRound();
    first.store(key(gone), {9, 9});
    first.endRound();
    const View fresh = text("fresh " + std::to_string(round));
    first.beginRound();
    ASSERT_EQ(first.find(key(fresh)), std::nullopt) << "round " << round;
    first.store(key(fresh), {10, 10});
    ASSERT_EQ(first.find(key(fresh)), std::optional<Size>(Size{10, 10})) << "round " << round;
    first.endRound();
  }
  EXPECT_EQ(first.find(key(shared)), std::optional<Size>(Size{1, 1}));
  EXPECT_LE(first.nodesKept(), 2u + 300u);
}

}  // namespace
}  // namespace ui
