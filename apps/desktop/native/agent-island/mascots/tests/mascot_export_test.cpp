// `notchbar --export-mascots <dir>` run as a program: the thirty pictures, where they go, and
// how it fails.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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

  // What a new file gets from this process's mask, as the program inherits it.
  static fs::perms defaultFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<fs::perms>(0666 & ~mask);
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
    // Made as any new file is: readable by all under the usual mask.
    EXPECT_EQ(fs::status(root_ / "a/b/out" / name).permissions(), defaultFilePermissions()) << name;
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

// Someone who may write into the folder plants links where the export would write: at each
// picture's final name and at the temporary name the export once used beside it (the name, a
// dot before it, ".partial-" and the process id). Neither is followed: the files they point to
// stay as they were or are never made, and each picture lands as a file of its own.
TEST_F(MascotExport, LinksPlantedInTheFolderAreNeverFollowed) {
  const fs::path out = root_ / "shared";
  fs::create_directories(out);
  const fs::path victim = root_ / "victim.txt";
  std::ofstream(victim) << "precious";
  const fs::path absent = root_ / "made-through-a-link";
  std::string plant;
  bool dangling = false;
  for (const auto& name : expectedNames()) {
    const fs::path pointee = dangling ? absent : victim;
    fs::create_symlink(pointee, out / name);
    // The process id is the shell's, which the program keeps when the shell becomes it.
    plant += "ln -s '" + pointee.string() + "' \"" + (out / ("." + name + ".partial-")).string() + "$$\" || exit 9; ";
    dangling = !dangling;
  }
  LaunchOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", plant + "exec \"$0\" --export-mascots \"$1\"", testkit::binaryPath("notchbar"), out.string()};
  auto program = Program::start(std::move(options));
  ASSERT_EQ(program.wait(), ExitStatus::exited(0)) << program.readAllErrors();

  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  EXPECT_FALSE(fs::exists(fs::symlink_status(absent)));
  for (const auto& name : expectedNames()) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / name))) << name;
    const auto image = ui::ImageData::fromFile((out / name).string());
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->format(), "png") << name;
  }
}

// A picture that cannot be drawn or encoded ends the export with its own line, naming the skin
// and the suffix; a failure to write the file is told apart from it.
TEST_F(MascotExport, APictureThatCannotBeRenderedIsReportedByItsSkinAndSuffix) {
  const auto failingAt = [](std::string_view skin, AgentIslandMascotAnimationState state) {
    return [=](std::string_view s, AgentIslandMascotAnimationState st) -> std::optional<std::string> {
      if (s == skin && st == state) return std::nullopt;
      return AgentIslandMascotExport::renderPicture(s, st);
    };
  };
  struct Case {
    const char* what;
    AgentIslandMascotExport::Renderer render;
    std::string line;
    std::set<std::string> written;
  };
  const std::vector<Case> cases{
      {"the first picture", failingAt("tavik", AgentIslandMascotAnimationState::working), "could not render tavik running\n", {}},
      {"quillorn's attention",
       failingAt("quillorn", AgentIslandMascotAnimationState::waitingApproval),
       "could not render quillorn attention\n",
       {"tavik-running.png", "tavik-attention.png", "tavik-completed.png", "quillorn-running.png"}},
      {"the last picture",
       failingAt("selvo", AgentIslandMascotAnimationState::completed),
       "could not render selvo completed\n",
       [] {
         auto all = expectedNames();
         all.erase("selvo-completed.png");
         return all;
       }()},
  };
  for (const auto& c : cases) {
    const fs::path out = root_ / c.what;
    ::testing::internal::CaptureStderr();
    const bool written = AgentIslandMascotExport::run(out, c.render);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(written) << c.what;
    EXPECT_EQ(errors, c.line) << c.what;
    EXPECT_EQ(namesIn(out), c.written) << c.what << ": the pictures before it stay, no temporary is left";
  }

  // Drawn, but not written: the file's own error, not the render's.
  fs::create_directories(root_ / "taken" / "tavik-running.png");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(AgentIslandMascotExport::run(root_ / "taken"));
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.rfind("could not write " + (root_ / "taken" / "tavik-running.png").string() + ": ", 0), 0u) << errors;
  EXPECT_EQ(namesIn(root_ / "taken"), std::set<std::string>{"tavik-running.png"}) << "no temporary is left";
}

}  // namespace
}  // namespace notchbar
