// The textual rules of caller authentication and the two requirement forms they produce.

#include <gtest/gtest.h>

#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "platform/codesign.h"

namespace native_caller {
namespace {

namespace cs = platform::codesign;

TEST(CallerRules, TeamIdentifierIsUpperCaseLettersAndDigitsOnly) {
  struct Case {
    const char* team;
    bool accepted;
  };
  for (const Case& c : {Case{"TAVIK0TEAM", true}, Case{"A", true}, Case{"0123456789", true}, Case{"", false},
                        Case{"tavik0team", false}, Case{"TAVIk0TEAM", false}, Case{"TAVIK-TEAM", false},
                        Case{"TAVIK TEAM", false}, Case{"TAVIK0TEAM\n", false}, Case{"ÄBC", false}}) {
    EXPECT_EQ(caller_rules::isWellFormedTeamIdentifier(c.team), c.accepted) << c.team;
  }
}

TEST(CallerRules, OnlyTheTwoHostIdentifiersExactly) {
  struct Case {
    const char* identifier;
    bool accepted;
  };
  for (const Case& c : {Case{"com.qj.tavik", true}, Case{"com.qj.tavikcn", true}, Case{"com.qj.tavik.beta", false},
                        Case{"com.qj.tavikcn2", false}, Case{"com.qj.Tavik", false}, Case{"com.qj.tavi", false},
                        Case{"", false}}) {
    EXPECT_EQ(caller_rules::isAcceptedBundleIdentifier(c.identifier), c.accepted) << c.identifier;
  }
}

TEST(CallerRules, RequirementTextsCompileToWhatTheyName) {
  std::uint8_t hash[20];
  for (int i = 0; i < 20; ++i) hash[i] = static_cast<std::uint8_t>(i * 13 + 7);
  const std::string adhoc = caller_rules::adhocRequirementText(hash);
  EXPECT_EQ(adhoc, "cdhash H\"0714212e3b4855626f7c8996a3b0bdcad7e4f1fe\"");
  const auto compiled = cs::Requirement::compile(adhoc);
  ASSERT_TRUE(compiled);
  const auto* form = std::get_if<cs::Requirement::CodeDirectoryHash>(&compiled->form());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(std::equal(form->hash.begin(), form->hash.end(), hash));

  const std::string named = caller_rules::signedRequirementText("com.qj.tavik", "TAVIK0TEAM");
  EXPECT_EQ(named,
            "anchor apple generic and identifier \"com.qj.tavik\" and certificate leaf[subject.OU] = \"TAVIK0TEAM\"");
  const auto identity = cs::Requirement::compile(named);
  ASSERT_TRUE(identity);
  EXPECT_EQ(std::get<cs::Requirement::AppleGenericIdentity>(identity->form()),
            (cs::Requirement::AppleGenericIdentity{"com.qj.tavik", "TAVIK0TEAM"}));
}

TEST(Requirement, AnythingButTheTwoFormsFailsToCompile) {
  for (const char* text : {
           "",
           "cdhash H\"0011\"",
           "cdhash H\"00112233445566778899aabbccddeeff0011223\"",
           "cdhash H\"00112233445566778899aabbccddeeff001122334\"",
           "cdhash H\"00112233445566778899aabbccddeeff0011223g\"",
           "cdhash H\"00112233445566778899aabbccddeeff00112233\" ",
           " cdhash H\"00112233445566778899aabbccddeeff00112233\"",
           "cdhash \"00112233445566778899aabbccddeeff00112233\"",
           "anchor apple and identifier \"com.qj.tavik\" and certificate leaf[subject.OU] = \"T\"",
           "anchor apple generic and identifier \"com.qj.tavik\"",
           "anchor apple generic and identifier \"\" and certificate leaf[subject.OU] = \"T\"",
           "anchor apple generic and identifier \"com.qj.tavik\" and certificate leaf[subject.OU] = \"\"",
           "anchor apple generic and identifier \"com.qj.tavik\" and certificate leaf[subject.OU] = \"T\" or true",
           "anchor apple generic and identifier com.qj.tavik and certificate leaf[subject.OU] = \"T\"",
           "identifier \"com.qj.tavik\"",
       }) {
    EXPECT_FALSE(cs::Requirement::compile(text)) << text;
  }
  EXPECT_TRUE(cs::Requirement::compile("cdhash H\"00112233445566778899AABBCCDDEEFF00112233\""));
}

}  // namespace
}  // namespace native_caller
