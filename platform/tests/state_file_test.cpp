// The durable state file under the ways it gets hurt: a writer killed at any moment, a file
// that no longer parses, and a path that names something other than a regular file.

#include "platform/sim/state_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "testkit/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::sim::StateFile;
using Status = StateFile::Status;

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A document big enough that writing it takes a while, with few members so that making and
// checking it stays quick: every grant carries the generation.
constexpr int kGrants = 2000;
constexpr std::string_view kNamePadding = "com.example.an-application-with-a-rather-long-bundle-identifier.";

base::Json generation(int number) {
  base::Json grants = base::Json::object();
  for (int i = 0; i < kGrants; ++i) grants[std::string(kNamePadding) + std::to_string(i)] = number;
  return {{"permissions", {{"grants", std::move(grants)}}}, {"pasteboard", {{"changeCount", number}}}};
}

// The generation a complete document holds; none for anything torn.
std::optional<int> generationOf(const std::string& text) {
  const auto doc = base::parseJsonObject(text);
  if (!doc || !doc->contains("pasteboard")) return std::nullopt;
  const int number = (*doc)["pasteboard"]["changeCount"].get<int>();
  const auto& grants = (*doc)["permissions"]["grants"];
  if (grants.size() != static_cast<std::size_t>(kGrants)) return std::nullopt;
  for (const auto& [name, value] : grants.items()) {
    if (value != number) return std::nullopt;
  }
  return number;
}

TEST(StateFile, AWriterKilledAtAnyMomentLeavesTheOldStateOrTheNew) {
  testkit::TempDir dir("state-file");
  const StateFile file(dir.file("state.json"));
  const auto write = [&](int number) {
    return file.update([&](base::Json& doc) {
      doc = generation(number);
      return true;
    });
  };
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(write(0).status, Status::ok);
  // Kills fall anywhere within a few writes, however fast this machine writes one.
  const auto oneWrite = std::chrono::steady_clock::now() - started;
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(oneWrite * 3).count() + 1;
  std::mt19937 random(12345);

  // Each run costs a fork and a few writes; more runs on request (STATE_FILE_KILL_RUNS=100).
  const char* asked = std::getenv("STATE_FILE_KILL_RUNS");
  const int runs = asked != nullptr ? std::max(1, std::atoi(asked)) : 25;
  int last = 0;
  int killedMidWay = 0;
  for (int run = 0; run < runs; ++run) {
    // The writer says when each write is complete. Every other run waits for one before the
    // random kill, so the state moves on however slowly a loaded machine forks and writes.
    int written[2];
    ASSERT_EQ(::pipe(written), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(written[0]);
      for (int number = last + 1;; ++number) {
        (void)write(number);
        (void)!::write(written[1], "w", 1);
      }
    }
    ::close(written[1]);
    char one = 0;
    if (run % 2 == 1) {
      ASSERT_EQ(::read(written[0], &one, 1), 1) << "run " << run;
    }
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, window)(random)));
    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    ::close(written[0]);

    const auto now = generationOf(contentsOf(file.path()));
    ASSERT_TRUE(now.has_value()) << "run " << run << ": the file is torn";
    ASSERT_GE(*now, last) << "run " << run;
    killedMidWay += fs::exists(file.path() + ".new") ? 1 : 0;
    last = *now;
  }
  // Kills also fell between complete writes.
  EXPECT_GT(last, 0);
  // What a killed writer left beside the file goes with the next write.
  ASSERT_EQ(write(last + 1).status, Status::ok);
  EXPECT_FALSE(fs::exists(file.path() + ".new"));
  EXPECT_EQ(file.read().document, generation(last + 1));
  RecordProperty("killedWhileWritingTheTemporaryFile", killedMidWay);
  std::printf("%d writers killed; %d of them while writing the temporary file; last generation %d\n", runs, killedMidWay,
              last);
}

TEST(StateFile, AFileThatDoesNotParseIsRefusedAndKeptAsItIs) {
  testkit::TempDir dir("state-file");
  const std::string broken = R"({"permissions":{"grants":{"accessibility":true}},"pasteboard":{"changeCount":4})";
  const std::string path = dir.write("state.json", broken);
  const StateFile file(path);

  bool ran = false;
  const auto updated = file.update([&](base::Json&) { return ran = true; });
  EXPECT_EQ(updated.status, Status::refused);
  EXPECT_FALSE(ran);
  EXPECT_EQ(updated.problem, "the state file " + path + " is not a JSON object");
  EXPECT_EQ(file.read().status, Status::refused);
  EXPECT_EQ(contentsOf(path), broken);
}

TEST(StateFile, AnAbsentOrBlankFileReadsAsEmptyAndTakesTheFirstWrite) {
  testkit::TempDir dir("state-file");
  for (const char* start : {"", " \n"}) {
    const std::string path = dir.write("state.json", start);
    const StateFile file(path);
    EXPECT_EQ(file.read().document, base::Json::object());
    const auto lock = [](base::Json& doc) {
      doc["session"]["locked"] = true;
      return true;
    };
    EXPECT_EQ(file.update(lock).status, Status::ok);
    EXPECT_EQ(contentsOf(path), "{\"session\":{\"locked\":true}}\n");
    fs::remove(path);
  }
}

struct Planted {
  std::string name;
  std::function<void(const std::string& path, const std::string& elsewhere)> plant;
};

class AStatePathNamingSomethingElse : public ::testing::TestWithParam<Planted> {};

TEST_P(AStatePathNamingSomethingElse, IsRefusedAndNothingIsWrittenThrough) {
  testkit::TempDir dir("state-file");
  const std::string other = dir.write("other.txt", "the user's own file\n");
  const std::string path = dir.file("state.json");
  GetParam().plant(path, other);
  const StateFile file(path);

  bool ran = false;
  const auto updated = file.update([&](base::Json& doc) {
    doc["session"]["locked"] = true;
    ran = true;
    return true;
  });
  EXPECT_EQ(updated.status, Status::refused);
  EXPECT_EQ(updated.problem, "the state file " + path + " is not a regular file");
  EXPECT_FALSE(ran);
  EXPECT_EQ(file.read().status, Status::refused);
  EXPECT_EQ(contentsOf(other), "the user's own file\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AStatePathNamingSomethingElse,
    ::testing::Values(
        Planted{"LinkToAnotherFile", [](const std::string& path, const std::string& other) { fs::create_symlink(other, path); }},
        Planted{"DanglingLink",
                [](const std::string& path, const std::string& other) { fs::create_symlink(other + ".absent", path); }},
        Planted{"Folder", [](const std::string& path, const std::string&) { fs::create_directory(path); }},
        Planted{"Fifo", [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }}),
    [](const ::testing::TestParamInfo<Planted>& param) { return param.param.name; });

}  // namespace
