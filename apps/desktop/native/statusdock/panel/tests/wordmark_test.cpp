// The asset directory, the wordmark pictures and their fallbacks, and the wordmark view under
// the product's name and a custom one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "apps/desktop/native/statusdock/panel/panel_assets.h"
#include "apps/desktop/native/statusdock/panel/wordmark.h"
#include "testkit/temp_dir.h"
#include "ui/render.h"
#include "ui/tests/dump_queries.h"
#include "testkit/build_paths.h"

namespace statusdock::panel {
namespace {

using ui::testing::ofKind;

TEST(AssetDirectory, TheVariableWinsEvenWhenEmptyThenTheProgramsOwnDirectory) {
  EXPECT_EQ(PanelAssets::directory("/opt/assets", {"/usr/bin/statusdock"}), "/opt/assets");
  EXPECT_EQ(PanelAssets::directory("", {"/usr/bin/statusdock"}), "");
  EXPECT_EQ(PanelAssets::directory(nullptr, {"/usr/bin/statusdock", "--preview"}), "/usr/bin");
  EXPECT_EQ(PanelAssets::directory(nullptr, {"/statusdock"}), "/");
  EXPECT_EQ(PanelAssets::directory(nullptr, {"statusdock"}), "");
  EXPECT_EQ(PanelAssets::directory(nullptr, {}), "");
  EXPECT_EQ(PanelAssets::path("", "wordmark-light.png"), "wordmark-light.png");
  EXPECT_EQ(PanelAssets::path("/a/b", "x.ttf"), "/a/b/x.ttf");
  EXPECT_EQ(PanelAssets::path("/", "x.ttf"), "/x.ttf");
}

// Two pictures told apart by their widths.
ui::ImageData picture(int width) {
  return *ui::ImageData::fromSvg("<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) +
                                 "' height='10'><rect width='100%' height='100%'/></svg>");
}

TEST(WordmarkImages, EachFormFallsBackToTheOtherAndNeitherGivesNone) {
  WordmarkImages both{picture(40), picture(50)};
  EXPECT_EQ(both.image(false)->size().width, 40);
  EXPECT_EQ(both.image(true)->size().width, 50);
  const WordmarkImages lightOnly{picture(40), std::nullopt};
  EXPECT_EQ(lightOnly.image(true)->size().width, 40);
  const WordmarkImages darkOnly{std::nullopt, picture(50)};
  EXPECT_EQ(darkOnly.image(false)->size().width, 50);
  EXPECT_EQ(WordmarkImages{}.image(false), nullptr);
}

TEST(WordmarkAssets, TheBuiltPicturesAndFacesLoadFromTheProgramsDirectory) {
  const PanelAssets assets = PanelAssets::load(testkit::buildBinDir());
  ASSERT_TRUE(assets.wordmark.light);
  ASSERT_TRUE(assets.wordmark.dark);
  EXPECT_EQ(assets.wordmark.light->format(), "png");
  EXPECT_GT(assets.wordmark.light->size().width, 2 * assets.wordmark.light->size().height);
  EXPECT_TRUE(assets.numbers.available());
  const PanelAssets missing = PanelAssets::load(testkit::TempDir("assets").path());
  EXPECT_FALSE(missing.wordmark.light);
  EXPECT_FALSE(missing.wordmark.dark);
}

base::Json wordmarkDump(std::shared_ptr<const WordmarkImages> images, ui::Appearance appearance) {
  const ui::View v = wordmark().environment(kWordmarkKey, std::move(images)).frame(120, 13);
  return ui::dumpRenderTree(v, {120, 13}, appearance);
}

TEST(WordmarkView, DrawsThePictureForTheAppearanceFittedAndLabelledWithTheName) {
  auto images = std::make_shared<const WordmarkImages>(WordmarkImages{picture(40), std::nullopt});
  // Dark appearance with only the light picture: the light one is drawn.
  const auto drawn = ofKind(wordmarkDump(images, ui::Appearance::dark), "image");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]["naturalSize"][0], 40);
  EXPECT_EQ(drawn[0]["contentMode"], "fit");
  EXPECT_EQ(ofKind(ui::testing::labelled(wordmarkDump(images, ui::Appearance::light), "Tavik"), "image").size(), 1u);
  // No picture at all: the name as bold text.
  const base::Json text = ui::testing::textNode(wordmarkDump(nullptr, ui::Appearance::light), "Tavik");
  EXPECT_EQ(text["font"]["weight"], "bold");
  EXPECT_EQ(text["font"]["size"], 13);
}

TEST(WordmarkView, ACustomHostNameIsTextEvenWhenThePicturesExist) {
  // The name is read once per process, so it is set in a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("TAVIK_MENUBAR_APP_NAME", "Acme Agent", 1);
        auto images = std::make_shared<const WordmarkImages>(WordmarkImages{picture(40), picture(50)});
        const base::Json d = wordmarkDump(images, ui::Appearance::light);
        const base::Json text = ui::testing::textNode(d, "Acme Agent");
        std::exit(ofKind(d, "image").empty() && text["font"]["weight"] == "bold" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace statusdock::panel
