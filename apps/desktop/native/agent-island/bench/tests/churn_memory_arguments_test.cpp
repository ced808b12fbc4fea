// The churn memory bench takes a count of updates and --mappings, and nothing else. Given a flag
// meant for the benches that repeat, it once read a count of no updates, ran a churn of nothing
// and printed "after/before: 1.00" with status 0: a pass by mistake.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testkit/program.h"

namespace notchbar::churn_memory_arguments_test {
namespace {

using testkit::ExitStatus;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(ChurnMemoryBench, RefusesArgumentsItDoesNotKnowBeforeItRuns) {
  for (const std::string argument : {"--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true", "0",
                                     "-5", "12x"}) {
    SCOPED_TRACE(argument);
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("notchbar_churn_memory_bench");
    options.args = {argument};
    options.controlChannel = false;
    // A churn that ran would take seconds: the bound is a safety net, not a measure.
    const testkit::RunResult run = testkit::runToEnd(options, {}, std::chrono::seconds(60));
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, ExitStatus::exited(2));
    EXPECT_THAT(run.errors, HasSubstr("refused argument '" + argument + "'"));
    EXPECT_THAT(run.output, Not(HasSubstr("after/before")));
  }
}

}  // namespace
}  // namespace notchbar::churn_memory_arguments_test
