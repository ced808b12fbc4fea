// The host's input lines: what decodes, what is dropped, and the step each update puts the
// guide in.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/desktop/native/consentcoach/permission_update.h"
#include "testkit/case_name.h"

namespace consentcoach {
namespace {

using testkit::PrintTo;

struct DecodeCase {
  std::string name;
  std::string line;
  bool decodes;
};

const DecodeCase kDecode[] = {
    {"BareUpdate", R"({"type":"update"})", true},
    {"Dismiss", R"({"type":"dismiss"})", true},
    {"OtherTypeDecodesToBeIgnored", R"({"type":"refresh"})", true},
    {"NullFieldsReadAsAbsent", R"({"type":"update","accessibilityGranted":null,"switchTargetX":null})", true},
    {"UnknownKeysIgnored", R"({"type":"update","extra":[1,2]})", true},
    {"IntegerCoordinate", R"({"type":"update","switchTargetX":600,"switchTargetY":300.5})", true},
    {"NotJson", "not json", false},
    {"NotAnObject", R"(["update"])", false},
    {"MissingType", R"({"accessibilityGranted":true})", false},
    {"TypeNotAString", R"({"type":1})", false},
    {"BooleanAsNumber", R"({"type":"update","accessibilityGranted":1})", false},
    {"BooleanAsString", R"({"type":"update","draggedAccessibility":"true"})", false},
    {"CoordinateAsString", R"({"type":"update","switchTargetX":"600"})", false},
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, AcceptsOnlyWellTypedObjects) {
  EXPECT_EQ(PermissionUpdate::fromLine(GetParam().line).has_value(), GetParam().decodes);
}

INSTANTIATE_TEST_SUITE_P(PermissionUpdate, Decoding, testing::ValuesIn(kDecode), testkit::CaseName());

struct StepCase {
  std::string name;
  std::string line;
  Presentation expected;
};

const StepCase kSteps[] = {
    {"NothingKnownIsTheAccessibilityDrag", R"({"type":"update"})", Presentation::drag},
    {"AccessibilityDraggedShowsTheSwitch", R"({"type":"update","draggedAccessibility":true})",
     Presentation::switchGuide},
    {"ScreenRecordingDraggedDoesNotCountBeforeAccessibility", R"({"type":"update","draggedScreenRecording":true})",
     Presentation::drag},
    {"AccessibilityGrantedIsTheScreenRecordingDrag", R"({"type":"update","accessibilityGranted":true,"draggedAccessibility":true})",
     Presentation::drag},
    {"ScreenRecordingDraggedShowsItsSwitch",
     R"({"type":"update","accessibilityGranted":true,"draggedScreenRecording":true})", Presentation::switchGuide},
    {"BothGrantedIsComplete", R"({"type":"update","accessibilityGranted":true,"screenRecordingGranted":true})",
     Presentation::complete},
    {"ScreenRecordingAloneIsNotComplete", R"({"type":"update","screenRecordingGranted":true})", Presentation::drag},
};

class Step : public testing::TestWithParam<StepCase> {};

TEST_P(Step, FollowsTheGrantsAndTheDrags) {
  const auto update = PermissionUpdate::fromLine(GetParam().line);
  ASSERT_TRUE(update);
  EXPECT_EQ(update->presentation(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(PermissionUpdate, Step, testing::ValuesIn(kSteps), testkit::CaseName());

struct TargetCase {
  std::string name;
  std::string fields;
  std::optional<base::Point> target;
  std::optional<base::Size> size;
};

const TargetCase kTargets[] = {
    {"Both", R"("switchTargetX":600,"switchTargetY":300,"switchWindowWidth":1800,"switchWindowHeight":1280)",
     base::Point{600, 300}, base::Size{1800, 1280}},
    {"ZeroIsAPlace", R"("switchTargetX":0,"switchTargetY":0)", base::Point{0, 0}, std::nullopt},
    {"NegativeX", R"("switchTargetX":-1,"switchTargetY":300)", std::nullopt, std::nullopt},
    {"MissingY", R"("switchTargetX":600)", std::nullopt, std::nullopt},
    {"ZeroWidth", R"("switchWindowWidth":0,"switchWindowHeight":600)", std::nullopt, std::nullopt},
    {"MissingHeight", R"("switchWindowWidth":900)", std::nullopt, std::nullopt},
};

class Target : public testing::TestWithParam<TargetCase> {};

TEST_P(Target, IsKeptOnlyWhenWhole) {
  const auto update = PermissionUpdate::fromLine(R"({"type":"update",)" + GetParam().fields + "}");
  ASSERT_TRUE(update);
  EXPECT_EQ(update->switchTarget(), GetParam().target);
  EXPECT_EQ(update->switchWindowSize(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(PermissionUpdate, Target, testing::ValuesIn(kTargets), testkit::CaseName());

TEST(PermissionUpdate, NonFiniteCoordinatesAreNoTarget) {
  PermissionUpdate update;
  update.switchTargetX = std::numeric_limits<double>::infinity();
  update.switchTargetY = 10;
  update.switchWindowWidth = std::numeric_limits<double>::quiet_NaN();
  update.switchWindowHeight = 10;
  EXPECT_FALSE(update.switchTarget());
  EXPECT_FALSE(update.switchWindowSize());
}

}  // namespace
}  // namespace consentcoach
