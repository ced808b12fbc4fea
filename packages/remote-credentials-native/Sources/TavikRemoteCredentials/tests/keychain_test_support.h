#pragma once
// Driving the simulated keychain from tests, the way a test's control channel would.

#include <gtest/gtest.h>

#include "base/json.h"
#include "testkit/sim_desktop.h"

namespace credentials::testing {

// The answer, which a test may expect to be a refusal.
inline base::Json setKeychain(base::Json fields) {
  fields["cmd"] = "set";
  fields["facet"] = "keychain";
  return testkit::simRequest(fields);
}

// Arms one fault for the next call of `operation`.
inline void failNext(const std::string& operation, const std::string& status) {
  const auto reply = setKeychain({{"faults", base::Json::array({{{"op", operation}, {"status", status}, {"times", 1}}})}});
  ASSERT_EQ(reply["ok"], true) << reply.dump();
}

// Leaves the keychain as the default desktop has it.
class KeychainTest : public ::testing::Test {
 protected:
  void TearDown() override { setKeychain({{"faults", base::Json::array()}, {"locked", false}}); }
};

}  // namespace credentials::testing
