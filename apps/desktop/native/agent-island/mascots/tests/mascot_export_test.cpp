// `notchbar --export-mascots <dir>` run as a program: the thirty pictures, where they go, and
// how it fails.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "apps/desktop/native/agent-island/mascots/mascot_export.h"
#include "testkit/program.h"
#include "ui/image.h"

namespace notchbar {
namespace {

namespace fs = std::filesystem;
using testkit::ExitStatus;
using testkit::LaunchOptions;
using testkit::Program;

class MascotExport : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("notchbar-export-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(root_ / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }

  // The program in `workingDirectory`, its standard input left open and never written: an
  // export that read it would never end.
  testkit::RunResult exportTo(const std::string& directory, const fs::path& workingDirectory = {},
                              std::vector<std::string> prefix = {}) {
    LaunchOptions options;
    const std::string binary = testkit::binaryPath("notchbar");
    std::vector<std::string> command = prefix;
    command.push_back(binary);
    command.push_back("--export-mascots");
    command.push_back(directory);
    options.program = "/bin/sh";
    options.args = {"-c", "cd \"$0\" && exec \"$@\"", workingDirectory.empty() ? root_.string() : workingDirectory.string()};
    options.args.insert(options.args.end(), command.begin(), command.end());
    auto program = Program::start(std::move(options));
    testkit::RunResult result;
    result.status = program.wait();
    result.output = program.readAllOutput();
    result.errors = program.readAllErrors();
    return result;
  }

  static std::set<std::string> expectedNames() {
    std::set<std::string> names;
    for (auto skin : AgentIslandMascotCatalog::skins)
      for (const auto& row : AgentIslandMascotExport::rows) names.insert(std::string(skin) + "-" + std::string(row.suffix) + ".png");
    return names;
  }
  static std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path root_;
};

TEST_F(MascotExport, WritesThirtyPicturesOf128PixelsIntoANewNestedFolder) {
  const auto result = exportTo((root_ / "a/b/out").string());
  ASSERT_EQ(result.status, ExitStatus::exited(0)) << result.errors;
  EXPECT_EQ(result.output, "") << "nothing on standard output";
  EXPECT_EQ(result.errors, "");
  const std::set<std::string> names = namesIn(root_ / "a/b/out");
  EXPECT_EQ(names, expectedNames()) << "30 files, no idle picture, no temporary left";
  EXPECT_EQ(names.size(), 30u);
  for (const auto& name : names) {
    const auto image = ui::ImageData::fromFile((root_ / "a/b/out" / name).string());
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->format(), "png") << name;
    EXPECT_EQ(image->size().width, 128) << name;
    EXPECT_EQ(image->size().height, 128) << name;
  }
}

TEST_F(MascotExport, ARelativeFolderIsTakenAgainstTheWorkingDirectoryAndASecondRunOverwrites) {
  fs::create_directories(root_ / "work/out");
  std::ofstream(root_ / "work/out/wimbly-running.png") << "stale";
  for (int run = 0; run < 2; ++run) {
    const auto result = exportTo("out", root_ / "work");
    ASSERT_EQ(result.status, ExitStatus::exited(0)) << "run " << run << ": " << result.errors;
  }
  EXPECT_EQ(namesIn(root_ / "work/out"), expectedNames());
  EXPECT_TRUE(ui::ImageData::fromFile((root_ / "work/out/wimbly-running.png").string())) << "the stale file replaced";
}

TEST_F(MascotExport, WithoutSpritePicturesTheSpriteSkinsExportTheirPlainBody) {
  // Run a copy of the program from a folder without "mascots", from a working directory
  // without the source tree: no picture can be found.
  const fs::path bin = root_ / "bare";
  fs::create_directories(bin);
  fs::copy_file(testkit::binaryPath("notchbar"), bin / "notchbar");
  LaunchOptions options;
  options.program = (bin / "notchbar").string();
  options.args = {"--export-mascots", (root_ / "out").string()};
  options.environment = {{"QJT_AGENT_ISLAND_ASSET_DIR", ""}};
  auto program = Program::start(std::move(options));
  ASSERT_EQ(program.wait(), ExitStatus::exited(0)) << program.readAllErrors();
  EXPECT_EQ(namesIn(root_ / "out"), expectedNames());

  ASSERT_EQ(exportTo((root_ / "pictured").string()).status, ExitStatus::exited(0));
  const auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_NE(bytes(root_ / "out/tavik-running.png"), bytes(root_ / "pictured/tavik-running.png"))
      << "a plain body in place of the picture";
  EXPECT_EQ(bytes(root_ / "out/wimbly-running.png"), bytes(root_ / "pictured/wimbly-running.png"))
      << "the vector mascot needs no picture";
}

TEST_F(MascotExport, AFolderThatCannotBeMadeOrWrittenEndsWithStatusOneAndOneErrorLine) {
  std::ofstream(root_ / "plain") << "a file";
  fs::create_directories(root_ / "locked");
  fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Root may write anywhere: the locked folder is tried as a user who may not.
  fs::permissions(root_, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
  std::vector<std::string> unprivileged;
  if (::geteuid() == 0) unprivileged = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  struct Case {
    const char* what;
    std::string directory;
    std::vector<std::string> prefix;
  };
  const Case cases[] = {
      {"a plain file", (root_ / "plain").string(), {}},
      {"below a plain file", (root_ / "plain/out").string(), {}},
      {"a folder without write permission", (root_ / "locked").string(), unprivileged},
  };
  for (const auto& c : cases) {
    const auto result = exportTo(c.directory, {}, c.prefix);
    EXPECT_EQ(result.status, ExitStatus::exited(1)) << c.what << ": " << result.errors;
    EXPECT_EQ(result.output, "") << c.what;
    ASSERT_FALSE(result.errors.empty()) << c.what;
    EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << c.what << ": one line: " << result.errors;
    EXPECT_NE(result.errors.find(c.directory), std::string::npos) << c.what << ": names the folder";
  }
  EXPECT_TRUE(namesIn(root_ / "locked").empty()) << "no partial file left behind";
}

}  // namespace
}  // namespace notchbar
