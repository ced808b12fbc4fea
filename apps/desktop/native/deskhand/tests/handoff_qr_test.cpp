// `deskhand --handoff-qr` end to end: the length framing byte for byte, and the codes found in
// images made at test time.

#include <algorithm>
#include <set>
#include <string>

#include "apps/desktop/native/deskhand/handoff_qr.h"
#include "apps/desktop/native/deskhand/tests/handoff_fixture.h"
#include "apps/desktop/native/deskhand/tests/qr_images.h"

namespace deskhand_test {
namespace {

using testkit::ExitStatus;

class HandoffQr : public HandoffTest {
 protected:
  HandoffRun exchange(const std::string& input, base::Json scenario = world()) const {
    testkit::Program p = testkit::Program::start(bundle_->launch({"--handoff-qr"}, {}, scenario));
    p.write(input);
    p.closeStdin();
    HandoffRun run;
    run.output = p.readAllOutput();
    run.status = p.wait();
    if (!run.output.empty() && run.output.back() == '\n') {
      run.reply = base::parseJsonObject(std::string_view(run.output).substr(0, run.output.size() - 1));
    }
    return run;
  }

  base::Json codesOf(const std::string& image, base::Json scenario = world()) const {
    const HandoffRun r = exchange(std::to_string(image.size()) + "\n" + image, std::move(scenario));
    EXPECT_EQ(r.status, ExitStatus::exited(0));
    EXPECT_TRUE(r.reply && r.reply->contains("codes")) << r.output;
    return r.reply ? r.reply->value("codes", base::Json()) : base::Json();
  }
};

std::vector<std::string> textsOf(const base::Json& codes) {
  std::vector<std::string> texts;
  for (const auto& code : codes) texts.push_back(code.at("text").get<std::string>());
  return texts;
}

TEST_F(HandoffQr, LengthLineFraming) {
  struct Case {
    const char* what;
    std::string input;
    const char* reply;
  };
  const std::string image12(12, 'x');
  const Case cases[] = {
      {"zero", "0\n", R"({"error":"invalid"})"},
      {"negative", "-5\n", R"({"error":"invalid"})"},
      {"one above the limit", "25165825\n", R"({"error":"invalid"})"},
      {"an empty line", "\n", R"({"error":"invalid"})"},
      {"letters", "twelve\n", R"({"error":"invalid"})"},
      {"a space before", " 12\n" + image12, R"({"error":"invalid"})"},
      {"a space after", "12 \n" + image12, R"({"error":"invalid"})"},
      {"nothing at all", "", R"({"error":"invalid"})"},
      {"a plus sign", "+12\n" + image12, R"({"codes":[]})"},
      {"text bytes instead of an image", "12\n" + image12, R"({"codes":[]})"},
      {"fewer bytes than announced", "200\n" + std::string(100, 'x'), R"({"error":"unavailable"})"},
      {"input ends before the line feed", "12", R"({"error":"unavailable"})"},
      // 13 bytes end the field: the line feed is the first of the 5 image bytes.
      {"thirteen characters", "0000000000005\nabcd", R"({"codes":[]})"},
      {"thirteen characters, one byte short", "0000000000005\nabc", R"({"error":"unavailable"})"},
      // The fourteenth character is the one image byte of a length of 1.
      {"fourteen characters", "00000000000012", R"({"codes":[]})"},
  };
  for (const Case& c : cases) {
    const HandoffRun r = exchange(c.input);
    EXPECT_EQ(r.output, std::string(c.reply) + "\n") << c.what;
    EXPECT_EQ(r.status, ExitStatus::exited(0)) << c.what;
  }
}

TEST_F(HandoffQr, TheLargestImageIsAcceptedAndExamined) {
  const std::size_t n = 25'165'824;
  const HandoffRun r = exchange(std::to_string(n) + "\n" + std::string(n, '\0'));
  EXPECT_EQ(r.output, "{\"codes\":[]}\n");
}

// Three codes, one of them twice; the box of one in the image's top-left space. No
// Accessibility trust is needed.
TEST_F(HandoffQr, CodesAreFoundOnceEachWithTheirBoxes) {
  Canvas canvas(800, 600);
  const int size = canvas.draw(ZXing::BarcodeFormat::QRCode, "https://example.com/a", 40, 300, 6);
  canvas.draw(ZXing::BarcodeFormat::QRCode, "second", 300, 40, 6);
  canvas.draw(ZXing::BarcodeFormat::QRCode, "https://example.com/a", 560, 340, 5);
  canvas.draw(ZXing::BarcodeFormat::QRCode, "third ✓", 300, 360, 4);
  base::Json untrusted = world({{"permissions", {{"grants", {{"accessibility", false}}}}}});
  for (const char* type : {"png", "jpeg", "bmp", "tiff"}) {
    const base::Json codes = codesOf(canvas.encode(type), untrusted);
    auto texts = textsOf(codes);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"https://example.com/a", "second", "third ✓"})) << type;
    for (const auto& code : codes) {
      if (code["text"] != "second") continue;
      const double expected[] = {300.0 / 800, 40.0 / 600, size / 800.0, size / 600.0};
      // Within a few modules: how tightly the detector draws its boxes is its own.
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(code["box"][i].get<double>(), expected[i], 0.05) << type << " " << i;
    }
  }
}

