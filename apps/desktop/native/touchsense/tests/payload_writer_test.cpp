#include "apps/desktop/native/touchsense/payload_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "base/json_stream.h"

namespace touchsense {
namespace {

using platform::events::Touch;
using platform::events::TouchPhase;

// The same text written afresh, nothing kept.
std::optional<std::string> written(TouchChange change, const std::vector<ListedTouch>& touches) {
  constexpr std::string_view kPhases[] = {"begin", "change", "end"};
  base::JsonStreamWriter w;
  w.beginObject().key<"phase">().string(kPhases[static_cast<std::size_t>(change)]).key<"touches">().beginArray();
  double width = 0;
  double height = 0;
  for (const auto& [id, t] : touches) {
    w.beginObject().key<"id">().integer(id).key<"x">().number(t->normalizedX).key<"y">().number(1 - t->normalizedY);
    w.endObject();
    width = t->deviceWidth;
    height = t->deviceHeight;
  }
  w.endArray().key<"width">().number(width).key<"height">().number(height).endObject();
  return std::move(w).take();
}

struct Step {
  TouchChange change;
  // id and finger for each listed touch
  std::vector<std::pair<int, Touch>> touches;
};

Touch finger(double x, double y, double width = 160, double height = 115) {
  return {1, TouchPhase::moved, x, y, width, height, true};
}

// One writer kept through a whole touch, as a capture keeps it: every text equals the one the
// shared writer writes afresh, whichever numbers changed from the text before (a kept number
// that went stale would show here).
TEST(PayloadWriterTest, EveryTextEqualsTheOneWrittenAfresh) {
  using enum TouchChange;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Step> steps = {
      {begin, {{0, finger(0.2, 0.5)}, {1, finger(0.6, 0.5)}}},
      {change, {{0, finger(0.201, 0.5)}, {1, finger(0.6, 0.5)}}},            // one coordinate moved
      {change, {{0, finger(0.201, 0.5)}, {1, finger(0.6, 0.5)}}},            // nothing moved
      {change, {{0, finger(0.201, 0.25)}, {1, finger(0.6, 0.75)}}},          // both moved in y
      {change, {{0, finger(0.30000001192092896, 1)}, {1, finger(0, 0)}}},    // edges, y = 1 - 1
      {change, {{0, finger(-0.0, 1)}, {1, finger(0.0, 0)}}},                 // -0 after 0, and back
      {change, {{0, finger(0.0, 1)}, {1, finger(1e-7, 1.5e300)}}},
      {change, {{0, finger(-0.25, 2)}, {1, finger(9007199254740992.0, 0.5)}}},  // below 0, 2^53
      {change, {{1, finger(0.6, 0.5, 200.5, 115)}}},                         // one lifted; size changed
      {end, {}},                                                             // width and height 0
      {begin, {{0, finger(0.6, 0.5)}, {1, finger(0.2, 0.5)}}},               // ids meet other positions
      {change, {{0, finger(0.6, 0.5)}, {1, finger(0.2, 0.5, 160, 115)}}},
      {change, {{1, finger(0.6, 0.5)}, {0, finger(0.2, 0.5)}}},              // listed in the other order
      {change, {{7, finger(0.6, 0.5)}, {-12, finger(0.6, 0.5, 1e21, -3)}}},  // ids no capture gives
      {change, {{-12, finger(0.6, 0.5)}}},                                   // only the id changed
  };
  PayloadWriter writer;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::vector<ListedTouch> listed;
    for (const auto& [id, t] : steps[i].touches) listed.push_back({id, &t});
    const auto text = writer.touches(steps[i].change, listed);
    ASSERT_TRUE(text) << i;
    EXPECT_EQ(std::string(*text), *written(steps[i].change, listed)) << "step " << i;
  }
  // A number that cannot be written refuses the text, and only that one; so does a third
  // touch, which no two-finger touch lists.
  const Touch bad = finger(nan, 0.5);
  const Touch wide = finger(0.4, 0.5, std::numeric_limits<double>::infinity());
  const Touch good = finger(0.4, 0.5);
  const ListedTouch badPosition[] = {{0, &bad}, {1, &good}};
  const ListedTouch badSize[] = {{0, &good}, {1, &wide}};
  const ListedTouch three[] = {{0, &good}, {1, &good}, {1, &good}};
  for (const auto& refused : {std::span<const ListedTouch>(badPosition), std::span<const ListedTouch>(badSize),
                              std::span<const ListedTouch>(three)}) {
    EXPECT_FALSE(writer.touches(change, refused));
    const ListedTouch fine[] = {{0, &good}, {1, &good}};
    const auto text = writer.touches(change, fine);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(*text), *written(change, {fine[0], fine[1]}));
  }
}

}  // namespace
}  // namespace touchsense
