// The command runner with real children: both pipes read while the child runs, exit codes,
// signals, and programs that cannot be started.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/command_runner.h"

namespace {

using platform::CommandLaunchError;
using platform::CommandOutput;

CommandOutput ran(const std::variant<CommandOutput, CommandLaunchError>& result) {
  if (const auto* error = std::get_if<CommandLaunchError>(&result)) ADD_FAILURE() << error->description;
  return std::holds_alternative<CommandOutput>(result) ? std::get<CommandOutput>(result) : CommandOutput{};
}

TEST(CommandRunner, CollectsBothStreamsAndTheExitCode) {
  const auto output = ran(platform::runCommand("/bin/sh", {"-c", "printf 'one\\ntwo'; printf 'oops\\n' >&2; exit 3"}));
  EXPECT_EQ(output.terminationStatus, 3);
  EXPECT_FALSE(output.endedBySignal);
  EXPECT_EQ(output.standardOutput, "one\ntwo");
  EXPECT_EQ(output.standardError, "oops\n");
}

TEST(CommandRunner, ArgumentsArriveAsTheyAreWithoutAShell) {
  const auto output = ran(platform::runCommand("/bin/echo", {"a b", "$HOME", "\"q\"", ""}));
  EXPECT_EQ(output.terminationStatus, 0);
  EXPECT_EQ(output.standardOutput, "a b $HOME \"q\" \n");
}

// A child that fills its standard error before it writes anything else would wait for ever
// on a runner that read standard output to its end first.
TEST(CommandRunner, ReadsBothPipesWhileTheChildRuns) {
  const auto output = ran(platform::runCommand(
      "/bin/sh", {"-c", "head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr '\\0' o"}));
  EXPECT_EQ(output.terminationStatus, 0);
  EXPECT_EQ(output.standardError, std::string(300000, 'e'));
  EXPECT_EQ(output.standardOutput, std::string(300000, 'o'));
}

TEST(CommandRunner, TellsAChildEndedByASignal) {
  const auto output = ran(platform::runCommand("/bin/sh", {"-c", "printf partial; kill -TERM $$"}));
  EXPECT_TRUE(output.endedBySignal);
  EXPECT_EQ(output.terminationStatus, 15);
  EXPECT_EQ(output.standardOutput, "partial");
}

TEST(CommandRunner, AProgramThatCannotStartIsALaunchError) {
  for (const char* path : {"/nonexistent/program", "/etc/hostname"}) {
    const auto result = platform::runCommand(path, {});
    ASSERT_TRUE(std::holds_alternative<CommandLaunchError>(result)) << path;
    EXPECT_NE(std::get<CommandLaunchError>(result).description.find(path), std::string::npos);
  }
}

}  // namespace