TEST_F(HandoffQr, AtMostEightCodes) {
  Canvas canvas(1100, 500);
  for (int i = 0; i < 10; ++i) {
    canvas.draw(ZXing::BarcodeFormat::QRCode, "code " + std::to_string(i), 40 + (i % 5) * 210, 40 + (i / 5) * 240, 6);
  }
  const auto texts = textsOf(codesOf(canvas.encode("png")));
  EXPECT_EQ(texts.size(), 8u);
  EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), 8u);
}

TEST_F(HandoffQr, PayloadsLongerThan2048UnitsAreLeftOut) {
  for (const std::size_t length : {2048u, 2049u}) {
    Canvas canvas(700, 700);
    canvas.draw(ZXing::BarcodeFormat::QRCode, std::string(length, 'q'), 30, 30, 3);
    const auto texts = textsOf(codesOf(canvas.encode("png")));
    EXPECT_EQ(texts.size(), length == 2048 ? 1u : 0u) << length;
  }
}

TEST_F(HandoffQr, OnlyQrSymbolsAreReported) {
  Canvas canvas(700, 300);
  canvas.draw(ZXing::BarcodeFormat::Code128, "CODE128", 30, 30, 2);
  canvas.draw(ZXing::BarcodeFormat::DataMatrix, "matrix", 330, 30, 8);
  canvas.draw(ZXing::BarcodeFormat::QRCode, "the qr", 500, 60, 6);
  EXPECT_EQ(textsOf(codesOf(canvas.encode("png"))), (std::vector<std::string>{"the qr"}));
}

// A small file that declares a huge image is refused before anything is decoded.
TEST_F(HandoffQr, UndecodableAndOversizedImagesHaveNoCodes) {
  const std::string png = Canvas(40, 40).encode("png");
  for (const std::string& bytes : {pngDeclaring(100'000, 100'000), pngDeclaring(7'000, 7'000), png.substr(0, 60),
                                   std::string("GIF89a") + std::string(20, '\0')}) {
    EXPECT_EQ(codesOf(bytes), base::Json::array());
  }
}

// The filtering of what the detector reports, in its order: skipped without text, empty,
// over the limit or seen before; stopped at eight.
TEST(QrCodes, FilteringKeepsTheDetectorsOrder) {
  using platform::vision::BarcodeObservation;
  const auto seen = [](std::optional<std::string> text, double y = 0.25) {
    return BarcodeObservation{platform::vision::Symbology::qr, std::move(text), {0.125, y, 0.5, 0.25}};
  };
  std::vector<BarcodeObservation> observations = {
      seen(std::nullopt), seen(""), seen("a"), seen(std::string(2049, 'x')), seen(std::string(1024, 'x') + "😀"),
      seen("a", 0.5), seen(std::string(2047, 'y') + "😀")};
  for (int i = 0; i < 8; ++i) observations.push_back(seen("n" + std::to_string(i)));
  const base::Json codes = deskhand::handoff::codesFrom(observations);
  std::vector<std::string> texts = textsOf(codes);
  const std::vector<std::string> expected = {"a", std::string(1024, 'x') + "😀", "n0", "n1", "n2", "n3", "n4", "n5"};
  EXPECT_EQ(texts, expected);
  // y of the top edge: 1 minus the detector's maximum y.
  EXPECT_EQ(codes[0]["box"], (base::Json{0.125, 0.5, 0.5, 0.25}));
}

}  // namespace
}  // namespace deskhand_test
