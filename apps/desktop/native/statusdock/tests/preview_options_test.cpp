// The preview's options as the command line gives them.
#include <gtest/gtest.h>

#include "apps/desktop/native/statusdock/preview_options.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"

namespace statusdock {
namespace {

using namespace std::chrono_literals;
using platform::app::Appearance;

std::vector<std::string> command(std::vector<std::string> options) {
  std::vector<std::string> args = {"statusdock", "--preview", "view.json"};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

TEST(PreviewOptions, NoOptionsShowTheMainPageInTheSystemAppearanceAndKeepRunning) {
  const auto options = PreviewOptions::fromArgs(command({}));
  EXPECT_EQ(options.appearance, std::nullopt);
  EXPECT_EQ(options.page, Page::main());
  EXPECT_FALSE(options.forceShort);
  EXPECT_FALSE(options.listTasks);
  EXPECT_EQ(options.snapshotPath, std::nullopt);
  EXPECT_EQ(options.delay, 1200ms);
}

TEST(PreviewOptions, PageValuesChooseThePage) {
  const std::pair<std::string, Page> cases[] = {
      {"usage", Page::usage()},         {"wide", Page::usage()},          {"manage", Page::manage()},
      {"detail:a", Page::detail("a")},  {"detail:", Page::detail("")},     {"main", Page::main()},
      {"Usage", Page::main()},          {"detail", Page::main()},
  };
  for (const auto& [value, page] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(PreviewOptions::fromArgs(command({"--page", value})).page, page);
  }
}

TEST(PreviewOptions, AppearanceIsDarkOnlyForDark) {
  EXPECT_EQ(PreviewOptions::fromArgs(command({"--appearance", "dark"})).appearance, Appearance::dark);
  EXPECT_EQ(PreviewOptions::fromArgs(command({"--appearance", "Dark"})).appearance, Appearance::light);
  EXPECT_EQ(PreviewOptions::fromArgs(command({"--appearance", "light"})).appearance, Appearance::light);
}

TEST(PreviewOptions, DelayTakesDecimalSecondsAndKeepsTheDefaultForAnythingElse) {
  const std::pair<std::string, platform::Duration> cases[] = {
      {"0", 0ms}, {"2.5", 2500ms}, {"0.25", 250ms}, {"-1", 0ms},
      {"soon", 1200ms}, {"1s", 1200ms}, {"", 1200ms}, {"inf", 1200ms}, {"nan", 1200ms},
  };
  for (const auto& [value, delay] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(PreviewOptions::fromArgs(command({"--delay", value})).delay, delay);
  }
}

TEST(PreviewOptions, FirstOccurrenceCountsAndAMissingValueIsIgnored) {
  const auto options = PreviewOptions::fromArgs(
      command({"--page", "manage", "--page", "usage", "--list", "tasks", "--short", "--snapshot", "a.png",
               "--snapshot", "b.png", "--appearance"}));
  EXPECT_EQ(options.page, Page::manage());
  EXPECT_TRUE(options.listTasks);
  EXPECT_TRUE(options.forceShort);
  EXPECT_EQ(options.snapshotPath, "a.png");
  EXPECT_EQ(options.appearance, std::nullopt);

  EXPECT_FALSE(PreviewOptions::fromArgs(command({"--list", "models"})).listTasks);
  EXPECT_EQ(PreviewOptions::fromArgs(command({"--snapshot"})).snapshotPath, std::nullopt);
}

}  // namespace
}  // namespace statusdock
