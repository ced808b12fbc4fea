// Components keep their state by identity across rebuilds, lose it when the identity goes, and
// run their handlers after the rebuild that calls for them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/embedded_main_loop.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui {
namespace {

using testing::HostTest;
using testing::textNode;
using Log = std::vector<std::string>;

struct Model {
  Signal<> willChange;
  Published<std::string> key{"a", willChange};
  Published<int> tick{0, willChange};
  Published<bool> showFirst{true, willChange};
};

// Shows its count; `setter` lets the test change it as a tap would.
View counter(std::function<void(State<int>)> expose, Log* log = nullptr) {
  return component("Counter", [expose, log](Component& c) {
    State<int> count = c.state("count", 0);
    expose(count);
    if (log) {
      c.onAppear([log] { log->push_back("appear"); });
      c.onDisappear([log] { log->push_back("disappear"); });
      c.onChange<int>("count", *count, [log](const int& was, const int& now) {
        log->push_back("change " + std::to_string(was) + "->" + std::to_string(now));
      });
    }
    return text("count " + std::to_string(*count)).accessibilityLabel("counter");
  });
}

class StateTest : public HostTest {
 protected:
  Model model;
  std::optional<State<int>> count;
  int builds = 0;

  View root(Log* log = nullptr) {
    return component("Root", [this, log](Component& c) {
      c.observe(model.key);
      c.observe(model.tick);
      c.observe(model.showFirst);
      ++builds;
      return vStack({model.showFirst.get() ? text("first") : emptyView(),
                     counter([this](State<int> s) { count = s; }, log).id(model.key.get()),
                     text("tick " + std::to_string(model.tick.get()))});
    });
  }
  std::string shown() { return textNode(dump(), "count " + std::to_string(**count)).value("text", ""); }
};

TEST_F(StateTest, StateOutlivesRebuildsAndIsDroppedWhenTheIdentityChanges) {
  show(root());
  count->set(5);
  settle();
  EXPECT_EQ(shown(), "count 5");
  model.tick.set(1);  // a rebuild for another reason
  settle();
  EXPECT_EQ(**count, 5);
  EXPECT_EQ(shown(), "count 5");
  model.showFirst.set(false);  // a sibling before it goes: its place among them stays
  settle();
  EXPECT_EQ(**count, 5);
  model.key.set("b");
  settle();
  EXPECT_EQ(**count, 0) << "a new key is a new view";
}

TEST_F(StateTest, ChangesOfOneTurnMakeOneRebuild) {
  show(root());
  const int before = builds;
  count->set(1);
  count->set(2);
  model.tick.set(7);
  EXPECT_EQ(builds, before) << "nothing is rebuilt inside the turn that changes";
  settle();
  EXPECT_EQ(builds, before + 1);
  EXPECT_EQ(shown(), "count 2");
}

TEST_F(StateTest, AppearChangeAndDisappearRunAfterTheirRebuildAndNotForTheInitialValue) {
  Log log;
  show(root(&log));
  EXPECT_EQ(log, (Log{"appear"}));
  count->set(3);
  settle();
  model.tick.set(1);
  settle();
  model.key.set("b");
  settle();
  EXPECT_EQ(log, (Log{"appear", "change 0->3", "appear", "disappear"}));
}

TEST_F(StateTest, TasksStartOnAppearAndAreCancelledWhenTheirKeyChangesOrTheViewLeaves) {
  std::vector<std::pair<std::string, TaskToken>> started;
  Published<std::string> request{"r1", model.willChange};
  show(component("Root", [&](Component& c) {
    c.observe(request);
    c.observe(model.showFirst);
    if (!model.showFirst.get()) return emptyView();
    return component("Row", [&](Component& row) {
      row.task(request.get(), [&, key = request.get()](TaskToken token) { started.emplace_back(key, token); });
      return text("row");
    });
  }));
  ASSERT_EQ(started.size(), 1u);
  model.tick.set(1);
  settle();
  EXPECT_EQ(started.size(), 1u) << "a rebuild with the same key leaves the task running";
  request.set("r2");
  settle();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_TRUE(started[0].second.cancelled());
  EXPECT_FALSE(started[1].second.cancelled());
  model.showFirst.set(false);
  settle();
  EXPECT_TRUE(started[1].second.cancelled());
}

TEST_F(StateTest, EnvironmentValuesReachComponentsBelowTheViewThatSetsThem) {
  static const EnvironmentKey<int> depth{"depth", 0};
  auto reader = [] {
    return component("Reader", [](Component& c) {
      return text("depth " + std::to_string(c.environment().get(depth)) +
                  (c.environment().reduceMotion ? " still" : " moving"));
    });
  };
  show(vStack({reader(), reader().environment(depth, 3).environment("reduceMotion", [](Environment& e) {
    e.reduceMotion = true;
  })}));
  EXPECT_TRUE(textNode(dump(), "depth 0 moving").contains("frame"));
  EXPECT_TRUE(textNode(dump(), "depth 3 still").contains("frame"));
}

TEST(RenderTreeOfComponents, DrawsTheirInitialStateWithoutAHost) {
  const base::Json tree = dumpRenderTree(
      component("Greeting", [](Component& c) { return text("hello " + *c.state<std::string>("name", "there")); }),
      {200, 40});
  EXPECT_TRUE(textNode(tree, "hello there").contains("frame"));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST_F(StateTest, PreferencesReachTheAncestorReducedAfterLayoutWhenTheyChange) {
  static const PreferenceKey<double> tallest{"tallest", 0, [](const double& a, const double& b) { return std::max(a, b); }};
  std::vector<double> told;
  show(component("Column", [&](Component& c) {
    c.observe(model.tick);
    const double extra = model.tick.get() == 2 ? 50 : 0;
    return vStack({text("a").frame(10, 20).preference(tallest, 20.0),
                   text("b").frame(10, 30 + extra).preference(tallest, 30.0 + extra)})
        .onPreferenceChange(tallest, [&](const double& v) { told.push_back(v); });
  }));
  model.tick.set(1);  // a rebuild that changes nothing the reader sees
  settle();
  model.tick.set(2);
  settle();
  EXPECT_EQ(told, (std::vector<double>{30, 80}));
}

TEST_F(HostTest, TimelinesRebuildEveryPeriodWhileTheyAreShown) {
  int builds = 0;
  show(timeline(platform::seconds(15), [&](platform::WallTime) {
    ++builds;
    return text("tick");
  }));
  advance(14);
  EXPECT_EQ(builds, 1);
  advance(1);
  EXPECT_EQ(builds, 2);
  advance(30);
  EXPECT_EQ(builds, 4);
}

TEST_F(HostTest, ComponentsUnderAMaskAndInsideItAreBuiltWithTheirState) {
  std::optional<State<int>> masked, masking;
  show(component("Masked",
                 [&](Component& c) {
                   masked = c.state("n", 1);
                   return text("masked " + std::to_string(masked->get()));
                 })
           .mask(component("Masking", [&](Component& c) {
             masking = c.state("n", 1);
             return text("masking " + std::to_string(masking->get()));
           })));
  ASSERT_TRUE(textNode(dump(), "masked 1").contains("frame"));
  masked->set(2);
  masking->set(3);
  settle();
  EXPECT_TRUE(textNode(dump(), "masked 2").contains("frame"));
  EXPECT_EQ(masking->get(), 3);
}

TEST_F(HostTest, TextFieldsTakeTypingAndSubmitOnReturn) {
  std::optional<State<std::string>> name;
  std::optional<State<base::SecretBytes>> secret;
  std::vector<std::string> submitted;
  show(component("Form", [&](Component& c) {
         name = c.state<std::string>("name", "");
         secret = c.state<base::SecretBytes>("secret", base::SecretBytes());
         return vStack({textField("name", *name).frame(200, 20),
                        secureField("password", *secret,
                                    {.autofocus = true,
                                     .onSubmit = [&] { submitted.emplace_back((*secret)->text()); }})
                            .frame(200, 20)},
                       {}, 0);
       }),
       {200, 40});
  EXPECT_TRUE(host().type("pé"));  // nothing clicked: the field that asks for focus takes it
  host().type("x");
  host().key(Key::deleteBackward);
  settle();
  EXPECT_EQ((*secret)->text(), "pé");
  EXPECT_TRUE(testing::textNode(dump(), "\u2022\u2022").contains("frame")) << "a secure field shows bullets";
  host().pointer({PointerPhase::down, {50, 10}});
  host().pointer({PointerPhase::up, {50, 10}});
  host().type("ann");
  settle();
  EXPECT_EQ(**name, "ann");
  EXPECT_TRUE(testing::textNode(dump(), "ann").contains("frame"));
  EXPECT_FALSE(host().key(Key::returnKey)) << "the name field has nothing to submit";
  host().pointer({PointerPhase::down, {50, 30}});
  host().pointer({PointerPhase::up, {50, 30}});
  EXPECT_TRUE(host().key(Key::returnKey));
  EXPECT_EQ(submitted, (std::vector<std::string>{"pé"}));
}

// An owner that applies an update in the block that brought it has it built before the block
// ends: the change is shown at once, animated as it was made, and no later turn is queued.
TEST_F(HostTest, BuildNowShowsTheChangesAtOnceAndQueuesNoLaterTurn) {
  Model model;
  show(component("Width", [&model](Component& c) {
         c.observe(model.tick);
         return fillRect(Color::black()).frame(100 + model.tick.get(), 10).accessibilityLabel("bar");
       }),
       {400, 100});
  settle();
  int queued = 0;
  platform::setMainQueueWaker([&queued] { ++queued; });
  host().buildNow([&] { model.tick.set(100); });
  EXPECT_EQ(frame("bar").width, 200);
  host().buildNow([&] { host().withAnimation(Animation::linear(1), [&] { model.tick.set(0); }); });
  platform::setMainQueueWaker({});
  EXPECT_EQ(queued, 0);
  advance(0.5);
  EXPECT_EQ(frame("bar").width, 150);
}

}  // namespace
}  // namespace ui
