// Choosing the target application and bringing it to the front: the platform's activation,
// and "System Events" through osascript when that does not take in time.

#include <string>

#include "apps/desktop/native/typewright/tests/probe_fixture.h"
#include "testkit/case_name.h"

namespace typewright_test {
namespace {

using testkit::PrintTo;

const std::string kHostileName = R"(Evil" & (do shell script "touch /tmp/typewright-pwned") & ")";

base::Json applications(base::Json frontmost = 401) {
  return world({{"applications",
                 {{"running",
                   {{{"pid", 401}, {"name", "Finder"}, {"bundleId", "com.apple.finder"}},
                    {{"pid", 502}, {"name", "Notes"}, {"bundleId", "com.apple.Notes"}},
                    {{"pid", 503}, {"name", "Safari"}, {"bundleId", "com.apple.Safari"}, {"activation", 0.2}},
                    {{"pid", 510}, {"name", "Notes"}, {"bundleId", "com.apple.Notes"}},
                    {{"pid", 520}, {"name", "Legacy Tool"}, {"activation", 0.2}},
                    {{"pid", 530}, {"name", "Mail"}, {"bundleId", "com.apple.mail"}, {"activation", "refused"}},
                    {{"pid", 540}, {"name", kHostileName}, {"activation", "refused"}}}},
                  {"frontmost", frontmost}}}});
}

struct ResolveCase {
  const char* name;
  base::Json request;
  base::Json pid;  // null: none
};

class Resolve : public ProbeTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(Resolve, TakesTheFirstRuleThatYieldsAnApplication) {
  start(applications());
  base::Json request = GetParam().request;
  request["op"] = "resolve";
  const base::Json app = ask(request)["app"];
  if (GetParam().pid.is_null()) {
    EXPECT_TRUE(app.is_null()) << app;
  } else {
    EXPECT_EQ(app["pid"], GetParam().pid) << app;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Resolve,
    ::testing::Values(
        ResolveCase{"ByPid", {{"targetPid", 503}}, 503},
        ResolveCase{"PidBeforeBundleId", {{"targetPid", 503}, {"targetBundleId", "com.apple.Notes"}}, 503},
        ResolveCase{"StalePidAloneIsTheFrontmost", {{"targetPid", 9999}}, 401},
        ResolveCase{"StalePidFallsToBundleIdsFirstInstance", {{"targetPid", 9999}, {"targetBundleId", "com.apple.Notes"}}, 502},
        ResolveCase{"UnknownBundleIdFallsToName", {{"targetBundleId", "org.none"}, {"targetName", "Safari"}}, 503},
        ResolveCase{"UnknownBundleIdAloneIsTheFrontmost", {{"targetBundleId", "org.none"}}, 401},
        ResolveCase{"ByExactName", {{"targetName", "Legacy Tool"}}, 520},
        ResolveCase{"NameDifferingInCaseIsNone", {{"targetName", "safari"}}, nullptr},
        ResolveCase{"NothingGivenIsTheFrontmost", base::Json::object(), 401}),
    testkit::CaseName());

TEST_F(ProbeTest, NoFrontmostApplicationResolvesToNone) {
  start(applications(nullptr));
  EXPECT_TRUE(ask({{"op", "resolve"}})["app"].is_null());
}

class Focus : public ProbeTest {
 protected:
  base::Json focus(base::Json request, base::Json frontmost = 401) {
    start(applications(std::move(frontmost)));
    request["op"] = "focus";
    return ask(request);
  }
  std::vector<base::Json> scriptRuns() {
    control().collect();
    return control().logOf("command-run");
  }
};

TEST_F(Focus, ATargetAlreadyInFrontIsLeftAlone) {
  EXPECT_EQ(focus({{"targetPid", 401}}), (base::Json{{"name", "Finder"}, {"bundleId", "com.apple.finder"}, {"restored", false}}));
  EXPECT_TRUE(control().logOf("activation-requested").empty());
  EXPECT_TRUE(scriptRuns().empty());
}

TEST_F(Focus, AnotherInstanceOfTheSameApplicationInFrontCountsAsTheTarget) {
  EXPECT_EQ(focus({{"targetBundleId", "com.apple.Notes"}}, 510),
            (base::Json{{"name", "Notes"}, {"bundleId", "com.apple.Notes"}, {"restored", false}}));
  EXPECT_TRUE(control().logOf("activation-requested").empty());
}

TEST_F(Focus, ActivationThatTakesIsEnough) {
  EXPECT_EQ(focus({{"targetPid", 502}}), (base::Json{{"name", "Notes"}, {"bundleId", "com.apple.Notes"}, {"restored", true}}));
  const auto requests = control().logOf("activation-requested");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["how"], "activate");
  EXPECT_TRUE(scriptRuns().empty());
}

TEST_F(Focus, SlowActivationIsHelpedAlongByTheScriptWithSeparateArguments) {
  EXPECT_EQ(focus({{"targetName", "Safari"}}), (base::Json{{"name", "Safari"}, {"bundleId", "com.apple.Safari"}, {"restored", true}}));
  const auto runs = scriptRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["path"], "/usr/bin/osascript");
  EXPECT_EQ(runs[0]["status"], 0);
  const auto& args = runs[0]["arguments"];
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[0], "-e");
  EXPECT_EQ(args[2], "503");
  EXPECT_EQ(args[3], "com.apple.Safari");
  EXPECT_EQ(args[4], "Safari");
  // The first request was made 0.12 s before the script's.
  const auto requests = control().logOf("activation-requested");
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0]["how"], "activate");
  EXPECT_NEAR(requests[1]["time"].get<double>() - requests[0]["time"].get<double>(), 0.12, 0.031);
  EXPECT_EQ(requests[1]["how"], "system-events");
}

TEST_F(Focus, AnApplicationWithoutBundleIdentifierGivesTheScriptAnEmptyOneAndNoneBack) {
  EXPECT_EQ(focus({{"targetPid", 520}}), (base::Json{{"name", "Legacy Tool"}, {"bundleId", nullptr}, {"restored", true}}));
  const auto runs = scriptRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["arguments"][3], "");
}

TEST_F(Focus, AScriptThatCannotBringTheTargetForwardFailsWithItsMessage) {
  EXPECT_EQ(focus({{"targetName", "Mail"}}),
            (base::Json{{"error", "execution error: Could not restore focus to Mail. Current front app is Finder (-2700)\n"}}));
  const auto runs = scriptRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["status"], 1);
}

TEST_F(Focus, ANameIsNeverPartOfTheScriptText) {
  const base::Json reply = focus({{"targetPid", 540}});
  EXPECT_EQ(reply["error"],
            "execution error: Could not restore focus to " + kHostileName + ". Current front app is Finder (-2700)\n");
  const auto runs = scriptRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["arguments"][4], kHostileName);
  EXPECT_EQ(runs[0]["arguments"][1].get<std::string>().find("Evil"), std::string::npos);
}

}  // namespace
}  // namespace typewright_test
