#include "base/json_secret.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::array<std::string_view, 2> kNames = {"password", "data"};

struct Taken {
  const char* name;
  std::string text;
  std::string rest;
  std::vector<std::string> values;
};

class TakeSecretMembers : public ::testing::TestWithParam<Taken> {};

TEST_P(TakeSecretMembers, LeavesTheRestWithoutTheSecretStrings) {
  const auto& c = GetParam();
  const auto taken = base::takeSecretMembers(c.text, kNames);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->rest, c.rest);
  ASSERT_EQ(taken->values.size(), c.values.size());
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    EXPECT_EQ(taken->values[i].text(), c.values[i]) << i;
    const auto* found = taken->find(std::to_string(i));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &taken->values[i]);
  }
  EXPECT_EQ(taken->find(std::to_string(c.values.size())), nullptr);
  EXPECT_EQ(taken->find(""), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakeSecretMembers,
    ::testing::Values(
        Taken{"TopLevel", R"({"id":"i","password":"c2VjcmV0"})", R"({"id":"i","password":"0"})", {"c2VjcmV0"}},
        Taken{"WhiteSpaceAroundTheColon", "{ \"password\" :\n \"x\" }", "{ \"password\" :\n \"0\" }", {"x"}},
        Taken{"EscapesAreUnescaped", R"({"password":"a\/b\u0041\n\"\\"})", R"({"password":"0"})", {"a/bA\n\"\\"}},
        Taken{"SurrogatePair", R"({"password":"\ud83d\ude00"})", R"({"password":"0"})", {"\xF0\x9F\x98\x80"}},
        Taken{"EscapedName", R"({"pass\u0077ord":"s"})", R"({"pass\u0077ord":"0"})", {"s"}},
        Taken{"NestedAndInArraysInOrder", R"({"items":[{"data":"x"},{"data":"y"}],"k":{"password":"z"}})",
              R"({"items":[{"data":"0"},{"data":"1"}],"k":{"password":"2"}})", {"x", "y", "z"}},
        Taken{"DuplicatesEachTaken", R"({"password":"a","password":"b"})", R"({"password":"0","password":"1"})",
              {"a", "b"}},
        Taken{"ValuesThatAreNotStringsStay", R"({"password":null,"data":5,"x":{"password":["s"]}})",
              R"({"password":null,"data":5,"x":{"password":["s"]}})", {}},
        Taken{"ANameAsAValueIsNoMember", R"({"note":"password","list":["data","s"],"x":"y"})",
              R"({"note":"password","list":["data","s"],"x":"y"})", {}},
        Taken{"AfterANestedValueTheNextKeyIsAKey", R"({"data":{"a":1},"password":"p"})",
              R"({"data":{"a":1},"password":"0"})", {"p"}},
        Taken{"MalformedRestIsLeftForTheReader", R"({"password" "x",})", R"({"password" "0",})", {"x"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TakeSecretMembersRefuses, SecretStringsTheStrictReaderWouldRefuse) {
  const std::pair<const char*, std::string> cases[] = {
      {"raw control character", "{\"password\":\"a\x01\"}"},
      {"unpaired high surrogate", R"({"password":"\ud800"})"},
      {"unpaired low surrogate", R"({"password":"\udc00x"})"},
      {"high surrogate before a non-surrogate", R"({"password":"\ud800\u0041"})"},
      {"unknown escape", R"({"password":"\q"})"},
      {"short \\u escape", R"({"password":"\u12"})"},
      {"invalid UTF-8", "{\"password\":\"\xC3\"}"},
      {"unterminated", R"({"password":"abc)"},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_FALSE(base::takeSecretMembers(text, kNames)) << name;
  }
}

}  // namespace
