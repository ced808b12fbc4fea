// Reading the process environment: names of any length, values compared whole, unset and empty
// variables told apart.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/environment.h"

namespace platform {
namespace {

class Environment : public ::testing::Test {
 protected:
  // Short names take the stack path; a name past its buffer takes the heap path.
  const std::string shortName = "PLATFORM_ENVIRONMENT_TEST";
  const std::string longName = "PLATFORM_ENVIRONMENT_TEST_" + std::string(200, 'X');

  void TearDown() override {
    ::unsetenv(shortName.c_str());
    ::unsetenv(longName.c_str());
  }
};

TEST_F(Environment, AVariableIsReadWholeWhateverTheLengthOfItsName) {
  for (const std::string& name : {shortName, longName}) {
    SCOPED_TRACE(name.size());
    EXPECT_EQ(environmentVariable(name), std::nullopt);
    EXPECT_FALSE(environmentVariableIs(name, "1"));

    ASSERT_EQ(::setenv(name.c_str(), "1", 1), 0);
    EXPECT_EQ(environmentVariable(name), "1");
    EXPECT_TRUE(environmentVariableIs(name, "1"));
    EXPECT_FALSE(environmentVariableIs(name, "true")) << "the value is compared whole";
    EXPECT_FALSE(environmentVariableIs(name, "")) << "a set value is not the empty text";
    EXPECT_FALSE(environmentVariableIs(name.substr(0, name.size() - 1), "1")) << "nor is a shorter name the same";

    ASSERT_EQ(::setenv(name.c_str(), "", 1), 0);
    EXPECT_EQ(environmentVariable(name), "");
    EXPECT_EQ(nonEmptyEnvironmentVariable(name), std::nullopt);
    EXPECT_TRUE(environmentVariableIs(name, ""));
  }
}

}  // namespace
}  // namespace platform
