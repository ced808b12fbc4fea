// Every program started with one of its standard streams closed. Descriptors 0 to 2 are filled
// before anything else opens a file, so no program reads its own wake-up pipe as input, writes
// its lines into a file it opened, or waits for ever: each ends as it would at the end of its
// input, with the status it documents.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testkit/case_name.h"
#include "testkit/program.h"

namespace {

using testkit::ExitStatus;
using testkit::PrintTo;

struct ProgramCase {
  const char* program;
  std::vector<std::string> args;
  int status;
  const char* firstOutput;  // what the first line of standard output holds while it is open
};

struct StreamCase {
  const char* stream;
  const char* redirect;
};

struct Case {
  std::string name;
  ProgramCase program;
  StreamCase stream;
};

const ProgramCase kPrograms[] = {
    {"statusdock", {}, 0, R"({"type":"ready"})"},
    {"notchbar", {}, 0, R"("type":"screen-metrics")"},
    {"padbridge", {}, 0, R"("kind":"log")"},
    {"framecast", {"1"}, 0, ""},
    {"typewright", {"--command", "hold-scroll"}, 0, R"("method":"hold-scroll")"},
    {"keywatch", {"--preflight-listen-event-access"}, 0, R"("type":"permission")"},
    {"dropwatch", {}, 0, R"({"type":"ready"})"},
    // Pipes are not the host's sockets: the caller check refuses before anything is written.
    {"deskhand", {}, 77, ""},
    {"winprobe", {}, 0, ""},
};

const StreamCase kStreams[] = {{"Input", "<&-"}, {"Output", ">&-"}, {"Errors", "2>&-"}};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const auto& program : kPrograms) {
    for (const auto& stream : kStreams) {
      cases.push_back({std::string(program.program) + "Without" + stream.stream, program, stream});
    }
  }
  return cases;
}

class ClosedStream : public testing::TestWithParam<Case> {};

TEST_P(ClosedStream, EndsWithItsStatusAndWritesWhereItShould) {
  const auto& c = GetParam();
  testkit::LaunchOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", std::string("exec \"$0\" \"$@\" ") + c.stream.redirect, testkit::binaryPath(c.program.program)};
  options.args.insert(options.args.end(), c.program.args.begin(), c.program.args.end());
  const auto result = testkit::runToEnd(std::move(options));
  ASSERT_TRUE(result.status) << "did not end: " << result.errors;
  EXPECT_EQ(*result.status, ExitStatus::exited(c.program.status)) << result.errors;
  const std::string firstLine = result.output.substr(0, result.output.find('\n'));
  if (std::string_view(c.stream.stream) == "Output" || *c.program.firstOutput == '\0') {
    EXPECT_EQ(result.output, "");
  } else {
    EXPECT_NE(firstLine.find(c.program.firstOutput), std::string::npos) << result.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosedStream, testing::ValuesIn(allCases()), testkit::CaseName());

}  // namespace
