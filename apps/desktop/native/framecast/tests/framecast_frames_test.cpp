// framecast's frame lines: one per request, within the byte limit, with the cursor record in
// the long form.

#include "apps/desktop/native/framecast/tests/framecast_fixture.h"

namespace framecast_test {
namespace {

// One window over the whole display, showing `content`, above the desktop picture.
base::Json windowsShowing(const std::string& content) {
  const base::Json whole{{"x", 0}, {"y", 0}, {"width", 1512}, {"height", 982}};
  const base::Json window{{"number", 1201}, {"ownerPid", 502}, {"content", content}, {"bounds", whole}};
  const base::Json desktop{{"number", 20}, {"ownerPid", 401}, {"desktopElement", true}, {"bounds", whole}};
  return {{"windows", base::Json::array({window, desktop})}};
}

base::Json parsedLine(const std::optional<std::string>& line) {
  if (!line) return nullptr;
  return base::parseJson(*line).value_or(nullptr);
}

TEST(FramecastFrames, ShortFormAnswersEachRequestWithOneBase64Jpeg) {
  Framecast p(launch({"1"}));
  p.waitFor("display-stream-started");
  p.request();
  EXPECT_TRUE(p.silent()) << "a frame before any was captured";
  p.run();
  const auto first = p.line();
  ASSERT_TRUE(first);
  EXPECT_EQ(jpegSize(*first).value_or(JpegSize{}).width, 1280);
  EXPECT_EQ(jpegSize(*first)->height, 831);
  EXPECT_LE(jpegSize(*first)->bytes, 180'000u);
  EXPECT_TRUE(p.silent()) << "one line per request";

  // No new frame in between: the same JPEG again.
  p.request();
  EXPECT_EQ(p.line(), first);

  // The pointer is drawn in the short form, so moving it makes a new frame.
  p.control().set("events", {{"pointer", {300, 300}}});
  p.run();
  EXPECT_TRUE(p.silent()) << "frames are written only when requested";
  p.request();
  const auto moved = p.line();
  ASSERT_TRUE(moved);
  EXPECT_NE(moved, first);
}

TEST(FramecastFrames, LongFormLinesCarryTheJpegAndTheCursorRecordInBothModes) {
  for (const char* mode : {"cursor-overlay", "cursor-overlay-demand"}) {
    SCOPED_TRACE(mode);
    Framecast p(launch(longForm("", mode, "0", "150000"), scenario({{"events", {{"pointer", {378, 736.5}}}}})));
    p.waitFor("display-stream-started");
    p.request();
    p.run();
    const base::Json line = parsedLine(p.line());
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line.size(), 2u);
    const auto jpeg = jpegSize(line.value("jpeg", ""));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(*jpeg, (JpegSize{1512, 982, jpeg->bytes}));
    const base::Json& cursor = line["cursor"];
    ASSERT_TRUE(cursor.is_object()) << line.dump().substr(0, 200);
    EXPECT_EQ(cursor.size(), 9u);
    EXPECT_EQ(cursor["visible"], true);
    EXPECT_DOUBLE_EQ(cursor["x"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(cursor["y"].get<double>(), 0.75);
    EXPECT_EQ(cursor["width"], 16);
    EXPECT_EQ(cursor["height"], 16);
    EXPECT_EQ(cursor["hotX"], 2);
    EXPECT_EQ(cursor["hotY"], 1);
    EXPECT_EQ(cursor["shape"], "default");
    const auto png = base::base64Decode(cursor.value("png", ""));
    ASSERT_TRUE(png);
    EXPECT_EQ(std::string(png->begin(), png->begin() + 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(p.silent());
  }
}

TEST(FramecastFrames, CursorShapeNamesTheStandardCursorByIdentityOrLikeness) {
  struct Case {
    base::Json current;
    const char* shape;
  };
  for (const Case& c : {Case{"iBeam", "text"}, Case{"pointingHand", "pointer"}, Case{"resizeLeftRight", "ew-resize"},
                        Case{"iBeamForVerticalLayout", "vertical-text"}, Case{"dragLink", "alias"},
                        // Another object with the arrow's image and hot spot is the arrow.
                        Case{{{"like", "arrow"}}, "default"}, Case{{{"like", "crosshair"}}, "crosshair"},
                        // Alike but for its TIFF bytes, which cannot be made: no match.
                        Case{{{"like", "iBeam"}, {"tiff", false}}, "default"},
                        Case{{{"width", 16}, {"height", 16}, {"hotX", 8}, {"hotY", 8}}, "default"}}) {
    SCOPED_TRACE(c.current.dump());
    Framecast p(launch(longForm("", "cursor-overlay", "0", "150000"), scenario({{"cursor", {{"current", c.current}}}})));
    p.waitFor("display-stream-started");
    p.request();
    p.run();
    const base::Json line = parsedLine(p.line());
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line["cursor"].value("shape", "none"), c.shape);
  }
}

TEST(FramecastFrames, CursorRecordIsNullWhenASnapshotStepFails) {
  struct Case {
    const char* why;
    base::Json scenario;
  };
  const std::vector<Case> cases = {
      {"no visibility function", scenario({{"symbols", {{"missing", {"CGCursorIsVisible"}}}}})},
      {"no cursor", scenario({{"cursor", {{"current", nullptr}}}})},
      {"image over 256 points", scenario({{"cursor", {{"current", {{"width", 257}, {"height", 16}, {"scale", 1}}}}}})},
      {"bitmap over 512 pixels", scenario({{"cursor", {{"current", {{"width", 200}, {"height", 16}, {"scale", 3}}}}}})},
      {"no bitmap", scenario({{"cursor", {{"current", {{"like", "arrow"}, {"bitmap", false}}}}}})},
      {"PNG over 49152 bytes",
       scenario({{"cursor", {{"current", {{"width", 128}, {"height", 128}, {"scale", 2}, {"pattern", "noise"}}}}}})},
      {"no event", scenario({{"events", {{"refuseEvents", true}}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Framecast p(launch(longForm("", "cursor-overlay", "0", "150000"), c.scenario));
    p.waitFor("display-stream-started");
    p.request();
    p.run();
    const base::Json line = parsedLine(p.line());
    ASSERT_TRUE(line.is_object());
    EXPECT_TRUE(line.contains("cursor"));
    EXPECT_TRUE(line["cursor"].is_null());
    EXPECT_TRUE(jpegSize(line.value("jpeg", "")));
  }
}

TEST(FramecastFrames, CursorOutsideTheRectangleOrHiddenIsNotVisibleAndClamped) {
  struct Case {
    const char* why;
    base::Json scenario;
    double x, y;
  };
  for (const Case& c : {Case{"over another display", scenario({{"events", {{"pointer", {-40, 2000}}}}}), 0, 1},
                        Case{"hidden", scenario({{"cursor", {{"visible", false}}}, {"events", {{"pointer", {1512, 0}}}}}), 1, 0}}) {
    SCOPED_TRACE(c.why);
    Framecast p(launch(longForm("", "cursor-overlay", "0", "150000"), c.scenario));
    p.waitFor("display-stream-started");
    p.request();
    p.run();
    const base::Json cursor = parsedLine(p.line())["cursor"];
    ASSERT_TRUE(cursor.is_object());
    EXPECT_EQ(cursor["visible"], false);
    EXPECT_DOUBLE_EQ(cursor["x"].get<double>(), c.x);
    EXPECT_DOUBLE_EQ(cursor["y"].get<double>(), c.y);
  }
}

TEST(FramecastFrames, LongFormLineCarriesTheSnapshotTakenAtThePreviousDelivery) {
  Framecast p(launch(longForm("", "cursor-overlay", "0", "150000"), scenario({{"events", {{"pointer", {0, 0}}}}})));
  p.waitFor("display-stream-started");
  p.request();
  p.run();
  EXPECT_EQ(parsedLine(p.line())["cursor"]["x"], 0);
  // The snapshot for the next line was taken as this one was written, before the move: frames
  // are not held back for a fresh one.
  p.control().set("events", {{"pointer", {756, 0}}});
  p.request();
  EXPECT_EQ(parsedLine(p.line())["cursor"]["x"], 0);
  p.request();
  EXPECT_EQ(parsedLine(p.line())["cursor"]["x"], 0.5);
}

TEST(FramecastFrames, LongFormBringsADetailedFrameUnderMaxBytesThroughTheLadder) {
  Framecast p(launch(longForm("", "cursor-overlay", "0", "100000"), scenario({{"windows", windowsShowing("noise")}})));
  p.waitFor("display-stream-started");
  p.request();
  p.run();
  const base::Json line = parsedLine(p.line());
  const auto jpeg = jpegSize(line.value("jpeg", ""));
  ASSERT_TRUE(jpeg);
  EXPECT_LE(jpeg->bytes, 100'000u);
  // Noise does not fit at full size at any quality: the frame was scaled down by 0.75 steps.
  EXPECT_LT(jpeg->width, 1512);
  EXPECT_NEAR(static_cast<double>(jpeg->width) / 1512, static_cast<double>(jpeg->height) / 982, 0.01);
}

TEST(FramecastFrames, ShortFormDropsAFrameOverItsLimitAndAnswersWithTheNextThatFits) {
  Framecast p(launch({"1"}, scenario({{"windows", windowsShowing("noise")}})));
  p.waitFor("display-stream-started");
  p.request();
  p.run();
  EXPECT_TRUE(p.silent());
  p.control().set("windows", windowsShowing("simple"));
  p.run();
  const auto line = p.line();
  ASSERT_TRUE(line);
  EXPECT_LE(jpegSize(*line).value_or(JpegSize{0, 0, 1'000'000}).bytes, 180'000u);
}

TEST(FramecastFrames, BlankDisplayHoldsRequestsUntilACompleteFrame) {
  Framecast p(launch({"1"}));
  p.waitFor("display-stream-started");
  p.run();  // a frame is captured and kept
  EXPECT_EQ(p.streamEvent("blank"), 1);
  p.request();
  EXPECT_TRUE(p.silent());
  p.run();
  EXPECT_TRUE(p.line());
}

}  // namespace
}  // namespace framecast_test
