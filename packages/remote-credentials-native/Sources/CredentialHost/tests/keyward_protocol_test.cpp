// keyward's process and request protocol as the host application meets them: who may start
// it, its one argument, the framing and bounds of its input, and the reply to every kind of
// request line.

#include <sys/resource.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "packages/remote-credentials-native/Sources/CredentialHost/tests/keyward_fixture.h"
#include "testkit/case_name.h"

namespace keyward_test {
namespace {

using testkit::ExitStatus;

TEST_F(KeywardTest, AnUnauthenticatedCallerEndsItWithStatus77BeforeAnythingIsRead) {
  struct Case {
    const char* name;
    std::vector<std::string> hostOptions;
  };
  for (const Case& c : {Case{"pipes", {"--pipe", "all"}},
                        Case{"a socket of another process", {"--foreign-peer", "stdin"}}}) {
    auto options = bundle_->launch({storage_.path()}, c.hostOptions, lockedDesktop());
    const auto r = testkit::runToEnd(options, "{\"id\":\"1\",\"method\":\"status\"}\n");
    EXPECT_EQ(r.status, ExitStatus::exited(77)) << c.name;
    EXPECT_EQ(r.output, "") << c.name;
    EXPECT_EQ(r.errors, "") << c.name;
  }
}

// The processes `parent` started.
std::vector<pid_t> childrenOf(pid_t parent) {
  std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  std::vector<pid_t> children;
  for (pid_t pid = 0; list >> pid;) children.push_back(pid);
  return children;
}

std::string procFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(KeywardTest, ItWritesNoCoreDumpWhateverLimitItWasStartedWith) {
  // Started with core dumps allowed, as a host might leave it.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &before), 0);
  const rlimit allowing{before.rlim_max, before.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &allowing), 0);
  auto p = start();
  ::setrlimit(RLIMIT_CORE, &before);
  EXPECT_EQ(call(p, {{"id", "s"}, {"method", "status"}}), (base::Json{{"id", "s"}, {"result", base::Json::object()}}));

  // keyward among the processes its host started (the host may start it through another).
  std::optional<pid_t> keyward;
  std::vector<pid_t> pending{p.pid()};
  while (!pending.empty() && !keyward) {
    const pid_t pid = pending.back();
    pending.pop_back();
    const std::string argv0 = procFile(pid, "cmdline").c_str();
    if (pid != p.pid() && argv0.ends_with("/keyward")) keyward = pid;
    for (const pid_t child : childrenOf(pid)) pending.push_back(child);
  }
  ASSERT_TRUE(keyward);
  std::istringstream limits(procFile(*keyward, "limits"));
  std::string line;
  while (std::getline(limits, line) && !line.starts_with("Max core file size")) {
  }
  std::istringstream fields(line.substr(std::string("Max core file size").size()));
  std::string soft, hard;
  fields >> soft >> hard;
  EXPECT_EQ(soft + " " + hard, "0 0") << line;
}

TEST_F(KeywardTest, AnythingButOneAbsolutePathEndsItWithStatus77) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"relative/dir"}, {storage_.path(), "/b"}, {""}}) {
    const auto r = testkit::runToEnd(launch(lockedDesktop(), args), "{\"id\":\"1\",\"method\":\"status\"}\n");
    EXPECT_EQ(r.status, ExitStatus::exited(77)) << testing::PrintToString(args);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, "");
  }
}

