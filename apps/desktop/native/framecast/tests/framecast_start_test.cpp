// framecast's start: the checks in their order and the exit code of each refusal, the
// declaration of user activity, and the source that each command line starts.

#include "apps/desktop/native/framecast/tests/framecast_fixture.h"

namespace framecast_test {
namespace {

using testkit::ExitStatus;

struct StartCase {
  const char* name;
  std::vector<std::string> args;
  base::Json scenario;
  int code;
};

class FramecastStart : public testing::TestWithParam<StartCase> {};

TEST_P(FramecastStart, EndsWithTheCodeOfItsCheck) {
  const auto& c = GetParam();
  const auto result = testkit::runToEnd(launch(c.args, c.scenario));
  EXPECT_EQ(result.status, ExitStatus::exited(c.code));
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
}

base::Json noScreenRecording() { return scenario({{"permissions", {{"grants", {{"screenRecording", false}}}}}}); }
base::Json missing(std::string name) { return scenario({{"symbols", {{"missing", {std::move(name)}}}}}); }
base::Json zeroHeightDisplay() {
  const base::Json frame{{"x", 0}, {"y", 0}, {"width", 1512}, {"height", 0}};
  const base::Json screen{{"displayNumber", 1}, {"frame", frame}};
  return scenario({{"screens", {{"screens", base::Json::array({screen})}}}});
}

INSTANTIATE_TEST_SUITE_P(
    Table, FramecastStart,
    testing::Values(
        StartCase{"TooManyArguments", {"1", "2", "3"}, scenario(), 2},
        StartCase{"UnknownMode", {"1", "overlay", "30", "0.5", "0", "100000"}, scenario(), 2},
        StartCase{"WindowTargetInShortForm", {"1", "window:42"}, scenario(), 2},
        StartCase{"QualityOutOfRange", {"1", "cursor-overlay", "30", "1.01", "0", "100000"}, scenario(), 2},
        StartCase{"MaxBytesOutOfRange", {"1", "cursor-overlay", "30", "0.5", "0", "99999"}, scenario(), 2},
        // The display is checked before the permission.
        StartCase{"OfflineDisplayBeforePermission", {"9"}, noScreenRecording(), 2},
        StartCase{"EmptyDisplayBeforePermission", {""}, noScreenRecording(), 2},
        StartCase{"DisplayWithLettersBeforePermission", {"1x"}, noScreenRecording(), 2},
        StartCase{"NoScreenRecording", {"1"}, noScreenRecording(), 3},
        StartCase{"DisplayStreamCreateMissing", {"1"}, missing("CGDisplayStreamCreateWithDispatchQueue"), 4},
        StartCase{"DisplayStreamStartMissing", {"1"}, missing("CGDisplayStreamStart"), 4},
        StartCase{"FrameTimeKeyMissing", {"1"}, missing("kCGDisplayStreamMinimumFrameTime"), 4},
        StartCase{"ShowCursorKeyMissing", {"1"}, missing("kCGDisplayStreamShowCursor"), 4},
        StartCase{"ZeroHeightDisplay", {"1"}, zeroHeightDisplay(), 2},
        StartCase{"DisplayStreamNotCreated", {"1"}, scenario({{"capture", {{"displayStream", {{"create", "fail"}}}}}}), 5},
        StartCase{"DisplayStreamNotStarted", {"1"}, scenario({{"capture", {{"displayStream", {{"start", 1001}}}}}}), 5}),
    [](const testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

TEST(FramecastStartSources, ExclusionAndWindowSourcesNeedNoDisplayStreamNames) {
  const base::Json noStreams = missing("CGDisplayStreamStart");
  for (const auto& args : {std::vector<std::string>{"1", "1201"}, longForm("window:1201")}) {
    Framecast p(launch(args, noStreams));
    p.waitFor("capture-stream-started");
    p.program().closeStdin();
    EXPECT_EQ(p.exitStatus(), ExitStatus::exited(0)) << testing::PrintToString(args);
  }
}

TEST(FramecastStartSources, DeclaresUserActivityOnceWithItsReason) {
  Framecast p(launch({"1"}));
  p.waitFor("display-stream-started");
  const auto declared = p.control().logOf("user-activity-declared");
  ASSERT_EQ(declared.size(), 1u);
  EXPECT_EQ(declared[0]["reason"], "Tavik remote desktop viewer");
}

TEST(FramecastStartSources, PlainDisplayStreamTakesTheFrameSizeRateAndPointerOfItsForm) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
    double frameTime;
    bool showCursor;
  };
  for (const Case& c : {Case{{"1"}, 1280, 831, 1.0 / 15, true},
                        Case{{"1", "cursor-overlay", "60", "0.5", "2000", "100000"}, 2000, 1298, 1.0 / 60, false},
                        Case{{"1", "cursor-overlay-demand", "30", "0.5", "8192", "100000"}, 3024, 1964, 1.0 / 30, false}}) {
    Framecast p(launch(c.args));
    const auto created = p.control().waitForLog("display-stream-created");
    ASSERT_TRUE(created);
    EXPECT_EQ((*created)["display"], 1);
    EXPECT_EQ((*created)["width"], c.width);
    EXPECT_EQ((*created)["height"], c.height);
    EXPECT_DOUBLE_EQ((*created)["minimumFrameTime"].get<double>(), c.frameTime);
    EXPECT_EQ((*created)["showCursor"], c.showCursor);
    EXPECT_EQ((*created)["queue"], "tavik.desktop.capture");
  }
}

TEST(FramecastStartSources, WindowSourceCapturesAtTheBackingScaleOnlyWithMaxDim) {
  const base::Json windows{{"windows",
                            {{{"number", 42}, {"ownerPid", 502}, {"bounds", {{"x", 100}, {"y", 100}, {"width", 700}, {"height", 500}}}}}}};
  struct Case {
    std::string maxDim;
    int width, height;
  };
  for (const Case& c : {Case{"2000", 1400, 1000}, Case{"0", 700, 500}}) {
    Framecast p(launch(longForm("window:42", "cursor-overlay", c.maxDim), scenario({{"windows", windows}})));
    const auto created = p.control().waitForLog("capture-stream-created");
    ASSERT_TRUE(created);
    EXPECT_EQ((*created)["filter"], (base::Json{{"window", 42}}));
    EXPECT_EQ((*created)["width"], c.width);
    EXPECT_EQ((*created)["height"], c.height);
    EXPECT_EQ((*created)["showsCursor"], false);
    EXPECT_EQ((*created)["scalesToFit"], true);
    EXPECT_EQ((*created)["preservesAspectRatio"], false);
    EXPECT_EQ((*created)["queueDepth"], 3);
    EXPECT_EQ((*created)["minimumFrameInterval"], (base::Json{1, 30}));
  }
}

}  // namespace
}  // namespace framecast_test