TEST_F(KeywardTest, EveryRequestLineGetsTheReplyItsFormCallsFor) {
  struct Case {
    const char* name;
    std::string line;
    base::Json reply;
  };
  const auto error = [](const char* id, const char* code) { return base::Json{{"id", id}, {"error", code}}; };
  const std::string id128(128, 'i');
  const std::string id129(129, 'i');
  std::string threeByte;
  for (int i = 0; i < 43; ++i) threeByte += "\xE2\x82\xAC";  // 129 bytes
  const std::vector<Case> cases = {
      {"status without sessions", R"({"id":"s","method":"status"})", {{"id", "s"}, {"result", base::Json::object()}}},
      {"an id of 128 bytes is echoed", R"({"id":")" + id128 + R"(","method":"status"})", {{"id", id128}, {"result", base::Json::object()}}},
      {"an id of 129 bytes", R"({"id":")" + id129 + R"(","method":"status"})", error("", "CREDENTIAL_INVALID_MESSAGE")},
      {"43 three-byte characters", R"({"id":")" + threeByte + R"(","method":"status"})", error("", "CREDENTIAL_INVALID_MESSAGE")},
      {"a numeric id", R"({"id":7,"method":"status"})", error("", "CREDENTIAL_INVALID_MESSAGE")},
      {"no method: the id is not echoed", R"({"id":"a"})", error("", "CREDENTIAL_INVALID_MESSAGE")},
      {"an array", R"([1,2])", error("", "CREDENTIAL_INVALID_MESSAGE")},
      {"an empty object", R"({})", error("", "CREDENTIAL_INVALID_MESSAGE")},
      {"not JSON", "status please", error("", "CREDENTIAL_UNAVAILABLE")},
      {"a bare string", R"("status")", error("", "CREDENTIAL_UNAVAILABLE")},
      {"a bare number", "42", error("", "CREDENTIAL_UNAVAILABLE")},
      {"an empty line", "", error("", "CREDENTIAL_UNAVAILABLE")},
      {"a carriage return stays in the line", "{\"id\":\"cr\",\"method\":\"status\"}\r", {{"id", "cr"}, {"result", base::Json::object()}}},
      {"a method in another letter case", R"({"id":"m","method":"Status"})", error("m", "CREDENTIAL_INVALID_MESSAGE")},
      {"an unknown method", R"({"id":"m","method":"unlock"})", error("m", "CREDENTIAL_INVALID_MESSAGE")},
      {"response without success", R"({"id":"r","method":"response","peer":"p","handle":"h","requestId":"q","body":""})",
       error("r", "CREDENTIAL_INVALID_MESSAGE")},
      {"response with success as text",
       R"({"id":"r","method":"response","success":"yes","peer":"p","handle":"h","requestId":"q","body":""})",
       error("r", "CREDENTIAL_INVALID_MESSAGE")},
      {"response for an unknown handle",
       R"({"id":"r","method":"response","success":true,"peer":"p","handle":"h","requestId":"q","body":""})",
       error("r", "CREDENTIAL_INVALID_IDENTITY")},
      {"relayHeaders", R"({"id":"h","method":"relayHeaders"})", error("h", "CREDENTIAL_UNAVAILABLE")},
      {"begin before configure", R"({"id":"b","method":"begin","peer":"p","offer":"o","descriptor":"d"})",
       error("b", "CREDENTIAL_UNAVAILABLE")},
      {"begin missing its descriptor", R"({"id":"b","method":"begin","peer":"p","offer":"o"})",
       error("b", "CREDENTIAL_INVALID_MESSAGE")},
      {"updateToken before configure", R"({"id":"t","method":"updateToken","realm":"global","membership":"m","token":"x"})",
       error("t", "CREDENTIAL_CANCELLED")},
      {"configure with an upper-case realm",
       R"({"id":"c","method":"configure","realm":"GLOBAL","membership":"m","authDevice":"d","token":""})",
       error("c", "CREDENTIAL_INVALID_IDENTITY")},
      {"configure with an empty membership",
       R"({"id":"c","method":"configure","realm":"global","membership":"","authDevice":"d","token":""})",
       error("c", "CREDENTIAL_INVALID_IDENTITY")},
      {"close takes members it does not use", R"({"id":"x","method":"close","peer":"","extra":[1]})", {{"id", "x"}, {"result", true}}},
      {"closeAll", R"({"id":"x","method":"closeAll"})", {{"id", "x"}, {"result", true}}},
      {"reset", R"({"id":"x","method":"reset"})", {{"id", "x"}, {"result", true}}},
      {"a viewer method without a session", R"({"id":"v","method":"viewerReceive","handle":"h","ciphertext":"c"})",
       error("v", "CREDENTIAL_INVALID_IDENTITY")},
      {"a viewer method still checks its parameters", R"({"id":"v","method":"viewerReceive","handle":"h"})",
       error("v", "CREDENTIAL_INVALID_MESSAGE")},
      {"viewerPassword without saved proceeds to the handle check",
       R"({"id":"v","method":"viewerPassword","handle":"h","locale":"en","theme":"dark"})",
       error("v", "CREDENTIAL_INVALID_IDENTITY")},
      {"viewerEnd of no session", R"({"id":"v","method":"viewerEnd","handle":"h"})", {{"id", "v"}, {"result", ""}}},
      {"viewerBegin before viewerConfigure", R"({"id":"v","method":"viewerBegin","target":"t","descriptor":"d"})",
       error("v", "CREDENTIAL_UNAVAILABLE")},
  };
  auto p = start();
  for (const auto& c : cases) {
    p.write(c.line + "\n");
    const auto reply = p.readJsonLine();
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(*reply, c.reply) << c.name;
  }
  p.closeStdin();
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
}

TEST_F(KeywardTest, ALastLineWithoutItsNewlineIsDroppedAndTheEndOfInputExitsZero) {
  const auto r = testkit::runToEnd(launch(), "{\"id\":\"1\",\"method\":\"status\"}\n{\"id\":\"2\",\"method\":\"status\"}");
  EXPECT_EQ(r.output, "{\"id\":\"1\",\"result\":{}}\n");
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  EXPECT_EQ(r.errors, "");
}

TEST_F(KeywardTest, EightMebibytesWithoutANewlineWaitAndOneByteMoreEndsItWith77) {
  auto p = start();
  EXPECT_EQ(call(p, {{"id", "before"}, {"method", "status"}})["id"], "before");
  p.write(std::string(8'388'608, 'x'));
  p.control().sync();
  EXPECT_FALSE(p.wait(testkit::Timeout(0)));
  p.write("\n");
  EXPECT_EQ(p.wait(), ExitStatus::exited(77));
  EXPECT_EQ(p.readAllOutput(), "");
}

}  // namespace
}  // namespace keyward_test
